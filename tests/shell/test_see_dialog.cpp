// SEE typed into the running program: the dialog SEE played by a script (what it shows, how its
// fields and buttons change the settings, Cancel putting them back) and BASE64 on the key road.
#include <string>
#include <vector>

#include "data/dataset.h"
#include "import/see.h"
#include "import/state.h"
#include "resources/see_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

// Each test starts from a set of 4 points and a small binary file. Tests that open the dialog
// queue the file name and the script first, since the dialog runs inside the call to see().
class SeeCommand : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        clear_dialog_log();
        make_fid(4);
        // Read as big-endian 16-bit words the bytes are 1, 2, -1 and 3. The length 8 is given
        // because the text holds zero bytes, at which a plain C string would end.
        kavo_test::write_file_bytes(path("f.bin"), std::string("\x00\x01\x00\x02\xFF\xFF\x00\x03", 8));
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("SEE", text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
    // With no words the line is ">SEE " including its blank, which is why the failure reply is
    // expected after three blanks.
    int see(const std::string& words) { return interpret((">SEE " + words).c_str()); }
};

// The dialog opens on the settings as they stand; a refused command line leaves them alone.
TEST_F(SeeCommand, DialogStartsFromTheSettingsTheCommandLeft) {
    // A number alone is refused with the usage text, and the skip stays 0 although 128 was typed.
    // The 128 the dialog shows later is set directly.
    EXPECT_EQ(see("128"), 0);
    EXPECT_EQ(line(), ">SEE 128  Usage [Bytes2Skip] [WordType] [Complex] [Endian] [FileName]");
    EXPECT_EQ(SEE_bytes_to_skip, 0);
    SEE_bytes_to_skip = 128;
    headless::answer_open_file(path("f.bin"));
    script("click 2");
    EXPECT_EQ(see(""), 2);
    EXPECT_EQ(line(), ">SEE   Failed Dialog Routine in SEE");
    ASSERT_EQ(headless::dialog_names(), std::vector<std::string>{"SEE"});
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(SEE_SKIP), "128");
    EXPECT_TRUE(opened.checked(SEE_TYPE_FLOAT));
    EXPECT_TRUE(opened.checked(SEE_COMPLEX));
    EXPECT_TRUE(opened.checked(SEE_LITTLE));
    EXPECT_FALSE(opened.checked(SEE_BIG));
    EXPECT_EQ(opened.focus, SEE_SKIP);
}

// Skip 0 with complex words pairs the file as (1, 2), (-1, 3). "2abc" counts as 2 and drops the
// first word, so real reading gives 2, -1, 3 with zero imaginary parts. The two cancelled cases
// must keep the data of make_fid as well as the settings.
TEST_F(SeeCommand, OkReadsWithTheSettingsChosenAndCancelPutsThemBack) {
    struct Case {
        const char* script;
        int result;
        int32_t skip;
        int type, pairs, big;
        std::vector<fcomplex> points;  // the data set after the command
    } cases[] = {
        {"set 594 \"0\"; click 596; click 601; click 602; click 1", 1, 0, SEE_SHORT, 1, 1, {{1, 2}, {-1, 3}}},
        {"set 594 \"2abc\"; click 596; click 600; click 602; click 1",
         1,
         2,
         SEE_SHORT,
         0,
         1,
         {{2, 0}, {-1, 0}, {3, 0}}},
        {"set 594 \"64\"; click 599; click 600; click 602; click 2",
         2,
         7,
         SEE_INT,
         1,
         0,
         {{4, 0.5f}, {3, 0.5f}, {2, 0.5f}, {1, 0.5f}}},
        // Closed by the driver: Cancel.
        {"set 594 \"64\"; click 595", 2, 7, SEE_INT, 1, 0, {{4, 0.5f}, {3, 0.5f}, {2, 0.5f}, {1, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        make_fid(4);
        // These starting values differ from what the scripts choose, 7 being a skip that none of
        // them types, so a setting that Cancel failed to put back would show.
        SEE_bytes_to_skip = 7;
        SEE_word_type = SEE_INT;
        SEE_complex = 1;
        SEE_big_endian = 0;
        headless::answer_open_file(path("f.bin"));
        script(c.script);
        clear_command_line();
        EXPECT_EQ(see(""), c.result);
        EXPECT_EQ(SEE_bytes_to_skip, c.skip);
        EXPECT_EQ(SEE_word_type, c.type);
        EXPECT_EQ(SEE_complex, c.pairs);
        EXPECT_EQ(SEE_big_endian, c.big);
        if (c.result == 2) {
            EXPECT_EQ(line(), ">SEE   Failed Dialog Routine in SEE");
        }
        // The length comes from the header, so a wrong number of points fails here as well as a
        // wrong value.
        EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + headerA.points[0]), c.points);
        EXPECT_EQ(headerA.axis_type[0], c.result == 1 ? 1 : 0);
    }
}

// With all five words given, in the order of the usage text, the file is read without opening the
// dialog.
TEST_F(SeeCommand, TypedWordsReadTheFileIntoTheDataSet) {
    EXPECT_EQ(see("0 short complex big " + path("f.bin")), 1);
    ASSERT_EQ(headerA.points[0], 2);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(1, 2));
    EXPECT_EQ(show.cvNMRdata[1], fcomplex(-1, 3));
    EXPECT_EQ(headerA.axis_type[0], 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_TRUE(headless::dialogs().empty());
}

TEST_F(SeeCommand, Base64CodesAFileFromTheCommandLine) {
    // Six bytes make two full groups of three, hence eight characters without "=" padding, and the
    // output line ends in CR LF.
    kavo_test::write_file_bytes(path("in.txt"), "foobar");
    EXPECT_EQ(interpret((">BASE64 -e " + path("in.txt") + " " + path("out.b64")).c_str()), 1);
    EXPECT_EQ(kavo_test::read_file_bytes(path("out.b64")), "Zm9vYmFy\r\n");
    EXPECT_EQ(interpret(">BASE64 -x a b"), 0);
    EXPECT_EQ(line(), ">BASE64 -x a b  Invalid option use -e (encode) or -d (decode)");
}

}  // namespace
