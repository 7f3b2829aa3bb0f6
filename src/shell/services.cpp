// The program's shell services (data/services.h) over the platform layer. Where the module that
// owns a service is not written yet, the least version its callers need stands here. The command
// line's reply service is the key road's (key_dispatch.cpp); the wait cursor is the display's.
#include "data/services.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/dataset.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/choosers.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/config_pending_setters.h"
#include "shell/message_boxes.h"
#include "shell/startup.h"

// The program's style and answer values are the platform's.
constexpr bool same(unsigned a, unsigned b) {
    return a == b;
}
static_assert(same(MB_OK_ONLY, BOX_OK) && same(MB_OK_CANCEL, BOX_OK_CANCEL) &&
              same(MB_YES_NO_CANCEL, BOX_YES_NO_CANCEL) && same(MB_YES_NO, BOX_YES_NO) &&
              same(MB_ICON_STOP, BOX_ICON_STOP) && same(MB_ICON_QUESTION, BOX_ICON_QUESTION) &&
              same(MB_ICON_WARNING, BOX_ICON_WARNING) && same(MB_ICON_INFORMATION, BOX_ICON_INFORMATION));
static_assert(same(ID_OK, BOX_ANSWER_OK) && same(ID_CANCEL, BOX_ANSWER_CANCEL) &&
              same(ID_YES, BOX_ANSWER_YES) && same(ID_NO, BOX_ANSWER_NO));

namespace {

// The text of file_warning_box is shown to at most this many characters.
constexpr size_t FILE_WARNING_LIMIT = 575;

// The window a warning belongs to: the one with the focus, else the main window.
HWND active_window() {
    HWND focus = get_focus();
    return focus ? focus : get_main_window();
}

std::string format_with_name(const char* format, const char* name) {
    const int length = std::snprintf(nullptr, 0, format, name);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, name);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

HWND get_main_window() {
    return hWndMain;
}

int message_box(HWND owner, const char* text, const char* box_caption, unsigned style) {
    return message_box_show(owner, text ? text : "", box_caption ? box_caption : caption, style);
}

int warning_box(const char* text) {
    return message_box(active_window(), text, caption, MB_OK_ONLY | MB_ICON_WARNING);
}

int file_warning_box(HWND owner, const char* format, const char* file_name) {
    const char* name = (file_name && *file_name) ? file_name : "(untitled)";
    std::string text = format_with_name(format ? format : "%s", name);
    if (text.size() > FILE_WARNING_LIMIT) text.resize(FILE_WARNING_LIMIT);
    return message_box(owner, text.c_str(), caption, MB_OK_ONLY | MB_ICON_WARNING);
}

void message_beep(unsigned kind) {
    beep(kind);
}

// Without a status bar nothing is written; the part number counts as a 16-bit value.
void to_status_bar(int part, const char* text) {
    if (!hWndStatus) return;
    set_status_text(hWndStatus, static_cast<int16_t>(part), text ? text : "");
}

// A line of text drawn on the window outside the paint handler, in the window's own font at the
// foot of the first text line below the tool bar, over the display's background. Headless runs
// draw it and do not pause.
void show_transient_text(HWND window, const char* text, int milliseconds) {
    if (auto dc = get_window_dc(window)) {
        dc->set_text_align(TA_LEFT | TA_BOTTOM);
        dc->set_bk_color(get_background_color());
        dc->set_bk_mode(TRANSPARENT);
        dc->set_text_color(RGB(0, 0, 0));
        dc->text_out(10, toolbar_height + line_height, text ? text : "");
    }
    show_window_now(window);
    if (!headless::is_headless()) sleep_milliseconds(milliseconds);
}

bool abort_key_pressed() {
    return poll_abort_key();
}

// The file dialog of the data model over the platform's file choosers.
static_assert(FILE_DIALOG_OVERWRITE_PROMPT == FILE_CHOOSER_OVERWRITE_PROMPT &&
              FILE_DIALOG_HIDE_READ_ONLY == FILE_CHOOSER_HIDE_READ_ONLY &&
              FILE_DIALOG_PATH_MUST_EXIST == FILE_CHOOSER_PATH_MUST_EXIST &&
              FILE_DIALOG_FILE_MUST_EXIST == FILE_CHOOSER_FILE_MUST_EXIST);

int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name, int* error) {
    file_chooser chooser;
    if (request.title) chooser.title = request.title;
    for (int i = 0; i < request.filter_count; ++i)
        chooser.filters.push_back({request.filters[i].description, request.filters[i].patterns});
    chooser.filter_index = request.filter_index;
    if (request.folder) chooser.initial_dir = request.folder;
    chooser.file = path;
    chooser.flags = request.flags;
    chooser.max_path = PATH_SIZE;
    const bool chosen =
        request.save ? run_save_file_chooser(owner, chooser) : run_open_file_chooser(owner, chooser);
    if (error) *error = chosen ? 0 : last_chooser_error();
    if (!chosen) return 0;
    std::snprintf(path, PATH_SIZE, "%s", chooser.file.c_str());
    std::snprintf(name, PATH_SIZE, "%s", chooser.file_title.c_str());
    return 1;
}
