// "LinkBox" (the ten stored link strings, the link count limit and the Execute buttons that choose
// a link to run when the dialog closes), "LvlArray" (the contour level multipliers of the 2D
// display) and "ColorArray" (the colours of its positive and negative levels).
#pragma once

#include "platform/dialog.h"

// LinkBox: the field of link n (0-9) and its Execute button, the limit field and "None".
constexpr int link_field_id(int n) {
    return n == 0 ? 472 : 462 + n;  // Link 1 - L1 ... Link 9 - L9: 463-471, Link 0 - L0: 472
}
constexpr int link_execute_id(int n) {
    return 100 + n;  // A0 ... A9: 100-109
}
enum : int { LINK_LIMIT_FIELD = 473, LINK_EXECUTE_NONE = 169 };

// LvlArray: the multiplier field of contour level n (1-10).
constexpr int level_field_id(int n) {
    return 478 + n;  // 479-488
}

// ColorArray: the field of component c (1 red, 2 green, 3 blue) of row n (1-10), positive or
// negative level.
constexpr int color_field_id(int component, int n, bool negative) {
    constexpr int positive_first[] = {555, 375, 39};
    constexpr int negative_first[] = {565, 385, 49};
    return (negative ? negative_first : positive_first)[component - 1] + n - 1;
}

extern const dialog_template LINK_BOX;
extern const dialog_template LEVEL_ARRAY_BOX;
extern const dialog_template COLOR_ARRAY_BOX;
