// Least stand-ins for the services start-up and the main window call (see standins_startup.h).
// Every definition is weak: the owner's definition replaces it, and the owner deletes it here.
#include "shell/standins_startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/dataset.h"
#include "data/file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "display/display.h"
#include "display/mapping.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "shell/key_dispatch.h"
#include "shell/startup.h"

// Answers and records calls for services the shell depends on. One static record holds the flags
// and numbers that the queries return, and the list of calls seen. A test fills the record first,
// runs the shell code, then reads the list to see in which order table moves, LOOK moves and
// offset changes were made. The releases free nothing; those that return int answer
// debug_releases, so one setting changes them together.
#define STANDIN __attribute__((weak))

std::vector<std::string> startup_standin_record::calls_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    // A backward search from position 0 can only match at the start, so this is a prefix test:
    // "table_" selects table_up, while "up" does not. An empty prefix selects every call.
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// The record is built at the first call, so it does not depend on the order in which globals of
// different files are set up. Callers share one object by reference.
startup_standin_record& startup_standins() {
    static startup_standin_record record;
    return record;
}

namespace {

void note(const std::string& call) {
    startup_standins().calls.push_back(call);
}

}  // namespace

// ---- Display, processing, analysis, simulation --------------------------------------------------
namespace {
int releasing() {
    return startup_standins().debug_releases;
}
}  // namespace

STANDIN int is_LOOK_mode() {
    return startup_standins().LOOK_mode;
}
STANDIN void LOOK_move(int n) {
    note("LOOK_move " + std::to_string(n));
}
STANDIN void delete_all_PPM_lines() {}
STANDIN void close_LOOK_file() {}
STANDIN void free_LOOK_text() {}
STANDIN void free_LP_clipboard() {}
STANDIN void free_MT_regions() {}
STANDIN void free_notes() {}
STANDIN int clear_projections() {
    return releasing();
}
STANDIN int free_printer_dc() {
    return releasing();
}
STANDIN void destroy_LOOK_menu() {}
STANDIN void keep_clipboard_prompt() {}
STANDIN void free_Meta_list() {}
STANDIN void free_tags() {}
STANDIN void free_buffer_storage() {}
STANDIN void clear_integrals() {}
STANDIN void free_exchange_data() {}
STANDIN void clear_LF_lines() {}
STANDIN void clear_peak_list() {}
STANDIN void free_tables() {}
STANDIN void free_AI_segments() {}
STANDIN int free_AS_buffer() {
    return releasing();
}
STANDIN int free_histogram_list() {
    return releasing();
}
STANDIN int free_LF_calc_spectrum(HWND) {
    return releasing();
}
STANDIN int free_compare_markers() {
    return releasing();
}
STANDIN int is_AS_active() {
    return startup_standins().AS_active;
}
STANDIN int get_AS_offset() {
    return startup_standins().AS_offset;
}
// Stores the offset as well as recording it, so get_AS_offset answers the new value afterwards; -5
// adds "AS_offset -5" to the calls.
STANDIN void set_AS_offset(int offset) {
    startup_standins().AS_offset = offset;
    note("AS_offset " + std::to_string(offset));
}
STANDIN int is_data_table_shown() {
    return startup_standins().data_table;
}
STANDIN void data_table_cursor_up() {
    note("table_up");
}
STANDIN void data_table_cursor_down() {
    note("table_down");
}
STANDIN void data_table_cursor_left() {
    note("table_left");
}
STANDIN void data_table_cursor_right() {
    note("table_right");
}
STANDIN void free_molecule_list() {}
// Fixed at 0 and not taken from the record, so a test cannot switch it there.
STANDIN int molecule_list_exists() {
    return 0;
}
STANDIN void free_QEL_buffers() {}
STANDIN void free_water_data() {}
STANDIN void free_vspec_sample() {}
STANDIN void free_hit_list() {}
STANDIN void free_CSA() {}
STANDIN int free_DF_buffer() {
    return releasing();
}
