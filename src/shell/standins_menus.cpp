// Weak stand-ins; see standins_menus.h.
#include "shell/standins_menus.h"

// A weak definition gives way at link time to an ordinary one of the same name, with no
// duplicate-symbol error.
#define STANDIN __attribute__((weak))

// One record serves the whole program; it is built on the first call, and reset() assigns into it,
// so references already taken stay valid.
menus_standin_record& menus_standins() {
    static menus_standin_record record;
    return record;
}

namespace {
void note(const std::string& call) {
    menus_standins().calls.push_back(call);
}
// Building a std::string from a null pointer is undefined, so a missing name is logged as
// "(none)": a nameless placeable metafile gives "save_metafile (none) 1".
std::string text(const char* s) {
    return s ? s : "(none)";
}
}  // namespace

STANDIN void save_metafile(HWND, const char* file_name, int placeable) {
    note("save_metafile " + text(file_name) + " " + std::to_string(placeable));
}
STANDIN void write_enhanced_metafile(HWND, const char* file_name, int printer) {
    note("write_enhanced_metafile " + text(file_name) + " " + std::to_string(printer));
}
// Answers 0, which is not OK, so the caller sees a dialog that was not confirmed.
STANDIN int page_setup_dialog(HWND) {
    note("page_setup_dialog");
    return 0;
}
STANDIN void print_setup(HWND) {
    note("print_setup");
}
STANDIN void get_printer_dc(HWND) {
    note("get_printer_dc");
}
STANDIN void IP_display_dialog(HWND) {
    note("IP_display_dialog");
}
STANDIN void toggle_clip_bottom_projection() {
    note("clip bottom");
}
STANDIN void toggle_clip_left_projection() {
    note("clip left");
}
STANDIN void toggle_clip_right_projection() {
    note("clip right");
}
STANDIN void toggle_clip_top_projection() {
    note("clip top");
}
// The edge is logged as its enum number, so EDGE_BOTTOM with ask 1 gives "load_edge_projection 2
// 1"; 0 tells the caller that nothing was read.
STANDIN int load_edge_projection(projection_edge edge, int ask) {
    note("load_edge_projection " + std::to_string(edge) + " " + std::to_string(ask));
    return 0;
}
STANDIN void show_edge_projection(projection_edge edge, int shown) {
    note("show_edge_projection " + std::to_string(edge) + " " + std::to_string(shown));
}
STANDIN void check_projection_menu() {
    note("check_projection_menu");
}

STANDIN int open_DisplayBox(HWND) {
    note("DisplayBox");
    return 0;
}

STANDIN int get_DP_labels_at_top() {
    return menus_standins().DP_labels_at_top;
}
STANDIN int get_DP_snap_to_peak() {
    return menus_standins().DP_snap_to_peak;
}
// Kept for the getter above but not logged.
STANDIN void set_DP_snap_to_peak(int on) {
    menus_standins().DP_snap_to_peak = on;
}
STANDIN void toggle_buffers_outside_BU() {
    note("toggle_buffers_outside_BU");
}

STANDIN int do_NetTime(HWND) {
    note("do_NetTime");
    return menus_standins().NetTime_result;
}
