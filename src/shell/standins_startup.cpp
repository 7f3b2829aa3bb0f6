// Least stand-ins for the services start-up and the main window call (see standins_startup.h).
// Every definition is weak: the owner's definition replaces it, and the owner deletes it here.
#include "shell/standins_startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/dataset.h"
#include "data/file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "shell/about.h"
#include "shell/config_pending_setters.h"
#include "shell/startup.h"

#define STANDIN __attribute__((weak))

std::vector<std::string> startup_standin_record::calls_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

startup_standin_record& startup_standins() {
    static startup_standin_record record;
    return record;
}

namespace {

void note(const std::string& call) {
    startup_standins().calls.push_back(call);
}

// Menus: a main menu with the items start-up and shut-down touch, and one popup per sub-routine.
const menu_entry MAIN_MENU[] = {
    {MENU_POPUP, 0, "&File", 0},
    {MENU_ITEM, MENU_EXIT, "E&xit", 0},
    {MENU_END, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Options", 0},
    {MENU_ITEM, MENU_AUTO_TAILER_READ, "&Auto Tailer Read", 0},
    {MENU_ITEM, MENU_AUTO_TAILER_OVERWRITE, "Auto Tailer Over&write", 0},
    {MENU_ITEM, MENU_HELPER_WINDOWS, "Helper Windows", 0},
    {MENU_END, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Help", 0},
    {MENU_ITEM, MENU_ABOUT, "&About KAVO", 0},
    {MENU_END, 0, nullptr, 0},
};

const accelerator_table NO_ACCELERATORS{};

}  // namespace

// ---- Menus, status bar, tool bar ------------------------------------------------------------------
STANDIN HMENU load_menu_resource(int id) {
    if (id != MAIN_MENU_RESOURCE || startup_standins().main_menu_missing) return nullptr;
    return load_menu("Main", MAIN_MENU, static_cast<int>(std::size(MAIN_MENU)));
}
STANDIN HMENU load_menu_resource(const char* name) {
    const menu_entry table[] = {
        {MENU_POPUP, 0, name, 0},
        {MENU_ITEM, MENU_EXIT, "E&xit", 0},
        {MENU_END, 0, nullptr, 0},
    };
    return load_menu(name, table, 3);
}
STANDIN const accelerator_table* load_accelerator_resource(int) {
    return startup_standins().accelerators_missing ? nullptr : &NO_ACCELERATORS;
}
STANDIN msg_result WM_Command(HWND window, unsigned, msg_wparam wparam, msg_lparam) {
    const int id = static_cast<int>(param_low_unsigned(wparam));
    note("command " + std::to_string(id));
    if (id == MENU_ABOUT) show_about_box(window);
    if (id == MENU_EXIT) post_message(window, MSG_CLOSE);
    return 0;
}
STANDIN void init_status_bar(HWND status_bar) {
    set_status_text(status_bar, 0, "Ready", STATUS_NO_BORDER);
}
STANDIN int update_key_states(unsigned vkey) {
    return vkey == VKEY_CAPS_LOCK || vkey == VKEY_NUM_LOCK || vkey == VKEY_SCROLL_LOCK;
}
STANDIN void menu_help(HWND, msg_wparam, msg_lparam) {}
STANDIN int16_t get_toolbar_shown() {
    return startup_standins().toolbar_shown;
}
STANDIN int create_toolbar(HWND) {
    return 0;
}
STANDIN void toolbar_button_text(tooltip_request*) {}

// ---- Mouse, scroll, size, paint; help; scale keys; About box ----------------------------------------
namespace {
int left_down = 0, right_down = 0, mouse_x = 0, mouse_y = 0;
void mouse_at(msg_lparam lparam) {
    mouse_x = param_low(lparam);
    mouse_y = param_high(lparam);
}
std::string point_text(msg_lparam lparam) {
    return std::to_string(param_low(lparam)) + " " + std::to_string(param_high(lparam));
}
}  // namespace

STANDIN void WM_Size(HWND, msg_wparam, msg_lparam lparam) {
    draw_width = param_low(lparam);
    draw_height = param_high(lparam);
}
STANDIN int WM_Paint(HWND, int, int) {
    return 0;
}
STANDIN void WM_LButtonDown(HWND, msg_lparam) {
    left_down = 1;
}
STANDIN void WM_LButtonUp(HWND, msg_lparam) {
    left_down = 0;
}
STANDIN void WM_RButtonDown(HWND, msg_lparam lparam) {
    right_down = 1;
    note("rbutton_down " + point_text(lparam));
}
STANDIN void WM_RButtonUp(HWND, msg_lparam lparam) {
    right_down = 0;
    note("rbutton_up " + point_text(lparam));
}
STANDIN void WM_MouseMove(HWND, msg_lparam lparam) {
    mouse_at(lparam);
}
STANDIN void WM_LButtonDblClk(HWND, msg_wparam, msg_lparam) {}
STANDIN void WM_RButtonDblClk(HWND, msg_wparam, msg_lparam) {}
STANDIN void WM_MButtonDown(HWND, msg_wparam, msg_lparam) {}
STANDIN void WM_VScroll(HWND, msg_wparam wparam, msg_lparam) {
    note("vscroll " + std::to_string(param_low_unsigned(wparam)));
}
STANDIN void WM_HScroll(HWND, msg_wparam wparam, msg_lparam) {
    note("hscroll " + std::to_string(param_low_unsigned(wparam)));
}
STANDIN void WM_MouseWheel(HWND, msg_wparam, msg_lparam) {}
STANDIN int is_left_button_down() {
    return left_down;
}
STANDIN int is_right_button_down() {
    return right_down;
}
STANDIN int get_mouse_x() {
    return mouse_x;
}
STANDIN int get_mouse_y() {
    return mouse_y;
}
STANDIN void help_contents(HWND) {
    note("help_contents");
}
STANDIN void help_on_subroutine(HWND, int context) {
    note("help_on_subroutine " + std::to_string(context));
}
STANDIN void scale_step_up(HWND) {
    note("scale_step_up");
}
STANDIN void scale_step_down(HWND) {
    note("scale_step_down");
}
STANDIN void scale_fine_up(HWND) {
    note("scale_fine_up");
}
STANDIN void scale_fine_down(HWND) {
    note("scale_fine_down");
}
// The About dialog needs the platform's dialogs: until they exist its two fields are recorded and
// shown in a message box.
STANDIN void show_about_box(HWND window) {
    auto& s = startup_standins();
    s.about_os_line = about_box_text(ABOUT_OS_FIELD);
    s.about_compile_line = about_box_text(ABOUT_COMPILE_FIELD);
    note("about");
    const std::string text = s.about_os_line + "\n" + s.about_compile_line;
    message_box(window, text.c_str(), "About Kavo", MB_OK_ONLY | MB_ICON_INFORMATION);
}

// ---- Display, processing, analysis, simulation --------------------------------------------------
namespace {
int releasing() {
    return startup_standins().debug_releases;
}
}  // namespace

STANDIN void create_pens(int) {}
STANDIN int is_display_mono() {
    return 0;
}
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
STANDIN void free_quick_display() {}
STANDIN int clear_projections() {
    return releasing();
}
STANDIN int free_printer_dc() {
    return releasing();
}
STANDIN void destroy_LOOK_menu() {}
STANDIN void delete_pens() {}
STANDIN void keep_clipboard_prompt() {}
STANDIN void free_Meta_list() {}
STANDIN void delete_fonts() {}
STANDIN void free_tags() {}
STANDIN int free_convolution_filter() {
    return releasing();
}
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
