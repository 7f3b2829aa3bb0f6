// The tool bar: a child window along the top of the client area with buttons that post
// MSG_COMMAND (source COMMAND_FROM_TOOLBAR) and separators. Icons are drawn by this layer.
// A button's tooltip asks the parent window for its text with MSG_NOTIFY (a tooltip_request with
// code NOTIFY_TOOLTIP_NEEDS_TEXT) and tells it NOTIFY_TOOLTIP_SHOW once shown.
#pragma once

#include <string>

#include "platform/window_handle.h"

// The small pictures the platform can draw on a button (20 x 16 pixels).
enum toolbar_icon {
    ICON_OPEN,
    ICON_SAVE,
    ICON_COPY,
    ICON_PRINT,
    ICON_PAGE_SETUP,
    ICON_WAVE,       // a transform of a signal
    ICON_PHASE,      // a dial
    ICON_ZOOM,       // a magnifier
    ICON_INTEGRAL,   // an integral sign
    ICON_PEAK,       // a single peak
    ICON_LINK,       // chain links
    ICON_HELP,       // a question mark
    ICON_SEPARATOR,  // not a button: a gap
};

struct toolbar_button {
    toolbar_icon icon;
    int command;  // ignored for a separator
};

// Creates the bar (destroying none: the caller destroys an old one first); null on failure.
HWND create_toolbar_control(HWND parent, int id, const toolbar_button* buttons, int count);
// The bar of `parent`, or null when it has none.
HWND get_toolbar(HWND parent);
int toolbar_button_count(HWND toolbar);
int toolbar_button_command(HWND toolbar, int index);  // 0 for a separator or a bad index
// The tooltip text of button `index`, asked of the parent exactly as hovering does.
std::string toolbar_tooltip(HWND toolbar, int index);
// Acts as a click on button `index`; false for a separator or a bad index.
bool click_toolbar_button(HWND toolbar, int index);
