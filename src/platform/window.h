// The main window: a frame with a menu bar, a client area and main scroll bars.
//
// The client area is a backing image of the client size. Invalidating it asks for one paint; the
// paint message (handed out when no other message waits) lets the window procedure draw on the
// image, and the screen only ever shows a copy of that image. Status bar and tool bar are child
// windows lying over the client area (bottom and top), as the drawing code expects.
#pragma once

#include <string>

#include "platform/messages.h"

// Position or size left to the platform.
inline constexpr int WINDOW_DEFAULT = -32768;

struct main_window_params {
    const char* title = "";
    int x = WINDOW_DEFAULT;
    int y = WINDOW_DEFAULT;
    int width = WINDOW_DEFAULT;  // outer size
    int height = WINDOW_DEFAULT;
    window_proc proc = nullptr;
    const char* create_text = "";  // handed to MSG_CREATE in lparam
};

// Creates the window (hidden) and sends it MSG_CREATE before returning; null on failure.
HWND create_frame_window(const main_window_params& params);
// Sends MSG_DESTROY, removes the window's queued messages and frees it. Safe on a gone window.
void destroy_window(HWND window);
// True while `window` names a window (or control) that exists.
bool is_window(HWND window);

void show_window(HWND window);
bool is_window_visible(HWND window);
// Outer position and size; a size change posts MSG_SIZE with the new client size.
void move_window(HWND window, int x, int y, int width, int height);
// Resizes so that the client area gets exactly this size.
void set_client_area_size(HWND window, int width, int height);
void get_client_area_size(HWND window, int* width, int* height);
void get_window_rect(HWND window, int* x, int* y, int* width, int* height);
int window_height(HWND window);  // outer height of a window or control, 0 when it does not exist

// A disabled window takes no part while modal work of the program runs (a page being printed);
// windows start enabled.
void enable_window(HWND window, bool enabled);
bool is_window_enabled(HWND window);

void set_window_text(HWND window, const char* title);
std::string get_window_text(HWND window);

// Colour the client is erased with before a paint that asks for erasing.
void set_erase_color(HWND window, unsigned char red, unsigned char green, unsigned char blue);

// Asks for a paint of the whole client area (one paint however often it is asked).
void invalidate_window(HWND window, bool erase = true);
// Runs a pending paint of `window` now, ahead of the queue.
void update_window(HWND window);
// Shows the client's backing image on the screen at once, as drawing outside a paint left it
// (for text that must be seen while the program waits).
void show_window_now(HWND window);

// Writes the client area (its backing image) as a PNG file; false when that fails.
bool save_client_image(HWND window, const char* png_path);

// Mouse capture: mouse messages keep going to `window` while the buttons are up outside it.
void set_capture(HWND window);
void release_capture();
HWND get_capture();

// The window that owns the keyboard focus (the main window; controls hand it back).
void set_focus(HWND window);
HWND get_focus();
