/*
 * Hands the display's functions to the window read-out code as one table of hooks, so that code
 * can reach a window's context, font and painting through the table.
 */
#include "display/window_text_hooks.h"

#include "data/window_state.h"
#include "data/window_text.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/dc_devices.h"
#include "platform/window.h"

namespace {

readout_metrics select_readout_font(DC& dc, readout_font font) {
    if (font == readout_font::clipboard_text)
        select_clip_font(dc);
    else
        select_cmdline_font(dc);
    // Read only after the font is selected; keep this order.
    return {line_height, char_width, caps_width};
}

}  // namespace

void install_display_window_text() {
    window_text_hooks hooks;
    hooks.open = get_window_dc;
    hooks.select_font = select_readout_font;
    hooks.background = get_background_color;
    // The draw size is read at each repaint, not fixed at installation.
    hooks.repaint = [](HWND window, DC& dc) { paint_display(window, dc, draw_width, draw_height); };
    hooks.show = show_window_now;
    install_window_text_hooks(hooks);
}
