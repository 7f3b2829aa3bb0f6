// The program started headless for the key road and the interpreter: two-letter mode on, an empty
// command line and previous line, the stand-ins of the key road reset, and a small FID to work on
// when a test asks for one.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/memory.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "shell/command_table.h"
#include "shell/interpreter.h"
#include "shell/key_dispatch.h"
#include "shell/subroutines.h"
#include "test_startup_fixture.h"

namespace kavo_test {

// A made-up word whose operation is not built: every command word of the program is, so the tests
// type this one to watch the not-available road and to count what a link or macro reached.
inline constexpr command_entry PROBE_ENTRIES[] = {{{"QJ"}, entry_rule::pass, "probe_operation", 0, nullptr}};
inline constexpr const char* PROBE_WORD = PROBE_ENTRIES[0].words[0];
inline constexpr const char* PROBE_OPERATION = PROBE_ENTRIES[0].operation;

class KeyRoadTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start(""));
        set_probe_command_words(PROBE_ENTRIES);
        set_two_letter_mode(1);
        clear_command_line();
        previous_line[0] = '\0';
        first_key_latch = 0;
        clear_beep_log();
        clear_box_log();
    }
    void TearDown() override {
        set_unbuilt_operation_hook(nullptr);
        set_probe_command_words({});
        set_two_letter_mode(1);
        ProgramTest::TearDown();
    }

    // Types through the message loop and runs it until it rests.
    void type(const std::string& keys) {
        headless::type(keys);
        ASSERT_TRUE(settle());
    }
    // Hands keys to the key handler directly, without the loop's idle step (so a link stays on).
    void hand_keys(const std::string& keys) {
        for (char c : keys) WM_Char(hWndMain, static_cast<unsigned char>(c), 0);
    }
    // Runs `line` (prompt included) through the interpreter.
    int interpret(const char* line) {
        set_command_line(line);
        return interpret_command(hWndMain).result();
    }

    static std::string line() { return command_line; }
    static std::string previous() { return previous_line; }
    static std::string status() { return headless::status_text(0); }
    // The feature the status bar says is not available yet; "" when it says no such thing.
    static std::string unavailable() {
        const std::string said = status(), tail = " is not available yet";
        return said.ends_with(tail) ? said.substr(0, said.size() - tail.size()) : "";
    }
    static size_t beep_count() { return beep_log().size(); }

    // A 1D complex FID of n points in the time domain, as File A.
    static void make_fid(int n) {
        headerA = cdff_header{};
        headerA.points[0] = n;
        headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
        headerA.acquisition_mode[0] = 1;
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 100.0f;
        if (cvmxSlices) free_cvmx(cvmxSlices);
        cvmxSlices = alloc_cvmx(1, n);
        for (int i = 0; i < n; ++i) cvmxSlices[0][i] = fcomplex(float(n - i), 0.5f);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(0);
    }

    // The lines of the command log (its head lines included).
    std::vector<std::string> log_lines() const {
        if (std::FILE* log = get_command_log_file()) std::fflush(log);
        std::ifstream in(temp_folder() + "/Cmd_log.tmp", std::ios::binary);
        std::vector<std::string> lines;
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
};

}  // namespace kavo_test
