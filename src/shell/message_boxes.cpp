/*
 * Asks whether unsaved changes are to be saved and composes the main window's title. A Yes goes to
 * the window as the menu's save command, so saving takes the same path as choosing the item.
 */
#include "shell/message_boxes.h"

#include <cstring>

#include "data/dataset.h"
#include "data/services.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/menu_ids.h"

int16_t ask_save_changes(HWND window, const char* file_name) {
    const std::string name = (file_name && *file_name) ? file_name : "(untitled)";
    const std::string question = "Save current changes in " + name + "?";
    const int answer = message_box(window, question.c_str(), caption, MB_ICON_QUESTION | MB_YES_NO_CANCEL);
    if (answer != ID_YES) return static_cast<int16_t>(answer);
    if (headerA.points[1] > 1) {
        warning_box("2D file.\nSingle step save not possible!");
        return ID_CANCEL;
    }
    send_message(window, MSG_COMMAND, make_word_pair(IDM_SAVE, COMMAND_FROM_MENU));
    return ID_YES;
}

std::string window_title_text(const char* file_title) {
    const std::string file = (file_title && *file_title) ? file_title : "UNTITLED";
    // The comment is a fixed field that may be full and without a terminator; strnlen stops at its
    // size.
    const std::string comment(headerA.comment, strnlen(headerA.comment, sizeof headerA.comment));
    return std::string(caption) + " - " + file + " - " + comment;
}

void show_window_title(HWND window, const char* file_title) {
    set_window_text(window, window_title_text(file_title).c_str());
}
