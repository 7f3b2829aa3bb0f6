/*
 * Checks the functions that split, join and shorten paths, keep folders for later, find files
 * whatever their letter case and read file dates, mostly with tables of inputs and expected
 * outputs. Path buffers hold PATH_SIZE characters, so several tests work right at that limit and
 * read the refusals from the message boxes in kavo_test::services(), reset beforehand. The path
 * globals and the current folder outlive a test, so tests that change them set their own start or
 * restore the old state.
 */
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "data/path_util.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

// The extension starts at the last dot of the name, so "a.b.c" gives "a.b" and ".c"; a dot in a
// folder or at the start of the name does not count. The folder keeps its closing separator and
// the extension its dot, so joining the parts gives back the same text.
TEST(SplitFullPath, SplitsFolderNameAndExtension) {
    struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/data/exp.1/fid.nmr", "/data/exp.1/", "fid", ".nmr"},
        {"C:\\data\\exp.1\\fid.nmr", "C:\\data\\exp.1\\", "fid", ".nmr"},
        {"/data\\mixed/a.b.c", "/data\\mixed/", "a.b", ".c"},
        {"readme", "", "readme", ""},
        {"/data/.hidden", "/data/", ".hidden", ""},
        {"/fid.nmr", "/", "fid", ".nmr"},
        {"/data/exp1/", "/data/exp1/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char folder[64], name[64], extension[64];
        split_full_path(c.path, folder, name, extension);
        EXPECT_STREQ(folder, c.folder);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(extension, c.extension);
        char joined[200] = "";
        join_path(joined, folder, name, extension);
        EXPECT_STREQ(joined, c.path);
    }
    char name[16];
    split_full_path("/a/b.c", nullptr, name, nullptr);
    EXPECT_STREQ(name, "b");
}

// Moves the process into the test's own folder, since split_path completes relative names from the
// current one. The old folder is noted before the move, or there would be no way back for later
// tests.
class SplitPath : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        old_cwd_ = here;
        ASSERT_EQ(chdir(dir().c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
        TempDirTest::TearDown();
    }
    std::string old_cwd_;
};

// Unlike split_full_path, this resolves the path and turns backslashes into slashes. In
// "/a/./b//../c.d" the "." goes and ".." takes "b" away, leaving "/a/c.d". It works on the text
// alone: "sub" is not created here.
TEST_F(SplitPath, MakesTheNameAbsoluteFirst) {
    const std::string here = dir().string() + "/";
    struct {
        const char* file;
        std::string folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"fid.nmr", here, "fid", ".nmr"},
        {"sub/../x.y", here, "x", ".y"},
        {"sub\\x.y", here + "sub/", "x", ".y"},
        {"/a/./b//../c.d", "/a/", "c", ".d"},
        {"/a/b/", "/a/b/", "", ""},
        {"/a/b/..", "/a/", "", ""},
        {"/..", "/", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
        EXPECT_EQ(split_path(c.file, folder, name, extension), 1);
        EXPECT_EQ(std::string(folder), c.folder);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(extension, c.extension);
    }
}

// The outputs start as "x" to show that a failed call clears them. They can be short because only
// an empty string may be written to them.
TEST_F(SplitPath, EmptiesItsOutputsWhenThePathCannotBeMade) {
    const std::string too_long = "/" + std::string(PATH_SIZE + 40, 'a');
    for (const char* file : {"", too_long.c_str()}) {
        char folder[16] = "x", name[16] = "x", extension[16] = "x";
        EXPECT_EQ(split_path(file, folder, name, extension), 0);
        EXPECT_STREQ(folder, "");
        EXPECT_STREQ(name, "");
        EXPECT_STREQ(extension, "");
    }
}

// Null parts add nothing, and with no part at all the output keeps its old text. Otherwise the
// result replaces that text and is not appended to it.
TEST(JoinPath, LeavesOutAbsentParts) {
    char out[64] = "unchanged";
    join_path(out, nullptr, nullptr, nullptr);
    EXPECT_STREQ(out, "unchanged");
    join_path(out, nullptr, "fid", ".nmr");
    EXPECT_STREQ(out, "fid.nmr");
    std::strcpy(out, "/data/");
    join_path(out, out, "fid", nullptr);  // the folder may be the output itself
    EXPECT_STREQ(out, "/data/fid");
}

// The folder takes 6 characters, so a name of PATH_SIZE - 1 - 6 makes a path that fills the buffer
// together with its closing zero. One character more is refused outright, since a cut path would
// name another file.
TEST(ComposePath, JoinsWhatFitsAndRefusesRatherThanCuts) {
    const std::string folder = "/data/";
    struct {
        const char* name;
        size_t name_length;  // the whole path then holds folder + this many characters
        bool fits;
    } cases[] = {
        {"short", 8, true},
        {"exactly the longest path", PATH_SIZE - 1 - 6, true},
        {"one character over", PATH_SIZE - 6, false},
        {"far over", PATH_SIZE + 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo_test::services().reset();
        const std::string name(c.name_length, 'n');
        char out[PATH_SIZE] = "untouched";
        EXPECT_EQ(compose_path(out, {folder.c_str(), name.c_str()}), c.fits ? 1 : 0);
        if (c.fits) {
            EXPECT_EQ(std::string(out), folder + name);
            EXPECT_TRUE(kavo_test::services().boxes.empty());
        } else {
            EXPECT_STREQ(out, "untouched");
            ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
            // Searching back from position 0 can match only at the start, so this checks how the
            // message begins and leaves its end open.
            EXPECT_EQ(
                kavo_test::services().boxes[0].text.rfind(
                    "Path longer than " + std::to_string(PATH_SIZE - 1) + " characters refused:\n/data/nnn",
                    0),
                0u);
        }
    }
}

TEST(ComposePath, MayWriteOverOneOfItsParts) {
    char path[PATH_SIZE] = "/root/";
    // The output is also the first part, so "/root/" must be read before it is overwritten. The
    // null part is skipped.
    ASSERT_EQ(compose_path(path, {path, "MAC/", nullptr}), 1);
    EXPECT_STREQ(path, "/root/MAC/");
}

// A folder as the configuration gives it, with or without its separator, takes a name inside it.
TEST(ComposeInFolder, JoinsANameInsideTheFolderWithOrWithoutItsSeparator) {
    // A separator is added only after a folder that has text and does not already end in one. For
    // an empty folder it would turn "out.dat" into a file at the root.
    const struct {
        const char* folder;
        const char* path;  // of "out.dat" in it
    } cases[] = {
        {"/home/me/spectra", "/home/me/spectra/out.dat"},
        {"/home/me/spectra/", "/home/me/spectra/out.dat"},
        {"relative dir", "relative dir/out.dat"},
        {"C:\\data\\", "C:\\data\\out.dat"},  // a separator of another system stays the one
        {"/", "/out.dat"},
        {"", "out.dat"},  // the current folder
        {nullptr, "out.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder ? c.folder : "(null)");
        EXPECT_EQ(path_in_folder(c.folder, "out.dat"), c.path);
        char out[PATH_SIZE] = "";
        EXPECT_TRUE(compose_in_folder(out, c.folder, "out.dat").ok());
        EXPECT_STREQ(out, c.path);
    }
    // The separator it adds counts towards the longest path.
    kavo_test::services().reset();
    // PATH_SIZE - 8 characters, the separator and the 7 of "out.dat" make PATH_SIZE, one too many
    // whether the separator is given or added. Without the folder's first character the path just
    // fits.
    const std::string folder(PATH_SIZE - 1 - 7, 'f');
    char out[PATH_SIZE] = "untouched";
    EXPECT_FALSE(compose_in_folder(out, (folder + "/").c_str(), "out.dat").ok());
    EXPECT_FALSE(compose_in_folder(out, folder.c_str(), "out.dat").ok());
    EXPECT_STREQ(out, "untouched");
    EXPECT_TRUE(compose_in_folder(out, folder.substr(1).c_str(), "out.dat").ok());
    EXPECT_EQ(std::string(out), folder.substr(1) + "/out.dat");
}

// The separator in late stands at index PATH_SIZE + 20, past the stretch that is searched, so the
// result is 0.
TEST(HasDirectory, LooksForASeparatorWithinTheLongestPath) {
    const std::string late = std::string(PATH_SIZE + 20, 'a') + "/b";
    struct {
        std::string path;
        int result;
    } cases[] = {{"a/b", 1}, {"a\\b", 1}, {"ab", 0}, {"", 0}, {late, 0}};
    for (const auto& c : cases) EXPECT_EQ(has_directory(c.path.c_str()), c.result) << c.path;
}

// A closing separator is no level of its own: "/a/b/" cut once gives "/a". Result 0 does not
// promise an unchanged path: with n = 3, "/a/b/c" has lost "c" and "b" before the last cut fails.
// Counts of 0 and 11 are refused before anything is cut.
TEST(CutPathLevels, RemovesTheLastComponents) {
    struct {
        const char* path;
        int n;
        int result;
        const char* after;
    } cases[] = {
        {"/a/b/c", 2, 1, "/a"}, {"/a/b/c", 1, 1, "/a/b"},
        {"/a/b/", 1, 1, "/a"},  {"C:\\a\\b\\c", 2, 1, "C:\\a"},
        {"/a", 2, 0, "/a"},     {"/a/b/c", 3, 0, "/a"},  // two levels cut before the root was reached
        {"/a/b", 0, 0, "/a/b"}, {"/a/b", 11, 0, "/a/b"},
        {"", 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " n=" + std::to_string(c.n));
        char path[64];
        std::strcpy(path, c.path);
        EXPECT_EQ(cut_path_levels(path, c.n), c.result);
        EXPECT_STREQ(path, c.after);
    }
}

// The path is input and output at once: file and parent go to their own buffers, and "/data/" is
// what remains in path. A caller that still needs the full path must copy it first.
TEST(SplitExperimentPath, GivesFileParentAndTheFolderAbove) {
    char path[PATH_SIZE] = "/data/exp1/fid";
    char parent[PATH_SIZE], file[PATH_SIZE];
    EXPECT_EQ(split_experiment_path(path, parent, file), 1);
    EXPECT_STREQ(file, "fid");
    EXPECT_STREQ(parent, "exp1");
    EXPECT_STREQ(path, "/data/");

    char dotted[PATH_SIZE] = "/data/exp.1/pdata/1r.x";
    EXPECT_EQ(split_experiment_path(dotted, nullptr, file), 1);
    EXPECT_STREQ(file, "1r.x");
    EXPECT_STREQ(dotted, "/data/exp.1/");
}

TEST(RememberDir, KeepsTheFolderOfTheLastFile) {
    struct {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/data/x/fid.nmr", "/data/x/"},
        {"D:\\nmr\\f", "D:\\nmr\\"},
        {"fid.nmr", "/"},
        {"", "/data/x/"},  // an empty path changes nothing
    };
    std::strcpy(data_dir, "/data/x/");
    std::strcpy(import_dir, "/import/");
    for (const auto& c : cases) {
        remember_data_dir(c.path);
        EXPECT_STREQ(data_dir, c.dir) << c.path;
        // Puts "/data/x/" back for the next case. The last one needs this: its empty path must
        // leave the folder standing, which "fid.nmr" had just turned into "/".
        if (*c.path) remember_data_dir("/data/x/any");
    }
    remember_import_dir("/in/coming/f.dx");
    EXPECT_STREQ(import_dir, "/in/coming/");
    EXPECT_STREQ(data_dir, "/data/x/");
    data_dir[0] = import_dir[0] = '\0';  // the dialogs of later tests would start there
}

// A start value kept aside reaches its buffer at the buffer's first use and not before; a use
// that writes the buffer, a reset and a later start value each replace it, and a path too long is
// refused as compose_path refuses it.
TEST(DeferredPath, ReachesItsBufferAtTheFirstUseOnly) {
    kavo_test::services().reset();
    char macros[PATH_SIZE] = "";
    char browser[PATH_SIZE] = "";
    defer_path(macros, "/prog/MAC/");
    EXPECT_EQ(defer_composed_path(browser, {"xdg-", "open"}), 1);
    EXPECT_STREQ(macros, "") << "nothing is written before the first use";
    EXPECT_STREQ(browser, "");
    // path_value only looks: it returns the waiting value, or the buffer itself once nothing
    // waits. path_now first moves the waiting value into the buffer, then returns the buffer.
    EXPECT_STREQ(path_value(macros), "/prog/MAC/");
    EXPECT_STREQ(macros, "") << "a look does not put the value in";
    EXPECT_STREQ(path_now(macros), "/prog/MAC/");
    EXPECT_EQ(path_now(macros), macros);
    // Put in once: what a later writer leaves stays.
    std::strcpy(macros, "/mine/");
    EXPECT_STREQ(path_now(macros), "/mine/");
    EXPECT_EQ(path_value(macros), macros);
    // A writer that goes through path_now first is not undone by the kept value.
    std::strcpy(path_now(browser), "my-browser");
    EXPECT_STREQ(path_now(browser), "my-browser");

    defer_path(macros, "/first/");
    defer_path(macros, "/second/");
    EXPECT_STREQ(path_now(macros), "/second/") << "a later start value replaces the earlier";
    defer_path(macros, "/dropped/");
    drop_deferred_path(macros);
    EXPECT_STREQ(path_now(macros), "/second/");
    defer_path(macros, "/dropped/");
    defer_path(browser, "/dropped/");
    // Null drops the waiting values of both buffers at once.
    drop_deferred_path(nullptr);
    EXPECT_STREQ(path_now(macros), "/second/");
    EXPECT_STREQ(path_now(browser), "my-browser");
    EXPECT_TRUE(kavo_test::services().boxes.empty());

    // PATH_SIZE - 1 characters still fit. One more is refused when the path is deferred, not at
    // its first use, and the buffer keeps what it held.
    const std::string longest(PATH_SIZE - 1, 'p');
    defer_path(macros, longest);
    EXPECT_EQ(std::string(path_now(macros)), longest);
    EXPECT_EQ(defer_composed_path(macros, {longest.c_str(), "x"}), 0);
    ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
    EXPECT_EQ(kavo_test::services().boxes[0].text.rfind("Path longer than", 0), 0u);
    EXPECT_EQ(std::string(path_now(macros)), longest) << "a refused path keeps nothing";
}

// Neither value has been used when the reset comes, so the empty results show that it dropped them
// both.
TEST(DeferredPath, TheResetForgetsTheKeptValues) {
    defer_path(temp_file_path, "/run/KAVOFILE.TMP");
    defer_path(import_dir, "/data/");
    reset_data_state();
    EXPECT_STREQ(path_now(temp_file_path), "");
    EXPECT_STREQ(path_now(import_dir), "");
}

class FileDates : public kavo_test::TempDirTest {};

TEST_F(FileDates, ShowTheLastWriteTimeInLocalTime) {
    kavo_test::write_file_bytes(path("f"), "x");
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 9;
    when.tm_hour = 10;
    when.tm_min = 20;
    when.tm_sec = 30;
    // With -1 mktime works out daylight saving time itself; a fixed value could shift the hour in
    // some time zones.
    when.tm_isdst = -1;
    // utimes takes the access time first and the modification time second.
    const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(utimes(path("f").c_str(), times), 0);

    char date[64] = "", time[64] = "";
    EXPECT_EQ(get_file_date(path("f").c_str(), date, sizeof date), 1);
    EXPECT_STREQ(date, "Wednesday, December 09 2026");
    get_file_time(path("f").c_str(), time, sizeof time);
    EXPECT_STREQ(time, "10:20:30");
    get_file_date_time(path("f").c_str(), date, sizeof date, time, sizeof time);
    EXPECT_STREQ(date, "12/09/26");
    EXPECT_STREQ(time, "10:20:30");
}

// The two functions differ here: get_file_date returns 0 and leaves the old text in place, so its
// caller must check the result, while get_file_date_time empties both texts.
TEST_F(FileDates, MissingFile) {
    char date[64] = "keep", time[64] = "x";
    EXPECT_EQ(get_file_date(path("none").c_str(), date, sizeof date), 0);
    EXPECT_STREQ(date, "keep");
    get_file_date_time(path("none").c_str(), date, sizeof date, time, sizeof time);
    EXPECT_STREQ(date, "");
    EXPECT_STREQ(time, "");
}

// Fixed names from other systems are found in any letter case: the exact name first, else the
// first match in byte order, whatever order the folder lists them in; folders never match.
class FindCompanion : public kavo_test::TempDirTest {};

TEST_F(FindCompanion, FindsAFileInAnyLetterCaseAndTheSameOneEveryTime) {
    for (const char* name : {"fid", "ACQUS", "Procs", "pROCS", "procpar"})
        kavo_test::write_file_bytes(path(name), "x");
    std::filesystem::create_directory(dir() / "PDATA");
    const std::string folder = dir().string() + "/";
    // No file is called exactly "procs", and "Procs" wins over "pROCS" because "P" comes before
    // "p" in byte order. Asked for "pROCS", the exact name is taken although it sorts later.
    const struct {
        const char* asked;
        std::string found;
    } cases[] = {
        {"acqus", path("ACQUS")}, {"ACQUS", path("ACQUS")},
        {"Fid", path("fid")},     {"procs", path("Procs")},
        {"pROCS", path("pROCS")}, {"pdata", ""},
        {"acqu2s", ""},           {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(find_companion(folder, c.asked), c.found);
    }
    // The name is looked up as above, so "Acqus" opens "ACQUS"; a missing file or folder gives
    // null.
    std::FILE* companion = open_companion(folder, "Acqus", "rb");
    ASSERT_NE(companion, nullptr);
    std::fclose(companion);
    EXPECT_EQ(open_companion(folder, "acqu2s", "rb"), nullptr);
    EXPECT_EQ(open_companion(dir().string() + "/missing/", "acqus", "rb"), nullptr);
    EXPECT_EQ(find_subfolder(folder, "pdata"), path("PDATA") + "/");
    EXPECT_EQ(find_subfolder(folder, "fid"), "");
}

// A folder named without its closing separator gets one between it and the entry; links count as
// what they point at, and one that points nowhere is no file.
TEST_F(FindCompanion, AFolderWithoutItsSeparatorAndLinksToWhatTheyPointAt) {
    kavo_test::write_file_bytes(path("fid"), "x");
    std::filesystem::create_directory(dir() / "pdata");
    std::filesystem::create_symlink(dir() / "fid", dir() / "TITLE");
    std::filesystem::create_directory_symlink(dir() / "pdata", dir() / "Linked");
    std::filesystem::create_symlink(dir() / "gone", dir() / "Dangling");
    const std::string folder = dir().string();
    const struct {
        const char* asked;
        bool want_folder;
        std::string found;
    } cases[] = {
        {"FID", false, path("fid")},
        {"title", false, path("TITLE")},
        {"linked", false, ""},
        {"dangling", false, ""},
        {"PDATA", true, path("pdata") + "/"},
        {"linked", true, path("Linked") + "/"},
        {"title", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // "linked" and "title" are asked for both ways, to show that the target of a link decides
        // which of the two searches finds it.
        EXPECT_EQ(c.want_folder ? find_subfolder(folder, c.asked) : find_companion(folder, c.asked), c.found);
    }
}

// Without a folder the current one is searched and the name comes back without one.
TEST_F(FindCompanion, AnEmptyFolderIsTheCurrentOne) {
    kavo_test::write_file_bytes(path("KAVO.INI"), "x");
    // The search must run from inside the test's folder. The old folder is entered again before
    // the check, so later tests do not start from here.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir());
    const std::string found = find_companion("", "kavo.ini");
    std::filesystem::current_path(before);
    EXPECT_EQ(found, "KAVO.INI");
}
