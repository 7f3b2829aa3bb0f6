// See pending.h.
#include "processing/pending.h"

#include "data/pending.h"

// ---- Mouse handlers of the shell ----------------------------------------------------------------------
void toggle_FB_segment(HWND, int) {
    not_available_yet("FB");
}
