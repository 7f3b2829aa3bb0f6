/*
 * Loads and saves the peak list through files the user picks, and copies it to the clipboard as
 * text. Each file command first runs the chooser, which leaves the path in one shared buffer that
 * the later steps read. Loading checks the first word of the file before handing the rest to the
 * list reader. The two savers build text in memory and pass a small writing function to a common
 * routine, which replaces the target only once everything has been written. File commands report
 * an outcome, while the clipboard command returns 1 or 0.
 */
#include "display/peak_list_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/view_range.h"
#include "platform/clipboard.h"

namespace {

// Shared by loading and saving, and overwritten by the next choice, so it must be used before
// another chooser runs.
char shared_path[PATH_SIZE] = {};

// Done when a file was chosen into shared_path; cancelled when none was, or the save chooser's
// refusal of the file.
outcome choose(HWND window, bool saving) {
    char name[PATH_SIZE] = {};
    // The save chooser already returns an outcome, so its own reason is passed on; the open
    // chooser only says yes or no.
    if (saving) return save_file_dialog(window, shared_path, name);
    if (open_file_dialog(window, shared_path, name)) return outcome::done();
    return outcome::cancelled("No peak-list file was chosen.");
}

// The chosen file written whole by `fill` (false when it could not write), beside the target first,
// so that a failed write leaves a file of that name as it was; done when written, else the warning.
template <class Fill>
outcome write_chosen_file(HWND window, Fill fill) {
    replacing_file file(shared_path, user_file::peak_list);
    std::FILE* out = file.open();
    // The order matters: the commit is reached only after the file opened and the filling
    // succeeded.
    if (out && fill(out) && file.commit()) return outcome::done();
    return warn_not_written(window, file, "Could not write File: %s", shared_path);
}

// An empty text counts as written, since 0 bytes asked equals 0 bytes done. Exporting an empty
// list therefore succeeds with an empty file.
bool put(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

outcome ask_peak_list_file(HWND window) {
    if (const outcome chosen = choose(window, false); !chosen) return chosen;
    std::FILE* f = open_for_reading(shared_path);
    if (!f)
        return fail_with_box(
            formatted_text("Unable to open file pointer for DP file %s.", shared_path).c_str());
    char line[512];
    int result = 0;
    if (read_file_line(line, 511, f)) {
        // A first line "KAVO DP Peak List" yields the word "KAVO", matched in any case. An empty
        // line yields no word, hence the null test. The reader then carries on from the second
        // line.
        char* word = std::strtok(line, " ,\t\r\n=");
        if (word && strcasecmp(word, "KAVO") == 0) result = read_peak_list_file(window, f);
    }
    std::fclose(f);
    redraw_after_command(window);
    if (result) return outcome::done();
    return outcome::failed(formatted_text("%s holds no peak list kavo can read.", shared_path),
                           told_by::status);
}

outcome save_peak_list_file(HWND window) {
    if (const outcome chosen = choose(window, true); !chosen) return chosen;
    // The first word must stay KAVO, or ask_peak_list_file will refuse the file.
    std::string text = "KAVO DP Peak List\r\n";
    text += is_2D_display() ? "2D peak listing of " : "1D peak listing of ";
    text += fileA_name;
    text += "\r\n";
    return write_chosen_file(window, [&](std::FILE* f) {
        // With no peaks the two heading lines alone make a complete file; otherwise a 0 from the
        // list writer counts as failure.
        return put(f, text) && (!peak_list || write_peak_list(f, PEAK_TEXT_TAILER) != 0);
    });
}

outcome export_peak_list_spreadsheet(HWND window) {
    if (const outcome chosen = choose(window, true); !chosen) return chosen;
    std::string s;
    if (peak_list) {
        const bool two_d = is_2D_display();
        s = "#\r\n#\r\n#\r\n#\r\n";
        s += two_d ? "\"ID\"\t\"Label\"\t\"X Pt\"\t\"Y Pt\"\t\"X Val\"\t\"Y Val\"\t\"J "
                     "Val\"\t\"Mult\"\t\"Intensity\"\t\"File\"\r\n"
                   : "\"ID\"\t\"Label\"\t\"X Pt\"\t\"X Val\"\t\"Mult\"\t\"Intensity\"\t\"File\"\r\n";
        char row[256];
        for (const PeakRecord* r = peak_list; r; r = r->next) {
            // With a frequency a position is written in ppm, as a bare number; without one it
            // stays in hertz and carries the suffix Hz.
            const bool sf1 = headerA.frequency[0] > 0, sf2 = headerA.frequency[1] > 0;
            // A float printed with %f takes at most 47 characters (sign, 39 digits, point, 6
            // decimals), so 64 leaves room for the suffix and tab.
            char x[64], y[64];
            if (two_d) {
                std::snprintf(x, sizeof x, sf1 ? "%f\t" : "%fHz\t",
                              static_cast<double>(sf1 ? peak_ppm(r->x_hz, 1) : r->x_hz));
                std::snprintf(y, sizeof y, sf2 ? "%f\t" : "%fHz\t",
                              static_cast<double>(sf2 ? peak_ppm(r->y_hz, 2) : r->y_hz));
                // Both position texts end in their own tab, so none stands between them here. The
                // J and multiplicity columns are the constants 0.0000 and u.
                std::snprintf(row, sizeof row, "%5d\t%d\t%d\t%d\t%s%s0.0000\tu\t%f\t", r->id, r->id,
                              r->x_point, r->y_slice, x, y, static_cast<double>(r->intensity));
            } else {
                std::snprintf(x, sizeof x, sf1 ? "%f\t" : "%fHz\t  ",
                              static_cast<double>(sf1 ? peak_ppm(r->x_hz, 1) : r->x_hz));
                std::snprintf(row, sizeof row, "%d\t%5d\t%7d\t%su\t%f\t", r->id, r->id, r->x_point, x,
                              static_cast<double>(r->intensity));
            }
            // The file name goes on whole, however long.
            s += row;
            s += '"';
            s += fileA_name;
            s += "\"\r\n";
        }
    }
    return write_chosen_file(window, [&](std::FILE* f) { return put(f, s); });
}

// A nonzero argument copies the full table, zero only the ppm labels.
int peak_list_to_clipboard(HWND, int full) {
    const std::string text = full ? format_peak_table() : format_peak_ppm_labels();
    return clipboard_set_text(text) ? 1 : 0;
}
