// Stand-ins for services of subsystems that are not built yet, as the native file reader and
// writers call them. Each is replaced by its owner's version when that lands.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/window_handle.h"

// Buffer list saved with the data. Stand-ins: nothing announced, nothing written (1).
int read_buffer_data(std::FILE* stream);
int write_buffer_data(std::FILE* stream);
int get_save_with_buffers();
void set_save_with_buffers(int on);


// File-name stepping: non-zero while names are being stepped (readers then stay silent).
int get_name_step_count();
void set_name_step_count(int n);
// FindFile walk: set while a walk runs (savers then write into its result folder, which ends with
// a separator).
int get_in_find();
void set_in_find(int flag);
const char* get_find_target_dir();
void set_find_target_dir(const char* folder);
