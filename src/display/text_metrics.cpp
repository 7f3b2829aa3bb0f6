#include "display/text_metrics.h"

#include "platform/dc.h"

int line_height = 0;
int char_width = 0;
int caps_width = 0;

// A variable-pitch font's capitals are taken as half as wide again as its average character.
void store_text_metrics(const DC& dc) {
    const text_metrics tm = dc.get_text_metrics();
    line_height = tm.height + tm.external_leading;
    char_width = tm.ave_char_width;
    const int variable_pitch = tm.pitch_and_family & TMPF_VARIABLE_PITCH ? 1 : 0;
    caps_width = (2 + variable_pitch) * char_width / 2;
}
