// Process Control Technology text files (code 30, keyword PCT; known by the extension ".PCT"):
// 82 parameter lines, then one line per complex point.
#pragma once

#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

constexpr int PCT_PARAMETER_LINES = 82;

int PCT_parm(HWND owner, std::FILE* input, cdff_header& header);
int PCT_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header);

int translate_pct(import_job& job);
