// The program-wide metrics of the font last selected, which layout code of the display and the
// shell reads: refreshed by every font selection of the display and at the start of each paint.
#pragma once

class DC;

// Text height plus external leading, average character width and the width of a wide (capital)
// character.
extern int line_height;
extern int char_width;
extern int caps_width;

// Measures the font selected into dc into line_height, char_width and caps_width.
void store_text_metrics(const DC& dc);
