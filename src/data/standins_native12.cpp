// Least stand-ins for services of other subsystems (see standins_native12.h).
#include "data/standins_native12.h"

#include <cstring>

#include "data/dataset.h"
#include "data/process_type.h"

int write_tailer(std::FILE*) {
    return 1;
}
int read_tailer(HWND) {
    return 0;
}

void reset_information_fields() {
    headerA.name1[0] = headerA.name2[0] = headerA.name3[0] = headerA.formula[0] = '\0';
    for (auto& nucleus : headerA.nucleus) std::strcpy(nucleus, " ");
    std::memcpy(headerA.path, fileA_name, sizeof headerA.path);
    headerA.path[PATH_SIZE - 1] = '\0';
}

int16_t auto_tailer_read = 0;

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

char subroutine_title[TITLE_SIZE] = "Base Level";
char base_title[TITLE_SIZE] = "Base Level";

int get_name_step_count() {
    return name_step_count;
}
void set_name_step_count(int n) {
    name_step_count = n;
}

int get_version_number() {
    return 20100128;
}

// The PROCESSTYPE dialog needs the platform's dialogs; until they exist it answers as Cancel.
int process_type_dialog(HWND, cdff_header&) {
    return 0;
}
