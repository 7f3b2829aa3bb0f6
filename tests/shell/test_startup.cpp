// Start-up: the program folder, the command line, window creation step by step and the start-up
// action, through the program started headless in-process.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "data/path_util.h"
#include "display/text_metrics.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "resources/menus.h"
#include "shell/message_boxes.h"
#include "support/native_file_builder.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;
using kavo_test::write_file_bytes;
namespace fs = std::filesystem;

// Checks start-up in two layers. The first tests call the folder search, the command-line builder
// and the parser directly, with tables of inputs and expected results. The ProgramTest cases start
// the whole program in the fixture's folder and then read its path globals, menus, boxes, dialogs
// and window. Files, macro slots and withheld resources must be in place before the start, because
// start-up acts on them at once. The window and the headless log are shared, so a test that starts
// the program several times destroys the window and resets the log after each round.
const std::string LONG_NAME(PATH_SIZE + 40, 'x');
// One character of PATH_SIZE goes to the closing null, so the longest path accepted is PATH_SIZE -
// 1 characters.
const std::string TOO_LONG = "Path longer than " + std::to_string(PATH_SIZE - 1) + " characters refused";

// ---- The program folder --------------------------------------------------------------------------

TEST(ProgramFolder, DropsABuildFolderOnly) {
    // Only the last folder is looked at, and it is dropped only when its whole name, in either
    // case, is a build name. So /t/Release/kavo gives /t/, while Release2, MyRelease and a release
    // folder further up stay. The result keeps its closing separator, also at the root and with
    // backslashes.
    struct {
        const char* exe;
        const char* folder;
    } cases[] = {
        {"/t/Release/kavo", "/t/"},
        {"/t/release/kavo", "/t/"},
        {"/t/DEBUG/kavo", "/t/"},
        {"/t/Share_Debug/kavo", "/t/"},
        {"/t/SHARE_REL/kavo", "/t/"},
        {"/t/Release2/kavo", "/t/Release2/"},
        {"/t/MyRelease/kavo", "/t/MyRelease/"},
        {"/t/build/release/bin/kavo", "/t/build/release/bin/"},
        {"/Release/kavo", "/"},
        {"/kavo", "/"},
        {"C:\\prog\\RELEASE\\kavo", "C:\\prog\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        char folder[PATH_SIZE] = "";
        ASSERT_EQ(find_program_folder(c.exe, "/cwd", folder), 1);
        EXPECT_STREQ(folder, c.folder);
    }
}

// An empty name and a bare "kavo" both lack a folder part, so the second argument is used and gets
// the closing slash.
TEST(ProgramFolder, WithoutAnExecutableTheCurrentFolder) {
    for (const char* exe : {"", "kavo"}) {
        SCOPED_TRACE(exe);
        char folder[PATH_SIZE] = "";
        ASSERT_EQ(find_program_folder(exe, "/work/here", folder), 1);
        EXPECT_STREQ(folder, "/work/here/");
    }
}

TEST(ProgramFolder, RefusesAFolderThatDoesNotFit) {
    // Plain TEST cases have no fixture to clear the box log, so this one resets the headless state
    // before and after itself.
    headless::reset();
    headless::echo_unscripted_boxes(false);
    // The text put in beforehand shows that a refusal leaves the caller's buffer alone instead of
    // writing a cut path to it.
    char folder[PATH_SIZE] = "unchanged";
    EXPECT_EQ(find_program_folder(("/" + LONG_NAME + "/kavo").c_str(), "/cwd", folder), 0);
    EXPECT_STREQ(folder, "unchanged");
    ASSERT_EQ(headless::box_texts().size(), 1u);
    // Searching backwards from position 0 can match only there, so this asks whether the box
    // begins with the text.
    EXPECT_EQ(headless::box_texts()[0].rfind(TOO_LONG, 0), 0u);
    headless::reset();
}

// ---- The command line --------------------------------------------------------------------------------

TEST(ProgramCommandLine, QuotesArgumentsWithBlanks) {
    // The first argument is the program itself and is left out. Quotes go only around an argument
    // with a blank, so {"kavo", "-i", "/a b/x.ini", "d.dat"} becomes -i "/a b/x.ini" d.dat, a form
    // parse_command_line can split again.
    struct {
        std::vector<const char*> arguments;
        const char* line;
    } cases[] = {
        {{"kavo"}, ""},
        {{"kavo", "-m", "/t/MAC/t.mac"}, "-m /t/MAC/t.mac"},
        {{"kavo", "/t/DATA/my file.dat"}, "\"/t/DATA/my file.dat\""},
        {{"kavo", "-i", "/a b/x.ini", "d.dat"}, "-i \"/a b/x.ini\" d.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(program_command_line(static_cast<int>(c.arguments.size()), c.arguments.data()), c.line);
    }
}

TEST(CommandLine, SwitchesValuesAndTheDataFile) {
    // A switch takes the next token as its value, in single or double quotes if it holds blanks.
    // An unknown switch takes one too, so "-x one two" leaves "two" as the data file. A data file
    // name may run on over blanks without quotes, but ends at a following switch: "data.dat -m
    // /t/m.mac" gives data.dat and the macro.
    struct {
        const char* name;
        std::string line;
        const char* ini;
        const char* macro;
        const char* data;
    } cases[] = {
        {"empty", "", "", "", ""},
        {"macro", "-m /t/MAC/t.mac", "", "/t/MAC/t.mac", ""},
        {"configuration", "-i /t/alt.ini", "/t/alt.ini", "", ""},
        {"an unquoted value ends at a blank", "-i alt.ini data.dat", "alt.ini", "", "data.dat"},
        {"both switches", "-i /t/alt.ini -m /t/m.mac", "/t/alt.ini", "/t/m.mac", ""},
        {"quoted values with blanks", "-i '/a b/alt.ini' -m \"/a b/m.mac\"", "/a b/alt.ini", "/a b/m.mac",
         ""},
        {"unknown switch skips its value", "-x one two", "", "", "two"},
        {"switch without a value", "-m", "", "", ""},
        {"capital letters are unknown switches", "-I a.ini", "", "", ""},
        {"quoted value, then a data file", "-i \"/a b/alt.ini\" d.dat", "/a b/alt.ini", "", "d.dat"},
        {"a path with a blank", "\"/t/DATA/my file.dat\"", "", "", "/t/DATA/my file.dat"},
        {"unquoted path with a blank", "/t/DATA/my file.dat", "", "", "/t/DATA/my file.dat"},
        {"data file then a macro", "data.dat -m /t/m.mac", "", "/t/m.mac", "data.dat"},
        {"line breaks end the first token", "\r\n-m x.mac\r\n", "", "x.mac", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startup_request r;
        parse_command_line(c.line.c_str(), &r);
        EXPECT_STREQ(r.ini_file, c.ini);
        // The flag must agree with the name: given exactly when the expected name is not empty.
        EXPECT_EQ(r.ini_given, *c.ini != '\0');
        EXPECT_STREQ(r.macro, c.macro);
        EXPECT_STREQ(r.data_file, c.data);
        EXPECT_EQ(r.data_file_given, *c.data != '\0');
    }
}

// A name longer than the longest path would have been cut and could then name another file.
TEST(CommandLine, RefusesNamesThatDoNotFitRatherThanCutThem) {
    headless::reset();
    headless::echo_unscripted_boxes(false);
    struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"configuration", "-i /t/" + LONG_NAME},
        {"macro", "-m /t/" + LONG_NAME},
        {"data file", "/t/" + LONG_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one below belongs to this refusal alone.
        clear_box_log();
        startup_request r;
        parse_command_line(c.line.c_str(), &r);
        EXPECT_FALSE(r.ini_given);
        EXPECT_FALSE(r.data_file_given);
        // For the macro the empty name itself is checked; the two flags above cover only the
        // configuration and the data file.
        EXPECT_STREQ(r.macro, "");
        ASSERT_EQ(headless::box_texts().size(), 1u);
        EXPECT_NE(headless::box_texts()[0].find(TOO_LONG), std::string::npos);
    }
    headless::reset();
}

// ---- Window creation ----------------------------------------------------------------------------------

TEST_F(ProgramTest, FindsItsFoldersAndMakesTheDataFolder) {
    // Without this check, the folder found after the start could have been there before it.
    ASSERT_FALSE(fs::exists(path("DATA")));
    ASSERT_TRUE(start(""));
    const std::string t = dir().string() + "/";
    EXPECT_EQ(std::string(root_path), t);
    EXPECT_EQ(std::string(data_dir), t + "DATA/");
    EXPECT_EQ(std::string(path_value(ini_path)), t + "KAVO.INI");
    // The folders and files that only later actions read wait for their first use.
    for (const char* later : {macro_dir, import_dir, help_file, temp_file_path, browser_path})
        EXPECT_STREQ(later, "");
    // path_now works out a path on its first use, so these calls must come after the loop that
    // expects the variables to be empty.
    EXPECT_EQ(std::string(path_now(macro_dir)), t + "MAC/");
    EXPECT_EQ(std::string(path_now(import_dir)), t + "DATA/");
    EXPECT_EQ(std::string(path_now(help_file)), t + "manual/index.html");
    EXPECT_STREQ(path_now(browser_path), "xdg-open");
    EXPECT_TRUE(fs::is_directory(path("DATA")));
    // The run's own folder in the user's: "run-" and six characters.
    const std::string temp = path_now(temp_file_path);
    EXPECT_EQ(temp.rfind(user_temp_folder() + "/run-", 0), 0u) << temp;
    // The X's only stand for six characters of any kind; the comparison is of lengths.
    EXPECT_EQ(temp.size(), user_temp_folder().size() + std::string("/run-XXXXXX/KAVOFILE.TMP").size())
        << temp;
    EXPECT_TRUE(temp.ends_with("/KAVOFILE.TMP")) << temp;
    struct stat info {};
    ASSERT_EQ(stat(user_temp_folder().c_str(), &info), 0);
    // The mask keeps the permission bits alone: the user may read, write and enter the folder,
    // group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ProgramTest, ABuildFolderWithASuffixIsTheProgramFolder) {
    // The override has to precede the start, which derives root_path from the executable's path.
    // Release2 is not a build name, so it stays in the path and DATA is made inside it.
    set_executable_path_override(path("Release2/kavo").c_str());
    fs::create_directories(path("Release2"));
    ASSERT_TRUE(start(""));
    EXPECT_EQ(std::string(root_path), path("Release2/"));
    EXPECT_TRUE(fs::is_directory(path("Release2/DATA")));
}

TEST_F(ProgramTest, ShowsTheWindowWithMenuStatusBarAndTitle) {
    ASSERT_TRUE(start(""));
    EXPECT_TRUE(is_window_visible(hWndMain));
    EXPECT_EQ(get_menu(hWndMain), hMainMenu);
    EXPECT_EQ(headless::status_text(0), "Ready");
    EXPECT_EQ(headless::title(), window_title_text(""));
    // The state holds several bits, so the mask picks out the check mark before the comparison.
    EXPECT_EQ(menu_item_state(hMainMenu, IDM_HELPER_WINDOWS) & MENU_CHECKED, MENU_CHECKED);
    EXPECT_EQ(menu_item_state(hMainMenu, IDM_AUTO_TAILER_READ) & MENU_CHECKED, 0);
    EXPECT_EQ(menu_item_state(hMainMenu, IDM_AUTO_TAILER_OVERWRITE) & MENU_CHECKED, 0);
    for (HMENU m : {hMenu_AS, hMenu_ZO, hMenu_QEL, hMenu_PPMLines}) EXPECT_TRUE(is_menu(m));
    EXPECT_GT(line_height, 0);
    EXPECT_GT(char_width, 0);
    EXPECT_GE(caps_width, char_width);
}

TEST_F(ProgramTest, WithoutAMenuTheRestOfCreationIsLeftOut) {
    // The guard withholds the menu for as long as it lives, so it is made before the start and
    // kept to the end of the test.
    const withheld_resource_guard menu(MAIN_MENU_ID);
    ASSERT_TRUE(start(""));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Failed to load menu in WM_Create"});
    // The window itself is created and the start succeeds, but creation stops at the menu: no
    // status bar and no About box follow.
    EXPECT_EQ(hWndStatus, nullptr);
    EXPECT_EQ(about_boxes(), 0);
}

TEST_F(ProgramTest, WithoutAcceleratorsTheProgramDoesNotRun) {
    const withheld_resource_guard accelerators(ACCELERATOR_TABLE_ID);
    // begin_program is called directly because its return value of 0 is what is tested here.
    EXPECT_EQ(begin_program("", 1), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Unable to load Keyboard Accelerators"});
}

// ---- The start-up action ------------------------------------------------------------------------------

TEST_F(ProgramTest, WithNothingToRunTheAboutBoxShows) {
    ASSERT_TRUE(start(""));
    ASSERT_EQ(about_boxes(), 1);
    const dialog_snapshot& about = headless::dialogs().back().opened;
    // Only the beginning is compared, as the rest of this text and of the compile date depends on
    // the machine and the build.
    EXPECT_EQ(about.text(709).rfind("Current OpSys = ", 0), 0u);
    EXPECT_EQ(about.text(619).rfind("Compile Date: ", 0), 0u);
}

TEST_F(ProgramTest, TheMacroOfTheCommandLineRunsInsteadOfAutoExecAndAbout) {
    const std::string macro = path("t.mac"), autoexec = path("auto.mac");
    write_file_bytes(macro, "KAVOMACRO\nEND\n");
    write_file_bytes(autoexec, "KAVOMACRO\nEND\n");
    // Slot 0 holds the macro that runs by itself at start-up; filling it shows that the command
    // line's macro takes its place.
    set_macro_slot(0, autoexec.c_str());
    ASSERT_TRUE(start("-m " + macro));
    // Both macros would leave the same status text, so the recorded file name is what tells which
    // one ran.
    EXPECT_EQ(std::string(path_value(macro_file_name)), macro);
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(about_boxes(), 0);
}

TEST_F(ProgramTest, AutoExecMacroRunsUnlessTheDataFileFailed) {
    struct {
        const char* name;
        std::string command_line;
        bool autoexec_runs;
    } cases[] = {
        {"no data file", "", true},
        {"a data file that cannot be opened", path("DATA/missing.dat"), false},
    };
    write_file_bytes(path("auto.mac"), "KAVOMACRO\nEND\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, before the start that reads it, so the second case also has a
        // macro it could run.
        set_macro_slot(0, path("auto.mac").c_str());
        ASSERT_TRUE(start(c.command_line));
        EXPECT_EQ(headless::status_text(0) == "Macro Completed Successfully", c.autoexec_runs);
        // The About box is the fallback: it shows when the failed data file has kept the automatic
        // macro from running.
        EXPECT_EQ(about_boxes(), c.autoexec_runs ? 0 : 1);
        EXPECT_STREQ(fileA_name, "");  // a file that was not read gives File A no name
        EXPECT_EQ(headless::title(), window_title_text(""));
        // Nothing of this round may reach the next: the modified flag, the window and the log with
        // its counts are cleared, and echoing is switched off again after the reset.
        data_modified = 0;
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// ---- The configuration, the data file and the placement -----------------------------------------------

TEST_F(ProgramTest, ASecondConfigurationFileIsReadAfterTheFirst) {
    // RM stands only in the first file, so it shows whether values from there survive the second:
    // MH goes from 3 to 7, but RM does not keep its 4.
    write_file_bytes(path("KAVO.INI"), "MH=3\nRM=4\n");
    write_file_bytes(path("alt.ini"), "MH=7\n");
    ASSERT_TRUE(start("-i " + path("alt.ini")));
    // From here on the second file is the program's configuration file, not only an extra one that
    // was read.
    EXPECT_EQ(std::string(ini_path), path("alt.ini"));
    EXPECT_FLOAT_EQ(MH, 7.0f);
    EXPECT_FLOAT_EQ(RM, 3.0f);  // the defaults were set afresh before alt.ini was read
}

TEST_F(ProgramTest, OpensTheDataFileNamedOnTheCommandLine) {
    // The start would make DATA by itself, but the data file has to be there before it.
    std::filesystem::create_directories(path("DATA"));
    const std::string file = path("DATA/my file.dat");
    kavo_test::native_file_builder(1, 16).numbered_slices(1).write(file);
    // The name goes in as one argument with its blank, so it must come through the quoting and the
    // parsing whole.
    ASSERT_TRUE(start_with_arguments({file.c_str()}));
    EXPECT_EQ(std::string(fileA_name), file);
    EXPECT_STREQ(fileA_title, "my file.dat");
    EXPECT_EQ(headerA.points[0], 16);
    ASSERT_NE(show.cvNMRdata, nullptr);
    // Point 3 of slice 0 carries its own number, which shows that the points were read in their
    // places and not merely counted.
    EXPECT_EQ(show.cvNMRdata[3], kavo_test::native_file_builder::numbered(0, 3));
    EXPECT_EQ(headless::title(), window_title_text("my file.dat"));
    EXPECT_EQ(data_modified, 0);
    EXPECT_EQ(macro_running, 0);
}

TEST_F(ProgramTest, TheConfigurationPlacesTheWindow) {
    // The placement is used only when all four values are given and none is 0: X0_START=0 alone
    // keeps the other three from being applied.
    struct {
        const char* name;
        const char* ini;
        bool moved;
    } cases[] = {
        {"all four given", "X0_START=10\nY0_START=20\nXW_START=640\nYW_START=480\n", true},
        {"a zero leaves the system's placement", "X0_START=0\nY0_START=20\nXW_START=640\nYW_START=480\n",
         false},
        {"none given", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file_bytes(path("KAVO.INI"), c.ini);
        // These globals outlive a round; without the reset, the 10, 20, 640 and 480 of the first
        // case could still be there when the file gives nothing.
        X0_START = Y0_START = XW_START = YW_START = -1;
        ASSERT_TRUE(start(""));
        int x, y, width, height;
        get_window_rect(hWndMain, &x, &y, &width, &height);
        if (c.moved) {
            EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({10, 20, 640, 480}));
        } else {
            // Only the position is compared here; the size is left open when the configuration
            // does not set it.
            EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({MAIN_WINDOW_X, MAIN_WINDOW_Y}));
        }
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

}  // namespace
