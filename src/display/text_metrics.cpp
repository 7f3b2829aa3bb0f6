#include "display/text_metrics.h"

#include "platform/dc.h"

font_metric line_height;
font_metric char_width;
font_metric caps_width;
bool font_metric::pending_ = false;

namespace {

// The font of the last selection, until one of the metrics is read.
later_text_metrics selected;

}  // namespace

void store_text_metrics(const DC& dc) {
    selected = dc.get_text_metrics_later();
    font_metric::pending_ = true;
}

// A variable-pitch font's capitals are taken as half as wide again as its average character.
void font_metric::measure_pending() {
    pending_ = false;
    const text_metrics& tm = selected.get();
    line_height.value_ = tm.height + tm.external_leading;
    char_width.value_ = tm.ave_char_width;
    const int variable_pitch = tm.pitch_and_family & TMPF_VARIABLE_PITCH ? 1 : 0;
    caps_width.value_ = (2 + variable_pitch) * char_width.value_ / 2;
}
