/*
 * Computes two figures of merit: the signal to noise of a vector within the zoom range, and a
 * noise figure from a warm and a cold recording. For the latter, two paths come from the command
 * line or from dialogs, and each file in turn is opened as the data set and reduced to one
 * standard deviation. The data set held before is therefore replaced, and the paths are kept for
 * the next dialogs.
 */
#include "processing/signal_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_util.h"

namespace {

// The two recordings named last, offered again by the file dialogs.
char warm_path[PATH_SIZE];
char cold_path[PATH_SIZE];

void keep_name(char* target, const char* name) {
    std::snprintf(target, PATH_SIZE, "%s", name);
}

// Lets the user choose one recording; false when the dialog was cancelled.
bool choose_recording(HWND window, const char* prompt, const char* title, char* path) {
    warning_box(prompt);
    char name[PATH_SIZE] = {};
    set_file_dialog_title(title);
    const int chosen = open_file_dialog(window, path, name);
    // Taken back straight after the dialog, so that later file dialogs do not show this title.
    set_file_dialog_title(nullptr);
    return chosen != 0;
}

// The recording at `path` as the data set, and the standard deviation of its current vector.
outcome measure(HWND window, const char* path, double* deviation) {
    char opened[PATH_SIZE];
    char name[PATH_SIZE] = {};
    // The opening call gets a copy, so the message below can still name the path that was asked
    // for.
    keep_name(opened, path);
    const outcome read = open_data_file(window, opened, name, 0);
    // A failure that has already been shown is passed on as it is; the box below is for the
    // others, so the user is told once.
    if (!read && read.shown()) return read;
    if (!read || !show.cvNMRdata) {
        return fail_with_box(formatted_text("Could not open file\n%s", path).c_str());
    }
    *deviation = std_dev(show.cvNMRdata, 0, long(headerA.points[0]) - 1);
    return outcome::done();
}

}  // namespace

float signal_to_noise(const fcomplex* v, long n) {
    const long first = show.zoom_x0 > 0 ? show.zoom_x0 : 0;
    const long end = show.zoom_x1;
    // The range runs from first up to but not including end, so end may equal n. An empty range,
    // or one beyond the vector, gives 0.
    if (!v || n < first || n < end || end <= first) return 0;
    float largest = v[first].real();
    for (long i = first + 1; i < end; ++i) largest = std::max(largest, v[i].real());
    const float noise = noise_rms(v, n);
    // Without noise there is nothing to divide by, and 0 is returned. Otherwise a largest value of
    // 50 over a noise of 2.5 gives 50 / 2.5 / 2 = 10.
    if (noise == 0.0f) return 0;
    return largest / noise / 2;
}

outcome noise_figure(HWND window, const char* warm, const char* cold) {
    double w = 0, c = 0;
    if (const outcome measured = measure(window, warm, &w); !measured) return measured;
    // Opening the cold recording replaces the warm one, whose deviation is already held in w.
    if (const outcome measured = measure(window, cold, &c); !measured) return measured;
    // The figure exists only when the cold recording is the quieter one.
    if (w > 0 && c >= 0 && c < w) {
        // With 0 <= c < w the argument of the logarithm stays above 0 and at most 1. For w = 2 and
        // c = 1 it is 0.75, and the figure is about -0.03.
        const double figure = -1.279 - 10.0 * std::log10(1.0 - c * c / (w * w));
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Noise Figure = %f\nWarm RMS = %f\nCold RMS   = %f", figure, w, c);
    } else {
        // No figure is no result: the command fails with the box that says why.
        return fail_with_box(
            formatted_text("No Noise Figure: the cold recording is not quieter than the warm one.\n"
                           "Warm RMS = %f\nCold RMS   = %f",
                           w, c)
                .c_str());
    }
    warning_box(message_buffer);
    return outcome::done();
}

outcome do_noise_figure(HWND window) {
    const char* separators = " ,\r\n";
    const char* warm = next_command_token(separators);
    const char* cold = warm ? next_command_token(separators) : nullptr;
    if (warm && !cold) return refuse_reply("   Could not find second file name as command line argument.");
    if (warm) {
        if (const outcome more = no_word_left("NF", separators); !more) return more;
        // Composed into the remembered path itself, so a name typed here is offered by the dialog
        // next time.
        if (const outcome composed = command_file_path(warm_path, warm); !composed) return composed;
        if (const outcome composed = command_file_path(cold_path, cold); !composed) return composed;
        return noise_figure(window, warm_path, cold_path);
    }
    if (data_modified == 1 && ask_yes_no(window, "Noise Figure Calculation",
                                         "This will overwrite the current data set.\nOkay?") != ID_YES)
        return outcome::cancelled("   Noise Figure Calculation Cancelled", told_by::reply);
    // Points at the path whose dialog was cancelled. Cancelling the warm one skips the cold one.
    char* missing = nullptr;
    if (!choose_recording(window, "Select the file with Room Temperature Resistor Noise", "RoomTempNoise",
                          warm_path))
        missing = warm_path;
    else if (!choose_recording(window, "Select the file with Liquid Nitrogen Temperature Resistor Noise",
                               "LiquidNitrogenNoise", cold_path))
        missing = cold_path;
    if (missing) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   Could not find - %.1900s", missing);
        // Passed as an argument, not as the format, so a percent sign in a file name is printed as
        // it stands.
        return refuse_reply("%s", message_buffer);
    }
    return noise_figure(window, warm_path, cold_path);
}

void forget_noise_figure_files() {
    warm_path[0] = cold_path[0] = '\0';
}

outcome noise_figure_command(HWND window, const char*) {
    return do_noise_figure(window);
}
