// System services: the private temp folder, starting programs, the clock, libraries, requests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/fft.h"
#include "platform/system.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder and TMPDIR pointing at it.
class SystemTest : public ::testing::Test {
   protected:
    void SetUp() override {
        char pattern[] = "/tmp/kavo-system-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        if (const char* t = std::getenv("TMPDIR")) old_tmpdir = t;
        setenv("TMPDIR", dir.c_str(), 1);
        clear_system_requests();
        set_system_requests_recorded_only(false);
    }
    void TearDown() override {
        if (old_tmpdir.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmpdir.c_str(), 1);
        set_system_requests_recorded_only(false);
        pin_clock(std::nullopt);
        fs::remove_all(dir);
    }
    std::string own_folder() const { return (dir / ("kavo-" + std::to_string(getuid()))).string(); }
    // A started program runs on its own; wait (boundedly) for the file it makes.
    static bool appears(const fs::path& file) {
        for (int i = 0; i < 500 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(file);
    }
    fs::path dir;
    std::string old_tmpdir;
};

TEST_F(SystemTest, TempFolderIsMadePrivateUnderTmpdir) {
    std::string error;
    const std::string folder = private_temp_folder(&error);
    ASSERT_EQ(folder, own_folder()) << error;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(private_temp_folder(), folder);  // a second call finds it
}

TEST_F(SystemTest, TempFolderOpenToOthersIsClosedAgain) {
    fs::create_directory(own_folder());
    chmod(own_folder().c_str(), 0777);
    ASSERT_EQ(private_temp_folder(), own_folder());
    struct stat st {};
    stat(own_folder().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SystemTest, TempFolderThatIsALinkOrAFileIsRefused) {
    fs::create_directory(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", own_folder());
    std::string error;
    EXPECT_EQ(private_temp_folder(&error), "");
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    fs::remove(own_folder());
    std::ofstream(own_folder()) << "x";
    EXPECT_EQ(private_temp_folder(&error), "");
}

// Each process gets a run folder of its own inside the user's, which goes when the process ends,
// unless the run named a file in it to the user (a report that stderr names instead of an editor).
TEST_F(SystemTest, EachRunHasAFolderOfItsOwnThatGoesWithIt) {
    const std::string mine = run_temp_folder();
    ASSERT_EQ(mine.rfind(own_folder() + "/run-", 0), 0u) << mine;
    EXPECT_EQ(run_temp_folder(), mine);
    EXPECT_TRUE(in_run_temp_folder(mine + "/Undo0.tmp"));
    EXPECT_FALSE(in_run_temp_folder(own_folder() + "/print-001.pdf"));
    // A child that ends: its folder, never this one's, and gone with it unless it named a file.
    const auto child_folder = [this](bool names_a_file) {
        const fs::path said = dir / (names_a_file ? "named.txt" : "plain.txt");
        // The child runs the program's code: no other thread may hold a lock when it is forked.
        fft_wait_for_best_plans();
        const pid_t child = fork();
        if (child == 0) {
            kavo_test::child_watchdog(60);
            const std::string folder = run_temp_folder();
            std::ofstream(folder + "/report.txt") << "r";
            if (names_a_file) {
                set_system_requests_recorded_only(true);
                start_text_editor((folder + "/report.txt").c_str());
            }
            std::ofstream(said) << folder;
            std::exit(0);  // the exit handlers run, as at the end of the program
        }
        kavo_test::wait_child(child);
        std::ifstream in(said);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string plain = child_folder(false), named = child_folder(true);
    EXPECT_NE(plain, mine);
    EXPECT_NE(plain, named);
    EXPECT_FALSE(fs::exists(plain)) << plain;
    EXPECT_TRUE(fs::exists(named + "/report.txt")) << named;
    EXPECT_TRUE(fs::is_directory(mine)) << "a child's exit removes only its own folder";
}

TEST_F(SystemTest, StartedProgramRunsWithQuotedWordsKeptTogether) {
    const fs::path made = dir / "made by child";
    const std::string line = "touch \"" + made.string() + "\"";
    ASSERT_EQ(start_program(line.c_str(), true), LAUNCH_OK);
    EXPECT_TRUE(appears(made));
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "start");
    EXPECT_EQ(system_requests()[0].detail, line);
}

// The launcher says why a program cannot start, before it records anything; recording only, a
// program that could start is recorded and named on stderr, and nothing runs.
TEST_F(SystemTest, LauncherAnswersWhyAProgramCannotStart) {
    set_system_requests_recorded_only(true);
    std::ofstream(dir / "not-executable") << "#!/bin/sh\n";
    fs::create_directory(dir / "folder");
    const struct {
        std::string line;
        int code;
    } cases[] = {
        {"", LAUNCH_NOT_FOUND},
        {"kavo-no-such-program-here --x", LAUNCH_NOT_FOUND},
        {(dir / "missing-tool").string(), LAUNCH_NOT_FOUND},
        {(dir / "no-such-folder" / "tool").string() + " a b", LAUNCH_PATH_NOT_FOUND},
        {(dir / "not-executable").string(), LAUNCH_NOT_EXECUTABLE},
        {(dir / "folder").string(), LAUNCH_NOT_EXECUTABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(start_program(c.line.c_str(), true), c.code);
        EXPECT_FALSE(launched(c.code));
    }
    EXPECT_TRUE(system_requests().empty());
    testing::internal::CaptureStderr();
    EXPECT_EQ(start_program("true \"two words\"", true), LAUNCH_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kavo: program not started: true \"two words\"\n");
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].detail, "true \"two words\"");
}

// The editor is $VISUAL, else $EDITOR (with its own words), else the desktop's opener; the file
// is the last word, however many blanks its path holds.
TEST_F(SystemTest, TextEditorIsTheUsersAndGetsTheFileAsOneWord) {
    const fs::path script = dir / "editor.sh";
    // The words land beside the file and are renamed: the file appears with them in it.
    std::ofstream(script)
        << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > \"$2.part\" && mv \"$2.part\" \"$2.seen\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const fs::path text = dir / "command log.txt";
    struct example {
        std::string visual;
        std::string editor;
        std::string seen;  // the words the editor got, or empty when none ran
    };
    const std::string tool = script.string();
    const example cases[] = {
        {tool + " -v", "kavo-no-such-editor", "-v|" + text.string()},
        {"", tool + " -e", "-e|" + text.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        fs::remove(text.string() + ".seen");
        setenv("VISUAL", c.visual.c_str(), 1);
        setenv("EDITOR", c.editor.c_str(), 1);
        EXPECT_GE(start_text_editor(text.c_str()), 32);
        ASSERT_TRUE(appears(text.string() + ".seen"));
        std::ifstream in(text.string() + ".seen");
        std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(seen, c.seen);
    }
    setenv("VISUAL", "kavo-no-such-editor", 1);
    EXPECT_EQ(start_text_editor(text.c_str()), LAUNCH_NOT_FOUND);
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    ASSERT_EQ(system_requests().size(), 3u);
    EXPECT_EQ(system_requests()[0].kind, "editor");
    EXPECT_EQ(system_requests()[0].detail, text.string());
}

TEST_F(SystemTest, RecordedOnlyRequestsAreRecordedAndNotCarriedOut) {
    set_system_requests_recorded_only(true);
    const fs::path made = dir / "must not exist";
    const fs::path wav = dir / "fid.wav";
    std::ofstream(wav) << "RIFF";
    EXPECT_EQ(start_program(("touch \"" + made.string() + "\"").c_str(), true), LAUNCH_OK);
    EXPECT_TRUE(play_wav_file(wav.c_str()));
    EXPECT_FALSE(play_wav_file((dir / "missing.wav").c_str()));
    const fs::path page = dir / "phase.html";
    std::ofstream(page) << "<html></html>";
    EXPECT_TRUE(show_help_file(page.c_str(), ""));
    EXPECT_FALSE(show_help_file((dir / "missing.html").c_str(), ""));
    log_off_user();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"start", "touch \"" + made.string() + "\""}, {"sound", wav.string()},
        {"sound", (dir / "missing.wav").string()},    {"help", page.string()},
        {"help", (dir / "missing.html").string()},    {"logoff", ""},
    };
    ASSERT_EQ(system_requests().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(system_requests()[i].kind, expected[i].first);
        EXPECT_EQ(system_requests()[i].detail, expected[i].second);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(made));
}

TEST_F(SystemTest, PinnedClockGivesItsCalendarTime) {
    const struct {
        std::time_t when;
        int millisecond;
        utc_time expected;
    } cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0}},
        {1264636800 + 3723, 999, {2010, 1, 28, 1, 2, 3, 999}},
        {951782400, 5, {2000, 2, 29, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        pin_clock(c.when, c.millisecond);
        const utc_time t = current_utc_time();
        EXPECT_EQ(current_time(), c.when);
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::array{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                              c.expected.minute, c.expected.second, c.expected.millisecond}));
    }
    pin_clock(std::nullopt);
    EXPECT_GT(current_time(), 1264636800);
    const utc_time running = current_utc_time();
    EXPECT_TRUE(running.millisecond >= 0 && running.millisecond <= 999);
}

// A wait ends on the monotonic clock alone: with the clock replaced, it reads the test's clock
// until the time has passed, however long the real wait would be.
TEST_F(SystemTest, WaitsFollowTheMonotonicClockThatATestReplaces) {
    static int64_t now;
    static int reads;
    now = 5000;
    reads = 0;
    replace_monotonic_clock([]() -> int64_t {
        ++reads;
        return now += 7;
    });
    EXPECT_EQ(monotonic_milliseconds(), 5007);
    const struct {
        int milliseconds;
        int reads;  // the start and every read until 7 x (reads - 1) >= milliseconds
    } cases[] = {{0, 2}, {-5, 2}, {7, 2}, {8, 3}, {3600000, 514287}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        reads = 0;
        wait_milliseconds(c.milliseconds);
        EXPECT_EQ(reads, c.reads);
    }
    replace_monotonic_clock(nullptr);
    const int64_t before = monotonic_milliseconds();
    wait_milliseconds(20);
    EXPECT_GE(monotonic_milliseconds() - before, 20);
}

TEST_F(SystemTest, LibrariesAndSymbolsLoadByNameAndMissingOnesGiveNull) {
    void* libm = load_library("libm.so.6");
    ASSERT_NE(libm, nullptr);
    using cos_fn = double (*)(double);
    auto cosine = reinterpret_cast<cos_fn>(find_symbol(libm, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(find_symbol(libm, "decode_no_such_entry"), nullptr);
    free_library(libm);
    EXPECT_EQ(load_library((dir / "libQEL.so").c_str()), nullptr);
    EXPECT_EQ(load_library(""), nullptr);
    EXPECT_EQ(find_symbol(nullptr, "cos"), nullptr);
}

TEST_F(SystemTest, ExecutableAndSystemAreNamed) {
    EXPECT_EQ(fs::path(executable_path()).filename(), "tests_platform");
    EXPECT_EQ(os_version_text().rfind("Linux ", 0), 0u) << os_version_text();
}

}  // namespace
