// The device that fonts made outside a paint are measured on: the window's, under the drawing
// mapping, or a 96-dpi screen without one.
#pragma once

#include <memory>

#include "data/window_state.h"
#include "display/mapping.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"

struct measuring_dc {
    explicit measuring_dc(HWND window) : window_dc(window ? get_window_dc(window) : nullptr) {
        if (window_dc) set_drawing_mapping(*window_dc, draw_width, draw_height);
    }
    DC& get() { return window_dc ? *window_dc : screen; }
    std::unique_ptr<DC> window_dc;
    recording_dc screen;
};
