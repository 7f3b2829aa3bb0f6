/*
 * Builds the main window's tool bar from one constant table and keeps its handle, height and
 * visibility in step. The same table supplies the buttons, their command ids and the tooltip
 * texts. toolbar_shown is the present state and toolbar_wanted the user's setting: hiding and
 * toggling change only the first, so restoring can copy the second back. Showing goes through
 * create_toolbar, which removes an existing bar before making another.
 */
#include "shell/toolbar.h"

#include <cstdio>
#include <iterator>

#include "data/services.h"
#include "data/window_state.h"
#include "platform/toolbar.h"
#include "platform/window.h"
#include "resources/menu_ids.h"

HWND hWndTB = nullptr;
int16_t toolbar_shown = 1;
int16_t toolbar_wanted = 1;

namespace {

struct button {
    toolbar_icon icon;
    int command;
    const char* tip;
};
// The order here is the order on the bar. A null tip marks a separator, which both tooltip
// functions rely on to skip it.
const button BUTTONS[] = {
    {ICON_OPEN, IDM_OPEN, "Open"},
    {ICON_SAVE, IDM_SAVE, "Save"},
    {ICON_SEPARATOR, 0, nullptr},
    {ICON_COPY, IDM_COPY_BITMAP, "Copy"},
    {ICON_PRINT, IDM_PRINT, "Print"},
    {ICON_PAGE_SETUP, IDM_PAGE_SETUP, "Page Setup"},
    {ICON_SEPARATOR, 0, nullptr},
    {ICON_WAVE, IDM_FOURIER_TRANSFORM, "Fourier Transform"},
    {ICON_PHASE, IDM_MOUSE_PHASE, "Mouse Phase"},
    {ICON_ZOOM, IDM_ZOOM, "Zoom"},
    {ICON_INTEGRAL, IDM_AUTO_INTEGRATE, "Automatic Integration"},
    {ICON_PEAK, IDM_PEAK_PICK, "Peak Pick"},
    {ICON_SEPARATOR, 0, nullptr},
    {ICON_LINK, IDM_RUN_LINK_1, "Run Link #1"},
    {ICON_SEPARATOR, 0, nullptr},
    {ICON_HELP, IDM_HELP_CONTENTS, "Kavo Help"},
};

}  // namespace

HWND make_toolbar_window(HWND window) {
    toolbar_button buttons[std::size(BUTTONS)];
    for (size_t i = 0; i < std::size(BUTTONS); ++i) buttons[i] = {BUTTONS[i].icon, BUTTONS[i].command};
    hWndTB = create_toolbar_control(window, TOOLBAR_ID, buttons, static_cast<int>(std::size(buttons)));
    return hWndTB;
}

HWND create_toolbar(HWND window) {
    destroy_toolbar();
    HWND bar = make_toolbar_window(window);
    // A bar 28 high gives 29; without a bar the height is 0, so no space is kept for it.
    toolbar_height = bar ? window_height(bar) + 1 : 0;
    return bar;
}

int destroy_toolbar() {
    if (hWndTB) {
        destroy_window(hWndTB);
        // Checks that the window is really gone before the handle is dropped; if it is not, the
        // handle and toolbar_height are kept.
        if (is_window(hWndTB)) {
            warning_box("Could not Destroy hWndTB");
            return 1;
        }
        hWndTB = nullptr;
    }
    toolbar_height = 0;
    return 0;
}

void hide_toolbar() {
    // toolbar_wanted is left alone, since restore_toolbar reads it.
    toolbar_shown = 0;
    toolbar_height = 0;
    destroy_toolbar();
}

// A bar that Ctrl+T brought back inside the sub-routine goes again when the user does not want it.
void restore_toolbar(HWND window) {
    toolbar_shown = toolbar_wanted;
    if (toolbar_shown)
        create_toolbar(window);
    else
        destroy_toolbar();
}

void toggle_toolbar(HWND window) {
    if (toolbar_shown) {
        destroy_toolbar();
        toolbar_height = 0;
        toolbar_shown = 0;
    } else {
        create_toolbar(window);
        toolbar_shown = 1;
    }
    redraw_after_command(window);
}

int16_t set_toolbar(int16_t flag) {
    toolbar_shown = toolbar_wanted = flag;
    return flag;
}

int16_t get_toolbar_shown() {
    return toolbar_shown;
}

const char* toolbar_tip_text(int n) {
    int seen = 0;
    for (const button& b : BUTTONS) {
        if (!b.tip) continue;
        // Counts only entries with a tip: n = 3 gives "Print", although it is the fifth entry of
        // the table. A negative n matches nothing and ends in the empty string.
        if (seen++ == n) return b.tip;
    }
    return "";
}

// The bar is not adjustable by the user: buttons may be inserted and deleted, nothing else asks.
msg_result toolbar_notify(HWND, msg_wparam, const notify_header* notification) {
    if (!notification) return 0;
    const int code = notification->code;
    return (code == NOTIFY_TOOLBAR_QUERY_INSERT || code == NOTIFY_TOOLBAR_QUERY_DELETE) ? 1 : 0;
}

void toolbar_button_text(tooltip_request* request) {
    if (!request) return;
    const char* text = "Invalid Button Index";
    for (const button& b : BUTTONS)
        if (b.tip && b.command == request->command) text = b.tip;
    // Cuts the text to the size of the request's own buffer.
    std::snprintf(request->text, sizeof request->text, "%s", text);
}
