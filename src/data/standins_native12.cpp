// Least stand-ins for services of other subsystems (see standins_native12.h).
#include "data/standins_native12.h"

#include <cstdio>
#include <cstring>

#include "data/dataset.h"

namespace {
int save_with_buffers = 0;
int name_step_count = 0;
int in_find = 0;
char find_target_dir[PATH_SIZE] = "";
}  // namespace

// Leaves the stream position as it was and reports success, so a caller goes on reading from the
// same place.
int read_buffer_data(std::FILE*) {
    return 1;
}
int write_buffer_data(std::FILE*) {
    return 1;
}
int get_save_with_buffers() {
    return save_with_buffers;
}
void set_save_with_buffers(int on) {
    save_with_buffers = on;
}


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
// Keeps its own copy, cut to PATH_SIZE - 1 characters; null is stored as an empty text, so
// get_find_target_dir never gives null.
void set_find_target_dir(const char* folder) {
    std::snprintf(find_target_dir, PATH_SIZE, "%s", folder ? folder : "");
}
