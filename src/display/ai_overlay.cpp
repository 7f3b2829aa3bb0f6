/*
 * Inverts a bar over each marked segment, from the segment table and the current point-to-pixel
 * mapping.
 */
#include "display/ai_overlay.h"

#include "analysis/auto_integrate.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/dc.h"

void draw_AI_segments(DC& dc) {
    const AI_segment* table = get_AI_segment_table();
    if (!table) return;
    const int count = get_AI_segment_count();
    HBRUSH kept = ZoomBrush ? dc.select_object(ZoomBrush) : nullptr;
    const int height = draw_height - 4 * line_height;
    for (int i = 0; i < count; ++i) {
        if (!table[i].marked) continue;
        const int x0 = point_to_xpixel(table[i].start, draw_width);
        const int x1 = point_to_xpixel(table[i].end, draw_width);
        // PATINVERT combines brush and screen by exclusive or, so a second identical call removes
        // the bars. Edges at 100 and 150 cover pixels 100 to 148.
        dc.pat_blt(x0, 0, x1 - x0 - 1, height, PATINVERT);
    }
    if (kept) dc.select_object(kept);
}
