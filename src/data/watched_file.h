// The watched file (ZZ): a data file named in the configuration (ZZ_File_Path, with the import
// format ZZ_File_Type for foreign files) that ZZ reads again on demand, and whose change a macro
// can wait for (DO ZZWAIT).
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Configuration setters (keys ZZ_File_Path and ZZ_File_Type).
void set_ZZ_file_path(const char* path);
void set_ZZ_file_type(const char* type);
const char* get_ZZ_file_path();
const char* get_ZZ_file_type();

// ZZ: reads the watched file as File A, asking for it in the open dialog when none is configured
// (the file chosen is watched from then on). No question is asked on the way. 1.
outcome ZZ_command(HWND window, const char* word);

// 1 while the watched file's last-write time is the one seen at the previous call, and when it
// cannot be opened; 0 when it changed (the new time is kept), so the first call for an existing
// file gives 0.
int ZZ_file_unchanged();

// No file watched, no time seen (reset_data_state).
void reset_watched_file();
