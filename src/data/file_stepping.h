// The state of a file-name stepping and of a FindFile walk, which readers and savers consult.
#pragma once

// Non-zero while file names are being stepped: readers then show no "not found" message.
int get_name_step_count();
void set_name_step_count(int n);

// Set while a FindFile walk runs: savers then write without a dialog into the walk's result
// folder, which ends with a separator.
int get_in_find();
void set_in_find(int flag);
const char* get_find_target_dir();
void set_find_target_dir(const char* folder);

// No stepping, no walk (reset_data_state).
void reset_file_stepping();
