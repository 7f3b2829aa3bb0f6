/*
 * Checks how the process type text of a header is stored, validated and turned into an arrayed
 * level, and how the dialog state edits it. The dialog works directly on the header passed to
 * open: a proposal or a click changes its text at once, and cancel puts the earlier type back.
 * That header must therefore outlive the dialog's use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/process_type.h"

namespace {

TEST(ProcessType, LongTextIsCutAt79AndUnknownTextValidatesTo1D) {
    cdff_header h;
    const std::string hundred(100, 'x');
    h.set_process_type(hundred.c_str());
    EXPECT_EQ(std::strlen(h.process_type), 79u);
    EXPECT_STREQ(h.validate_process_type(), "1D");
    h.set_process_type("2d_hypercomplex");
    EXPECT_STREQ(h.validate_process_type(), "2d_hypercomplex") << "validation ignores case";
}

// The match ignores case, as "2d_tppi" shows. Unknown and empty words fall back to level 0, the
// same as "1D".
TEST(ProcessType, EachWordImpliesItsArrayedLevel) {
    struct Case {
        const char* word;
        int level;
    } cases[] = {{"1D", 0},
                 {"2D_MAGNITUDE", 1},
                 {"2d_tppi", 2},
                 {"2D_HYPERCOMPLEX", 2},
                 {"2D_ECHOANTIECHO", 2},
                 {"2D_STATESTPPI", 2},
                 {"3D_GENERIC", 3},
                 {"4D_GENERIC", 4},
                 {"5D_GENERIC", 0},
                 {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(process_type_level(c.word), c.level) << c.word;
    EXPECT_STREQ(arrayed_level_name(2), "PairWise Complex Arrayed");
    EXPECT_STREQ(arrayed_level_name(0), "Non-Arrayed");
}

// The highest dimension with more than one point decides: 8, 4, 1 proposes "3D_GENERIC" and 8, 4,
// 2 "4D_GENERIC". The counts come from dataset, while the type is read from and written to h.
TEST(ProcessTypeDialog, OpeningOnA1DSetProposesATypeFromTheDimensions) {
    struct Case {
        int p2, p3, p4;
        const char* start;
        const char* proposed;
        int control;
    } cases[] = {
        {1, 1, 1, "1D", "1D", 541},
        {8, 1, 1, "1D", "2D_MAGNITUDE", 544},
        {8, 4, 1, "1D", "3D_GENERIC", 547},
        {8, 4, 2, "1D", "4D_GENERIC", 548},
        {8, 1, 1, "nonsense", "2D_MAGNITUDE", 544},  // validated to 1D first
        {8, 4, 2, "2D_TPPI", "2D_TPPI", 546},        // only a 1D type gets a proposal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "->" + c.proposed);
        cdff_header dataset;
        dataset.points[1] = c.p2;
        dataset.points[2] = c.p3;
        dataset.points[3] = c.p4;
        cdff_header h;
        h.set_process_type(c.start);
        process_type_dialog_state dialog;
        EXPECT_EQ(dialog.open(h, dataset), c.control);
        EXPECT_STREQ(h.process_type, c.proposed);
        dialog.cancel();
        // Cancel goes back to the type as validated, not as typed, so "nonsense" ends as "1D".
        EXPECT_STREQ(h.process_type, process_type_index(c.start) < 0 ? "1D" : c.start)
            << "Cancel undoes the proposal too";
    }
}

TEST(ProcessTypeDialog, ClicksStoreAtOnceAndOnlyTheEightButtonsCount) {
    cdff_header dataset, h;
    h.set_process_type("1D");
    process_type_dialog_state dialog;
    dialog.open(h, dataset);
    EXPECT_EQ(dialog.click(542), 1);
    EXPECT_STREQ(h.process_type, "2D_ECHOANTIECHO");
    EXPECT_EQ(dialog.checked_control(), 542);
    // 549 belongs to no type button, so the click returns 0 and the type chosen before stays.
    EXPECT_EQ(dialog.click(549), 0);
    EXPECT_STREQ(h.process_type, "2D_ECHOANTIECHO");
    for (const auto& b : process_type_dialog_state::buttons) {
        dialog.click(b.control);
        EXPECT_EQ(dialog.checked_control(), b.control) << b.type;
    }
}

}  // namespace
