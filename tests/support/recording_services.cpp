#include "support/recording_services.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "data/cmdlog.h"
#include "data/services.h"
#include "data/subroutine_state.h"

namespace kavo_test {

void service_record::reset() {
    *this = service_record{};
}

std::vector<std::string> service_record::box_texts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

service_record& services() {
    static service_record record;
    return record;
}

void reset_recording_services() {
    services().reset();
}

}  // namespace kavo_test

using kavo_test::services;

HWND get_main_window() {
    return nullptr;
}

int message_box(HWND, const char* text, const char* caption, unsigned style) {
    auto& rec = services();
    int answer;
    if (!rec.answers.empty()) {
        answer = rec.answers.front();
        rec.answers.pop_front();
    } else {
        if (rec.fail_on_unscripted) ADD_FAILURE() << "unscripted message box: " << (text ? text : "");
        unsigned buttons = style & 0xF;
        answer = (buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL) ? ID_YES : ID_OK;
    }
    rec.boxes.push_back({text ? text : "", caption ? caption : "Kavo", style, answer});
    return answer;
}

int warning_box(const char* text) {
    return message_box(nullptr, text, "Kavo", MB_OK_ONLY | MB_ICON_WARNING);
}

int file_warning_box(HWND owner, const char* format, const char* file_name) {
    char text[576];
    std::snprintf(text, sizeof text, format, (file_name && *file_name) ? file_name : "(untitled)");
    return message_box(owner, text, "Kavo", MB_OK_ONLY | MB_ICON_WARNING);
}

void message_beep(unsigned) {
    ++services().beeps;
}
void to_command_line(const char* text) {
    services().command_line += text ? text : "";
}

char* get_command_line() {
    return services().typed_line.data();
}

void set_command_logged() {
    services().command_logged = 1;
}

void to_status_bar(int part, const char* text) {
    if (part >= 0 && part < 6) services().status[part] = text ? text : "";
}

void redraw_after_command(HWND) {
    ++services().redraws;
}

void end_link(HWND) {
    ++services().links_ended;
    link_running = 0;
}

int get_link_pass() { return services().link_pass; }
int16_t macro_named_fileA() { return services().macro_named_A; }
int16_t macro_named_fileB() { return services().macro_named_B; }

// Weak: the display's own wait cursor takes over in the programs that link the display.
__attribute__((weak)) void begin_wait_cursor() {
    ++services().wait_cursor_depth;
    ++services().wait_cursor_begins;
}

__attribute__((weak)) void end_wait_cursor() {
    --services().wait_cursor_depth;
}

bool abort_key_pressed() {
    auto& rec = services();
    if (rec.abort_polls_until_abort < 0) return false;
    if (rec.abort_polls_until_abort == 0) return true;
    --rec.abort_polls_until_abort;
    return false;
}

void show_transient_text(HWND, const char* text, int milliseconds) {
    services().transient_texts.push_back({text ? text : "", milliseconds});
}

void set_window_title(HWND, const char* file_title) {
    services().window_title = file_title ? file_title : "";
}

int show_file_dialog(HWND, const file_dialog_request& request, char* path, char* name, int* error) {
    auto& rec = services();
    rec.file_dialogs.push_back({request.save, request.title ? request.title : "",
                                request.folder ? request.folder : "", path, request.flags});
    if (error) *error = 0;
    if (rec.file_dialog_answers.empty()) {
        if (rec.fail_on_unscripted) ADD_FAILURE() << "unscripted file dialog";
        return 0;
    }
    const auto answer = rec.file_dialog_answers.front();
    rec.file_dialog_answers.pop_front();
    if (answer.error && error) *error = answer.error;
    if (answer.error || answer.path.empty()) return 0;
    const auto slash = answer.path.find_last_of('/');
    std::snprintf(path, 260, "%s", answer.path.c_str());
    std::snprintf(name, 260, "%s", answer.path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    return 1;
}

void exit_all_subroutines(HWND) {
    auto& rec = services();
    ++rec.exit_all_subroutines_calls;
    if (rec.on_exit_all_subroutines) rec.on_exit_all_subroutines();
}

int set_mode_menu(HWND, mode_menu menu) {
    services().menus.push_back(menu);
    return 1;
}

int restore_main_menu(HWND) {
    services().menus.push_back(-1);
    return 1;
}

void hide_toolbar() { ++services().toolbar_hides; }
void restore_toolbar(HWND) { ++services().toolbar_restores; }
