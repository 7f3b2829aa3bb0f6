#include "shell/vspec_commands.h"

#include <cstdio>

#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/wait_cursor.h"
#include "data/window_state.h"
#include "data/window_text.h"
#include "display/mapping.h"
#include "shell/fid_sound.h"
#include "shell/fs_dialog.h"
#include "shell/key_dispatch.h"
#include "simulation/vspec.h"

namespace {

constexpr const char* NO_DATA = "No current file loaded.  Load a file.";
constexpr const char* NO_SAMPLE_MEMORY = "Could not allocate memory for  FID!";  // vspec_sample_for's
constexpr const char* NO_SCAN_MEMORY = "Could not allocate memory for FID!";
// Every read-out of the acquisition is written in this character cell.
constexpr int READOUT_COLUMN = 35;
constexpr int READOUT_ROW = 4;

// What the sample FID is built from, as VP compares it before and after its dialog.
struct sample_parameters {
    int32_t points;
    int16_t mode;
    float offset, sweep_width, first_point_delay, pulse_length;
    int32_t gain;
    float delay;
    bool operator==(const sample_parameters&) const = default;
};
sample_parameters current_sample_parameters() {
    return {
        headerA.points[0],         headerA.acquisition_mode[0], get_FS_offset(),       headerA.sweep_width[0],
        headerA.first_point_delay, headerA.pulse_length,        headerA.receiver_gain, headerA.delay};
}

// A failure of ZG told in the status bar.
outcome failed(const char* text) {
    return outcome::failed(text, told_by::status);
}

// The window cleared to the display's background (the drawing area) with the display drawn anew,
// and one line in the read-out's cell.
void clear_window(window_readout& readout) {
    readout.clear_band(0, 0, draw_width, draw_height);
}
void show_line(window_readout& readout, const char* text) {
    readout.text_in_cell(READOUT_COLUMN, READOUT_ROW, text);
}

void show_acquiring(window_readout& readout, int scan) {
    const double sw = headerA.sweep_width[0] == 0 ? 1.0 : headerA.sweep_width[0];
    double seconds = headerA.points[0] / sw;
    if (headerA.acquisition_mode[0] == 2) seconds /= 2.0;
    char text[96];
    std::snprintf(text, sizeof text, "       Acquiring Scan  % 3d    Acquisition Time = % 4.2f", scan,
                  seconds);
    show_line(readout, text);
}

// The sum so far, the scan's count and the recycle delay, then the wait; true when the abort key
// ended the wait.
bool show_completed_and_wait(HWND window, int scan) {
    {
        window_readout readout(window, readout_font::command_line);
        clear_window(readout);
        readout.repaint();
        char text[96];
        std::snprintf(text, sizeof text, "Completed Scans = % 3d   Relaxation Delay = %4.2f", scan,
                      static_cast<double>(headerA.delay));
        show_line(readout, text);
    }
    return wait_seconds(headerA.delay);
}

// The display set to the digitiser's range, so that the growing sum is seen against it.
void show_digitiser_range(HWND window) {
    show.vscale_scroll = 0;
    show.vscale = 1.0f;
    send_size(window);
    show.data_max = VSPEC_CLIP;
    show.data_min = -VSPEC_CLIP;
}

// Scans 2 and on, until the scans to do are made or the abort key ends the run after a scan;
// the number of scans made.
int acquire_further_scans(HWND window, fcomplex* data, fcomplex* scan, const fcomplex* fid, long n) {
    int made = 1;
    bool last = false;
    while (!last && made < headerA.scans_to_do) {
        ++made;
        add_vspec_scan(data, scan, fid, n, headerA.receiver_gain);
        {
            window_readout readout(window, readout_font::command_line);
            show_acquiring(readout, made);
        }
        // Each scan is heard as it comes; one that cannot be played has told why in its box, and the
        // acquisition goes on.
        (void)plafid(window, data);
        if (is_Q_key_down()) last = true;
        if (show_completed_and_wait(window, made) || is_Q_key_down()) last = true;
    }
    return made;
}

outcome acquire(HWND window, fcomplex* data, long n) {
    clear_Q_key();
    if (!data || n <= 0) return fail_with_box(NO_DATA);
    // Keeping unsaved data is the user's choice, not a failure.
    if (data_modified &&
        ask_yes_no(window, "Overwrite Dataset A", "Overwrite current unsaved data set??") != ID_YES)
        return outcome::done();
    const fcomplex* fid = vspec_sample_for(n);
    if (!fid) return failed(NO_SAMPLE_MEMORY);
    fcomplex* scan = alloc_cvector(n);
    if (!scan) return fail_with_box(NO_SCAN_MEMORY);
    wait_cursor_guard cursor;
    {
        window_readout readout(window, readout_font::command_line);
        clear_window(readout);
        if (vspec_reload_pending()) show_line(readout, "       Loading sample...");
        readout.repaint();
    }
    // The sample is built before the data are touched: a sample file that cannot be read refuses
    // the acquisition and the data set stays as it was.
    cdff_header acquired = headerA;
    // The sample is made at the spectrometer's offset: the axis is that of the data made, not the
    // one the loaded file had, or every line would appear shifted by the difference.
    acquired.offset[0] = get_FS_offset();
    if (acquired.receiver_gain <= 0) {
        acquired.receiver_gain = 1;
        set_vspec_reload();
    }
    if (vspec_reload_pending())
        if (const outcome built = build_vspec_sample(acquired, get_FS_offset()); !built) {
            free_cvector(&scan);
            return built;
        }
    headerA = acquired;
    zero_cvector(scan, n);
    zero_cvector(data, n);
    headerA.domain[0] = headerA.domain[1] = 0;
    data_modified = 1;

    add_vspec_scan(data, scan, fid, n, headerA.receiver_gain);
    show_digitiser_range(window);
    {
        window_readout readout(window, readout_font::command_line);
        clear_window(readout);
        show_acquiring(readout, 1);
        (void)plafid(window, data);  // heard as it comes, as each further scan
        readout.repaint();
    }
    int made = 1;
    if (!show_completed_and_wait(window, 1)) made = acquire_further_scans(window, data, scan, fid, n);
    free_cvector(&scan);
    {
        window_readout readout(window, readout_font::command_line);
        clear_window(readout);
        readout.repaint();
        char text[64];
        std::snprintf(text, sizeof text, "Done.  Total Scans = % 3d", made);
        show_line(readout, text);
    }
    headerA.averages = made;
    return outcome::done();
}

}  // namespace

int vspec_parameters(HWND window) {
    const sample_parameters before = current_sample_parameters();
    FS_PARAMETERS_dialog(window);
    if (!(current_sample_parameters() == before)) set_vspec_reload();
    return 1;
}

outcome collect_vspec_sample(HWND window, fcomplex* data, long n) {
    return acquire(window, data, n);
}

outcome get_vspec_sample_action(HWND window, const char*, int) {
    if (!get_vspec_sample(window))
        return outcome::cancelled("GS: no sample file was chosen; the sample is kept.");
    return outcome::done();
}

outcome vspec_parameters_action(HWND window, const char*, int) {
    vspec_parameters(window);
    return outcome::done();
}

outcome collect_vspec_sample_action(HWND window, const char*, int) {
    return collect_vspec_sample(window, show.cvNMRdata, headerA.points[0]);
}
