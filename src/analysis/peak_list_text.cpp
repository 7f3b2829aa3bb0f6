/*
 * Turns the peak list into text and reads such text back into the list. The writers walk peak_list
 * from its head and build the whole block or table as a string. The two readers split a line into
 * tokens, put its values into current_peak and the shared label options, and then call add_peak,
 * which copies both into a new record; everything a row sets must therefore be in place before
 * that call. Intensities are taken from the loaded data, not from the row, so both readers call
 * find_data_min_max first. When a reader gives up with 0, the records added before that stay in
 * the list.
 */
#include "analysis/peak_list_text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/text_util.h"
#include "data/units.h"
#include "data/view_range.h"
#include "processing/point_interpolation.h"

namespace {

// Rows are read whole: the fixed columns take about 90 characters before a 79-character label.
constexpr int ROW_SIZE = 511;
constexpr int SECTION_PEAKS = 1024;
constexpr int FILE_PEAKS = 512;
// The equals sign separates too, so "##$DP= 1" and "##$DP 1" give the same tokens.
constexpr const char* SEPARATORS = " ,\t\r\n=";

const char* const COLUMNS_2D =
    "LINE        PPM1       PPM2  INTENSITY       AREA     XOFFSET     YOFFSET   HorV  LABEL\r\n";
const char* const COLUMNS_1D =
    "LINE         HZ        PPM   INTENSITY    REL_INT     XOFFSET     YOFFSET   HorV  LABEL\r\n";

bool has_sf(int d) {
    return headerA.frequency[d] > 0;
}

// The largest float printed with three decimals takes 44 characters including its sign, so 64 hold
// the number and the padding of the formats used here.
void append(std::string& out, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}
void append_int(std::string& out, const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

// The order of the letters is a contract with read_row_tail, which reads them back by position. A
// vertical label with first_arg_only and line_to_peak set, the other two clear, gives " VYNYN ".
std::string flags(const PeakRecord& r) {
    std::string f = " ";
    f += r.vertical ? 'V' : 'H';
    for (int16_t v : {r.first_arg_only, r.info_only, r.line_to_peak, r.at_top}) f += v ? 'Y' : 'N';
    return f + " ";
}

// The archive form goes by the current display, the other two by the kind of the record itself.
// Archive rows end after the relative intensity and label and carry no flags token.
std::string row_text(const PeakRecord& r, int mode) {
    std::string s;
    if (mode == PEAK_TEXT_ARCHIVE) {
        append_int(s, "% 3d     ", r.id);
        if (is_2D_display()) {
            // peak_ppm gives 0 without a positive SF, so the archive falls back to the frequency
            // in Hz.
            append(s, "% 9.3f  ", has_sf(0) ? peak_ppm(r.x_hz, 1) : r.x_hz);
            append(s, "% 9.3f  ", has_sf(1) ? peak_ppm(r.y_hz, 2) : r.y_hz);
        } else {
            append(s, "% 9.3f  ", has_sf(0) ? peak_ppm(r.x_point_hz, 1) : r.x_point_hz);
        }
        append(s, "% 9.3f   ", r.rel_intensity);
        return s + r.label + "\r\n";
    }
    if (r.kind == PEAK_2D) {
        append_int(s, mode == PEAK_TEXT_HEADER ? "##$DP2 % 3d     " : "% 3d     ", r.id);
        if (has_sf(0))
            append(s, "% 9.3f  ", peak_ppm(r.x_point_hz, 1));
        else
            s += "   No SF1  ";
        if (has_sf(1))
            append(s, "% 9.3f  ", peak_ppm(r.y_slice_hz, 2));
        else
            s += "   No SF2  ";
        append(s, "% 9.3f   ", r.rel_intensity);
        append(s, "% 9.3f   ", r.rel_area);
    } else {
        append_int(s, mode == PEAK_TEXT_HEADER ? "##$DP % 3d     " : "% 3d     ", r.id);
        // This column is the frequency of the data point, not the interpolated one, because the
        // readers turn it back into x_point. The ppm beside it comes from x_hz.
        append(s, "% 9.2f ", r.x_point_hz);
        if (has_sf(0))
            append(s, "% 9.3f  ", peak_ppm(r.x_hz, 1));
        else
            s += "          ";
        append(s, "% 9.0f  ", r.intensity);
        append(s, "% 9.3f   ", r.rel_intensity);
    }
    append(s, "% 9.3f   ", r.x_offset);
    append(s, "% 9.3f   ", r.y_offset);
    return s + flags(r) + r.label + "\r\n";
}

// One row split into tokens, each with where it starts in the line.
struct token {
    std::string text;
    size_t at = 0;
};
// The start offsets let read_row_tail take the label from the raw line, with the blanks and equals
// signs inside it intact.
std::vector<token> tokens_of(const char* line) {
    std::vector<token> out;
    for (size_t i = 0; line[i];) {
        if (std::strchr(SEPARATORS, line[i])) {
            ++i;
            continue;
        }
        token t;
        t.at = i;
        while (line[i] && !std::strchr(SEPARATORS, line[i])) t.text += line[i++];
        out.push_back(t);
    }
    return out;
}

// V or H followed by at most four Y or N letters, in either case. A number cannot match, since it
// starts with a digit, sign or point, so the search passes over the numeric columns.
bool is_flags(const std::string& t) {
    if (t.empty() || t.size() > 5 || !std::strchr("VvHh", t[0])) return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (!std::strchr("YyNn", t[i])) return false;
    return true;
}

bool is_word(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Text that is no number reads as 0; a row is not refused for it.
float number(const std::string& t) {
    return static_cast<float>(std::atof(t.c_str()));
}

// Offsets, flags and label of a row whose tokens from `first` on follow its numbers: the flags
// token is found by its form, the two tokens before it are the offsets (a blank PPM column leaves
// one token fewer). Sets current_peak's offsets and label and the options; returns the orientation
// for add_peak, or -2 when the row lacks them.
int read_row_tail(const char* line, const std::vector<token>& t, size_t first) {
    // Starting two tokens on keeps both offsets inside the tail. In "##$DP 1 100.00 1.000 5000
    // 50.000 0.000 0.000 VYNYN a" first is 3, the search starts at token 5 and finds the flags at
    // 8, so the offsets are tokens 6 and 7. With the PPM column blank the flags are at 7 and the
    // offsets at 5 and 6.
    size_t f = first + 2;
    while (f < t.size() && !is_flags(t[f].text)) ++f;
    if (f >= t.size()) return -2;
    current_peak.x_offset = number(t[f - 2].text);
    current_peak.y_offset = number(t[f - 1].text);
    const std::string& flag = t[f].text;
    int orientation = PEAK_DEFAULT_ORIENTATION;
    // A lone V or H says nothing about the options, so a fixed set applies: first word only,
    // leader line and label at the top.
    if (flag.size() == 1) {
        if (flag[0] == 'V' || flag[0] == 'v') orientation = PEAK_VERTICAL;
        if (flag[0] == 'H' || flag[0] == 'h') orientation = PEAK_HORIZONTAL;
        set_DP_first_arg(1);
        set_DP_always_info(0);
        set_DP_with_line(1);
        set_DP_labels_at_top(1);
    } else {
        orientation = flag[0] == 'V' || flag[0] == 'v' ? PEAK_VERTICAL : PEAK_HORIZONTAL;
        // Letters missing from a short token count as No: "VY" turns first_arg on and the other
        // three off.
        auto yes = [&](size_t i) { return i < flag.size() && (flag[i] == 'Y' || flag[i] == 'y') ? 1 : 0; };
        set_DP_first_arg(yes(1));
        set_DP_always_info(yes(2));
        set_DP_with_line(yes(3));
        set_DP_labels_at_top(yes(4));
    }
    // The label is the rest of the line, not one token, so it may hold several words. It may also
    // be empty, in which case add_peak uses the record's id.
    const char* label = line + t[f].at + flag.size();
    while (*label == ' ' || *label == '\t') ++label;
    size_t n = std::strcspn(label, "\r\n");
    // Cutting here leaves room for the terminating zero in the fixed label array.
    if (n > PEAK_LABEL_SIZE - 1) n = PEAK_LABEL_SIZE - 1;
    std::memcpy(current_peak.label, label, n);
    current_peak.label[n] = '\0';
    return orientation;
}

// Reads 0 without data or for a point outside the slice, so a row whose frequency lies off the
// spectrum does not index past the data.
float real_at(long point) {
    return show.cvNMRdata && point >= 0 && point < headerA.points[0] ? show.cvNMRdata[point].real() : 0.0f;
}

// Finds the data point nearest to the row's frequency through hz_to_point and looks the height up
// there. The percentage is of the span from data_min to data_max: a height of 50 in data from -20
// to 180 gives 25. Flat data would divide by zero and gives 0 instead.
void set_1D_point(float hz) {
    current_peak.x_point = hz_to_point(hz);
    current_peak.intensity = real_at(current_peak.x_point);
    const float range = show.data_max - show.data_min;
    current_peak.rel_intensity = range != 0 ? current_peak.intensity / range * 100.0f : 0.0f;
}

}  // namespace

int write_peak_list(std::FILE* stream, int mode) {
    if (!stream || !peak_list) return 0;
    std::string text;
    if (mode == PEAK_TEXT_ARCHIVE) {
        text = is_2D_display() ? "PEAKLIST 2D\r\nPEAK   PPM1   PPM2   REL_INT   LABEL\r\n"
                               : "PEAKLIST 1D\r\nPEAK   PPM   REL_INT   LABEL\r\n";
    } else {
        // One column line serves the whole block, so the kind of the first record chooses it,
        // while row_text looks at each record.
        const char* columns = peak_list->kind == PEAK_2D ? COLUMNS_2D : COLUMNS_1D;
        text = mode == PEAK_TEXT_HEADER ? std::string("##$PEAKLIST\r\n##$") + columns
                                        : std::string("PEAKLIST\r\n") + columns;
    }
    for (const PeakRecord* r = peak_list; r; r = r->next) text += row_text(*r, mode);
    text += mode == PEAK_TEXT_HEADER ? "##$END_PEAKLIST\r\n" : "END_PEAKLIST\r\n";
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 1 : 0;
}

int read_tailer_peak_list(HWND window, std::FILE* stream) {
    // The rows' relative intensities are of the slice as it stands (a batch run draws nothing).
    find_data_min_max();
    char line[ROW_SIZE + 1];
    if (!read_file_line(line, ROW_SIZE, stream)) return 0;
    // The line after "##$PEAKLIST" is normally the "##$LINE" column line and is passed over. Only
    // when it is already the end line does the read stop here, before the old list is cleared.
    std::vector<token> t = tokens_of(line);
    if (!t.empty() && is_word(t[0].text, "##$END_PEAKLIST")) return 1;
    clear_peak_list();
    // Running into the limit returns 0 like a broken section, but the peaks read so far remain.
    while (peak_next_id < SECTION_PEAKS) {
        if (!read_file_line(line, ROW_SIZE, stream)) return 0;
        t = tokens_of(line);
        if (t.empty()) return 0;
        if (is_word(t[0].text, "##$END_PEAKLIST")) return 1;
        // The row's keyword decides between 1D and 2D, whatever the display shows. The whole word
        // is compared, so "##$DP2" is not taken for "##$DP".
        const bool two_d = is_word(t[0].text, "##$DP2");
        if (!two_d && !is_word(t[0].text, "##$DP")) return 0;
        if (t.size() < 3) return 0;
        if (two_d) {
            if (t.size() < 4) return 0;
            // Only the two ppm positions are used from the numbers before the offsets; the written
            // intensity and area are not read.
            const auto f1 = static_cast<float>(ppm_to_hz(headerA, 0, number(t[2].text)));
            const auto f2 = static_cast<float>(ppm_to_hz(headerA, 1, number(t[3].text)));
            place_current_peak_2D(window, hz_to_point(f1), hz_to_slice(f2));
        } else {
            const float f = number(t[2].text);
            current_peak.x_point_hz = f;
            set_1D_point(f);
        }
        const int orientation = read_row_tail(line, t, two_d ? 4 : 3);
        if (orientation == -2) return 0;
        if (!two_d) {
            // The row holds the peak's exact frequency only as ppm, which is not read, so x_hz is
            // worked out again from the point set_1D_point found. Whether it is interpolated
            // depends on the setting now, not on the one in force when the row was written.
            if (get_interpolate_peaks())
                point_interpolation(current_peak.x_point, &current_peak.x_hz, &current_peak.intensity,
                                    &current_peak.rel_intensity);
            else
                current_peak.x_hz = peak_point_hz(current_peak.x_point, 0);
            current_peak.kind = PEAK_1D;
        }
        add_peak(orientation);
    }
    return 0;
}

int read_peak_list_file(HWND, std::FILE* stream) {
    if (!stream) return 0;
    find_data_min_max();
    char line[ROW_SIZE + 1];
    // The old list goes before the column line is looked for, so a section without one leaves an
    // empty list.
    clear_peak_list();
    std::vector<token> t;
    bool found = false;
    // Looks at no more than eleven lines for the column line; one without tokens ends the search
    // with 0.
    for (int i = 0; i <= 10 && !found; ++i) {
        if (!read_file_line(line, ROW_SIZE, stream)) return 0;
        t = tokens_of(line);
        if (t.empty()) return 0;
        found = is_word(t[0].text, "LINE");
    }
    if (!found) return 0;
    while (peak_next_id < FILE_PEAKS) {
        if (!read_file_line(line, ROW_SIZE, stream)) return 0;
        t = tokens_of(line);
        if (t.empty()) return 0;
        if (is_word(t[0].text, "END") || is_word(t[0].text, "END_PEAKLIST")) return 1;
        if (t.size() < 2) return 0;
        const float f = number(t[1].text);
        // The frequency column serves for both fields, and no interpolation follows as it does in
        // read_tailer_peak_list. The line number in t[0] is not used.
        current_peak.x_hz = current_peak.x_point_hz = f;
        set_1D_point(f);
        const int orientation = read_row_tail(line, t, 2);
        if (orientation == -2) return 0;
        current_peak.kind = PEAK_1D;
        add_peak(orientation);
    }
    return 0;
}

std::string format_peak_table() {
    const bool two_d = is_2D_display();
    const bool tabs = get_use_tabs();
    std::string s = "PEAKLIST\r\n";
    if (two_d)
        s += tabs ? "LINE\tPOINT\tSLICE\tPPM1\tPPM2\tINTENSITY\tAREA\tLABEL\r\n"
                  : "LINE     POINT   SLICE     PPM1        PPM2    INTENSITY       AREA      LABEL\r\n";
    else
        s += tabs ? "LINE\tPOINT\tHZ\tPPM\tINTENSITY\tREL_INT\tLABEL\r\n"
                  : "LINE    POINT       HZ        PPM   INTENSITY    REL_INT  LABEL\r\n";
    if (!peak_list) return s + "\r\nEND   Empty Peak List\r\n";
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        // With tabs the numbers keep their padding; the tab only replaces the blanks after them.
        append_int(s, tabs ? "% 3d\t" : "% 3d     ", r->id);
        if (two_d) {
            // Points and slices are stored from 0 and shown from 1.
            append_int(s, tabs ? "% 6d\t" : "% 6d  ", r->x_point + 1);
            append_int(s, tabs ? "% 6d\t" : "% 6d  ", r->y_slice + 1);
            if (has_sf(0))
                append(s, tabs ? "% 9.3f\t" : "% 9.3f  ", peak_ppm(r->x_hz, 1));
            else
                s += tabs ? "  No SF1\t" : "   No SF1  ";
            if (has_sf(1))
                append(s, tabs ? "% 9.3f\t" : "% 9.3f  ", peak_ppm(r->y_hz, 2));
            else
                s += tabs ? "  No SF2\t" : "   No SF2  ";
            append(s, tabs ? "% 9.3f\t" : "% 9.3f   ", r->rel_intensity);
            append(s, tabs ? "% 12.2f\t" : "% 12.2f   ", r->rel_area);
        } else {
            append_int(s, tabs ? "% 6d\t" : "% 6d  ", r->x_point + 1);
            // Unlike the rows of the native files, the table shows x_hz, the interpolated
            // frequency when interpolation is on.
            append(s, tabs ? "% 9.2f\t" : "% 9.2f ", r->x_hz);
            if (has_sf(0))
                append(s, tabs ? "% 9.3f\t" : "% 9.3f  ", peak_ppm(r->x_hz, 1));
            else
                s += tabs ? "\t" : "          ";
            append(s, tabs ? "% 9.0f\t" : "% 9.0f  ", r->intensity);
            append(s, tabs ? "% 9.3f\t" : "% 9.3f   ", r->rel_intensity);
        }
        s += r->label;
        s += "\r\n";
    }
    return s;
}

std::string format_peak_ppm_labels() {
    const bool two_d = is_2D_display();
    if (!peak_list) {
        // An empty list gives the full table's column line and the empty note, whichever key.
        return format_peak_table();
    }
    std::string s = two_d ? "PEAKLIST\r\nPPM1\tPPM2\tLABEL\r\n" : "PEAKLIST\r\nPPM\tLABEL\r\n";
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        if (two_d) {
            if (has_sf(0))
                append(s, "% 9.3f\t", peak_ppm(r->x_hz, 1));
            else
                s += "  No SF1\t";
            if (has_sf(1))
                append(s, "% 9.3f\t", peak_ppm(r->y_hz, 2));
            else
                s += "  No SF2\t";
        } else {
            // Without SF the cell stays empty but its tab is kept, so the label remains in the
            // second column. This table is tab-separated whatever UseTabs says.
            if (has_sf(0))
                append(s, "% 9.3f\t", peak_ppm(r->x_hz, 1));
            else
                s += "\t";
        }
        s += r->label;
        s += "\r\n";
    }
    return s;
}

void install_peak_list_section() {
    install_list_section(
        list_kind::peak_list,
        {[] { return has_peak_list(); },
         [](std::FILE* f, int form) {
             return write_peak_list(f, form == LIST_FORM_HEADER ? PEAK_TEXT_HEADER : PEAK_TEXT_TAILER);
         },
         [](HWND w, std::FILE* f, int form) {
             // Despite its name, read_tailer_peak_list handles the header form with its "##$"
             // keywords; the plain tailer goes to read_peak_list_file. Swapping them would make
             // both refuse their rows.
             return form == LIST_FORM_HEADER ? read_tailer_peak_list(w, f) : read_peak_list_file(w, f);
         },
         // The peaks were picked on the set they belong to: another set starts without them.
         [] { clear_peak_list(); }});
}
