// The shared file dialog, the folder and file checks beside it, and the filtered line reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "test_open_file_fixture.h"

using namespace kavo_test;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class FileDialog : public OpenFileTest {};

// The refusal comes after the choice: the dialog is shown once in every row, and only then does an
// existing target turn the result into 0.
TEST_F(FileDialog, SaveRefusesExistingFilesWhenOverwritingIsOff) {
    struct Case {
        int no_overwrite;
        bool exists;
        int result;
    } cases[] = {{1, true, 0}, {1, false, 1}, {0, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.no_overwrite << " " << c.exists);
        services().reset();
        const std::string target = path("out.dat");
        std::filesystem::remove(target);
        if (c.exists) write_file_bytes(target, "kept");
        set_no_overwrite(c.no_overwrite);
        services().file_dialog_answers.push_back({target});
        char file[PATH_SIZE] = "", name[PATH_SIZE] = "";
        EXPECT_EQ(save_file_dialog(nullptr, file, name).result(), c.result);
        ASSERT_EQ(services().file_dialogs.size(), 1u);
        EXPECT_TRUE(services().file_dialogs[0].save);
        EXPECT_EQ(services().file_dialogs[0].flags, 2u);
        if (c.result)
            EXPECT_TRUE(services().boxes.empty());
        else
            EXPECT_EQ(
                services().box_texts(),
                std::vector<std::string>{"System configured to prevent Overwriting of existing files."});
        // The dialog only settles the name, so the old contents remain even where overwriting is
        // allowed.
        if (c.exists) {
            EXPECT_EQ(read_file_bytes(target), "kept");
        }
    }
    // The setting outlives the test and would make later saves to existing files fail.
    set_no_overwrite(0);
}

TEST_F(FileDialog, PlatformFailuresAreNamed) {
    struct Case {
        int code;
        const char* message;
    } cases[] = {
        {1, "Common Dialog Error -- StructSize"},           {2, "Common Dialog Error -- Initialization"},
        {10, "Common Dialog Error -- MemKockFailure"},      {11, "Common Dialog Error -- NoHook"},
        {0x3001, "Common Dialog Error -- SubClassFailure"}, {0x3003, "Common Dialog Error -- BufferTooSmall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        services().reset();
        services().file_dialog_answers.push_back({"", c.code});
        // The start name is not empty, yet these codes bring no second dialog; only 0x3002, tested
        // below, leads to a retry.
        char file[PATH_SIZE] = "start", name[PATH_SIZE] = "";
        EXPECT_EQ(open_file_dialog(nullptr, file, name), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});

        // The import dialog fails silently.
        services().reset();
        services().file_dialog_answers.push_back({"", c.code});
        EXPECT_EQ(import_file_dialog(nullptr, file, name), 0);
        EXPECT_TRUE(services().boxes.empty());
    }
}

TEST_F(FileDialog, AnInvalidStartNameIsEmptiedAndTheDialogShownAgain) {
    const std::string chosen = path("chosen.dat");
    // The first answer fails with the invalid name code and the second succeeds, so the single
    // call below has to use both.
    services().file_dialog_answers.push_back({"", 0x3002});
    services().file_dialog_answers.push_back({chosen});
    char file[PATH_SIZE] = "bad|name", name[PATH_SIZE] = "";
    EXPECT_EQ(open_file_dialog(nullptr, file, name), 1);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"Common Dialog Error -- Invalid File Name.   Initializing file name."});
    ASSERT_EQ(services().file_dialogs.size(), 2u);
    EXPECT_EQ(services().file_dialogs[1].start, "");
    EXPECT_EQ(std::string(file), chosen);
    EXPECT_STREQ(name, "chosen.dat");

    // With an empty start name there is nothing to mend: no endless retry.
    services().reset();
    // Two failures are queued although one dialog is expected, so a wrong second try would find an
    // answer and show up in the count.
    services().file_dialog_answers.push_back({"", 0x3002});
    services().file_dialog_answers.push_back({"", 0x3002});
    file[0] = '\0';
    EXPECT_EQ(open_file_dialog(nullptr, file, name), 0);
    EXPECT_EQ(services().file_dialogs.size(), 1u);
}

TEST_F(FileDialog, TitleFlagsAndFolders) {
    // The import dialog starts in this folder, so it has to exist; a folder that cannot be entered
    // is tested further down.
    std::filesystem::create_directories(import_dir);
    char file[PATH_SIZE] = "", name[PATH_SIZE] = "";
    // Title and flags are settings that stay in force for later dialogs until they are reset, as
    // the third dialog shows with its empty title and default flags.
    set_file_dialog_title("Delete");
    set_file_dialog_flags(0x0800);
    open_file_dialog(nullptr, file, name);
    import_file_dialog(nullptr, file, name);
    set_file_dialog_title(nullptr);
    reset_file_dialog_flags();
    open_file_dialog(nullptr, file, name);
    // This refers to the recorder's own list and not to a copy, so it has to be read before the
    // reset below.
    const auto& d = services().file_dialogs;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].title, "Delete");
    EXPECT_EQ(d[0].flags, 0x0800u);
    EXPECT_EQ(d[0].folder, std::string(data_dir));
    EXPECT_EQ(d[1].folder, std::string(import_dir));
    EXPECT_EQ(d[2].title, "");
    EXPECT_EQ(d[2].flags, 6148u);

    // A data folder that cannot be entered is reported, and the dialog still opens.
    services().reset();
    std::snprintf(data_dir, PATH_SIZE, "%s/missing/", dir().c_str());
    open_file_dialog(nullptr, file, name);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not set current directory to " + std::string(data_dir)});
    EXPECT_EQ(services().file_dialogs.size(), 1u);
}

// The folder must end in a separator: the same existing folder gives 1 with it and 0 without it.
TEST_F(FileDialog, WritableFolders) {
    struct Case {
        std::string folder;
        int writable;
    } cases[] = {
        {dir().string() + "/", 1},
        {dir().string(), 0},  // no separator at the end
        {dir().string() + "/missing/", 0},
        {"", 0},
    };
    // A file that already bears a likely probe name must survive the check with its contents
    // unchanged.
    write_file_bytes(path("temp"), "the user's own file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(is_dir_writable(c.folder.c_str()), c.writable);
    }
    EXPECT_EQ(read_file_bytes(path("temp")), "the user's own file") << "no probe file replaces it";
}

TEST_F(FileDialog, FileANameAndItsTitle) {
    // The path need not exist, as the name is only stored and the part after the last separator
    // becomes the title.
    remember_file_A_name("/data/exp/one.fid");
    EXPECT_STREQ(fileA_name, "/data/exp/one.fid");
    EXPECT_STREQ(fileA_title, "one.fid");
    EXPECT_EQ(file_exists(path("none").c_str()), 0);
    write_file_bytes(path("some"), "x");
    EXPECT_EQ(file_exists(path("some").c_str()), 1);
    EXPECT_EQ(file_exists(""), 0);
}

// Bit 0x20 is the only difference between the two cases of an ASCII letter. Other bytes pass
// unchanged, so line ends keep their meaning when this is the decoder.
int flip_case(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c ^ 0x20 : c;
}

// A carriage return takes the byte after it along whatever it is, so "AB\rCD" loses its C. An
// empty line comes back as an empty string, but input made only of dropped bytes gives no line at
// all.
TEST(FilteredLine, Lines) {
    struct Case {
        const char* name;
        std::string bytes;
        // The limit counts characters without the closing zero: with 3, "ABCDEFG" comes back as
        // ABC, DEF and G, and nothing is lost between the pieces.
        int n;
        bool decode;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "AB\r\nCD", 80, false, {"AB", "CD"}},
        {"CR drops the next byte", "AB\rCD", 80, false, {"AB", "D"}},
        {"LF", "AB\nCD\n", 80, false, {"AB", "CD"}},
        {"empty line", "\n\nX", 80, false, {"", "", "X"}},
        {"zero byte ends a line", std::string("AB\0CD", 5), 80, false, {"AB", "CD"}},
        {"controls dropped, tab kept", "A\x01\tB\x7f\xff", 80, false, {"A\tB"}},
        {"long line in pieces", "ABCDEFG", 3, false, {"ABC", "DEF", "G"}},
        {"decoded", "aB\r\ncD", 80, true, {"Ab", "Cd"}},
        {"only dropped bytes", "\x01\x02", 80, false, {}},
        {"empty file", "", 80, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = kavo_test::stream_holding(c.bytes);
        ASSERT_NE(f, nullptr);
        std::vector<std::string> lines;
        // Room for the largest limit in the table, 80, and the closing zero.
        char buffer[81];
        while (read_filtered_line(buffer, c.n, f, c.decode ? flip_case : nullptr)) lines.emplace_back(buffer);
        EXPECT_EQ(lines, c.lines);
        std::fclose(f);
    }
    char buffer[8];
    // A null stream reads as the end of input, so a caller's loop simply stops.
    EXPECT_EQ(read_filtered_line(buffer, 7, nullptr, nullptr), nullptr);
}

}  // namespace
