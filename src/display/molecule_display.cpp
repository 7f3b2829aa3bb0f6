#include "display/molecule_display.h"

#include "data/window_state.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "simulation/molecules.h"

namespace {

molecule_view window_view() {
    molecule_view v;
    v.width = draw_width;
    v.height = draw_height;
    v.plot_height = get_plot_height(draw_height);
    v.point_at = xpixel_to_point_f;
    return v;
}

}  // namespace

void install_molecule_window() {
    install_molecule_window_hooks({window_view, set_drag_rect});
}
