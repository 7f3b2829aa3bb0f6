// Commands of the display: the amplitude change of AC.
#include "data/dataset.h"
#include "data/services.h"
#include "display/vrange.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/config_pending_setters.h"
#include "shell/inline_commands.h"
#include "shell/links.h"
#include "shell/standins_subr.h"

namespace {

// The window lays itself out again for the new scale.
void send_client_size(HWND window) {
    int width = 0, height = 0;
    get_client_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

}  // namespace

// While a macro or link runs the factor is the configured one; otherwise the user gives it.
int amplitude_change_command(HWND window, const char*) {
    if (is_macro_or_link_running())
        show.vscale *= AC_factor;
    else
        open_AC_Box(window);
    set_scale_scrollbar();
    send_client_size(window);
    redraw_all(window);
    return 1;
}
