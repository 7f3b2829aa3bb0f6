// C1-C4: combining neighbouring slices (arrayed level 1) or the two vectors of every pair
// (level 2) by sums and differences. The first sign of the name applies to the real parts (level
// 1) or to the new vector A (level 2), the second to the imaginary parts or to the new vector B.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Level 1: slice i becomes the combination of slices 2i and 2i + 1, so that half the slices
// remain, and dimensions 1 and 2 are then complex. Level 2: every pair (A, B) becomes
// (A +- B, A +- B) in place, whatever the count of pairs. At level 1 an odd last slice has no partner:
// it is left out with a warning. Their outcome; the data set is unchanged by a refusal or a memory
// failure.
outcome combine_pairs_pp(HWND window);  // C1: (Re a + Re b, Im a + Im b);  A + B, A + B
outcome combine_pairs_pm(HWND window);  // C2: (Re a + Re b, Im a - Im b);  A + B, A - B
outcome combine_pairs_mp(HWND window);  // C3: (Re a - Re b, Im a + Im b);  A - B, A + B
outcome combine_pairs_mm(HWND window);  // C4: (Re a - Re b, Im a - Im b);  A - B, A - B
