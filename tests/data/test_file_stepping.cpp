// Numbered file names stepped up and down, the FindFile walk over a folder with its result folder,
// and the watched file.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/file.h"
#include "data/find_file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/save.h"
#include "data/watched_file.h"
#include "file_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::FileTest;
using kavo_test::native_file_builder;
using kavo_test::services;

TEST(FileNames, StepUpAndDownKeepingTheirWidth) {
    const struct {
        const char* name;
        int n;
        const char* up;    // null: refused
        const char* down;  // null: refused
    } cases[] = {
        {"fid.001", 1, "fid.002", "fid.000"},
        {"fid.9", 1, "fid.10", "fid.8"},
        {"fid.10", 1, "fid.11", "fid.9"},
        {"fid.99", 1, "fid.100", "fid.98"},
        {"fid.100", 1, "fid.101", "fid.099"},  // only a width below 3 shrinks
        {"fid.09", 1, "fid.010", "fid.08"},
        {"x.010", 2, "x.012", "x.008"},
        {"x.001", 2, "x.003", nullptr},  // below zero
        {"run-7.jdf", 5, "run-8.jdf", "run-6.jdf"},
        {"run-0.JDF", 1, "run-1.JDF", nullptr},
        {"data.fid", 1, "data.001", nullptr},  // no number counts as 0, its width of 3 kept
        {"f.0001", 1, "f.0002", "f.0000"},
        {"scan.09999", 1, "scan.10000", "scan.09998"},
        {"f.0010", 5, "f.0015", "f.0005"},
        {"run-007.jdf", 1, "run-008.jdf", "run-006.jdf"},
        {"/data/run.2/fid", 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool up : {true, false}) {
            char name[PATH_SIZE];
            std::snprintf(name, sizeof name, "%s", c.name);
            set_name_step_count(0);
            const char* expected = up ? c.up : c.down;
            EXPECT_EQ(up ? increment_file_name(name, c.n) : decrement_file_name(name, c.n), expected ? 1 : 0);
            EXPECT_STREQ(name, expected ? expected : c.name);
            EXPECT_EQ(get_name_step_count(), expected ? (up ? 1 : -1) : 0);
        }
    }
    services().reset();
    char empty[PATH_SIZE] = "";
    EXPECT_EQ(decrement_file_name(empty, 1), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Blank file name for decrementing ??"});
}

// ---- FindFile --------------------------------------------------------------------------------------

class FindWalk : public FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        std::snprintf(data_dir, PATH_SIZE, "%s/", dir().c_str());
        fs::create_directories(folder());
    }
    void TearDown() override {
        end_find_walk();
        data_dir[0] = '\0';
        FileTest::TearDown();
    }
    std::string folder() const { return path("walk/"); }
    // A native file of 8 points whose first point is `mark`.
    static void native(const std::string& file, float mark) {
        native_file_builder(1, 8).slice(std::vector<std::complex<float>>(8, {mark, 0})).write(file);
    }
    // FF with the words of `args`; its result (1 done, 2 done with its reply, 0 not done).
    static int FF(const std::string& args) {
        static char line[512];
        std::snprintf(line, sizeof line, "%s", args.c_str());
        set_command_tokens(line);
        return FF_command(nullptr, "FF").result();
    }
    static float first_point() { return show.cvNMRdata ? show.cvNMRdata[0].real() : -1; }
};

TEST_F(FindWalk, OpensEachEntryInNameOrderThenEnds) {
    native(folder() + "a.dat", 1);
    fs::create_directories(folder() + "B");
    native(folder() + "B/fid", 2);
    fs::create_directories(folder() + "c");  // no fid inside: passed over, nothing opened
    fs::create_directories(folder() + "_Target");
    native(folder() + "_Target/$old.dat", 9);

    EXPECT_EQ(FF(folder() + " * *.*"), 1);
    EXPECT_EQ(get_in_find(), 1);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(std::string(fileA_name), folder() + "a.dat");
    EXPECT_EQ(std::string(get_find_target_dir()), folder() + "_Target/");

    EXPECT_EQ(FF(""), 1);
    EXPECT_EQ(first_point(), 2);
    EXPECT_EQ(std::string(fileA_name), folder() + "B/fid");

    // "c" holds nothing to open: the step passes it over and ends the walk, never leaving "B" as
    // the set of a step that said it opened one.
    EXPECT_EQ(FF(""), 0) << "the end of the walk opens nothing: FF fails";
    EXPECT_EQ(services().command_line, FIND_WALK_ENDED);
    EXPECT_EQ(get_in_find(), 0);
    EXPECT_TRUE(services().box_texts().empty());
}

// An entry the step cannot open: a sub-folder without a fid and a foreign file that does not
// translate are passed over within the step (the next entry is opened); a native file that cannot
// be read fails the step, naming it, and ends the walk.
TEST_F(FindWalk, AnEntryThatCannotBeOpenedIsPassedOverOrFailsTheStep) {
    native(folder() + "a.dat", 1);
    fs::create_directories(folder() + "b");
    kavo_test::write_file_bytes(folder() + "c.txt", "nothing any import reads\n");
    native(folder() + "d.dat", 4);
    native(folder() + "e.dat", 5);
    fs::resize_file(folder() + "e.dat", 24);  // its header cut short
    native(folder() + "f.dat", 6);

    EXPECT_EQ(FF(folder() + " * *"), 1);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(FF(""), 1) << "b and c.txt passed over, d.dat opened";
    EXPECT_EQ(first_point(), 4);
    EXPECT_EQ(std::string(fileA_name), folder() + "d.dat");

    const outcome failed = [&] {
        static char line[] = "";
        set_command_tokens(line);
        return FF_command(nullptr, "FF");
    }();
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.reason(), "FF: " + folder() + "e.dat could not be opened; the walk ends.");
    EXPECT_EQ(get_in_find(), 0) << "the walk ends with the failure";
}

// The word after the folder is the text the header must hold (the comment of a native file, in
// any letter case); a file without it is passed over, and "*" takes every file.
TEST_F(FindWalk, PassesOverFilesWhoseHeaderLacksTheText) {
    const std::vector<std::complex<float>> points(8, {0, 0});
    const struct {
        const char* name;
        const char* comment;
        float mark;
    } files[] = {
        {"a.dat", "Sucrose in D2O", 1}, {"b.dat", "Glucose in D2O", 2}, {"c.dat", "sucrose, 2nd", 3}};
    for (const auto& f : files) {
        std::vector<std::complex<float>> marked = points;
        marked[0] = {f.mark, 0};
        native_file_builder(1, 8).text(236, f.comment).slice(marked).write(folder() + f.name);
    }
    EXPECT_EQ(FF(folder() + " SUCROSE *.dat"), 1);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(FF(""), 1);
    EXPECT_EQ(first_point(), 3) << "b.dat holds no sucrose";
    EXPECT_EQ(FF(""), 0);
    EXPECT_EQ(services().command_line, FIND_WALK_ENDED);

    EXPECT_EQ(FF(folder() + " glucose *.dat"), 1);
    EXPECT_EQ(first_point(), 2);
    EXPECT_EQ(FF(""), 0);
    EXPECT_EQ(FF(folder() + " * *.dat"), 1);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(FF(""), 1);
    EXPECT_EQ(first_point(), 2);
}

TEST_F(FindWalk, SavesGoIntoTheResultFolderWhileTheWalkRuns) {
    native(folder() + "a.dat", 1);
    native(folder() + "b.dat", 2);
    ASSERT_EQ(FF(folder() + " * *.dat"), 1);
    static char no_words[] = "";
    set_command_tokens(no_words);
    EXPECT_EQ(save_file_command(nullptr, "SA").result(), 1);
    EXPECT_TRUE(fs::exists(folder() + "_Target/$a.dat"));
    EXPECT_TRUE(services().file_dialogs.empty());
    ASSERT_EQ(FF(""), 1);
    EXPECT_EQ(save_file_command(nullptr, "SA").result(), 1);
    EXPECT_TRUE(fs::exists(folder() + "_Target/$b.dat"));

    // After the end File A is still b.dat, the user's source: a save with no name asks for one,
    // in a macro it is refused, and b.dat stays as it was.
    const std::string source = kavo_test::read_file_bytes(folder() + "b.dat");
    ASSERT_EQ(FF(""), 0);
    ASSERT_EQ(std::string(fileA_name), folder() + "b.dat");
    services().reset();
    EXPECT_NE(save_file_command(nullptr, "SA").result(), 1);
    EXPECT_EQ(services().file_dialogs.size(), 1u);
    macro_running = 1;
    macro_named_A = 1;
    const outcome refused = save_file_command(nullptr, "SA");
    macro_running = 0;
    macro_named_A = 0;
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason().find("is a file the FindFile walk opened"), std::string::npos)
        << refused.reason();
    EXPECT_EQ(kavo_test::read_file_bytes(folder() + "b.dat"), source);
}

// Sub-folders that each hold a fid: every result is named by its sub-folder too, and none replaces
// another.
TEST_F(FindWalk, ResultsOfEntriesOfOneNameInDifferentFoldersStandSideBySide) {
    for (const char* sub : {"A", "B"}) fs::create_directories(folder() + sub);
    native(folder() + "A/fid", 1);
    native(folder() + "B/fid", 2);
    static char no_words[] = "";
    for (const char* sub : {"A", "B"}) {
        SCOPED_TRACE(sub);
        ASSERT_EQ(FF(std::string(sub) == "A" ? folder() + " * *" : ""), 1);
        set_command_tokens(no_words);
        EXPECT_EQ(save_file_command(nullptr, "SA").result(), 1);
    }
    EXPECT_FALSE(fs::exists(folder() + "_Target/$fid"));
    for (const auto& [result, mark] : {std::pair{"$A_fid", 1}, std::pair{"$B_fid", 2}}) {
        ASSERT_TRUE(FileRead(nullptr, (folder() + "_Target/" + result).c_str())) << result;
        EXPECT_EQ(first_point(), mark) << result;
    }
}

TEST_F(FindWalk, RepliesAndTheEmptyFolder) {
    const struct {
        std::string args;
        int result;  // 0: refused, with its reply
        std::string reply;
        int in_find;  // the walk's flag afterwards
    } cases[] = {
        {folder(), 0, "  Found invalid first argument.", 1},
        {folder() + " ?", 2, "  Usage: FF [directory] [pattern]", 1},
        {folder() + " x", 0, "  Found invalid second argument.", 1},
        {folder() + " RESET", 2, "  FindFile status reset to zero.", 0},
        {folder() + " * *.*", 0, FIND_WALK_ENDED, 0},  // nothing but the result folder it makes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        services().reset();
        set_in_find(1);
        EXPECT_EQ(FF(c.args), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_in_find(), c.in_find);
    }
    EXPECT_TRUE(fs::is_directory(folder() + "_Target"));
}

TEST_F(FindWalk, ResetEndsTheWalkAndTheNextStartsAfresh) {
    native(folder() + "a.dat", 1);
    native(folder() + "b.dat", 2);
    ASSERT_EQ(FF(folder() + " * *.dat"), 1);
    EXPECT_EQ(FF(folder() + " reset"), 2);
    EXPECT_EQ(get_in_find(), 0);
    EXPECT_EQ(FF(folder() + " * *.dat"), 1);
    EXPECT_EQ(first_point(), 1);
}

TEST_F(FindWalk, WithoutAFolderTheDialogChoosesOne) {
    native(folder() + "a.dat", 1);
    services().file_dialog_answers.push_back({folder() + "a.dat"});
    EXPECT_EQ(FF(""), 1);
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_EQ(services().file_dialogs[0].title, "Find");
    EXPECT_EQ(services().file_dialogs[0].flags, 0x204u);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(FF(""), 0);  // the end of the walk
    services().reset();
    EXPECT_EQ(FF(""), 0);  // the dialog cancelled
    EXPECT_EQ(get_in_find(), 0);
}

// ---- The watched file -------------------------------------------------------------------------------

class WatchedFile : public FindWalk {
   protected:
    // Moves the file's last-write time `seconds` on.
    static void touch_later(const std::string& file, int seconds) {
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
    }
};

TEST_F(WatchedFile, ChangesAreSeenOnceAndZZReadsTheNewContents) {
    const std::string file = path("watched.dat");
    set_ZZ_file_path(file.c_str());
    EXPECT_EQ(ZZ_file_unchanged(), 1) << "no file yet";
    native(file, 1);
    EXPECT_EQ(ZZ_file_unchanged(), 0);
    EXPECT_EQ(ZZ_file_unchanged(), 1);
    EXPECT_EQ(ZZ_command(nullptr, "ZZ").result(), 1);
    EXPECT_EQ(first_point(), 1);
    EXPECT_EQ(std::string(fileA_name), file);

    native(file, 2);
    touch_later(file, 5);
    EXPECT_EQ(ZZ_file_unchanged(), 0);
    data_modified = 1;
    EXPECT_EQ(ZZ_command(nullptr, "ZZ").result(), 1);
    EXPECT_EQ(first_point(), 2);
    EXPECT_EQ(data_modified, 0);
    EXPECT_EQ(link_running, 0) << "put back";
    EXPECT_TRUE(services().file_dialogs.empty());
}

TEST_F(WatchedFile, WithoutAPathTheDialogAsksAndAMissingFileIsReported) {
    native(path("chosen.dat"), 3);
    services().file_dialog_answers.push_back({path("chosen.dat")});
    EXPECT_EQ(ZZ_command(nullptr, "ZZ").result(), 1);
    EXPECT_EQ(first_point(), 3);
    EXPECT_EQ(std::string(get_ZZ_file_path()), path("chosen.dat"));

    // A watched file that cannot be read fails ZZ with the box's reason; the data set stays.
    set_ZZ_file_path(path("gone.dat").c_str());
    services().reset();
    EXPECT_EQ(ZZ_command(nullptr, "ZZ").reason(), "Could not read file " + path("gone.dat") + "!");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not read file " + path("gone.dat") + "!"});
    EXPECT_EQ(first_point(), 3);
}

}  // namespace
