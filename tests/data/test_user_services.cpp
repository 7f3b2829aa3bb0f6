// The service functions every layer calls: the warnings are formatted once, whichever services are
// installed, and before any are installed boxes go to stderr and take the answer that risks nothing.
#include <gtest/gtest.h>

#include <string>

#include "data/services.h"
#include "data/user_services.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// An empty and a null name both come out as "(untitled)", so a caller can pass a file name without
// checking it first. The loop then holds both functions to one caption and one style.
TEST(UserServices, WarningsAreOkBoxesWithTheWarningIconAndTheProgramCaption) {
    warning_box("Something failed");
    file_warning_box(nullptr, "File [ %s ] not found.", "");
    file_warning_box(nullptr, "File [ %s ] not found.", nullptr);
    file_warning_box(nullptr, "Cannot read %s", "/d/x");
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"Something failed", "File [ (untitled) ] not found.",
                                        "File [ (untitled) ] not found.", "Cannot read /d/x"}));
    for (const auto& box : services().boxes) {
        EXPECT_EQ(box.caption, "Kavo");
        EXPECT_EQ(box.style, unsigned{MB_OK_ONLY | MB_ICON_WARNING});
    }
}

// The expected text leaves out " is bad", which is right only while FILE_WARNING_LIMIT is at most
// 2005, the length of "File " plus the name. A larger limit needs a longer name here.
TEST(UserServices, ALongFileWarningIsCutNotOverrun) {
    const std::string name(2000, 'n');
    file_warning_box(nullptr, "File %s is bad", name.c_str());
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, ("File " + name).substr(0, FILE_WARNING_LIMIT));
}

TEST(UserServices, BeforeAnyAreInstalledBoxesGoToStderrWithTheSafeAnswer) {
    install_user_services(nullptr);
    struct box_case {
        unsigned style;
        int answer;
    };
    // The answer is Cancel where the style offers it, else No, else OK. So the box with Yes, No
    // and Cancel answers ID_CANCEL, not ID_NO.
    const box_case cases[] = {
        {MB_OK_ONLY | MB_ICON_WARNING, ID_OK},
        {MB_OK_CANCEL, ID_CANCEL},
        {MB_YES_NO | MB_ICON_QUESTION, ID_NO},
        {MB_YES_NO_CANCEL | MB_ICON_QUESTION, ID_CANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Captured anew for each case, so the comparison sees the line of one box alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(message_box(nullptr, "Overwrite x?", nullptr, c.style), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kavo: Overwrite x?\n");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_warning_box(nullptr, "File %s not found.", "a.dat"), ID_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kavo: File a.dat not found.\n");

    char path[260] = "x", name[260] = "";
    // Starts at -1 so that the 0 checked below proves the call wrote it.
    int error = -1;
    EXPECT_EQ(show_file_dialog(nullptr, file_dialog_request{}, path, name, &error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(abort_key_pressed());
    EXPECT_EQ(get_main_window(), nullptr);
    EXPECT_TRUE(services().boxes.empty());  // nothing reached the recording services
}

}  // namespace
