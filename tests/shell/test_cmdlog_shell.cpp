// The command log as the user meets it: cmdlog typed, commands typed after it, data files saved,
// opened and read a slice at a time, undo, and the log of another file asked for by name.
#include <filesystem>

#include "data/file.h"
#include "data/slice.h"
#include "data/undo.h"
#include "support/native_file_builder.h"
#include "support/pinned_clock.h"
#include "test_keys_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;

class CommandLogTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        set_command_log_clock(kavo_test::pinned_clock);
        set_two_letter_mode(0);  // "cmdlog on" needs Enter
    }
    void TearDown() override {
        set_undo(0);
        set_command_logging(0);
        set_command_log_clock(nullptr);
        KeyRoadTest::TearDown();
    }
    std::string log_path() const { return temp_folder() + "/Cmd_log.tmp"; }
    std::string log_bytes() const {
        if (std::FILE* log = get_command_log_file()) std::fflush(log);
        return kavo_test::read_file_bytes(log_path());
    }
    // The log's lines after its two head lines.
    Strings logged() const {
        Strings lines = log_lines();
        return lines.size() < 2 ? Strings{} : Strings(lines.begin() + 2, lines.end());
    }
};

TEST_F(CommandLogTyped, CmdlogOnThenCommandsGiveTheHeadLinesAndEveryAcceptedLineEndedByCrLf) {
    make_fid(16);
    type("cmdlog on\r");
    EXPECT_EQ(previous(), ">cmdlog on   Command Logging Activated");
    EXPECT_FALSE(fs::exists(log_path())) << "the first line written makes the file";
    type("IV\r");
    type("QQ\r");  // refused: not logged
    type("2N\r");
    type("IV");

    const std::string bytes = log_bytes();
    EXPECT_EQ(bytes, std::string(kavo_test::PINNED_DATE) +
                         "\r\n"
                         "KAVO Version: 20100128\r\n"
                         "IV\r\n"
                         "2N\r\n"
                         "IV\r\n");
}

// A reply at Enter is not logged by the key road, so "cmdlog on" (which can only run at Enter)
// is not a line of the log; at the second letter a reply is logged like any success, the line as
// it stands with its reply.
TEST_F(CommandLogTyped, RepliesAreLoggedAtTheSecondLetterButNotAtEnter) {
    make_fid(16);
    type("cmdlog on\r");
    type("NU 3\r");
    EXPECT_EQ(previous().rfind(">NU 3 ", 0), 0u) << "a reply: " << previous();
    type("2N\r");
    type("NU");
    ASSERT_EQ(previous().rfind(">NU ", 0), 0u) << previous();
    EXPECT_EQ(logged(), (Strings{"2N", previous().substr(1)}));
}

TEST_F(CommandLogTyped, CmdlogOffClosesTheLogAndOnStartsAFreshOne) {
    make_fid(16);
    type("cmdlog on\r");
    type("IV\r");
    type("cmdlog off\r");
    EXPECT_EQ(previous(), ">cmdlog off   Command Logging De-activated");
    EXPECT_EQ(get_command_log_file(), nullptr);
    type("IV\r");
    EXPECT_EQ(logged(), Strings{"IV"});
    type("cmdlog on\r");
    type("2N\r");
    EXPECT_EQ(logged(), Strings{"2N"});
}

// The log travels in a type-3 file: opening that file again gives its saved lines and the line
// that tells when it was taken over.
TEST_F(CommandLogTyped, ASavedLogComesBackWhenTheFileIsOpenedAgain) {
    make_fid(16);
    ASSERT_EQ(set_header_type(3), 1);
    type("cmdlog on\r");
    type("IV\r");
    const std::string file = path("logged.dat");
    ASSERT_EQ(FileWrite(hWndMain, file.c_str(), show.cvNMRdata), 1);
    const Strings saved = log_lines();
    type("2N\r");
    ASSERT_TRUE(FileRead(hWndMain, file.c_str()));
    Strings expected = saved;
    expected.push_back(std::string("File log opened at ") + kavo_test::PINNED_DATE);
    EXPECT_EQ(log_lines(), expected);
}

TEST_F(CommandLogTyped, ReadingASliceOfALoggedFileAndUndoLeaveTheLogAlone) {
    make_fid(16);
    ASSERT_EQ(set_header_type(3), 1);
    type("cmdlog on\r");
    type("IV\r");
    const std::string other = path("other.dat");
    ASSERT_EQ(FileWrite(hWndMain, other.c_str(), show.cvNMRdata), 1);
    type("IV\r");

    std::string before = log_bytes();
    ASSERT_EQ(get_slice(hWndMain, other.c_str(), 0), 1);
    EXPECT_EQ(log_bytes(), before);

    type("UN\r");
    type("IV\r");  // the undo file holds the log as it stood
    type("IV\r");
    before = log_bytes();
    type("\x1a");
    EXPECT_EQ(log_bytes(), before);
    EXPECT_EQ(logged(), (Strings{"IV", "IV", "UN", "IV", "IV"}));
}

// A file without a log section (every binary header) has nothing to show: the command fails and
// says so, as it does for a file that cannot be opened; nothing is shown.
TEST_F(CommandLogTyped, CmdlogWithAFileNameShowsItsLogOrNothing) {
    make_fid(16);
    kavo_test::native_file_builder(1, 4).numbered_slices(1).write(path("plain.dat"));
    type("cmdlog " + path("plain.dat") + "\r");
    const std::string no_log = "There is no command log in file " + path("plain.dat");
    EXPECT_EQ(previous(), ">cmdlog " + path("plain.dat") + "   " + no_log);
    EXPECT_EQ(status(), no_log);
    EXPECT_FALSE(fs::exists(temp_folder() + "/CmdLog.txt"));

    type("cmdlog " + path("missing.dat") + "\r");
    EXPECT_EQ(previous(), ">cmdlog " + path("missing.dat") + "   Could not open file " + path("missing.dat"));

    ASSERT_EQ(set_header_type(3), 1);
    type("cmdlog on\r");
    type("IV\r");
    ASSERT_EQ(FileWrite(hWndMain, path("logged.dat").c_str(), show.cvNMRdata), 1);
    type("cmdlog " + path("logged.dat") + "\r");
    EXPECT_EQ(kavo_test::read_file_bytes(temp_folder() + "/CmdLog.txt"),
              std::string(kavo_test::PINNED_DATE) + "\r\nKAVO Version: 20100128\r\nIV\r\n");
}

}  // namespace
