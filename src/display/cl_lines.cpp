// The two horizontal reference lines of CL, a little above the zero line of the 1D trace.
#include "data/dataset.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display/trace1d.h"
#include "display/view_context.h"

void draw_CL_lines(DC& dc, int width, int height) {
    select_dotted_gray_pen(dc);
    const int p = get_plot_height(height);
    const float s = float(p) * show.vscale;
    for (float fraction : {0.0055f, 0.0011f}) {
        const int y = p - int(s * fraction);
        move_to(dc, 0, y);
        line_to(dc, width, y);
    }
    restore_dotted_pen(dc);
}
