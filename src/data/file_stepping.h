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

// Steps the number of a numbered file name (`name`, PATH_SIZE) by n in place: the digits after
// the last "." of the file's name keep their count ("fid.001" -> "fid.002", "f.0001" -> "f.0002";
// a one- or two-digit number gains a digit on reaching exactly 10 or 100). A ".jdf" name (any
// case) steps the number after the last "-" of its name by one instead, whatever n is, its digits
// kept too ("scan-7.jdf" -> "scan-8.jdf", "scan-007.jdf" -> "scan-008.jdf", 0 to 10000 accepted).
// 1 when the name was changed (the step count rises); 0, name unchanged, when it has no such
// number, the result would be negative or not fit, and for an empty name (with the warning
// "Blank file name for incrementing ??").
int increment_file_name(char* name, int n);
// The mirror of increment_file_name: steps down by n (a ".jdf" name by one); a one- or two-digit
// number loses a digit on reaching exactly 9 or 99 ("fid.10" -> "fid.9"). A result below 0 is
// refused (0, name unchanged); success lowers the step count. An empty name warns "Blank file name
// for decrementing ??".
int decrement_file_name(char* name, int n);

// No stepping, no walk (reset_data_state).
void reset_file_stepping();
