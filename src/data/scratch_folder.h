// This run's scratch folder: the folder of temp_file_path, which start-up makes for this run alone
// (platform/system.h, run_temp_folder) and which goes when the run ends.
#pragma once

#include <string>

// The folder of temp_file_path, with its separator; empty before start-up has set temp_file_path.
std::string scratch_folder();
// True when `path` names a file in scratch_folder() (an import a batch run keeps for itself).
bool in_scratch_folder(const char* path);
