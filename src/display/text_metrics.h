// The program-wide metrics of the font last selected, which layout code of the display and the
// shell reads: refreshed by every font selection of the display and at the start of each paint.
#pragma once

#include "display/state.h"

class DC;

// line_height, char_width and caps_width are declared with the display's state (display/state.h).

// Measures the font selected into dc into line_height, char_width and caps_width.
void store_text_metrics(const DC& dc);
