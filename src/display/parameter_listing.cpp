/*
 * Turns the header of File A into labelled text lines and hands them on to the clipboard or a
 * device context, and starts the update of the parameter notes. The lines are built anew from the
 * header on each request, so there is no stored copy to refresh when the data change. The
 * show-parameters switch is only held here: the drawing function does not test it, so its caller
 * has to.
 */
#include "display/parameter_listing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/dataset.h"
#include "display/notes.h"
#include "display/text_metrics.h"
#include "platform/clipboard.h"

namespace {

int show_parameters = 0;

class listing {
   public:
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // Sized for a full path plus its label. vsnprintf cuts longer text to fit, and the line
        // end at its tail would go with it.
        char line[PATH_SIZE + 256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.emplace_back(line);
    }
    std::vector<std::string> lines;
};

}  // namespace

std::vector<std::string> parameter_lines() {
    const cdff_header& h = headerA;
    listing out;
    out.add("%s\r\n", fileA_name);
    out.add("%s\r\n", h.comment);
    out.add("%s\r\n", h.date);
    out.add("USER: %s\r\n", h.user);
    out.add("SOLVENT: %s\r\n", h.solvent);
    // An empty pulse program name leaves out the whole block, pulse length, relaxation delay and
    // D1 list included.
    if (h.pulse_program[0]) {
        out.add("Experiment = %s\r\n", h.pulse_program);
        if (h.pulse_angle > 0.0f)
            out.add("Pulse length = % 8.3f usec (% 5.0f degrees)\r\n", double(h.pulse_length),
                    double(h.pulse_angle));
        else
            out.add("Pulse length = % 8.3f usec\r\n", double(h.pulse_length));
        out.add("Relaxation delay = % 8.3f sec\r\n", double(h.delay));
        // The list stops at its first value that is not positive: 1.0, 2.5, 0, 4.0 gives D1(1) and
        // D1(2) and nothing for the 4.0.
        for (int i = 0; i < D1_LIST_SIZE && h.d1_list[i] > 0.0f; ++i)
            out.add("D1(%d) = % 8.2f sec\r\n", i + 1, double(h.d1_list[i]));
    }
    if (h.averages > 0) out.add("Scans  = % 6ld\r\n", long(h.averages));
    if (std::strlen(h.solvent) >= 2) out.add("Solvent  = %s\r\n", h.solvent);
    // Exactly -1 means no temperature, so 0 and other negative values are still printed.
    if (h.temperature != -1.0f) out.add("Temperature  = % 6.1f\r\n", double(h.temperature));
    if (h.changer_slot > 0) out.add("Changer Slot  = %d\r\n", int(h.changer_slot));
    if (h.td[0] > 1) out.add("FID PTS1d = %ld \r\n", long(h.td[0]));
    out.add("PTS1d = %ld \r\n", long(h.points[0]));
    if (h.points[1] > 1 && h.td[1] > 1) out.add("FID PTS2d = %ld \r\n", long(h.td[1]));
    if (h.points[1] > 1) out.add("PTS2d = %ld \r\n", long(h.points[1]));
    if (h.points[2] > 1) out.add("PTS3d = %ld \r\n", long(h.points[2]));
    if (h.points[3] > 1) out.add("PTS4d = %ld \r\n", long(h.points[3]));
    out.add("SF1  = % 10.6f MHz\r\n", double(h.frequency[0]));
    if (h.frequency[1] > 0.0f) out.add("SF2  = % 10.6f MHz\r\n", double(h.frequency[1]));
    out.add("SW1 = % 10.2f Hz \r\n", double(h.sweep_width[0]));
    // The guard keeps the division by the point count from meeting zero. A width of 5000 Hz over
    // 10000 points prints 0.50 Hz per point.
    if (h.points[0] > 0) {
        out.add("Acqusition time = % 6.2f sec\r\n", double(h.acq_time[0]));
        out.add("Hz per Pt 1stD = % 6.2f Hz \r\n", double(h.sweep_width[0] / float(h.points[0])));
    }
    if (h.sweep_width[1] > 0.0f) {
        out.add("SW2 = % 10.2f Hz \r\n", double(h.sweep_width[1]));
        if (h.points[1] > 0)
            out.add("Hz per Pt 2ndD = % 6.2f Hz \r\n", double(h.sweep_width[1] / float(h.points[1])));
    }
    out.add("O1  = % 12.4f Hz \r\n", double(h.offset[0]));
    if (h.offset[1] != 0.0f) out.add("O2  = % 12.4f Hz \r\n", double(h.offset[1]));
    out.add("LB1 = %- 10.2f Hz \r\n", double(h.total_lb[0]));
    if (h.total_lb[1] != 0.0f) out.add("LB2 = % 10.2f Hz \r\n", double(h.total_lb[1]));
    out.add("TP    A = % 6.2f\r\n", double(h.phase_A[0]));
    out.add("      B = % 6.2f \r\n", double(h.phase_B[0]));
    out.add("      C = % 6.2f \r\n", double(h.phase_C[0]));
    if (h.phase_A[1] > 0.0f) out.add("   A2 = % 6.2f\r\n", double(h.phase_A[1]));
    if (h.phase_B[1] > 0.0f) out.add("   B2 = % 6.2f\r\n", double(h.phase_B[1]));
    if (h.freq_tms != -1.0) out.add("1H TMS Frequency  = % 10.7f MHz\r\n", h.freq_tms);
    if (h.chi != 1.0) out.add("Frequency Ratio  = % 8.6f\r\n", h.chi);
    return out.lines;
}

std::string parameter_text(int limit) {
    std::string text;
    for (const std::string& line : parameter_lines()) text += line;
    // A negative limit means no cut; it has to be tested before the cast, which would turn it into
    // a huge size. The cut counts characters and can fall inside a line.
    if (limit >= 0 && text.size() > size_t(limit)) text.resize(size_t(limit));
    return text;
}

void draw_parameter_lines(DC& dc) {
    int number = 0;
    for (const std::string& line : parameter_lines()) {
        // The line end is left off because text_out gets one line at a time and the row comes from
        // the counter. Without a line end the search gives npos, and the whole line is drawn.
        const size_t end = line.find_first_of("\r\n");
        dc.text_out(0, number * line_height, std::string_view(line).substr(0, end));
        ++number;
    }
}

int do_LP(HWND) {
    return clipboard_set_text(parameter_text(LP_CLIPBOARD_LIMIT)) ? 1 : 0;
}

outcome LP_command(HWND window) {
    // The result is deliberately not looked at: the notes are updated even when the clipboard
    // could not be filled.
    do_LP(window);
    parameters_to_note(window);
    return outcome::done();
}

int get_show_parameters() {
    return show_parameters;
}

void set_show_parameters(int on) {
    // Any nonzero value is stored as 1, so the getter returns 0 or 1.
    show_parameters = on ? 1 : 0;
}

void draw_parameter_listing(const view_context& view, DC& dc, int width, int height) {
    // Going on while the notes are shown would draw the parameter notes a second time.
    if (get_note_show()) return;
    draw_parameter_notes(view, dc, width, height);
}

void free_LP_clipboard() {}
