// Least stand-ins for services that other subsystems are building: the type-3 header writer
// (declared in data/jcampdxb.h) and the complex-vector writer of the data model, and the shell's
// scratch-file path. Each is a weak definition, so the real one wins as soon as it is linked;
// this file goes when they land.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "data/jcampdxb.h"
#include "data/memory.h"
#include "platform/window_handle.h"

int write_cvector(std::FILE* file, const fcomplex* vector, long n);

// The program's scratch file; its folder receives every temporary file of the program.
extern char temp_file_path[PATH_SIZE];
// Fills `temp_file_path` with "$TMPDIR/kavo-<uid>/KAVOFILE.TMP" (TMPDIR defaulting to /tmp) and
// creates that folder with mode 0700. 1 when the folder is ready, else 0.
int make_temp_file_path();
