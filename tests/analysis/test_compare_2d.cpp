/*
 * Runs the 2D compare command on small peak list files in a temporary directory. Each test hands a
 * command line to run() and then checks the result, the stored markers, the next letter, the shown
 * flag and the reply text. The compare state outlives a command, so it is reset before and after
 * each test; within a test, later commands build on earlier ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "analysis/compare_2d.h"
#include "data/command_args.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::services;

class Compare2D : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset_compare_state();
        services().command_line.clear();
        write("f1", 2);
        write("f2", 1);
        write("f3", 1);
        write("f4", 3);
    }
    void TearDown() override {
        reset_compare_state();
        TempDirTest::TearDown();
    }
    // A header with one 2D section of `rows` peaks and one 1D section.
    void write(const std::string& name, int rows) {
        std::ofstream out(path(name), std::ios::binary);
        out << "##TITLE= test\r\n##$PEAKLIST= 2D\r\n##$COLUMNS= ID PPM1 PPM2 INTENSITY AREA XOFFSET YOFFSET "
               "FLAGS LABEL\r\n";
        // Row i lies at 7.5 + i ppm and is labelled "Ala " and i + 1, so the second row of f1
        // reads 8.5 and "Ala 2".
        for (int i = 0; i < rows; ++i)
            out << "##$DP2= " << i + 1 << " " << 7.5 + i << " " << 120.25 << " 1000 20 0 0 0 Ala " << i + 1
                << "\r\n";
        out << "##$END_PEAKLIST=\r\n##$PEAKLIST= 1D\r\n##$COLUMNS= ID PPM INTENSITY\r\n##$DP= 1 3.5 100 0 0 "
               "0 0 x\r\n"
               "##$END_PEAKLIST=\r\n";
    }
    int run(const std::string& text) {
        // The text is copied because set_command_tokens takes a writable buffer; as a member, that
        // buffer stays alive after run() returns.
        line = text;
        set_command_tokens(line.data());
        return compare_2D_command(nullptr, "COMPARE").result();
    }
    std::string line;
};

TEST_F(Compare2D, FilesGetLettersInTurnAndMarkerOptionKeepsTheNext) {
    ASSERT_EQ(run(path("f1")), 1);
    ASSERT_EQ(run(path("f2")), 1);
    ASSERT_EQ(run(path("f3")), 1);
    const auto& m = get_compare_markers();
    // Two rows from f1 and one each from f2 and f3 make four.
    ASSERT_EQ(m.size(), 4u) << "the 1D rows add nothing";
    EXPECT_EQ(m[0].letter, 'A');
    EXPECT_EQ(m[1].letter, 'A');
    EXPECT_EQ(m[2].letter, 'B');
    EXPECT_EQ(m[3].letter, 'C');
    EXPECT_DOUBLE_EQ(m[1].ppm1, 8.5);
    EXPECT_DOUBLE_EQ(m[1].ppm2, 120.25);
    EXPECT_DOUBLE_EQ(m[1].intensity, 1000.0);
    EXPECT_DOUBLE_EQ(m[1].area, 20.0);
    EXPECT_STREQ(m[1].label, "Ala 2");
    EXPECT_EQ(get_compare_shown(), 1);
    ASSERT_EQ(run("-clear"), 1);
    EXPECT_TRUE(get_compare_markers().empty());
    EXPECT_EQ(get_compare_shown(), 0);
    EXPECT_EQ(get_next_compare_letter(), 'A');
    ASSERT_EQ(run("-m X " + path("f4")), 1);
    ASSERT_EQ(get_compare_markers().size(), 3u);
    EXPECT_EQ(get_compare_markers()[0].letter, 'X');
    // A letter given with -m does not advance the automatic sequence, so the 26 files that follow
    // take A to Z.
    EXPECT_EQ(get_next_compare_letter(), 'A');
    for (int i = 0; i < 26; ++i) ASSERT_EQ(run(path("f2")), 1);
    EXPECT_EQ(get_next_compare_letter(), 'A') << "Z is followed by A";
    EXPECT_EQ(get_compare_markers().back().letter, 'Z');
}

TEST_F(Compare2D, RepliesAndSwitches) {
    const std::string usage = "   Usage - 2Dcompare < -clear, -on, -off, [-m letter] [filename] >";
    struct {
        std::string line;
        int result;
        std::string reply;
    } cases[] = {
        {"", 2, usage},  // the dialog is cancelled
        // Refused, with the reason:
        {"-m", 0, usage},
        {"-x", 0, usage},
        {"-m 0 " + path("f1"), 0, "   COMPARE: \"0\" is not a marker letter"},
        {"-m AB " + path("f1"), 0, "   COMPARE: \"AB\" is not a marker letter"},
        {"-on 1", 0, "   COMPARE -on: one word too many, \"1\""},
        {path("missing"), 0, "   Could not open file " + path("missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Several cases expect the same usage text, so without this a case that replied nothing
        // could pass on the reply before it.
        services().command_line.clear();
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
    }
    // Exactly one letter is used up over the seven cases: the refused -m lines take none.
    EXPECT_EQ(get_next_compare_letter(), 'B') << "the missing file took a letter";
    // Switches are taken in upper case too, and -f is enough for -off.
    ASSERT_EQ(run("-ON"), 1);
    EXPECT_EQ(get_compare_shown(), 1);
    ASSERT_EQ(run("-f"), 1);
    EXPECT_EQ(get_compare_shown(), 0);
}

TEST_F(Compare2D, ReadOnlyFileCanBeCompared) {
    // With the write permission gone, opening the file for update as well would fail, unless the
    // tests run as root.
    std::filesystem::permissions(path("f1"), std::filesystem::perms::owner_read);
    EXPECT_EQ(run(path("f1")), 1);
    EXPECT_EQ(get_compare_markers().size(), 2u);
}

}  // namespace
