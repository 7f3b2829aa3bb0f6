// Runs nobody watches: the program started headless with a macro ends by itself, with an exit code
// that says how the macro went, and closing with unsaved changes never leaves it waiting.
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/file.h"
#include "data/path_util.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/subroutines.h"
#include "simulation/ns_mode.h"
#include "support/native_file_builder.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::native_file_builder;
using kavo_test::ProgramTest;
using kavo_test::write_file_bytes;

TEST_F(ProgramTest, AHeadlessMacroRunEndsWithTheMacroAndSaysHowItWent) {
    const std::string long_line(MACRO_LINE_MAX + 20, 'A');
    struct {
        const char* name;
        const char* file;  // null: the macro file does not exist
        std::string text;
        int code;
    } cases[] = {
        {"end of file", "end.mac", "KAVOMACRO\nIV,\n", 0},
        {"END", "stop.mac", "KAVOMACRO\nEND\nXX\n", 0},
        {"a line too long for a statement", "long.mac", "KAVOMACRO\n" + long_line + "\n", 1},
        {"not a macro file", "plain.mac", "IV\n", 1},
        {"a missing file", nullptr, "", 2},
        {"XX in the middle ends the macro with the window", "mid.mac", "KAVOMACRO\nXX\nIV,\nIV,\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string macro = path(c.file ? c.file : "missing.mac");
        if (c.file) write_file_bytes(macro, c.text);
        EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), c.code);
        EXPECT_FALSE(is_window(hWndMain));
        EXPECT_EQ(macro_running, 0);
        EXPECT_EQ(link_running, 0);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// A configuration file named with -i that is not there stops a batch run before its macro, with
// the file's name: its keys were asked for. The file as named is looked for, not one a folder up.
TEST_F(ProgramTest, ABatchRunWithAMissingConfigurationFileDoesNotStart) {
    const std::string macro = path("run.mac");
    write_file_bytes(macro, "KAVOMACRO\nIV,\n");
    std::filesystem::create_directories(path("conf"));
    write_file_bytes(path("KAVO.INI"), "NO_FILE_OVERWRITE=TRUE\n");
    const std::string missing = path("conf/KAVO.INI");
    EXPECT_EQ(WinMain(("-i " + missing + " -m " + macro).c_str(), 1), BATCH_EXIT_USAGE);
    EXPECT_EQ(last_macro_outcome(), macro_outcome::unopened) << "the macro did not run";
    const std::vector<std::string> boxes = headless::box_texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "No configuration file found:\n" + missing);
}

// Lines a batch run meets as a user writes them: an empty command between two commas is nothing to
// run; a plain SA after GA saves under the file's name; WindowView's keys I, D and P on macro lines.
TEST_F(ProgramTest, BatchLinesAsTheManualWritesThem) {
    std::filesystem::create_directories(path("DATA"));
    std::vector<std::complex<float>> fid(64);
    for (size_t k = 0; k < fid.size(); ++k) fid[k] = std::polar(1000.0f * std::exp(-0.05f * k), 0.3f * k);
    native_file_builder(2, 64)
        .group(1, 1, 1)
        .word_float(96 + 16, 4000.0f)
        .word_float(96 + 17, 400.0f)
        .slice(fid)
        .write(path("DATA/set.dat"));
    native_file_builder two_d(2, 64);
    two_d.group(1, 1, 1)
        .word_float(96 + 16, 4000.0f)
        .word_float(96 + 17, 400.0f)
        .group(2, 0, 3)
        .group(2, 1, 1);
    for (int s = 0; s < 3; ++s) two_d.slice(fid);
    two_d.write(path("DATA/two.dat"));
    const struct {
        const char* name;
        std::string lines;
        int code;
    } cases[] = {
        {"an empty command", "EM 1,,\nFT,,\n", 0},
        {"a line of only a comma", "EM 1,\n,\n", 0},
        {"a plain SA after GA", "EM 1,\nSA,\n", 0},
        // The comma that ends a line of keys is the Enter that leaves WindowView.
        {"WindowView's keys", "GA two.dat,\nARRAY on,\nWV,\nIDP,\nWV,\nI,\n", 0},
        {"WindowView past the last slice", "GA two.dat,\nARRAY on,\nWV,\nIII,\n", 1},
        {"another key of WindowView", "WV,\nQ,\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string macro = path("lines.mac");
        write_file_bytes(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA set.dat,\n" + c.lines);
        EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), c.code)
            << ::testing::PrintToString(headless::reported_lines());
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// Closing with unsaved changes, the answer Yes: the save runs. A user then closes again and keeps
// the window meanwhile; a run nobody can answer closes once saved, or ends with exit code 1.
TEST_F(ProgramTest, YesToTheSaveQuestionSavesAndOnlyABatchRunClosesByItself) {
    enum road { USER, UNANSWERED, MACRO, LINK };
    struct {
        const char* name;
        road by;
        bool save;  // the save chooser gets a name (else it is cancelled)
        bool closes;
        int code;
    } cases[] = {
        {"a user's Yes saves and keeps the window", USER, true, false, 0},
        {"a user's Yes whose save fails keeps the window", USER, false, false, 0},
        {"an unanswered question saves and closes", UNANSWERED, true, true, 0},
        {"an unanswered question whose save fails ends the run", UNANSWERED, false, true, 1},
        {"XX of a macro saves and closes", MACRO, true, true, 0},
        {"XX of a macro whose save fails ends the run", MACRO, false, true, 1},
        {"XX of a link whose save fails ends the run", LINK, false, true, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start(""));
        const std::string saved = std::string(data_dir) + "saved" + std::to_string(++n) + ".dat";
        const std::string file = std::string(data_dir) + "a.dat";
        native_file_builder(1, 8).write(file);
        ASSERT_TRUE(FileRead(hWndMain, file.c_str()));
        data_modified = 1;
        if (c.by != UNANSWERED && c.by != MACRO)
            headless::answer_box_containing("Save current changes", ID_YES);
        if (c.save)
            headless::answer_save_file(saved);
        else
            headless::cancel_chooser("save");
        if (c.by == MACRO) {
            write_file_bytes(path("xx.mac"), "KAVOMACRO\nXX\nIV,\n");
            std::snprintf(path_now(macro_file_name), PATH_SIZE, "%s", path("xx.mac").c_str());
            ASSERT_EQ(load_macro_file(hWndMain), 1);
        } else if (c.by == LINK) {
            ASSERT_EQ(start_link("XX,"), 1);
        } else {
            post_message(hWndMain, MSG_CLOSE);
        }
        const bool settled = settle();
        std::string errors;
        for (const std::string& line : headless::reported_lines()) errors += line + "\n";
        ASSERT_TRUE(settled);
        EXPECT_EQ(!is_window(hWndMain), c.closes);
        EXPECT_EQ(errors.find("could not be saved") != std::string::npos, c.code != 0) << errors;
        if (c.closes) {
            EXPECT_EQ(run_program_loop(), c.code);
            EXPECT_EQ(macro_running, 0);
        } else {
            data_modified = 0;
            destroy_window(hWndMain);
            run_program_loop();
        }
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// The first error of a macro stays in the status bar, whether the macro came from -m or from RU
// typed by the user; a command that fails stops the macro there, except IN ending its stepping
// run. The last line (SET SLEEPTIME 7) shows whether the macro went on; the window gets back the
// two-letter mode the macro found, however it ended.
TEST_F(ProgramTest, AMacroStopsAtItsFirstErrorAndTheStatusBarKeepsIt) {
    const std::string go_on = "SET SLEEPTIME 7\n";
    struct {
        const char* name;
        std::string text;
        bool typed;  // RU typed at the key road, else -m
        std::string status;
        bool went_on;
        std::vector<std::string> lines;  // what a batch run writes on stderr, after the file name
    } cases[] = {
        {"-m of a file without the macro word",
         "IV,\n" + go_on,
         false,
         "Macro error on line # 0",
         false,
         {":0: Macro error on line # 0"}},
        {"RU of a file without the macro word",
         "IV,\n" + go_on,
         true,
         "Macro error on line # 0",
         false,
         {":0: Macro error on line # 0"}},
        {"-m: an unknown word",
         "KAVOMACRO\nQQ,\n" + go_on,
         false,
         "Not a Valid Command",
         false,
         {":2: Not a Valid Command", ":2: Macro stopped at the failed command \"QQ\""}},
        {"RU: an unknown word in a line of several",
         "KAVOMACRO\nIV,QQ,IV,\n" + go_on,
         true,
         "Not a Valid Command",
         false,
         {":2: Not a Valid Command", ":2: Macro stopped at the failed command \"QQ\""}},
        {"IN at the end of its run is no failure",
         "KAVOMACRO\nIN,\n" + go_on,
         false,
         "Macro Completed Successfully",
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string macro = path("stop.mac");
        write_file_bytes(macro, c.text);
        if (c.typed) {
            ASSERT_TRUE(start(""));
            set_two_letter_mode(0);
            headless::type("RU " + macro + "\r");
            ASSERT_TRUE(settle());
        } else {
            ASSERT_TRUE(start("-m " + macro));
        }
        EXPECT_EQ(macro_running, 0);
        EXPECT_EQ(link_running, 0);
        EXPECT_EQ(headless::status_text(0), c.status);
        EXPECT_EQ(sleep_time == 7, c.went_on);
        EXPECT_EQ(get_two_letter_mode(), c.typed ? 0 : 1);
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) expected.push_back("kavo: " + macro + line);
        std::vector<std::string> reported;  // the About box of a start without a macro left out
        for (const std::string& line : headless::reported_lines())
            if (line.rfind("kavo: " + macro, 0) == 0) reported.push_back(line);
        EXPECT_EQ(reported, expected);
        set_two_letter_mode(1);
        sleep_time = 0;
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// A batch run that opens a simulation file in NS (key G): its chooser answers from the run's
// script, as a headless run's boxes do. A file holding a number that is not finite fails the run
// with the word, the file and the key, and the macro goes no further.
TEST_F(ProgramTest, ABatchRunStopsAtASimulationFileThatHoldsNoFiniteNumber) {
    const std::string fid = path("ab.fid");
    native_file_builder(1, 256).numbered_slices(1).write(fid);
    const std::string macro = path("sim.mac");
    write_file_bytes(
        macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + fid + ",\nNS QL,\nG,\nSET SLEEPTIME 7\n");
    const std::pair<const char*, const char*> cases[] = {
        {"V(1) = nan  PPM", "nan"},
        {"J(1,2) = inf  Hz", "inf"},
        {"LineWidth = -Infinity", "-Infinity"},
        {"Spectrometer Frequency = 1e39", "1e39"},
    };
    for (const auto& [line, word] : cases) {
        SCOPED_TRACE(line);
        const std::string file = path("bad.sim");
        write_file_bytes(file, std::string("KAVOsimulation\r\nSpins = 2\r\n") + line + "\r\nEnd\r\n");
        headless::answer_open_file(file);
        EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 1);
        // The run's report: the refusal with its word and file, then the stop at the line of key G.
        const std::string at_line = "kavo: " + macro + ":5: ";
        const std::string finite = "Not a finite number: \"" + std::string(word) + "\" in file";
        bool refused = false, stopped = false;
        std::string errors;
        for (const std::string& l : headless::reported_lines()) {
            errors += l + "\n";
            if (l.rfind(at_line, 0) != 0) continue;
            refused |= l.find(finite) != std::string::npos && l.find(file) != std::string::npos;
            stopped |= l.find("Macro stopped at the failed command \"G,\"") != std::string::npos;
        }
        EXPECT_TRUE(refused) << errors;
        EXPECT_TRUE(stopped) << errors;
        EXPECT_NE(sleep_time, 7) << "the line after G did not run";
        EXPECT_FALSE(is_window(hWndMain));
        set_two_letter_mode(1);
        sleep_time = 0;
        reset_NS_mode_state();  // a run of its own process starts outside NS
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

TEST_F(ProgramTest, AbortingEverythingPutsTheCommandLogBackAsTheLinkEndDoes) {
    ASSERT_TRUE(start(""));
    command_log_on();
    ASSERT_EQ(start_link("IV,"), 1);
    ASSERT_EQ(is_command_logging(), 0);
    abort_all(hWndMain);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(is_command_logging(), 1);
    command_log_off();
}

}  // namespace
