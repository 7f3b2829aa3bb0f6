// Commands of the display: back to the 1D display (1D), the amplitude change of AC and the
// vertical scale reset of S0.
#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/display_2d.h"
#include "display/image_display.h"
#include "display/scale_settings.h"
#include "display/vrange.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/contour_scale_convert.h"
#include "shell/inline_commands.h"
#include "shell/links.h"

namespace {

// The window lays itself out again for the new scale.
void send_client_size(HWND window) {
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

}  // namespace

// While a macro or link runs the factor is the configured one; otherwise the user gives it.
outcome amplitude_change_command(HWND window, const char*) {
    if (is_macro_or_link_running())
        show.vscale *= AC_factor;
    else
        open_AC_Box(window);
    set_scale_scrollbar();
    send_client_size(window);
    redraw_all(window);
    return outcome::done();
}

outcome leave_2D_command(HWND window, const char*) {
    if (is_2D_display())
        leave_2D_display(window);
    else if (is_image_display())
        leave_image_display(window);
    else
        return outcome::done();
    redraw_after_command(window);
    return outcome::done();
}

outcome reset_scale_command(HWND window, const char*) {
    show.vscale_scroll = 0;
    show.vscale = 1.0f;
    send_client_size(window);
    redraw_after_command(window);
    return outcome::done();
}
