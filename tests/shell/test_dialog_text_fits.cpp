// The line-fit boxes and the archive's result dialog hold their texts whole: every text is as wide
// as its control allows, and no two controls lie over each other. A dialog unit across is a quarter
// of the font's average character width, so a text of n characters needs about 4 n units; a push
// button adds its frame, a check box its box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "resources/archive_dialogs.h"
#include "resources/line_fit_dialogs.h"

namespace {

constexpr int UNITS_PER_CHARACTER = 4;
constexpr int BUTTON_FRAME = 8;
constexpr int CHECK_BOX = 12;

int text_needs(const dialog_control& c) {
    const int text = UNITS_PER_CHARACTER * static_cast<int>(std::strlen(c.text ? c.text : ""));
    switch (c.kind) {
        case CONTROL_PUSH_BUTTON:
            return text + BUTTON_FRAME;
        case CONTROL_CHECK_BOX:
        case CONTROL_RADIO_BUTTON:
            return text + CHECK_BOX;
        default:
            return text;
    }
}

bool overlap(const dialog_control& a, const dialog_control& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DialogTextFits, LineFitAndSearchResultDialogsHoldTheirTexts) {
    for (const dialog_template* d : {&LF_PARAMETERS_DIALOG, &FRACTIONL_DIALOG, &SEARCH_RESULT_DIALOG}) {
        SCOPED_TRACE(d->name);
        for (int i = 0; i < d->count; ++i) {
            const dialog_control& c = d->controls[i];
            SCOPED_TRACE(c.text ? c.text : "");
            EXPECT_LE(c.x + c.width, d->width) << "inside the dialog";
            EXPECT_LE(c.y + c.height, d->height) << "inside the dialog";
            if (c.kind != CONTROL_EDIT && c.kind != CONTROL_GROUP_BOX) {
                EXPECT_LE(text_needs(c), c.width);
            }
            // A group box frames others; every other pair stands apart.
            for (int j = i + 1; j < d->count; ++j) {
                const dialog_control& o = d->controls[j];
                if (c.kind == CONTROL_GROUP_BOX || o.kind == CONTROL_GROUP_BOX) continue;
                EXPECT_FALSE(overlap(c, o)) << "over \"" << (o.text ? o.text : "") << "\"";
            }
        }
    }
}

}  // namespace
