// Services and state of other subsystems that the scroll, size and paint handlers call or read,
// whose owners have not landed yet. Each definition (standins_mouse.cpp) is weak and does the least
// its caller needs; an owner that lands deletes its entries here and in the .cpp, and the handlers
// include the owner's header instead. The record lets tests switch views on and see the calls.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Display ----------------------------------------------------------------------------------------
int is_image_display();
int is_QEL_active();
extern float threshold_percent;  // the 2D display's threshold, percent of its largest value
int get_image_scroll();
void set_image_scroll(int value);

// ---- Integrals' scroll bars, the shim simulator's scale ---------------------------------------------
void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void resize_ID_scroll_bar(HWND window);
void resize_ID_zero_scroll_bar(HWND window);
void set_QEL_vertical_scale(int position);

// ---- What the stand-ins saw and answer -------------------------------------------------------------
struct mouse_standin_record {
    // In order: the operation's name, then its arguments separated by blanks.
    std::vector<std::string> calls;
    int image_display = 0, image_scroll = 0, QEL = 0;

    void reset() { *this = mouse_standin_record{}; }
};
mouse_standin_record& mouse_standins();
