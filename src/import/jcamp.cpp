// JCAMP-DX import: the test, the label readers and the translator.
//
// Text files of labels ("##LABEL= value", "$$" comments) read line by line (150 characters a line,
// a longer line read in pieces). The test wants "##JCAMP-DX" within the first 20 lines and takes
// the data class (XYDATA or NTUPLES) and ##BLOCKS from them; a file named by the keyword that
// fails it is read when it holds an ##XYDATA= or ##NTUPLES= table. XYDATA: labels up to ##XYDATA=
// (X++(Y..Y)), or a real block (X++(R..R)) and an imaginary one (X++(I..I)) of a linked file.
// NTUPLES: labels up to the first "##PAGE= N=..." and its ##DATA TABLE line; pages of (X++(R..R))
// and (X++(I..I)) follow. The abscissa of the first and last points gives the sweep width and
// offset (an XYDATA end not given lies N - 1 steps of ##DELTAX from the other); a rising abscissa
// is stored reversed. A FID's abscissa in seconds (or without a unit) counts time: its N points
// span N - 1 dwell times and are stored in time order. The ordinates are read by jcamp_data.cpp.
// The FIDs of the Bruker and Nanalysis writers hold the conjugate of the signal this program
// transforms (as a Bruker fid does): their imaginary pages are written negated. A FID without
// ##$SW_h takes its sweep width from ##$SW (ppm) times the frequency, else from its time axis.
// Tests write their files in tests/import/test_jcamp*.cpp.
#include "import/jcamp.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/header_values.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/units.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_util.h"

namespace {

constexpr int LABEL_LINE_LIMIT = 150;
constexpr int TEST_LINES = 20;
constexpr const char* JCAMP_KEYWORD = "JCAMP";

// Value separators of the labels.
constexpr const char* TEXT = "=\t\r\n";
constexpr const char* WORD = " =\t\r\n";
constexpr const char* LIST = " ,\t\r\n";

// A value compared without regard to case; blanks after it do not count.
bool same(const char* value, const char* word) {
    const size_t n = std::strlen(word);
    if (strncasecmp(value, word, n) != 0) return false;
    for (const char* p = value + n; *p; ++p)
        if (*p != ' ') return false;
    return true;
}

// A label's value without the comment ("$$ ...") that may end its line.
std::string without_comment(const char* value) {
    const char* comment = std::strstr(value, "$$");
    return comment ? std::string(value, comment) : std::string(value);
}

// A label's number is its whole value or none: "40Q.112" is not 40. None reads as NaN (the output
// stage names a value no data set can use), or as 0 where a count is read.
double number(const char* value) {
    return value ? whole_token_number(without_comment(value)) : 0.0;
}

int32_t integer(const char* value) {
    return value ? token_integer(without_comment(value)) : 0;
}

// A value beside the axis (a delay, a pulse length), of which the file may give a form this
// reader does not take ("##.DELAY= (6, 6)"): its whole token or 0.
double plain_value(const char* value) {
    return value ? token_number(without_comment(value)) : 0.0;
}

// A frequency given above one million is in Hz.
float megahertz(double value, int64_t& nan_values) {
    return to_float(value > 1000000.0 ? value / 1000000.0 : value, nan_values);
}

// The value of an axis label as the file gives it, NaN included (the output stage names a value
// no data set can use); a label that holds more than its number, or none, reads as NaN.
double axis_value(const char* v) {
    return whole_token_number(without_comment(v));
}

// One line of labels: the label before the first "=" and the values after it.
class label_line {
   public:
    // False at the end of the file.
    bool read(std::FILE* file) {
        if (!read_file_line(text_, LABEL_LINE_LIMIT, file)) return false;
        label_ = strtok_r(text_ + std::strspn(text_, " "), "=", &cursor_);
        return true;
    }
    // Null for a line without one (nothing but "=").
    const char* label() const { return label_; }
    bool is(const char* name) const { return label_ && strcasecmp(label_, name) == 0; }
    bool is_exactly(const char* name) const { return label_ && std::strcmp(label_, name) == 0; }
    // The next value split at `separators`, without its leading blanks; null when there is none.
    const char* value(const char* separators) {
        char* v = label_ ? strtok_r(nullptr, separators, &cursor_) : nullptr;
        return v ? v + std::strspn(v, " ") : nullptr;
    }

   private:
    char text_[LABEL_LINE_LIMIT + 1] = {};
    char* cursor_ = nullptr;
    char* label_ = nullptr;
};

using axis_labels = jcamp_axis_labels;

// Writers known by their ##ORIGIN or ##OWNER text to store a FID as the conjugate of the signal.
bool names_conjugating_writer(const char* value) {
    static const char* const WRITERS[] = {"Bruker", "UXNMR", "XWIN", "TOPSPIN", "Nanalysis"};
    for (const char* w : WRITERS)
        if (strcasestr(value, w)) return true;
    return false;
}

// A text of at most 40 characters; a longer one is cut to 39.
void take_short_text(char* field, const char* value) {
    copy_text(field, TEXT_SIZE, value, std::strlen(value) > 40 ? 39 : 40);
}

void take_solvent(cdff_header& h, const char* value) {
    std::string text(value, strnlen(value, 127));
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    copy_text(h.solvent, TEXT_SIZE, first == std::string::npos ? "" : text.substr(first, last - first + 1),
              127);
}

// Seconds since 1970 (0: now) as the date text; a date written as text is kept as it is.
void take_date(cdff_header& h, const char* value) {
    char* end = nullptr;
    const long long seconds = std::strtoll(value, &end, 10);
    if (end != value && end[std::strspn(end, " ")] == '\0')
        copy_text(h.date, TEXT_SIZE, bruker_date_text(seconds, true), 24);
    else
        take_short_text(h.date, value);
}

// The labels that both readers take alike; true when the line held one of them.
bool take_shared_label(label_line& line, cdff_header& h, axis_labels& axis, int64_t& nan_values) {
    const char* v = nullptr;
    if (line.is("##TITLE")) {
        if ((v = line.value(TEXT))) copy_text(h.comment, TEXT_SIZE, v, 127);
    } else if (line.is("##OWNER")) {
        if ((v = line.value(TEXT))) {
            copy_text(h.user, TEXT_SIZE, v, 127);
            if (names_conjugating_writer(v)) axis.conjugate_writer = true;
        }
    } else if (line.is("##ORIGIN")) {
        if ((v = line.value(TEXT))) {
            if (names_conjugating_writer(v)) axis.conjugate_writer = true;
            if (strcasestr(v, "KAVO")) axis.own_writer = true;
        }
    } else if (line.is_exactly("##$DATE")) {
        if ((v = line.value(TEXT))) take_date(h, v);
    } else if (line.is("$$solvent") || line.is("$$.solvent")) {
        if ((v = line.value(TEXT))) take_solvent(h, v);
    } else if (line.is("##$REFERENCE_POINT")) {
        if ((v = line.value(TEXT))) axis.reference = true, axis.reference_point = number(v);
    } else if (line.is("##$OFFSET")) {
        if ((v = line.value(TEXT))) axis.offset = true, axis.offset_ppm = number(v);
    } else if (line.is("##.OBSERVE FREQUENCY")) {
        if ((v = line.value(TEXT))) {
            const double mhz = axis_value(v);
            axis.observe = mhz > 1000000.0 ? mhz / 1000000.0 : mhz;
            axis.observe_given = true;
            h.frequency[0] = header_float(axis.observe);
        }
    } else if (line.is("##$SF") || line.is("##$BF1") || line.is("##$SFO1")) {
        if ((v = line.value(WORD))) {
            const double mhz = axis_value(v);
            double& field = line.is("##$SF") ? axis.sf : line.is("##$BF1") ? axis.bf1 : axis.sfo1;
            field = mhz > 1000000.0 ? mhz / 1000000.0 : mhz;
        }
    } else if (line.is("##$SW")) {
        if ((v = line.value(WORD))) axis.sw_ppm = number(v);
    } else if (line.is("##.ACQUISITION MODE")) {
        if ((v = line.value(WORD))) {
            if (same(v, "SIMULTANEOUS")) h.acquisition_mode[0] = 1;
            if (same(v, "SEQUENTIAL")) h.acquisition_mode[0] = 2;
        }
    } else if (line.is_exactly("##$DECIM")) {
        if ((v = line.value(WORD))) h.decimation = integer(v);
    } else if (line.is_exactly("##$DSPFVS")) {
        if ((v = line.value(WORD))) h.dsp_firmware = integer(v);
        axis.conjugate_writer = true;  // the firmware of the Bruker digital filter
    } else {
        return false;
    }
    return true;
}

void start_axis(jcamp_state& jcamp) {
    jcamp.first = jcamp.last = 0;
    jcamp.first_given = jcamp.last_given = jcamp.step_given = jcamp.axis_pending = false;
    jcamp.step = 0;
    jcamp.axis = {};
    jcamp.x_factor = jcamp.real_factor = jcamp.imaginary_factor = 1;
    jcamp.unit = 0;
    jcamp.data_form = 0;
    jcamp.reverse = 0;
}

// ---- XYDATA -----------------------------------------------------------------------------------

// Takes one label of the XYDATA reader; true when the label reading ends (##XYDATA).
bool take_xydata_label(label_line& line, cdff_header& h, axis_labels& axis, jcamp_state& jcamp,
                       int64_t& nan_values) {
    if (take_shared_label(line, h, axis, nan_values)) return false;
    const char* v = nullptr;
    if (line.is("##DATA TYPE")) {
        if ((v = line.value(TEXT))) {
            axis.fid = same(v, "NMR FID");
            h.domain[0] = axis.fid ? 0 : 1;
        }
    } else if (line.is("##XUNITS")) {
        if ((v = line.value(TEXT)))
            jcamp.unit = same(v, "PPM") ? 2 : same(v, "HZ") ? 1 : same(v, "SECONDS") ? 3 : 4;
    } else if (line.is("##FIRSTX")) {
        if ((v = line.value(TEXT))) jcamp.first = to_float(number(v), nan_values), jcamp.first_given = true;
    } else if (line.is("##$SW_h")) {
        if ((v = line.value(TEXT))) h.sweep_width[0] = header_float(axis_value(v)), axis.sweep_width = true;
    } else if (line.is("##LASTX")) {
        if ((v = line.value(TEXT))) jcamp.last = to_float(number(v), nan_values), jcamp.last_given = true;
    } else if (line.is("##DELTAX")) {
        if ((v = line.value(TEXT))) jcamp.step = to_float(number(v), nan_values), jcamp.step_given = true;
    } else if (line.is("##NPOINTS")) {
        if ((v = line.value(WORD))) {
            // A count is a whole number of at least 1 that a data set can hold.
            const double declared = number(v);
            const bool count = declared >= 1 && declared <= INT32_MAX;
            jcamp.declared_points = count ? integer(v) : 0;
            if (!count) {
                std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                              "The file declares ##NPOINTS= %s, which is no number of points:\nthe points "
                              "its table holds are read.",
                              v);
                warning_box(message_buffer);
            }
        }
    } else if (line.is("##XFACTOR")) {
        if ((v = line.value(TEXT))) jcamp.x_factor = to_float(number(v), nan_values);
    } else if (line.is("##YFACTOR")) {
        if ((v = line.value(TEXT))) jcamp.real_factor = to_float(number(v), nan_values);
    } else if (line.is("##XYDATA")) {
        if (!(v = line.value(TEXT))) return false;
        if (same(v, "(X++(Y..Y))")) jcamp.data_form = 1;
        if (same(v, "(X++(R..R))")) jcamp.data_form = 4;
        if (same(v, "(X++(I..I))")) jcamp.data_form = 5;
        return true;
    }
    return false;
}

// A frequency given in the parameter block belongs to the acquisition when it lies within 1000 ppm
// of the carrier (a block copied from another nucleus does not).
bool near_carrier(double mhz, double carrier) {
    return mhz > 0 && std::isfinite(mhz) && std::fabs(mhz - carrier) <= 1e-3 * carrier;
}

// A FID's axis by the acquisition's own reference: the carrier ##$SFO1 (else the observe
// frequency) stands ##$SF above 0 ppm, or ##$BF1 where ##$SF is not given. Without either the
// offset stays as the labels gave it.
void place_fid_carrier(cdff_header& h, const axis_labels& axis, int64_t& nan_values) {
    const double carrier = axis.sfo1 > 0 && std::isfinite(axis.sfo1) ? axis.sfo1 : axis.observe;
    if (!(carrier > 0) || !std::isfinite(carrier)) return;
    const double zero = near_carrier(axis.sf, carrier)    ? axis.sf
                        : near_carrier(axis.bf1, carrier) ? axis.bf1
                                                          : 0;
    if (zero == 0) return;
    h.frequency[0] = to_float(carrier, nan_values);
    h.offset[0] = to_float((carrier - zero) * 1000000.0, nan_values);
}

// The frequency of 0 ppm of a spectrum in Hz or ppm: ##$SF where given, else the observe
// frequency.
double spectrum_reference(const cdff_header& h, const axis_labels& axis) {
    if (axis.sf > 0 && std::isfinite(axis.sf)) return axis.sf;
    return std::fabs(axis.observe - h.frequency[0]) <= 1e-4 * axis.observe ? axis.observe : h.frequency[0];
}

// A FID's abscissa spans frequencies when it is in Hz, or in ppm with a frequency to multiply;
// otherwise it counts time (in seconds or without a unit) or gives no width at all.
bool spans_frequencies(const cdff_header& h, const jcamp_state& jcamp) {
    return jcamp.unit == 1 || (jcamp.unit == 2 && h.frequency[0] > 0 && std::isfinite(h.frequency[0]));
}

// A FID whose abscissa spans no frequencies has its axis settled once the points are read (see
// settle_time_axis), and keeps its points in the order read.
bool waits_for_time_axis(const cdff_header& h, const axis_labels& axis, const jcamp_state& jcamp) {
    return axis.fid && !spans_frequencies(h, jcamp);
}

// Sweep width and offset from the abscissa of the first and last points (their distance, widened
// to the points once the data are read). A spectrum's abscissa values are its axis, whatever
// width ##$SW_h gives; a FID takes ##$SW_h where given, and a FID's time axis waits for the
// points.
void settle_xydata_axis(cdff_header& h, const axis_labels& axis, jcamp_state& jcamp, int64_t& nan_values) {
    if (waits_for_time_axis(h, axis, jcamp)) {
        jcamp.axis = axis;
        jcamp.time_axis = true;
        jcamp.reverse = 0;
        return;
    }
    double sf = axis.fid ? double{h.frequency[0]} : spectrum_reference(h, axis);
    // A spectrum of no frequency at all (an infrared spectrum, an abscissa in no unit): 1 MHz
    // stands in, so that its axis reads the file's abscissa values. A frequency the file gives,
    // however damaged, is left for the output stage to name.
    if (!axis.fid && !axis.observe_given && !(axis.sf > 0) && !(sf > 0)) sf = 1.0;
    const bool ppm = jcamp.unit == 2;
    const bool rising = jcamp.first <= jcamp.last;
    const double low = rising ? jcamp.first : jcamp.last, high = rising ? jcamp.last : jcamp.first;
    // A ##$SW_h that is no sweep width (or none an instrument gives) stays for the output stage to
    // name.
    const bool damaged_width =
        axis.sweep_width && !axis_value_usable(axis_field::sweep_width, h.sweep_width[0]);
    if (!damaged_width && (!axis.sweep_width || !axis.fid)) {
        h.sweep_width[0] = to_float((high - low) * (ppm ? sf : 1.0), nan_values);
        jcamp.width_from_ends = !axis.fid;  // a spectrum's points, not a FID's times
    }
    const double sw = h.sweep_width[0];
    const double start = rising ? jcamp.last : jcamp.first;
    h.offset[0] =
        to_float(axis.offset ? axis.offset_ppm * sf - sw / 2 : start * (ppm ? sf : 1.0) - sw / 2, nan_values);
    jcamp.reverse = rising ? 1 : 0;
    if (!axis.fid) {
        jcamp.reference = sf > 0 ? sf : 0;
        return;
    }
    // The first and last abscissa values place the axis, or the carrier where the labels give it;
    // ##$REFERENCE_POINT, which repeats where 0 lies among them, places only a time axis.
    place_fid_carrier(h, axis, nan_values);
}

// ---- NTUPLES ----------------------------------------------------------------------------------

enum class ntuples_step { go_on, page, failed };

// ##VAR_DIM: the smaller of the second and third values as the points of dimension 1, the fourth
// halved as dimension 2, where no ##$TD gave them.
void take_var_dim(label_line& line, cdff_header& h, axis_labels& axis) {
    const int32_t second = integer(line.value(" =,\t"));
    const int32_t third = integer(line.value(" =,\t"));
    const int32_t fourth = integer(line.value(" =,\t"));
    axis.table_points = second < third ? second : third;
    if (h.points[0] == -1) h.points[0] = axis.table_points;
    if (h.points[1] == -1) h.points[1] = fourth / 2;
}

// The chain of the table labels, from ##UNITS on.
ntuples_step take_table_label(label_line& line, cdff_header& h, axis_labels& axis, jcamp_state& jcamp,
                              int64_t& nan_values) {
    const char* v = nullptr;
    if (line.is("##UNITS")) {
        if ((v = line.value(LIST))) {
            if (same(v, "PPM")) jcamp.unit = 2;
            if (same(v, "HZ")) jcamp.unit = 1;
            if (same(v, "SECONDS")) jcamp.unit = 3;
        }
    } else if (line.is("##VAR_FORM")) {
        if (line.value(" =,\t\r\n") && (v = line.value(" =,\t\r\n")))
            jcamp.compressed = same(v, "ASDF") ? 1 : 0;
    } else if (line.is("##VAR_DIM")) {
        if (line.value(" =,\t")) take_var_dim(line, h, axis);
    } else if (line.is("##FIRST")) {
        if ((v = line.value(LIST))) jcamp.first = to_float(number(v), nan_values);
    } else if (line.is("##LAST")) {
        if ((v = line.value(LIST))) jcamp.last = to_float(number(v), nan_values);
    } else if (line.is("##FACTOR")) {
        if ((v = line.value(LIST))) {
            jcamp.x_factor = to_float(number(v), nan_values);
            if ((v = line.value(LIST))) jcamp.real_factor = to_float(number(v), nan_values);
            if ((v = line.value(LIST))) jcamp.imaginary_factor = to_float(number(v), nan_values);
        }
    } else if (line.is("##PAGE")) {
        if (!(v = line.value(WORD))) return ntuples_step::go_on;
        if (!same(v, "N")) {
            // Pages of a multidimensional table are named by their indirect abscissa (F1=, T1=).
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "JCAMP NTUPLES pages of %.40s are not read: only the pages N=1, N=2, ... of "
                          "one-dimensional spectra and FIDs are.",
                          v);
            warning_box(message_buffer);
            return ntuples_step::failed;
        }
        line.value(" =\r\n");  // the page number
        return ntuples_step::page;
    }
    return ntuples_step::go_on;
}

// Takes one label of the NTUPLES reader.
ntuples_step take_ntuples_label(label_line& line, cdff_header& h, axis_labels& axis, jcamp_state& jcamp,
                                int64_t& nan_values) {
    if (take_shared_label(line, h, axis, nan_values)) return ntuples_step::go_on;
    const char* v = nullptr;
    if (line.is("##DATA TYPE")) {
        if ((v = line.value(TEXT))) h.domain[0] = h.domain[1] = same(v, "NMR SPECTRUM") ? 1 : 0;
    } else if (line.is("##.AVERAGES")) {
        if ((v = line.value(WORD))) h.averages = integer(v);
    } else if (line.is("##.DELAY") || line.is("##$d2")) {
        if ((v = line.value(WORD))) h.delay = to_float(plain_value(v), nan_values);
    } else if (line.is("##$PULSE_LENGTH") || line.is("##$pw")) {
        if ((v = line.value(WORD))) h.pulse_length = to_float(plain_value(v), nan_values);
    } else if (line.is("##$DATE")) {
        if ((v = line.value(TEXT))) take_short_text(h.date, v);
    } else if (line.is("##$PULPROG")) {
        if ((v = line.value(TEXT))) take_short_text(h.pulse_program, v);
    } else if (line.is("##$TD") || line.is("##$TD_2D")) {
        if ((v = line.value(WORD))) h.points[line.is("##$TD") ? 0 : 1] = integer(v);
    } else if (line.is("##$SW_h") || line.is("##$SW_h_2D")) {
        if ((v = line.value(WORD))) {
            h.sweep_width[line.is("##$SW_h") ? 0 : 1] = to_float(number(v), nan_values);
            if (line.is("##$SW_h")) axis.sweep_width = true;
        }
    } else if (line.is("##$O1") || line.is("##$O2")) {
        if ((v = line.value(WORD))) h.offset[line.is("##$O1") ? 0 : 1] = to_float(number(v), nan_values);
    } else if (line.is("##$SFO2")) {
        if ((v = line.value(WORD))) h.frequency[1] = megahertz(number(v), nan_values);
    } else if (line.is_exactly("##$BYTORDA") || line.is_exactly("##$AQ_mod")) {
        axis.conjugate_writer = true;  // parameters only the Bruker writer puts in
    } else {
        return take_table_label(line, h, axis, jcamp, nan_values);
    }
    return ntuples_step::go_on;
}

// The line after ##PAGE names the table of the first page. False when it does not.
bool take_first_table(std::FILE* file, jcamp_state& jcamp) {
    label_line line;
    const char* v = line.read(file) && line.is("##DATA TABLE") ? line.value(" ,\r\n") : nullptr;
    if (!v) {
        warning_box("The first JCAMP ##PAGE= line is not followed by its ##DATA TABLE= line.");
        return false;
    }
    if (same(v, "(X++(R..R))")) {
        jcamp.data_form = 2;
    } else if (same(v, "(X++(I..I))")) {
        jcamp.data_form = 3;
    } else {
        warning_box("JCAMP NTUPLES DATA TABLE TYPE is unknown.");
        return false;
    }
    return true;
}

// Ends in Hz or ppm place the axis themselves; other pages count time, and their axis waits for
// the points of a page (see settle_time_axis).
void settle_ntuples_axis(cdff_header& h, const axis_labels& axis, jcamp_state& jcamp, int64_t& nan_values) {
    if (jcamp.unit != 1 && jcamp.unit != 2) {
        jcamp.axis = axis;
        jcamp.time_axis = true;
        jcamp.reverse = 0;
        return;
    }
    const double sf = spectrum_reference(h, axis);
    const double first = jcamp.first, last = jcamp.last;
    const bool falling = first > last;
    const double high = falling ? first : last, low = falling ? last : first;
    jcamp.reference = sf > 0 ? sf : 0;
    // The distance of the two ends, widened to the points once the data are read.
    const double scale = jcamp.unit == 2 ? sf : 1.0;
    const double sw = (high - low) * scale;
    h.sweep_width[0] = to_float(sw, nan_values);
    jcamp.width_from_ends = true;
    // The shift of the first point, where given, places the axis: some writers count the
    // abscissa of a spectrum from the sweep width down to 0.
    h.offset[0] = to_float(axis.offset ? axis.offset_ppm * sf - sw / 2 : high * scale - sw / 2, nan_values);
    jcamp.reverse = falling ? 0 : 1;
}

// A time axis once the points are read (both readers): without a usable ##$SW_h the sweep width
// is ##$SW (ppm) times the frequency, or else the inverse of the dwell time: the N points of a
// row lie N - 1 dwell times apart, from the first abscissa to the last (the times themselves,
// which ##XFACTOR does not scale). An abscissa that counts no time (another unit, ppm without a
// frequency) leaves the sweep width to the output stage to name. ##$REFERENCE_POINT, then a
// FID's carrier, place the axis; the ends do not.
void settle_time_axis(cdff_header& h, const jcamp_state& jcamp, int64_t& nan_values) {
    if (!jcamp.time_axis) return;
    const axis_labels& axis = jcamp.axis;
    const double sf = h.frequency[0];
    const double span = double{jcamp.last} - double{jcamp.first};
    const int32_t n = h.points[0];
    const bool counts_time = jcamp.unit == 0 || jcamp.unit == 3;
    if (!axis.sweep_width || h.sweep_width[0] <= 0) {
        if (axis.sw_ppm > 0 && sf > 0)
            h.sweep_width[0] = to_float(axis.sw_ppm * sf, nan_values);
        else if (counts_time && span > 0 && n > 1)
            h.sweep_width[0] = to_float((n - 1) / span, nan_values);
    }
    if (axis.reference) h.offset[0] = to_float(h.sweep_width[0] / 2.0 - axis.reference_point, nan_values);
    if (h.domain[0] == 0) place_fid_carrier(h, axis, nan_values);
}

// The points lie SW/N apart, so the first and last of N span N-1 steps: a sweep width taken as
// their distance is widened to N steps, point 0 staying where the file puts it (and with it every
// point between the two ends).
void widen_to_the_points(cdff_header& h, const jcamp_state& jcamp, int64_t& nan_values) {
    if (jcamp.width_from_ends) {
        const double span = h.sweep_width[0];
        const double sw = sweep_width_of_ends(span, h.points[0]);
        h.sweep_width[0] = to_float(sw, nan_values);
        h.offset[0] = to_float(h.offset[0] + (span - double{h.sweep_width[0]}) / 2, nan_values);
    }
    // The carrier of a spectrum placed by its abscissa lies the offset above 0 ppm.
    if (jcamp.reference > 0)
        h.frequency[0] = to_float(carrier_frequency(jcamp.reference, h.offset[0]), nan_values);
}

}  // namespace

int16_t JCAMP_file_test(HWND, std::FILE* file, jcamp_state& jcamp) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) warning_box("Seek error in JCAMP_file_test.");
    jcamp.data_class = 0;
    jcamp.block_count = 1;
    int16_t marked = 0;
    label_line line;
    for (int n = 0; n < TEST_LINES; ++n) {
        if (!line.read(file) || !line.label()) return 0;
        if (line.is("##JCAMP-DX") || line.is("##JCAMPDX")) {
            marked = 1;
        } else if (line.is("##DATA CLASS")) {
            if (const char* v = line.value(WORD))
                jcamp.data_class = same(v, "XYDATA") ? 1 : same(v, "NTUPLES") ? 2 : 0;
        } else if (line.is("##BLOCKS")) {
            if (const char* v = line.value(WORD)) jcamp.block_count = std::max(integer(v), 0);
        }
    }
    return marked;
}

int16_t JCAMP_XYDATA_Parm(HWND, std::FILE* file, cdff_header& h, jcamp_state& jcamp, int64_t& nan_values) {
    for (int d = 0; d < 2; ++d) h.acquisition_mode[d] = 1, h.points[d] = 1, h.domain[d] = 0;
    start_axis(jcamp);
    axis_labels axis;
    label_line line;
    while (line.read(file))
        if (take_xydata_label(line, h, axis, jcamp, nan_values)) break;
    if (jcamp.data_form == 0) {
        warning_box("JCAMP XYTYPE is unknown.");
        return 0;
    }
    if (h.domain[0] == 0 && axis.conjugated()) jcamp.imaginary_factor = -jcamp.imaginary_factor;
    if (!(jcamp.first_given && jcamp.last_given) && jcamp.step_given &&
        (jcamp.first_given || jcamp.last_given)) {
        // The points run the way the step goes (a FID's times as read); where they end is known
        // once they are read.
        jcamp.axis = axis;
        jcamp.axis_pending = true;
        jcamp.reverse = jcamp.step >= 0 && !waits_for_time_axis(h, axis, jcamp) ? 1 : 0;
        return 1;
    }
    // A spectrum's axis is its abscissa, which the labels must give; a FID with ##$SW_h has its
    // axis without it.
    if (!(jcamp.first_given && jcamp.last_given) && !(axis.fid && axis.sweep_width)) {
        warning_box(
            "The JCAMP labels do not place the abscissa of the points: ##FIRSTX and ##LASTX, or one of "
            "them and ##DELTAX, are needed.");
        return 0;
    }
    settle_xydata_axis(h, axis, jcamp, nan_values);
    return 1;
}

int16_t JCAMP_NTUPLES_Parm(HWND, std::FILE* file, cdff_header& h, jcamp_state& jcamp, int64_t& nan_values) {
    for (int d = 0; d < 2; ++d) h.acquisition_mode[d] = 1, h.points[d] = -1, h.domain[d] = 0;
    h.sweep_width[0] = 0;
    start_axis(jcamp);
    axis_labels axis;
    label_line line;
    for (;;) {
        if (!line.read(file)) {
            warning_box("The JCAMP NTUPLES file ends before its first ##PAGE= line.");
            return 0;
        }
        const ntuples_step step = take_ntuples_label(line, h, axis, jcamp, nan_values);
        if (step == ntuples_step::failed) return 0;
        if (step == ntuples_step::page) break;
    }
    if (!take_first_table(file, jcamp)) return 0;
    settle_ntuples_axis(h, axis, jcamp, nan_values);
    if (h.domain[0] == 0 && axis.conjugated()) jcamp.imaginary_factor = -jcamp.imaginary_factor;
    return 1;
}

int16_t JCAMP_Parm(HWND owner, std::FILE* file, cdff_header& h, jcamp_state& jcamp, int64_t& nan_values) {
    jcamp.compressed = jcamp.dif_flag = jcamp.dif_seen = 0;
    jcamp.dup_count = 0;
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in JCAMP_Parm.");
        return 0;
    }
    // The driver's reset leaves the date of the file translated before; a file without one has none.
    h.date[0] = '\0';
    if (jcamp.data_class != 2) {
        if (!JCAMP_XYDATA_Parm(owner, file, h, jcamp, nan_values)) return 0;
        JCAMP_settle_factor(jcamp.real_factor, "##YFACTOR=");
        return 1;
    }
    if (!JCAMP_NTUPLES_Parm(owner, file, h, jcamp, nan_values)) return 0;
    JCAMP_settle_factor(jcamp.real_factor, "##FACTOR= for its real values");
    JCAMP_settle_factor(jcamp.imaginary_factor, "##FACTOR= for its imaginary values");
    return 1;
}

int16_t JCAMP_table_test(std::FILE* file, jcamp_state& jcamp) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in JCAMP_file_test.");
        return 0;
    }
    jcamp.data_class = 0;
    jcamp.block_count = 1;
    label_line line;
    while (line.read(file)) {
        if (line.is("##DATA CLASS")) {
            if (const char* v = line.value(WORD))
                jcamp.data_class = same(v, "XYDATA") ? 1 : same(v, "NTUPLES") ? 2 : 0;
        } else if (line.is("##BLOCKS")) {
            if (const char* v = line.value(WORD)) jcamp.block_count = std::max(integer(v), 0);
        } else if (line.is("##XYDATA") || line.is("##NTUPLES")) {
            if (jcamp.data_class == 0) jcamp.data_class = line.is("##XYDATA") ? 1 : 2;
            return 1;
        }
    }
    return 0;
}

void JCAMP_place_axis(cdff_header& h, jcamp_state& jcamp, int64_t& nan_values) {
    if (!jcamp.axis_pending) return;
    const double steps = (std::max(h.points[0], 1) - 1) * jcamp.step;
    if (jcamp.first_given)
        jcamp.last = to_float(jcamp.first + steps, nan_values);
    else
        jcamp.first = to_float(jcamp.last - steps, nan_values);
    settle_xydata_axis(h, jcamp.axis, jcamp, nan_values);
    jcamp.axis_pending = false;
}

int translate_jcamp(import_job& job) {
    // A detected file is one whose first lines say it is JCAMP-DX; one the user names by the
    // keyword needs only a table to read (writers leave out the ##JCAMP-DX label).
    jcamp_state jcamp{};
    if (!JCAMP_file_test(job.owner, job.input, jcamp)) {
        const bool named = strcasecmp(job.keyword.c_str(), JCAMP_KEYWORD) == 0;
        if (!named) {
            std::snprintf(
                message_buffer, MESSAGE_BUFFER_SIZE,
                "%s\nis not a JCAMP-DX file: none of its first 20 lines is a ##JCAMP-DX label, or it has "
                "fewer lines.\n\nError in JCAMP_file_test Module",
                job.path.c_str());
            warning_box(message_buffer);
            return 0;
        }
        if (!JCAMP_table_test(job.input, jcamp)) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "%s\nholds no JCAMP-DX data table: none of its lines is an ##XYDATA= or "
                          "##NTUPLES= label.\n\nError in JCAMP_file_test Module",
                          job.path.c_str());
            warning_box(message_buffer);
            return 0;
        }
    }
    // Every failure of the label and data readers has shown its own reason, which is the
    // translation's.
    if (!JCAMP_Parm(job.owner, job.input, *job.header, jcamp, job.frame.nan_values)) return 0;
    if (!JCAMP_Data(job.owner, job.input, job.temp1, job.temp2, job.rows, *job.header, jcamp,
                    job.frame.nan_values))
        return 0;
    JCAMP_place_axis(*job.header, jcamp, job.frame.nan_values);
    settle_time_axis(*job.header, jcamp, job.frame.nan_values);
    widen_to_the_points(*job.header, jcamp, job.frame.nan_values);
    return 1;
}

int16_t detect_jcamp(detect_context& c) {
    jcamp_state tested;
    return JCAMP_file_test(c.owner, c.probe->stream(), tested) ? CODE_JCAMP : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format jcamp_codes[] = {
    {.code = CODE_JCAMP,
     .keyword = JCAMP_KEYWORD,
     .message_ending = "of JCAMP type.",
     .data_system = "JCAMP",
     .library_code = 67,
     .translate = translate_jcamp},
};

constexpr detect_entry jcamp_detection[] = {
    {detect_stage::content, detect_place::jcamp, "JCAMP-DX", detect_jcamp, step_final, "JCAMP-DX labels"},
};

}  // namespace

extern constinit const format_record jcamp_format{"JCAMP-DX", kept_rows<jcamp_codes>,
                                                  kept_rows<jcamp_detection>};
