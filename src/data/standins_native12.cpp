// Least stand-ins for services of other subsystems (see standins_native12.h).
#include "data/standins_native12.h"

#include <cstring>

#include "data/dataset.h"
#include "data/process_type.h"

namespace {
int save_with_buffers = 0;
int name_step_count = 0;
}  // namespace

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

void check_zoom_region() {}
void set_axis_warning_shown(int) {}

int get_name_step_count() {
    return name_step_count;
}
void set_name_step_count(int n) {
    name_step_count = n;
}

// The PROCESSTYPE dialog needs the platform's dialogs; until they exist it answers as Cancel.
int process_type_dialog(HWND, cdff_header&) {
    return 0;
}
