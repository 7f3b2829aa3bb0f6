// Runs words of the program's own command table in batch macros, in-process: every word and
// synonym of the word table, the words the menus add and every two-character command, each on a
// small data set of its own kind, as a user's batch run would meet them. A sweep built on it covers
// a command the day it enters the table.
#pragma once

#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "shell/command_table.h"
#include "shell/key_dispatch.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/test_startup_fixture.h"
#include "support/application_environment.h"
#include "support/native_file_builder.h"
#include "support/program_state.h"

namespace kavo_test {

// A word as the sweep types it and the entry that runs it.
struct swept_command {
    std::string word;
    const command_entry* entry = nullptr;
    bool pair = false;  // a two-character command, found when no word matched
};

// Every word of the word table and of the added words (synonyms each once), then every
// two-character command, in the tables' order. A word an earlier entry holds already is left out.
inline std::vector<swept_command> swept_commands() {
    std::vector<swept_command> found;
    const auto add = [&](std::span<const command_entry> table, bool pair) {
        for (const command_entry& entry : table)
            for (const char* w : entry.words) {
                if (!*w) continue;
                if (!pair && find_command_word(w) != &entry) continue;
                found.push_back({w, &entry, pair});
            }
    };
    add(command_words(), false);
    add(added_command_words(), false);
    add(command_pairs(), true);
    return found;
}

// The kinds of data a sweep runs on.
enum class sweep_data { fid, spectrum, set_2d };
inline constexpr sweep_data SWEEP_DATA[] = {sweep_data::fid, sweep_data::spectrum, sweep_data::set_2d};

inline const char* sweep_data_name(sweep_data d) {
    switch (d) {
        case sweep_data::fid:
            return "1D FID";
        case sweep_data::spectrum:
            return "1D spectrum";
        case sweep_data::set_2d:
            return "2D set";
    }
    return "?";
}

// Points of the 1D sets; points and slices of the 2D set.
inline constexpr int SWEEP_POINTS_1D = 256;
inline constexpr int SWEEP_POINTS_2D = 64;
inline constexpr int SWEEP_SLICES_2D = 8;

// The data set of kind `d` as a native file (header type 2: dimension 1 at 400 MHz over 4000 Hz):
// the FID two decaying complex lines, the spectrum the same two lines as Lorentzians in absorption
// (dimension 1 in the frequency domain), the 2D set eight FIDs of falling height. A NaN stands at
// point `nan_at` of the first slice when it is not negative.
inline std::string sweep_data_bytes(sweep_data d, int nan_at = -1) {
    constexpr double SW = 4000.0;
    constexpr int GROUP = 96;
    const bool two_d = d == sweep_data::set_2d;
    const int n = two_d ? SWEEP_POINTS_2D : SWEEP_POINTS_1D;
    const int slices = two_d ? SWEEP_SLICES_2D : 1;
    native_file_builder file(2, n);
    file.group(1, 1, 1).word_float(GROUP + 16, float(SW)).word_float(GROUP + 17, 400.0f);
    if (d == sweep_data::spectrum) file.group(1, 2, 1);
    if (two_d) file.group(2, 0, slices).group(2, 1, 1).word_float(GROUP + 40 + 16, 1000.0f);
    const double lines[2][2] = {{600.0, 1.0}, {-900.0, 0.5}};  // Hz from the carrier, height
    for (int s = 0; s < slices; ++s) {
        std::vector<std::complex<float>> points(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            std::complex<double> v;
            for (const auto& [hz, height] : lines) {
                if (d == sweep_data::spectrum) {
                    const double f = SW / 2 - k * SW / n;  // point 0 is the high-frequency edge
                    const double w = 20.0;
                    v += height * 1000.0 * std::complex<double>(w * w / (w * w + (f - hz) * (f - hz)), 0.0);
                } else {
                    const double t = k / SW;
                    v += height * 1000.0 * (1.0 - 0.1 * s) * std::exp(-t * 30.0) *
                         std::polar(1.0, 2 * M_PI * hz * t);
                }
            }
            points[size_t(k)] = std::complex<float>(v);
        }
        if (s == 0 && nan_at >= 0 && nan_at < n) points[size_t(nan_at)] = {NAN, 0.0f};
        file.slice(points);
    }
    return file.bytes();
}

// One batch run of a line.
struct sweep_run {
    int exit_code = -1;
    std::string reason;  // what the run said of the line ("kavo: <macro>:<line>: <reason>"), if anything
    std::vector<std::string> said;              // every line the run reported
    std::map<std::string, std::string> before;  // the files before the run, by bytes
    std::map<std::string, std::string> after;   // and after it
    bool files_unchanged() const { return before == after; }
    // The files the run wrote, made or removed, by name.
    std::string changed_files() const {
        std::string names;
        for (const auto& [name, bytes] : after)
            if (auto was = before.find(name); was == before.end() || was->second != bytes)
                names += " " + name;
        for (const auto& [name, bytes] : before)
            if (!after.count(name)) names += " " + name + " (removed)";
        return names;
    }
};

// One line typed at the command line of the window.
struct window_run {
    std::string status;              // status part 0 once the window rests
    std::string reply;               // the command line as it stands after the line
    std::vector<std::string> boxes;  // the boxes the line showed, each on one line
    std::vector<std::string> asked;  // the dialogs and choosers it opened that nobody answered
    bool settled = false;
    // True when `reason` stands in the reply or in one of the boxes.
    bool tells(const std::string& reason) const {
        if (reply.find(reason) != std::string::npos) return true;
        for (const std::string& b : boxes)
            if (b.find(reason) != std::string::npos) return true;
        return false;
    }
};

// Runs lines in batch macros in-process, each run from the same start: a folder holding only the
// data set and the program's own folder, the program's state as it starts.
class CommandSweep : public ProgramTest {
   protected:
    // Files each run's folder holds beside the data set, by name.
    std::vector<std::pair<std::string, std::string>> work_files;

    // The folder the runs work in, which each run empties first.
    std::filesystem::path work() const { return dir() / "work"; }

    // Empties the work folder, makes it the current folder and writes the data set of kind `d`
    // into it; returns the data set's path.
    std::string fresh_work_folder(sweep_data d, int nan_at = -1) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::current_path(dir(), ignored);
        fs::remove_all(work(), ignored);
        fs::create_directories(work());
        fs::current_path(work());
        const std::string data = (work() / "set.dat").string();
        write_file_bytes(data, sweep_data_bytes(d, nan_at));
        for (const auto& [name, bytes] : work_files) write_file_bytes((work() / name).string(), bytes);
        return data;
    }

    // Runs `lines` after "GA <data set>" in a batch macro and reports how the run ended.
    sweep_run run_lines(sweep_data d, const std::vector<std::string>& lines, int nan_at = -1) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const std::string data = fresh_work_folder(d, nan_at);
        const std::string macro = path("sweep.mac");
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + data + ",\n";
        for (const std::string& l : lines) text += l + ",\n";
        write_file_bytes(macro, text);
        reset_program_state();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        sweep_run run;
        run.before = files();
        run.exit_code = WinMain(("-m " + macro).c_str(), 1);
        run.after = files();
        run.said = headless::reported_lines();
        const std::string at = "kavo: " + macro + ":";
        for (const std::string& l : run.said)
            if (l.rfind(at, 0) == 0) {
                const size_t colon = l.find(": ", at.size());
                if (colon != std::string::npos && run.reason.empty()) run.reason = l.substr(colon + 2);
            }
        fs::current_path(dir(), ignored);
        return run;
    }
    sweep_run run_line(sweep_data d, const std::string& line, int nan_at = -1) {
        return run_lines(d, {line}, nan_at);
    }

    // Starts the window on the data set of kind `d` (read with GA, long words typed whole) and types
    // `line`; reports what the window says once it rests, and closes it.
    window_run type_line(sweep_data d, const std::string& line) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const std::string data = fresh_work_folder(d);
        reset_program_state();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        window_run run;
        if (!start("")) return run;
        set_two_letter_mode(0);
        headless::type("GA " + data + "\r");
        run.settled = settle();
        const size_t boxes_before = headless::box_texts().size();
        const size_t dialogs_before = headless::dialogs().size();
        const size_t choosers_before = headless::choosers().size();
        headless::type(line + "\r");
        run.settled = run.settled && settle();
        run.status = headless::status_text(0);
        run.reply = previous_line;
        const std::vector<std::string> boxes = headless::box_texts();
        for (size_t i = boxes_before; i < boxes.size(); ++i) {
            std::string text = boxes[i];
            for (char& ch : text)
                if (ch == '\n' || ch == '\r') ch = ' ';
            run.boxes.push_back(text);
        }
        const auto& dialogs = headless::dialogs();
        for (size_t i = dialogs_before; i < dialogs.size(); ++i)
            if (dialogs[i].cancelled_by_driver) run.asked.push_back("dialog " + dialogs[i].name);
        const auto& choosers = headless::choosers();
        for (size_t i = choosers_before; i < choosers.size(); ++i)
            if (!choosers[i].scripted) run.asked.push_back("chooser " + choosers[i].kind);
        data_modified = 0;
        if (hWndMain && is_window(hWndMain)) destroy_window(hWndMain);
        set_two_letter_mode(1);
        headless::reset();
        fs::current_path(dir(), ignored);
        return run;
    }

    // Whether `name` lies in a run's own scratch folder, a folder inside the user's temp folder; the
    // files directly in that folder (the print files) count, before a run as after it.
    bool in_run_scratch(const std::string& name) const {
        const std::string user = user_temp_folder() + "/";
        return name.rfind(user, 0) == 0 && name.find('/', user.size()) != std::string::npos;
    }

    // Every file of the test's folder, by bytes (the runs' scratch folders and the macro aside).
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(dir(), ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_regular_file()) continue;
            const std::string name = it->path().string();
            if (in_run_scratch(name) || name == path("sweep.mac")) continue;
            found[name] = read_file_bytes(name);
        }
        return found;
    }
};

}  // namespace kavo_test
