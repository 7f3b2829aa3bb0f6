// The pieces most dialog templates are laid out from: a column of right-aligned labels each before
// its edit field, the OK and Cancel buttons, and the template over a constant table of controls
// (its count taken from the table, so that it cannot go stale).
#pragma once

#include <array>
#include <cstddef>

#include "platform/dialog.h"
#include "resources/control_table.h"

// Rows of a label and its edit field, `row_height` apart from `top`: the label two units lower
// than the field, so that their texts stand on one line.
struct field_rows {
    int label_x = 0;
    int label_width = 0;
    int field_x = 0;
    int field_width = 0;
    int top = 0;
    int row_height = 0;
    unsigned label_style = DLG_RIGHT;
    int field_height = 12;

    constexpr int y(int row) const { return top + row * row_height; }
    constexpr dialog_control label(dialog_text text, int row) const {
        return {CONTROL_STATIC, -1, text, label_x, y(row) + 2, label_width, 9, label_style, 0};
    }
    constexpr dialog_control field(int id, int row, unsigned style = 0) const {
        return {CONTROL_EDIT, id, "", field_x, y(row), field_width, field_height, style, 0};
    }
};

constexpr dialog_control ok_button(int x, int y, int width = 50) {
    return {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", x, y, width, 14, DLG_DEFAULT, 0};
}
constexpr dialog_control cancel_button(int x, int y, int width = 50) {
    return {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", x, y, width, 14, 0, 0};
}

// The template over its table of controls; the font is 8 points unless said. `long_text` is the text
// of the one static marked DLG_LONG_TEXT, when a dialog has a text longer than a row holds. Made
// while compiling, so that a long text without its mark (or a mark without its text) stops it.
consteval dialog_template dialog_over_rows(const char* name, const char* title, int width, int height,
                                           const dialog_control* controls, int count, int font_size,
                                           const char* long_text) {
    int marked = 0;
    for (int i = 0; i < count; ++i)
        if (controls[i].style & DLG_LONG_TEXT) {
            if (controls[i].kind != CONTROL_STATIC || !controls[i].text.empty())
                throw "a long text's row holds it";
            ++marked;
        }
    if (marked != (long_text ? 1 : 0)) throw "one static marked DLG_LONG_TEXT for the long text";
    return {name, title, width, height, controls, count, font_size, long_text};
}
template <std::size_t N>
consteval dialog_template dialog_over(const char* name, const char* title, int width, int height,
                                      const dialog_control (&controls)[N], int font_size = 8,
                                      const char* long_text = nullptr) {
    return dialog_over_rows(name, title, width, height, controls, static_cast<int>(N), font_size, long_text);
}
template <std::size_t N>
consteval dialog_template dialog_over(const char* name, const char* title, int width, int height,
                                      const std::array<dialog_control, N>& controls, int font_size = 8,
                                      const char* long_text = nullptr) {
    return dialog_over_rows(name, title, width, height, controls.data(), static_cast<int>(N), font_size,
                            long_text);
}
template <int N>
consteval dialog_template dialog_over(const char* name, const char* title, int width, int height,
                                      const control_table<N>& table, int font_size = 8,
                                      const char* long_text = nullptr) {
    return dialog_over_rows(name, title, width, height, table.controls, table.count, font_size, long_text);
}
