// The window DC: a DC over the backing image of a main window's client area.
#include "platform/dc_devices.h"
#include "platform/qt/dc_image.h"
#include "platform/qt/window_internal.h"

std::unique_ptr<DC> get_window_dc(HWND window) {
    // A DC that only measures leaves the pixels as they are, unfilled at a new size.
    QImage* image = window_backing_image_unfilled(window);
    if (image == nullptr) return nullptr;
    return create_image_dc(
        image, [window] { window_image_changed(window); },
        [window](int top, int bottom) { ready_backing_image(window, top, bottom); });
}
