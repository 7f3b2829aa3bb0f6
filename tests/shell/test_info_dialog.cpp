// The INFO dialog of IF / info, driven headless with scripted edits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/tailer.h"
#include "platform/headless.h"
#include "shell/info_dialog.h"
#include "support/application_environment.h"
#include "test_message_boxes_fixture.h"

namespace {

// Runs info_dialog on the global headerA with scripted user actions, then checks the header and
// data_modified. A script has to be queued with script_dialog before the call, because the dialog
// takes its actions from there. SetUp gives the header known texts and clears data_modified, so a
// later 1 can only come from the dialog.
class InfoDialog : public kavo_test::ShellWindowTest {
   protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        headerA = cdff_header{};
        std::strcpy(headerA.user, "jd");
        std::strcpy(headerA.name1, "ethanol");
        std::strcpy(headerA.nucleus[0], "1H");
        std::strcpy(headerA.path, "/data/ethanol.dat");
        data_modified = 0;
    }
    // Every field of the dialog holds what it held in `before`.
    static ::testing::AssertionResult same_fields(cdff_header before) {
        int count = 0;
        const int* ids = info_dialog_state::field_ids(&count);
        // Both headers are read through info_dialog_state, so the comparison covers the texts the
        // dialog shows; a header member without a field is not noticed here.
        info_dialog_state now(headerA), then(before);
        for (int i = 0; i < count; ++i)
            if (now.text(ids[i]) != then.text(ids[i]))
                return ::testing::AssertionFailure() << "field " << ids[i] << " holds " << now.text(ids[i]);
        return ::testing::AssertionSuccess();
    }
    // Every field edited, then `last` (OK or Cancel).
    static std::string edit_all_then(const char* last) {
        std::string script;
        int count = 0;
        const int* ids = info_dialog_state::field_ids(&count);
        // Id 431 adds `set 431 "new 431"; `. Since each text carries its own id, an edit stored in
        // the wrong header member shows up in the checks.
        for (int i = 0; i < count; ++i)
            script += "set " + std::to_string(ids[i]) + " \"new " + std::to_string(ids[i]) + "\"; ";
        return script + last;
    }
};

TEST_F(InfoDialog, OpensOnTheHeaderWithNameOneSelected) {
    ASSERT_TRUE(headless::script_dialog("INFO", "click 2"));
    EXPECT_TRUE(info_dialog(window).ok());
    ASSERT_EQ(headless::dialogs().size(), 1u);
    // The record keeps the dialog as it opened, so the closing Cancel has no effect on these
    // checks.
    const dialog_record& r = headless::dialogs()[0];
    EXPECT_EQ(r.opened.text(INFO_USER), "jd");
    EXPECT_EQ(r.opened.text(INFO_NAME1), "ethanol");
    EXPECT_EQ(r.opened.text(INFO_NUCLEUS1), "1H");
    EXPECT_EQ(r.opened.text(INFO_PATH), "/data/ethanol.dat");
    EXPECT_EQ(r.opened.focus, INFO_NAME1);
    EXPECT_TRUE(r.opened.focus_all_selected);
}

TEST_F(InfoDialog, CancelRestoresEveryFieldAndOkKeepsTheEditsAndMarksTheData) {
    const cdff_header before = headerA;
    ASSERT_TRUE(headless::script_dialog("INFO", edit_all_then("click 2")));
    EXPECT_TRUE(info_dialog(window).ok());
    // Cancelling is an answer and not a failure: the outcome is ok() while the dialog's own result
    // is 0.
    EXPECT_EQ(headless::dialogs().back().result, 0);
    EXPECT_TRUE(same_fields(before));
    EXPECT_EQ(data_modified, 0);

    // The cancelled run left the fields as they were, so the same edits start again from the
    // original header.
    ASSERT_TRUE(headless::script_dialog("INFO", edit_all_then("click 1")));
    EXPECT_TRUE(info_dialog(window).ok());
    EXPECT_STREQ(headerA.user, "new 431");
    EXPECT_STREQ(headerA.comment, "new 419");
    EXPECT_STREQ(headerA.spectrometer, "new 425");
    EXPECT_STREQ(headerA.nucleus[3], "new 429");
    EXPECT_STREQ(headerA.path, "new 430");
    EXPECT_EQ(data_modified, 1);
}

TEST_F(InfoDialog, ADialogLeftWithoutAnAnswerChangesNothing) {
    const cdff_header before = headerA;
    ASSERT_TRUE(headless::script_dialog("INFO", "set 422 \"half typed\""));  // then nothing: Cancel
    EXPECT_TRUE(info_dialog(window).ok());
    EXPECT_TRUE(same_fields(before));
    EXPECT_EQ(data_modified, 0);
}

}  // namespace
