// The program-wide metrics of the font last selected, which layout code of the display and the
// shell reads: refreshed by every font selection of the display and at the start of each paint.
#pragma once

#include "display/state.h"

class DC;

// line_height, char_width and caps_width are declared with the display's state (display/state.h).

// Takes the font selected into dc for line_height, char_width and caps_width: it is measured into
// them when one of them is next read, unless another selection comes first.
void store_text_metrics(const DC& dc);
