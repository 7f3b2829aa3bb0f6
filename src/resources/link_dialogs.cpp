/*
 * Builds three dialog templates at compile time: the stored links with their execute choices, the
 * contour level multipliers and the contour colours. Each builder fills a control_table declared
 * with its exact number of rows, placing controls by arithmetic from the constants and taking
 * field ids from the header's id functions. dialog_over then joins each table to a name, a caption
 * and a box size, so a change of layout has to be carried into both the builder and that size.
 */
#include "resources/link_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LEFT = 7, ROW = 13, FIELD_H = 11;

template <int N>
constexpr void buttons(control_table<N>& c, int x, int y) {
    c.add(ok_button(x, y));
    c.add(cancel_button(x + 58, y));
}

// Indexed from zero, so row n takes NUMBERS[n - 1]; the level and the colour tables both use it.
constexpr dialog_text NUMBERS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// ---- LinkBox ----------------------------------------------------------------------------------------

constexpr dialog_text LINK_CAPTIONS[] = {"Link 0 - L0", "Link 1 - L1", "Link 2 - L2", "Link 3 - L3",
                                         "Link 4 - L4", "Link 5 - L5", "Link 6 - L6", "Link 7 - L7",
                                         "Link 8 - L8", "Link 9 - L9"};
constexpr dialog_text EXECUTE_CAPTIONS[] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};
constexpr int LINK_LABEL_W = 50, LINK_FIELD_X = LEFT + LINK_LABEL_W + 4, LINK_FIELD_W = 260;
constexpr int EXECUTE_X = LINK_FIELD_X + LINK_FIELD_W + 8, LINK_TOP = 20, EXECUTE_GROUP = 1;

// The 36 rows are the heading, three controls for each of ten links, None, the limit's caption and
// field, and two buttons: 1 + 30 + 1 + 2 + 2.
constexpr control_table<36> link_controls() {
    control_table<36> c;
    c.add({CONTROL_STATIC, -1, "Execute", EXECUTE_X - 2, LINK_TOP - 12, 34, 9, 0, 0});
    // Link 1 to Link 9, then Link 0.
    for (int row = 0; row < 10; ++row) {
        // Row 0 gives n = 1 at y 20 and row 9 gives n = 0 at y 137; captions and ids are looked up
        // by n, not by row.
        const int n = (row + 1) % 10, y = LINK_TOP + row * ROW;
        c.add({CONTROL_STATIC, -1, LINK_CAPTIONS[n], LEFT, y + 2, LINK_LABEL_W, 9, 0, 0});
        c.add({CONTROL_EDIT, link_field_id(n), "", LINK_FIELD_X, y, LINK_FIELD_W, FIELD_H, 0, 0});
        // The ten buttons share EXECUTE_GROUP with None below, so a single choice holds for the
        // whole column.
        c.add({CONTROL_RADIO_BUTTON, link_execute_id(n), EXECUTE_CAPTIONS[n], EXECUTE_X, y, 30, 10, 0,
               EXECUTE_GROUP});
    }
    const int y = LINK_TOP + 10 * ROW;
    c.add({CONTROL_RADIO_BUTTON, LINK_EXECUTE_NONE, "None", EXECUTE_X, y, 30, 10, 0, EXECUTE_GROUP});
    c.add({CONTROL_STATIC, -1, "Link Count Limit", LEFT, y + ROW + 2, 70, 9, 0, 0});
    c.add({CONTROL_EDIT, LINK_LIMIT_FIELD, "", LINK_FIELD_X + 20, y + ROW, 40, FIELD_H, 0, 0});
    buttons(c, LINK_FIELD_X + LINK_FIELD_W - 108, y + ROW);
    return c;
}

// ---- LvlArray ---------------------------------------------------------------------------------------

constexpr int LEVEL_COLUMN_W = 80, LEVEL_TOP = 22;

// One heading, a number and a field for each of ten levels, and two buttons: 1 + 20 + 2 = 23.
constexpr control_table<23> level_controls() {
    control_table<23> c;
    c.add({CONTROL_STATIC, -1, "Level =  MH times each value below", LEFT, 6, 2 * LEVEL_COLUMN_W, 9, 0, 0});
    for (int n = 1; n <= 10; ++n) {
        // Levels 1 to 5 fill the left column and 6 to 10 the right: n = 6 gives x 87 and y 22,
        // level with n = 1.
        const int x = LEFT + (n > 5 ? LEVEL_COLUMN_W : 0), y = LEVEL_TOP + ((n - 1) % 5) * ROW;
        c.add({CONTROL_STATIC, -1, NUMBERS[n - 1], x, y + 2, 12, 9, DLG_RIGHT, 0});
        c.add({CONTROL_EDIT, level_field_id(n), "", x + 16, y, 50, FIELD_H, 0, 0});
    }
    buttons(c, LEFT + 24, LEVEL_TOP + 5 * ROW + 6);
    return c;
}

// ---- ColorArray -------------------------------------------------------------------------------------

// The note over the colours, too long for a row: the template holds it.
constexpr const char* COLOR_NOTE =
    "Each value is between 0 and 255.  Use Windows colors.exe program to test color values.  All 0s "
    "gives black, all 255s gives white. Each contour level (plus and Minus) color can be "
    "independently.";

// Three columns of 28 with gaps of 2 take 90 units, so the negative block starts at 23 + 90 + 12 =
// 125.
constexpr int COLOR_W = 28, COLOR_X = LEFT + 16, COLOR_TOP = 50,
              NEGATIVE_X = COLOR_X + 3 * (COLOR_W + 2) + 12;

// The 81 rows are the note and two headings, six columns of a caption and ten fields, ten row
// numbers and two buttons: 3 + 66 + 10 + 2.
constexpr control_table<81> color_controls() {
    constexpr dialog_text components[] = {"Red", "Green", "Blue"};
    control_table<81> c;
    // The text stays empty here because the note reaches the template separately, as the
    // COLOR_NOTE argument of dialog_over.
    c.add({CONTROL_STATIC, -1, "", LEFT, 4, NEGATIVE_X + 3 * (COLOR_W + 2) - LEFT, 26, DLG_LONG_TEXT, 0});
    c.add({CONTROL_STATIC, -1, "Positive", COLOR_X, COLOR_TOP - 22, 3 * COLOR_W, 9, DLG_CENTER, 0});
    c.add({CONTROL_STATIC, -1, "Negative", NEGATIVE_X, COLOR_TOP - 22, 3 * COLOR_W, 9, DLG_CENTER, 0});
    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? NEGATIVE_X : COLOR_X;
        for (int k = 1; k <= 3; ++k) {
            const int x = x0 + (k - 1) * (COLOR_W + 2);
            c.add({CONTROL_STATIC, -1, components[k - 1], x, COLOR_TOP - 11, COLOR_W, 9, DLG_CENTER, 0});
            // For negative green in row 3, k = 2 and n = 3 give the id 385 + 2 = 387.
            for (int n = 1; n <= 10; ++n)
                c.add({CONTROL_EDIT, color_field_id(k, n, side == 1), "", x, COLOR_TOP + (n - 1) * ROW,
                       COLOR_W, FIELD_H, 0, 0});
        }
    }
    // One set of row numbers at the left edge serves both the positive and the negative block.
    for (int n = 1; n <= 10; ++n)
        c.add({CONTROL_STATIC, -1, NUMBERS[n - 1], LEFT, COLOR_TOP + (n - 1) * ROW + 2, 12, 9, DLG_RIGHT, 0});
    buttons(c, COLOR_X + 40, COLOR_TOP + 10 * ROW + 6);
    return c;
}

constexpr control_table LINK = link_controls();
constexpr control_table LEVELS = level_controls();
constexpr control_table COLORS = color_controls();

}  // namespace

// constinit makes the build fail if the template cannot be computed at compile time, so it is
// ready before any run-time initializer.
constinit const dialog_template LINK_BOX = dialog_over("LinkBox", "Automatic Links for Data Processing",
                                                       EXECUTE_X + 40, LINK_TOP + 12 * ROW + 8, LINK);
constinit const dialog_template LEVEL_ARRAY_BOX = dialog_over(
    "LvlArray", "Contour Level Mulitipliers", LEFT + 2 * LEVEL_COLUMN_W, LEVEL_TOP + 5 * ROW + 28, LEVELS);
constinit const dialog_template COLOR_ARRAY_BOX =
    dialog_over("ColorArray", "Contour Colors", NEGATIVE_X + 3 * (COLOR_W + 2) + 4, COLOR_TOP + 10 * ROW + 28,
                COLORS, 8, COLOR_NOTE);
