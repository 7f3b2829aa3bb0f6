// Galactic SPC import.
//
// New header: 512 bytes, little-endian for "K", big-endian for "L"; a 32-byte trace header
// follows it and the first trace's points start at byte 544 in both byte orders. Old header
// ("M"): 256 bytes, little-endian, points at 256 as 32-bit integers with their 16-bit halves
// exchanged. Ordinates are integers scaled by 2^exponent / 2^32, or floats when the exponent byte
// is 0x80. Kind 3 keeps the imaginary parts as floats in the binary area of its log block (64
// bytes after the block's start) and its NMR values in the log text. The companion ".img" of a
// kind-1 or kind-2 spectrum is looked for beside the input in any letter case and only read.
// Files of 16-bit ordinates or with their own abscissa values (XY and XYXY files) are refused:
// their first trace does not lie where this reader takes it. Every count and offset is checked
// against the file's length before it is used. Tests: tests/import/test_galactic.cpp.
#include "import/galactic.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/services.h"
#include "data/text_util.h"
#include "data/units.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

constexpr int NEW_HEADER = 512, OLD_HEADER = 256, TRACE_HEADER = 32, LOG_HEADER = 64;
constexpr int UNIT_PPM = 10, UNIT_SECONDS = 4;
constexpr int8_t FLOAT_EXPONENT = -128;
constexpr unsigned char SINGLE_PRECISION = 0x01, OWN_ABSCISSA = 0x80;
constexpr int COMMENT_CHARS = 87;
constexpr int LOG_LINE_LIMIT = 511;

int fail(const std::string& why, galactic_state& galactic) {
    galactic.reason = why;
    return 0;
}

// The numeric fields of a kept header, in its byte order.
class fields {
   public:
    fields(const unsigned char* bytes, bool big_endian) : b_(bytes), big_(big_endian) {}
    uint32_t u32(int at) const { return order(load<uint32_t>(at)); }
    int32_t i32(int at) const { return static_cast<int32_t>(u32(at)); }
    uint16_t u16(int at) const {
        const uint16_t v = load<uint16_t>(at);
        return big_ ? static_cast<uint16_t>((v >> 8) | (v << 8)) : v;
    }
    float f32(int at) const { return std::bit_cast<float>(u32(at)); }
    double f64(int at) const {
        uint64_t v = load<uint64_t>(at);
        if (big_) v = __builtin_bswap64(v);
        return std::bit_cast<double>(v);
    }
    unsigned char byte(int at) const { return b_[at]; }
    std::string text(int at, int n) const {
        const char* p = reinterpret_cast<const char*>(b_ + at);
        return std::string(p, strnlen(p, static_cast<size_t>(n)));
    }

   private:
    template <class T>
    T load(int at) const {
        T v;
        std::memcpy(&v, b_ + at, sizeof v);
        return v;
    }
    uint32_t order(uint32_t v) const { return big_ ? __builtin_bswap32(v) : v; }
    const unsigned char* b_;
    bool big_;
};

fields main_fields(galactic_state& galactic) {
    return fields(galactic.header, galactic.kind == 4);
}

// A value as a data set may hold it.
float storable(double v) {
    if (std::isnan(v)) return static_cast<float>(v);  // for the output stage to name or count
    return static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX}));
}

const char* const MONTHS[] = {"January ", "February ", "March ",     "April ",   "May ",      "June ",
                              "July ",    "August ",   "September ", "October ", "November ", "December "};
const char* month_name(int month) {
    return month >= 1 && month <= 12 ? MONTHS[month - 1] : "Month ";
}

void copy_comment(cdff_header& h, const fields& f, int at) {
    copy_text(h.comment, TEXT_SIZE, f.text(at, COMMENT_CHARS), COMMENT_CHARS);
    keep_printable(h.comment);
}

void no_date(cdff_header& h) {
    copy_text(h.date, TEXT_SIZE, "No date in file header.", TEXT_SIZE - 1);
}

// Abscissa units of time: seconds, minutes, days, years.
bool time_unit(int unit) {
    return unit == UNIT_SECONDS || unit == 5 || unit == 11 || unit == 12;
}

// The axis of a trace placed by its abscissa values: the carrier `offset` Hz from 0 ppm, and the
// spectrometer frequency raised by it, so that ppm = Hz / `reference` and point 0 reads the file's
// first value. Without a frequency 1 MHz stands in, with a warning that names the value, and the
// abscissa reads as itself.
void place_axis(cdff_header& h, double reference, double offset) {
    h.offset[0] = storable(offset);
    if (!(reference > 0)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file gives no spectrometer frequency (it reads %g MHz): 1 MHz stands in, and "
                      "the axis reads the file's abscissa values.",
                      reference);
        warning_box(message_buffer);
        reference = 1.0;
    }
    h.frequency[0] = storable(carrier_frequency(reference, h.offset[0]));
}

// Sweep width and offset from the abscissa ends: ppm ends scale by SF and make the trace a
// spectrum. Point 0 of the data set is the high end of the axis, so a trace stored with a rising
// abscissa is written reversed (both parts); a time signal (`time_trace`) is left in its order.
void take_abscissa(cdff_header& h, double first, double last, bool ppm, bool spectrum_mode, bool time_trace,
                   galactic_state& galactic) {
    const double sf = h.frequency[0];
    const double scale = ppm ? sf : 1.0;
    if (spectrum_mode) {
        if (ppm)
            h.domain[0] = h.domain[1] = 1, h.acquisition_mode[0] = 1;
        else
            h.domain[0] = h.domain[1] = 0;
    }
    // A spectrum's two ends span N-1 of its N steps of SW/N.
    const double span = storable(std::fabs(first - last)) * scale;
    const double sw = time_trace ? span : sweep_width_of_ends(span, h.points[0]);
    h.sweep_width[0] = storable(sw);
    if (time_trace) {
        h.offset[0] = storable(last * scale + sw / 2);
        return;
    }
    place_axis(h, sf, std::max(first, last) * scale - double{h.sweep_width[0]} / 2);
    if (first < last) galactic.real_reverse = galactic.imaginary_reverse = 1;
}

// A time signal: an abscissa in a unit of time, or an experiment code that says so (it leaves the
// domain at 0).
bool is_time_trace(float code, int unit, const cdff_header& h) {
    return time_unit(unit) || (code != 0.0f && std::isfinite(code) && h.domain[0] == 0);
}

// What one abscissa unit counts in the sweep width: kHz and MHz in Hz, ppm at `sf`, any other
// unit but one of time as itself (as the traces of other kinds take it); 0 for a unit of time.
double hertz_per_unit(int unit, double sf) {
    switch (unit) {
        case 7:
            return 1000.0;
        case 8:
            return 1000000.0;
        case UNIT_PPM:
            return sf;
        default:
            return time_unit(unit) ? 0.0 : 1.0;
    }
}

// Hz, kHz, MHz or ppm.
bool frequency_unit(int unit) {
    return unit == 6 || unit == 7 || unit == 8 || unit == UNIT_PPM;
}

// The point count of an old header (a float), or -1 when it is none.
int32_t old_count(float v) {
    return v >= 1.0f && v <= 2147483520.0f ? static_cast<int32_t>(v) : -1;
}

void halve_interleaved(cdff_header& h) {
    if (h.domain[0] == 0 && h.acquisition_mode[0] != 0) h.points[0] /= 2;
}

int parm_old(cdff_header& h, galactic_state& galactic) {
    const fields f(galactic.header, false);
    GALACTIC_experiment_code(f.f32(36), h, galactic);
    h.points[0] = old_count(f.f32(4));
    copy_comment(h, f, 64);
    h.frequency[0] = storable(f.f32(40) / 1000000.0);
    halve_interleaved(h);
    take_abscissa(h, f.f32(8), f.f32(12), f.byte(16) == UNIT_PPM, false,
                  is_time_trace(f.f32(36), f.byte(16), h), galactic);
    const int year = f.u16(18);
    if (year == 0) {
        no_date(h);
    } else {
        std::snprintf(h.date, TEXT_SIZE, "%s%d, %d %d:%d:", month_name(f.byte(20)), f.byte(21), year,
                      f.byte(22), f.byte(23));
    }
    return 1;
}

void packed_date(cdff_header& h, galactic_state& galactic) {
    if (main_fields(galactic).u32(32) == 0)
        no_date(h);
    else
        GALACTIC_date(h, galactic);
}

// A kind-3 log without SW_HZ: the axis from the header's first and last abscissa values, in a
// frequency unit or (a FID) in seconds; any other unit leaves the axis in points, with a warning.
// The frequency axis puts its high end at point 0, so a rising trace is written reversed.
void log_abscissa_from_header(cdff_header& h, double first, double last, int unit, galactic_state& galactic) {
    // The log's frequency, as the reference that its own offset left it at.
    const double reference = reference_frequency(h, 0);
    const double per_unit = hertz_per_unit(unit, reference);
    const int32_t n = main_fields(galactic).i32(4);
    if (per_unit > 0) {
        const double sw = sweep_width_of_ends(std::fabs(first - last) * per_unit, n);
        h.sweep_width[0] = storable(sw);
        place_axis(h, reference, std::max(first, last) * per_unit - double{h.sweep_width[0]} / 2);
        if (first < last) galactic.real_reverse = galactic.imaginary_reverse = 1;
    } else if (unit == UNIT_SECONDS && n > 1 && first != last) {
        h.sweep_width[0] = storable((n - 1) / std::fabs(last - first));
        place_axis(h, reference, h.sweep_width[0] / 2.0 - galactic.log_offset);
    } else {
        warning_box(
            "The log of this SPC file gives no sweep width (SW_HZ), and its abscissa cannot give "
            "one: the axis counts points.");
    }
}

int parm_new(std::FILE* file, cdff_header& h, galactic_state& galactic) {
    const fields f = main_fields(galactic);
    const double first = f.f64(8), last = f.f64(16);
    const bool ppm = f.byte(28) == UNIT_PPM;
    switch (galactic.kind) {
        case 2: {
            GALACTIC_experiment_code(f.f32(60), h, galactic);
            h.points[0] = f.i32(4);
            halve_interleaved(h);
            copy_comment(h, f, 88);
            h.frequency[0] = storable(f.f32(64) / 1000000.0);
            galactic.real_reverse = galactic.imaginary_reverse = 0;
            take_abscissa(h, first, last, ppm, true, !ppm && is_time_trace(f.f32(60), f.byte(28), h),
                          galactic);
            packed_date(h, galactic);
            return 1;
        }
        case 3:
            if (f.f32(60) != 0.0f) GALACTIC_experiment_code(f.f32(60), h, galactic);
            if (!GALACTIC_params(file, h, galactic)) return 0;
            h.points[0] = f.i32(4);
            copy_comment(h, f, 88);
            galactic.imaginary_reverse = 0;
            galactic.real_reverse = first - last < 0 && h.domain[0] != 0 ? 1 : 0;
            // A spectrum's header gives the abscissa of its first and last points, which place it;
            // the log's sweep width is the acquisition's.
            if (galactic.log_sweep_width == 0 || (h.domain[0] != 0 && frequency_unit(f.byte(28))))
                log_abscissa_from_header(h, first, last, f.byte(28), galactic);
            packed_date(h, galactic);
            return 1;
        default:  // 4
            h.points[0] = f.i32(4);
            copy_comment(h, f, 88);
            h.frequency[0] = storable(f.f32(64) / 1000000.0);
            galactic.real_reverse = galactic.imaginary_reverse = 0;
            take_abscissa(h, first, last, ppm, true, !ppm && time_unit(f.byte(28)), galactic);
            return 1;
    }
}

// ---- The points ---------------------------------------------------------------------------------

int first_point(galactic_state& galactic) {
    return galactic.kind == 1 ? OLD_HEADER : NEW_HEADER + TRACE_HEADER;
}

// Reads n 32-bit words at `offset` (little-endian, or big-endian for kind 4).
bool read_words(std::FILE* file, int64_t offset, int64_t n, bool big_endian, std::vector<uint32_t>& words) {
    words.resize(static_cast<size_t>(n));
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(words.data(), 4, words.size(), file) != words.size())
        return false;
    if (big_endian)
        for (uint32_t& w : words) w = __builtin_bswap32(w);
    return true;
}

// One stored word as a value: kind 1 exchanges its halves; otherwise a float (exponent 0x80) or an
// integer scaled by the exponent of the file it comes from.
float value_of(uint32_t word, int exponent, galactic_state& galactic) {
    if (galactic.kind == 1) return storable(GALACTIC_swap_halves(word));
    if (exponent == FLOAT_EXPONENT) return storable(std::bit_cast<float>(word));
    return storable(GALACTIC_scale(static_cast<int32_t>(word), exponent));
}

struct companion_file {
    std::FILE* file = nullptr;
    ~companion_file() {
        if (file) std::fclose(file);
    }
};

// Opens the ".img" beside the input when the trace is a spectrum of kind 1 or 2; false after a
// refusal (a companion that is there but cannot be read whole).
bool open_companion_img(companion_file& c, const cdff_header& h, const std::string& folder,
                        const std::string& name, std::vector<uint32_t>& words, galactic_state& galactic) {
    if ((galactic.kind != 1 && galactic.kind != 2) || h.domain[0] == 0) return true;
    const std::string path = find_companion(folder, name + ".img");
    if (path.empty() || !(c.file = std::fopen(path.c_str(), "rb"))) return true;
    if (!read_new_header(c.file, galactic))
        return fail(path + " is no SPC file of a known version.", galactic);
    const int64_t size = file_length(c.file);
    const int64_t at = galactic.companion[1] == 'M' ? OLD_HEADER : NEW_HEADER + TRACE_HEADER;
    if (!extent_fits(size, at, h.points[0], 4))
        return fail(path + " is shorter than the " + std::to_string(h.points[0]) + " points of the trace.",
                    galactic);
    return read_words(c.file, at, h.points[0], galactic.companion[1] == 'L', words) ||
           fail(path + " could not be read.", galactic);
}

bool write_values(std::vector<float>& values, bool reverse, std::FILE* out) {
    if (reverse) std::reverse(values.begin(), values.end());
    return std::fwrite(values.data(), 4, values.size(), out) == values.size();
}

}  // namespace

// ---- Routines -----------------------------------------------------------------------------------

bool is_zip_archive(const unsigned char* bytes, size_t n) {
    // "PK" and a record mark: a local file header, an empty archive's end record, a spanned archive.
    static const unsigned char MARKS[][2] = {{3, 4}, {5, 6}, {7, 8}};
    if (n < 4 || bytes[0] != 'P' || bytes[1] != 'K') return false;
    for (const auto& m : MARKS)
        if (bytes[2] == m[0] && bytes[3] == m[1]) return true;
    return false;
}

double GALACTIC_scale(int32_t word, int exponent) {
    return std::ldexp(static_cast<double>(word), exponent - 32);
}

double GALACTIC_swap_halves(uint32_t word) {
    return static_cast<double>(static_cast<int32_t>((word << 16) | (word >> 16)));
}

void GALACTIC_experiment_code(float code, cdff_header& h, galactic_state& galactic) {
    galactic.real_reverse = code < 0 ? 1 : 0;
    if (code == 0.0f || !std::isfinite(code)) return;
    for (int d = 0; d < 2; ++d) h.acquisition_mode[d] = 1, h.domain[d] = 0;
    const float m = std::fabs(code);
    static constexpr float SEQUENTIAL[] = {2048, 4056, 4060};
    static constexpr float FREQUENCY[] = {2049, 4051, 4053, 4055, 4057, 4059,
                                          4061, 4063, 4065, 4067, 4069, 4073};
    if (std::find(std::begin(SEQUENTIAL), std::end(SEQUENTIAL), m) != std::end(SEQUENTIAL))
        h.acquisition_mode[0] = 2;
    else if (m == 4072)
        h.acquisition_mode[0] = 0;
    else if (std::find(std::begin(FREQUENCY), std::end(FREQUENCY), m) != std::end(FREQUENCY))
        h.domain[0] = h.domain[1] = 1;
}

void GALACTIC_date(cdff_header& h, galactic_state& galactic) {
    const uint32_t packed = main_fields(galactic).u32(32);
    const int minute = packed & 63, hour = (packed >> 6) & 31, day = (packed >> 11) & 31;
    const int month = (packed >> 16) & 15;
    int year = static_cast<int>(packed >> 20);
    // Two-digit years count from 1980 to 2079.
    if (year < 100) year += year >= 80 ? 1900 : 2000;
    std::snprintf(h.date, TEXT_SIZE, "%s%d, %d %s%d:%s%d", month_name(month), day, year,
                  hour < 10 ? "  0" : "  ", hour, minute < 10 ? "0" : "", minute);
}

int GALACTIC_test(HWND, std::FILE* file, galactic_state& galactic) {
    galactic.kind = 0;
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in GALACTIC_test.");
        return 0;
    }
    galactic.file_size = file_length(file);
    unsigned char start[4] = {};
    const size_t got = std::fread(start, 1, sizeof start, file);
    if (got < 2 || std::fseek(file, 0, SEEK_SET) != 0 || is_zip_archive(start, got)) return 0;
    const int kind = start[1] == 'K' ? 2 : start[1] == 'L' ? 4 : start[1] == 'M' ? 1 : 0;
    const size_t kept = kind == 1 ? OLD_HEADER : NEW_HEADER;
    if (kind == 0 || std::fread(galactic.header, 1, kept, file) != kept) return 0;
    galactic.kind = kind;
    if (kind == 2 && main_fields(galactic).u32(248) != 0) galactic.kind = 3;
    return 1;
}

int GALACTIC_parm(HWND, std::FILE* file, cdff_header& h, galactic_state& galactic) {
    if (galactic.kind == 0) return 0;
    const unsigned char flags = galactic.header[0];
    if (flags & SINGLE_PRECISION)
        return fail("Its ordinates are 16-bit values, which this import does not read.", galactic);
    if (flags & OWN_ABSCISSA)
        return fail(
            "Its traces carry their own abscissa values (an XY file), which this import does not read.",
            galactic);
    h.points[1] = 1;
    for (int d = 0; d < 2; ++d) h.acquisition_mode[d] = 0, h.domain[d] = 0;
    if (!(galactic.kind == 1 ? parm_old(h, galactic) : parm_new(file, h, galactic))) return 0;
    if (h.points[0] < 1) return fail("Its header gives no number of points.", galactic);
    return 1;
}

int GALACTIC_params(std::FILE* log_file, cdff_header& h, galactic_state& galactic) {
    const int64_t log = main_fields(galactic).u32(248);
    unsigned char head[LOG_HEADER];
    if (!extent_fits(galactic.file_size, log, LOG_HEADER, 1) ||
        std::fseek(log_file, static_cast<long>(log), SEEK_SET) ||
        std::fread(head, 1, LOG_HEADER, log_file) != LOG_HEADER)
        return fail("Its log block lies outside the file.", galactic);
    const int64_t text = log + fields(head, false).u32(8);
    if (!extent_fits(galactic.file_size, text, 1, 1) ||
        std::fseek(log_file, static_cast<long>(text), SEEK_SET))
        return fail("The text of its log block lies outside the file.", galactic);
    char line[LOG_LINE_LIMIT + 1];
    double sf = h.frequency[0], sw = h.sweep_width[0], offset = h.offset[0], sw_ppm = 0;
    bool any = false, fid = false, delta_given = false;
    galactic.log_sweep_width = 0;
    while (read_file_line(line, LOG_LINE_LIMIT, log_file)) {
        any = true;
        line_cursor c(line);
        const std::string key = c.next(" =\r\n");
        // A number is the whole value after the key ("300,13" is none, NaN).
        const double number = whole_token_number(c.whole_value(" =\t"));
        const std::string value = c.next(" =\r\n");
        auto is = [&key](const char* k) { return strcasecmp(key.c_str(), k) == 0; };
        auto says = [&value](const char* v) { return strcasecmp(value.c_str(), v) == 0; };
        if (is("DETMODE")) {
            if (says("SIM")) h.acquisition_mode[0] = 1, h.acquisition_mode[1] = 1;
            if (says("SEQ")) h.acquisition_mode[0] = 2, h.acquisition_mode[1] = 1;
            if (says("REAL")) h.acquisition_mode[0] = 0, h.acquisition_mode[1] = 1;
        } else if (is("NUCFREQ")) {
            sf = number;
        } else if (is("SW_HZ")) {
            sw = number;
            galactic.log_sweep_width = 1;
        } else if (is("SW_PPM")) {
            sw_ppm = number;
        } else if (is("FID")) {
            if (says("TRUE")) h.domain[0] = 0, fid = true;
            if (says("FALSE")) h.domain[0] = 1;
        } else if (is("SPC_REAL")) {
            if (says("TRUE")) h.acquisition_mode[0] = 0;
        } else if (is("DELTA_PPM")) {
            offset = number * sf;
            delta_given = true;
        }
    }
    if (!any) return fail("Its log block holds no text.", galactic);
    // A log whose NUCFREQ is 0 still gives the frequency through its sweep width in Hz and ppm.
    if (!(sf > 0) && galactic.log_sweep_width && sw > 0 && sw_ppm > 0) sf = sw / sw_ppm;
    // Without a frequency, 1 MHz stands in: the ppm axis counts Hz.
    if (!(sf > 0)) {
        warning_box(
            "The log of this SPC file gives no spectrometer frequency (NUCFREQ): its ppm axis "
            "is in Hz.");
        sf = 1.0;
    }
    // The NMR log files hold a FID as the spectrometer recorded it, the conjugate of the signal
    // this program transforms.
    galactic.conjugate = fid ? 1 : 0;
    galactic.log_offset = delta_given ? offset : 0.0;
    if (fid && !delta_given)
        warning_box(
            "The file gives no reference for its frequency axis (DELTA_PPM): 0 ppm is taken at the "
            "low edge of the spectrum.");
    h.sweep_width[0] = storable(sw);
    place_axis(h, sf, double{h.sweep_width[0]} / 2 - offset);
    return 1;
}

int read_new_header(std::FILE* c, galactic_state& galactic) {
    unsigned char start[2] = {};
    if (std::fseek(c, 0, SEEK_SET) != 0 || std::fread(start, 1, 2, c) != 2 ||
        std::fseek(c, 0, SEEK_SET) != 0) {
        warning_box("Seek error in read_new_header.");
        return 0;
    }
    const bool is_new = start[1] == 'K' || start[1] == 'L';
    if (!is_new && start[1] != 'M') return 0;
    const size_t kept = is_new ? NEW_HEADER : OLD_HEADER;
    std::memset(galactic.companion, 0, sizeof galactic.companion);
    if (std::fread(galactic.companion, 1, kept, c) != kept) return 0;
    const fields f(galactic.companion, start[1] == 'L');
    if (start[1] == 'K')
        galactic.imaginary_reverse = f.f64(8) - f.f64(16) < 0 ? 1 : 0;
    else
        galactic.imaginary_reverse =
            fields(galactic.companion, false).f32(start[1] == 'L' ? 60 : 36) < 0 ? 1 : 0;
    return 1;
}

void GALACTIC_rephase(int layout, int32_t n, float* re, float* im, galactic_state& galactic) {
    const fields f(galactic.companion, false);
    const int at = layout == 1 ? 40 : 60;
    const double A = f.f32(at), B = f.f32(at + 4), D = f.f32(at + 8), C = f.f32(at + 12);
    const bool flat = C == D;
    for (int32_t i = 0; i < n; ++i) {
        const double t = flat ? 0.0 : A + (B - A) * (i - D) / (C - D);
        re[i] = storable((re[i] + im[i] * std::sin(t)) / std::cos(t));
    }
    for (int32_t i = 0; i < n; ++i) {
        const double a = flat ? 0.0 : ((i - D) * ((B - A) * n / (C - D))) / n + A;
        const double r = re[i];
        re[i] = storable(std::cos(a) * r - std::sin(a) * im[i]);
        im[i] = storable(std::cos(a) * im[i] + std::sin(a) * r);
    }
}

int GALACTIC_data(HWND, std::FILE* file, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                  const std::string& folder, const std::string& name, galactic_state& galactic) {
    if (galactic.kind == 0) return 0;
    if (std::fseek(temp1, 0, SEEK_SET) != 0) return fail("Seek error in GALACTIC_data - fout1.", galactic);
    if (std::fseek(temp2, 0, SEEK_SET) != 0) return fail("Seek error in GALACTIC_data - fout2.", galactic);
    const int32_t n = h.points[0];
    companion_file companion;
    std::vector<uint32_t> companion_words, words, imaginary_words;
    if (!open_companion_img(companion, h, folder, name, companion_words, galactic)) return 0;
    const bool complex_trace = h.acquisition_mode[0] != 0;
    // Words per point in the input: the real, and the imaginary when it is interleaved there.
    const bool interleaved = galactic.kind != 3 && complex_trace && !companion.file;
    const int64_t per_point = interleaved ? 2 : 1;
    if (!check_extent(galactic.file_size, first_point(galactic), n * per_point, 4, "GALACTIC_data"))
        return fail("", galactic);
    if (!read_words(file, first_point(galactic), n * per_point, galactic.kind == 4, words))
        return fail("Seek error in GALACTIC_data - fin.", galactic);
    const int64_t binary_area = int64_t{main_fields(galactic).u32(248)} + LOG_HEADER;
    if (galactic.kind == 3 && complex_trace) {
        if (!check_extent(galactic.file_size, binary_area, n, 4, "GALACTIC_data") ||
            !read_words(file, binary_area, n, false, imaginary_words))
            return fail("", galactic);
    }
    const int exponent = static_cast<int8_t>(galactic.header[3]);
    const int companion_exponent = static_cast<int8_t>(galactic.companion[3]);
    std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n), 0.0f);
    for (size_t i = 0; i < re.size(); ++i) {
        re[i] = value_of(words[per_point * i], exponent, galactic);
        if (companion.file)
            im[i] = value_of(companion_words[i], exponent == FLOAT_EXPONENT ? exponent : companion_exponent,
                             galactic);
        else if (interleaved)
            im[i] = value_of(words[2 * i + 1], exponent, galactic);
        else if (!imaginary_words.empty())
            im[i] = storable(galactic.conjugate ? -std::bit_cast<float>(imaginary_words[i])
                                                : std::bit_cast<float>(imaginary_words[i]));
    }
    if (galactic.kind == 3 && !complex_trace) h.acquisition_mode[0] = 1;
    if (companion.file) GALACTIC_rephase(galactic.kind == 1 ? 1 : 2, n, re.data(), im.data(), galactic);
    if (!write_values(re, galactic.real_reverse, temp1) ||
        !write_values(im, galactic.imaginary_reverse, temp2))
        return fail("The scratch files could not be written.", galactic);
    return 1;
}

int translate_galactic(import_job& job) {
    // Whether detected or named by its keyword, the file's own test decides first; nothing of an
    // earlier translation is kept.
    galactic_state galactic{};
    auto refuse = [&job, &galactic](const char* module) {
        return report_refusal(job.path, galactic.reason, module);
    };
    if (!GALACTIC_test(job.owner, job.input, galactic)) {
        galactic.reason =
            "is not a Galactic SPC file: its second byte is not K, L or M, or it ends inside its header.";
        return refuse("GALACTIC_test");
    }
    if (!GALACTIC_parm(job.owner, job.input, *job.header, galactic)) return refuse("GALACTIC_parm");
    if (!import_size_fits(*job.header)) return 0;
    if (!GALACTIC_data(job.owner, job.input, job.temp1, job.temp2, *job.header, job.folder, job.name,
                       galactic))
        return refuse("GALACTIC_data");
    return 1;
}

int16_t detect_galactic(detect_context& c) {
    const auto head = c.probe->head();
    const bool version = head.size() >= 2 && (head[1] == 'K' || head[1] == 'L' || head[1] == 'M');
    return version && !is_zip_archive(head.data(), head.size()) ? CODE_GALACTIC : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format galactic_codes[] = {
    {.code = CODE_GALACTIC,
     .keyword = "GALACTIC",
     .message_ending = "of Galactic Industries SPC data type.",
     .data_system = "Galactic Industries SPC",
     .library_code = 37,
     .translate = translate_galactic},
};

constexpr detect_entry galactic_detection[] = {
    {detect_stage::content, detect_place::galactic, "Galactic SPC", detect_galactic,
     step_while_unset | step_final},
};

}  // namespace

extern constinit const format_record galactic_format{"Galactic SPC", kept_rows<galactic_codes>,
                                                     kept_rows<galactic_detection>};
