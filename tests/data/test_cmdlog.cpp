#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/command_line.h"
#include "data/dataset.h"
#include "platform/system.h"
#include "test_jcampdxb_fixture.h"

using kavo_test::read_file_bytes;
using kavo_test::services;
using type3_test::file_ptr;
using type3_test::golden_record;
using type3_test::PINNED_DATE;
using type3_test::Type3Test;

namespace {

class CommandLog : public Type3Test {
   protected:
    // Nothing is started from a test: requests are recorded (the path also goes to stderr).
    void SetUp() override {
        Type3Test::SetUp();
        set_system_requests_recorded_only(true);
        clear_system_requests();
    }
    void TearDown() override {
        set_system_requests_recorded_only(false);
        Type3Test::TearDown();
    }
    static std::vector<std::string> editors_opened() {
        std::vector<std::string> files;
        for (const auto& r : system_requests())
            if (r.kind == "editor") files.push_back(r.detail);
        return files;
    }
    std::string log_path() { return path("Cmd_log.tmp"); }
    std::string log_bytes() {
        if (std::FILE* f = get_command_log_file()) std::fflush(f);
        return read_file_bytes(log_path());
    }
    // What the dispatcher does for an accepted command it did not see log itself.
    void accept(const std::string& line) {
        set_command_line((">" + line).c_str());
        command_logged = 0;
        if (!command_logged) log_command_line();
    }
    // Runs the cmdlog command with the words after the command word.
    int cmdlog(const std::string& words) {
        text_ = "cmdlog " + words;
        set_command_tokens(text_.data());
        next_command_token(" =");
        return cmdlog_command(nullptr, "cmdlog").result();
    }
    const std::string head = std::string(PINNED_DATE) + "\r\nKAVO Version: 20100128\r\n";

   private:
    std::string text_;
};

}  // namespace

TEST(LogDate, FormatsEveryPart) {
    struct example {
        int wday, mon, mday, year, hour, min, sec;
        const char* text;
    };
    const example cases[] = {
        {3, 11, 9, 2026, 11, 36, 20, "Wednesday December 09, 2026 11:36:20"},
        {0, 0, 1, 1999, 0, 0, 0, "Sunday January 01, 1999 00:00:00"},
        {6, 6, 31, 2010, 23, 5, 9, "Saturday July 31, 2010 23:05:09"},
        {7, 1, 10, 2020, 1, 2, 3, "Unknown Day of Week February 10, 2020 01:02:03"},
        {1, 12, 10, 2020, 1, 2, 3, "Monday Unknown Month 10, 2020 01:02:03"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_wday = c.wday;
        t.tm_mon = c.mon;
        t.tm_mday = c.mday;
        t.tm_year = c.year - 1900;
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        char out[96];
        format_log_date(out, sizeof out, t);
        EXPECT_STREQ(out, c.text);
    }
}

// "cmdlog on" is itself accepted and logged by the dispatcher; the file opens with the first line.
TEST_F(CommandLog, OnThenCommandsWritesHeadAndLines) {
    EXPECT_EQ(cmdlog("on"), 2);
    EXPECT_EQ(services().command_line, "   Command Logging Activated");
    EXPECT_EQ(command_logged, 0);
    accept("cmdlog on");
    accept("CS");
    EXPECT_EQ(log_bytes(), head + "cmdlog on\r\nCS\r\n");
}

TEST_F(CommandLog, NothingIsWrittenWhileOff) {
    accept("FT");
    EXPECT_EQ(log_command("1 2 3"), 1);
    EXPECT_EQ(log_file_opened("/x.dx"), 0);
    EXPECT_EQ(log_text("free"), 0);
    EXPECT_EQ(get_command_log_file(), nullptr);
    EXPECT_EQ(read_file_bytes(log_path()), "");
    EXPECT_EQ(get_cmd_log_reload(), 0);
}

// A command that logs itself with details is written once, and the dispatcher is told.
TEST_F(CommandLog, DetailsAreLoggedOnce) {
    set_command_logging(1);
    set_command_line(">PS");
    command_logged = 0;
    EXPECT_EQ(log_command("1.000000 2.000000 3.000000"), 1);
    EXPECT_EQ(command_logged, 1);
    EXPECT_EQ(log_bytes(), head + "PS 1.000000 2.000000 3.000000\r\n");
}

// While a link types, command lines are suspended but free text still goes out.
TEST_F(CommandLog, SuspendedLogStillTakesFreeText) {
    set_command_logging(1);
    accept("FT");
    command_log_off();
    accept("EM");
    EXPECT_EQ(log_text("Projection file: /p 100%"), 1);
    command_log_on();
    accept("PH");
    EXPECT_EQ(log_bytes(), head + "FT\r\nProjection file: /p 100%\r\nPH\r\n");
}

// A phasing exit continues the line of the command that entered it.
TEST_F(CommandLog, RewindContinuesTheLastLine) {
    EXPECT_EQ(rewind_command_log(), 0);
    set_command_logging(1);
    accept("PH");
    ASSERT_EQ(rewind_command_log(), 1);
    set_command_line(">");
    log_command("10.0");
    EXPECT_EQ(log_bytes(), head + "PH 10.0\r\n");
    std::FILE* log = get_command_log_file();
    std::fseek(log, 1, SEEK_SET);
    EXPECT_EQ(rewind_command_log(), 1);
    EXPECT_EQ(std::ftell(log), 1);
}

// Long texts are cut so that a line stays within 256 bytes with its CR LF.
TEST_F(CommandLog, LongLinesAreCut) {
    set_command_logging(1);
    accept(std::string(254, 'a'));
    set_command_line((">" + std::string(200, 'b')).c_str());
    log_command(std::string(300, 'c').c_str());
    std::string lines = log_bytes().substr(head.size());
    EXPECT_EQ(lines,
              std::string(254, 'a') + "\r\n" + std::string(200, 'b') + " " + std::string(53, 'c') + "\r\n");
}

TEST(LogReload, SetterClampsAndReturnsItsArgument) {
    const int cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(set_cmd_log_reload(c[0]), c[0]);
        EXPECT_EQ(get_cmd_log_reload(), c[1]);
    }
    set_cmd_log_reload(0);
}

// The log travels with a type-3 file: opening the saved file with logging on makes its section
// the new log, followed by the reopening date.
TEST_F(CommandLog, SavedLogComesBackWithTheFile) {
    set_command_logging(1);
    ASSERT_EQ(log_file_opened("/data/first.dx"), 1);
    EXPECT_EQ(get_cmd_log_reload(), 1);
    accept("FT");
    accept("PK");
    std::string saved = log_bytes();
    EXPECT_EQ(saved, head + "Opening /data/first.dx for processing\r\nFT\r\nPK\r\n");
    cdff_header h = golden_record();
    std::string file = write_header(h, "saved.dx") + std::string(64, '\0');
    kavo_test::write_file_bytes(path("saved.dx"), file);
    accept("EM");  // after the save: not in the file
    EXPECT_NE(file.find("##$CMD_LOG\r\n" + saved + "##$END_CMD_LOG\r\n"), std::string::npos);

    ASSERT_EQ(log_file_opened(path("saved.dx").c_str()), 1);
    cdff_header back;
    file_ptr f = open("saved.dx", "rb");
    ASSERT_TRUE(JCAMPDXB_test(f.get()));
    ASSERT_EQ(read_JCAMPDXB_header(f.get(), back), 1);
    EXPECT_EQ(back.points[0], 4);  // the header goes on after the section
    accept("BC");
    EXPECT_EQ(log_bytes(), saved + "File log opened at " + PINNED_DATE + "\r\nBC\r\n");
}

// Reading a slice or an undo file clears the take-over flag around the header: the log stays.
// With logging off the section is passed over as well.
TEST_F(CommandLog, ReadsWithoutTakeOverLeaveTheLog) {
    set_command_logging(1);
    accept("FT");
    cdff_header h = golden_record();
    write_header(h, "saved.dx");
    accept("EM");
    const std::string before = log_bytes();
    for (int logging : {1, 0}) {
        SCOPED_TRACE(logging ? "take-over flag clear" : "logging off");
        set_cmd_log_reload(logging ? 0 : 1);
        if (!logging) command_log_off();
        cdff_header back;
        file_ptr f = open("saved.dx", "rb");
        ASSERT_TRUE(JCAMPDXB_test(f.get()));
        ASSERT_EQ(read_JCAMPDXB_header(f.get(), back), 1);
        EXPECT_EQ(back.group_delay, 68);
        EXPECT_EQ(log_bytes(), before);
    }
}

// A section whose end line is missing makes a log of what is there.
TEST_F(CommandLog, RestoreStopsAtTheEndOfTheFile) {
    set_command_logging(1);
    kavo_test::write_file_bytes(path("cut.dx"), "first line\r\n\r\nthird\r\n");
    file_ptr f = open("cut.dx", "rb");
    EXPECT_EQ(restore_cmd_log_section(f.get()), 1);
    EXPECT_EQ(log_bytes(), "first line\r\n;blank line\r\nthird\r\n");
}

TEST_F(CommandLog, OffClosesTheLogAndAFreshOneStartsEmpty) {
    set_command_logging(1);
    accept("FT");
    EXPECT_EQ(cmdlog("OFF"), 2);
    EXPECT_EQ(services().command_line, "   Command Logging De-activated");
    EXPECT_EQ(get_command_log_file(), nullptr);
    EXPECT_EQ(is_command_logging(), 0);
    cmdlog("on");
    accept("EM");
    EXPECT_EQ(log_bytes(), head + "EM\r\n");
}

// The cmdlog command on a data file: the section is shown in the text editor; a file without one
// shows nothing and the command fails with the reason.
TEST_F(CommandLog, ViewingTheLogOfAFile) {
    struct example {
        const char* name;
        std::string bytes;
        int result;
        std::string reply;
        const char* viewed;  // content of the view copy, or null when the editor is not started
    };
    const std::string type1 = std::string("\x01\x02\x03\x04", 4) + std::string(1028, '\0') + "tailer\r\n";
    const example cases[] = {
        {"a type-3 file with a log", make_file({"##$CMD_LOG", "2026 head", "FT", "##$END_CMD_LOG"}), 1, "",
         "2026 head\r\nFT\r\n"},
        {"section end missing", make_file({"##$cmd_log", "FT"}, "", ""), 1, "", "FT\r\n"},
        {"a type-1 file", type1, 0, "   There is no command log in file ", nullptr},
        {"a line of blanks in the section", make_file({"##$CMD_LOG", "FT", "   ", "EM"}), 0,
         "   Could not open read command log from header for file ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        clear_system_requests();
        kavo_test::write_file_bytes(path("v.dx"), c.bytes);
        EXPECT_EQ(cmdlog(path("v.dx")), c.result);
        EXPECT_EQ(services().command_line, c.reply.empty() ? "" : c.reply + path("v.dx"));
        if (c.viewed) {
            ASSERT_EQ(editors_opened(), std::vector<std::string>{path("CmdLog.txt")});
            EXPECT_EQ(read_file_bytes(path("CmdLog.txt")), c.viewed);
        } else {
            EXPECT_TRUE(editors_opened().empty());
        }
    }
}

TEST_F(CommandLog, CommandRepliesForMissingFileAndCancelledDialog) {
    EXPECT_EQ(cmdlog(path("none.dx")), 0);
    EXPECT_EQ(services().command_line, "   Could not open file " + path("none.dx"));
    services().reset();
    EXPECT_EQ(cmdlog(""), 0);
    EXPECT_EQ(services().command_line, "   Usage - cmdlog <on/off/filename>");
}

// The scratch files go to the folder of the start-up temp path.
TEST_F(CommandLog, ScratchFilesFollowTheTempPath) {
    std::filesystem::create_directories(dir() / "scratch");
    std::snprintf(temp_file_path, PATH_SIZE, "%s", path("scratch/KAVOFILE.TMP").c_str());
    set_command_logging(1);
    accept("FT");
    std::fflush(get_command_log_file());
    EXPECT_EQ(read_file_bytes(path("scratch/Cmd_log.tmp")), head + "FT\r\n");
    temp_file_path[0] = '\0';
}
