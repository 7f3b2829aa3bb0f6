// The service functions of data/services.h, forwarded to the installed implementation, and the
// stderr services that answer before anything is installed.
#include "data/user_services.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "data/outcome.h"

namespace {

// Borrowed, not owned: nothing here deletes it. While it is null, installed_user_services picks
// the stderr fallback.
user_services* installed = nullptr;

user_services& current() {
    return installed_user_services();
}

// Formats twice: the first pass only measures, the second fills a string with one extra byte for
// the terminator, which the final resize drops. The format may use at most the one string
// argument. A formatting error or an empty result gives an empty string.
std::string format_with_name(const char* format, const char* name) {
    const int length = std::snprintf(nullptr, 0, format, name);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, name);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void install_user_services(user_services* services) {
    installed = services;
}

user_services& installed_user_services() {
    // Built on the first call, so it is ready even for calls made before anything was installed.
    static stderr_user_services fallback;
    return installed ? *installed : fallback;
}

int safe_box_answer(unsigned style) {
    // The low four bits choose the buttons, as in Windows message boxes, so an icon flag combined
    // into the style does not change the answer.
    switch (style & 0xF) {
        case MB_OK_ONLY:
            return ID_OK;
        case MB_YES_NO:
            return ID_NO;
        default:
            return ID_CANCEL;
    }
}

int stderr_user_services::message_box(HWND, const char* text, const char* caption, unsigned style) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : PROGRAM_CAPTION, text ? text : "");
    return safe_box_answer(style);
}

int stderr_user_services::show_file_dialog(HWND, const file_dialog_request&, char*, char*, int* error) {
    // A zero error beside the zero result reports that nothing was chosen, not that a dialog
    // failed; path and name stay untouched.
    if (error) *error = 0;
    return 0;
}

HWND get_main_window() {
    return current().main_window();
}

int message_box(HWND owner, const char* text, const char* caption, unsigned style) {
    return current().message_box(owner, text, caption, style);
}

int warning_box(const char* text) {
    return current().message_box(nullptr, text, nullptr, MB_OK_ONLY | MB_ICON_WARNING);
}

namespace {

// A null format shows the name alone. The limit applies after the name is filled in, so a long
// path can push the end of the message out of the text.
std::string file_warning_text(const char* format, const char* file_name) {
    const char* name = (file_name && *file_name) ? file_name : "(untitled)";
    std::string text = format_with_name(format ? format : "%s", name);
    if (text.size() > FILE_WARNING_LIMIT) text.resize(FILE_WARNING_LIMIT);
    return text;
}

}  // namespace

int file_warning_box(HWND owner, const char* format, const char* file_name) {
    const std::string text = file_warning_text(format, file_name);
    return current().message_box(owner, text.c_str(), nullptr, MB_OK_ONLY | MB_ICON_WARNING);
}

// The text is built once so that the box and the returned outcome carry the same words. Unlike the
// refuse functions, this does not call note_ending; the caller only gets the outcome back.
outcome fail_with_file_box(HWND owner, const char* format, const char* file_name) {
    const std::string text = file_warning_text(format, file_name);
    current().message_box(owner, text.c_str(), nullptr, MB_OK_ONLY | MB_ICON_WARNING);
    return outcome::failed(text, told_by::box).as_shown();
}

void message_beep(unsigned kind) {
    current().message_beep(kind);
}

void to_command_line(const char* text) {
    current().to_command_line(text);
}

refusal refuse_reply(const char* format, ...) {
    // A local buffer, so an argument may point into the shared message_buffer without source and
    // target overlapping. Longer replies are cut to fit, and both the command line and the outcome
    // get the cut text.
    char text[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    current().to_command_line(text);
    const outcome o = outcome::refused(text, told_by::reply).as_shown();
    note_ending(o);
    return refusal(o);
}

refusal refuse_with_box(const char* text) {
    // Null is replaced by an empty text here and again for the outcome, so neither receives a null
    // pointer.
    warning_box(text ? text : "");
    const outcome o = outcome::refused(text ? text : "", told_by::box).as_shown();
    note_ending(o);
    return refusal(o);
}

// Returns a failure without noting it as an ending, as fail_with_file_box does.
outcome fail_with_box(const char* text) {
    warning_box(text ? text : "");
    return outcome::failed(text ? text : "", told_by::box).as_shown();
}

void to_status_bar(int part, const char* text) {
    current().to_status_bar(part, text);
}

void redraw_after_command(HWND window) {
    current().redraw_after_command(window);
}

void begin_wait_cursor() {
    current().begin_wait_cursor();
}

void end_wait_cursor() {
    current().end_wait_cursor();
}

bool key_down(unsigned vkey) {
    return current().key_down(vkey);
}

bool abort_key_pressed() {
    return current().abort_key_pressed();
}

void show_transient_text(HWND window, const char* text, int milliseconds) {
    current().show_transient_text(window, text, milliseconds);
}

void set_window_title(HWND window, const char* file_title) {
    current().set_window_title(window, file_title);
}

int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name, int* error) {
    return current().show_file_dialog(owner, request, path, name, error);
}
