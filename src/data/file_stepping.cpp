// File-name stepping and FindFile state (see file_stepping.h).
#include "data/file_stepping.h"

#include <cstdio>

#include "data/dataset.h"

namespace {
int name_step_count = 0;
int in_find = 0;
char find_target_dir[PATH_SIZE] = "";
}  // namespace

int get_name_step_count() {
    return name_step_count;
}
void set_name_step_count(int n) {
    name_step_count = n;
}

int get_in_find() {
    return in_find;
}
void set_in_find(int flag) {
    in_find = flag;
}
const char* get_find_target_dir() {
    return find_target_dir;
}
void set_find_target_dir(const char* folder) {
    std::snprintf(find_target_dir, PATH_SIZE, "%s", folder ? folder : "");
}

void reset_file_stepping() {
    name_step_count = 0;
    in_find = 0;
    find_target_dir[0] = '\0';
}
