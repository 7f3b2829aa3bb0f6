// Key translation between Qt and our virtual keys.
#pragma once

#include <Qt>

#include "platform/window_handle.h"

class QKeyEvent;

// Our virtual key of a Qt key (VKEY_OTHER for an unnamed key that types text, 0 when ignored).
unsigned vkey_from_qt(int qt_key, bool has_text);
int qt_key_from_vkey(unsigned vkey);  // 0 when Qt has none
unsigned modifiers_from_qt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qt_modifiers(unsigned key_state);
// Turns a key press of the window's widget into a queued key down.
void post_key_event(HWND window, const QKeyEvent& event);
