// Bruker parameter files are text: "##KEY= value" and "##$KEY= value" lines, arrays whose
// values follow on the next lines, texts in angle brackets and "$$" comment lines. The readers
// here are shared by the XWinNMR/TopSpin, Bruker Unix and WinNMR translators; the sample reader
// and the raw layout by every translator of Bruker fid and ser files.
#include "import/bruker_params.h"

#include <strings.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "data/c_locale.h"
#include "data/decimal_word.h"
#include "data/header_values.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/import_files.h"
#include "import/import_header.h"
#include "import/import_util.h"

namespace fs = std::filesystem;

namespace {

// The angle brackets are separators too, so a name such as <1H> comes out of value() and tokens()
// without them. A text holding blanks or commas is cut at the first one; text() keeps it whole.
constexpr const char* SEPARATORS = " =,\t\n\r<>";
constexpr double NO_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Null means the system clock. bruker_date_text asks it only for a time of 0 that stands for now.
std::time_t (*clock_seam)() = nullptr;

}  // namespace

// The buffer holds one byte more than the line limit and starts zeroed, so tokens() gives nothing
// before the first line is read. A limit below 12 is raised to 12.
bruker_param_reader::bruker_param_reader(std::FILE* file, int line_limit)
    : file_(file), limit_(std::max(line_limit, 12)), line_(static_cast<size_t>(limit_) + 1, '\0') {}

// Key and value are emptied before the read, so after the last line they match no key. The text is
// not emptied, so number() and text() are to be asked only after a call that returned true.
bool bruker_param_reader::next() {
    key_.clear();
    value_.clear();
    if (!file_ || !read_file_line(line_.data(), limit_, file_)) {
        line_[0] = '\0';
        return false;
    }
    split();
    return true;
}

// Starts again from the beginning of the file, whatever was read from it before, so several
// readers can go through the same stream one after another. False for a null file, a failed seek
// or a file without a line.
bool bruker_param_reader::first() {
    if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    return next();
}

// Cuts the line into key, text and value. "##$PULPROG= <zg 30>" gives the key "##$PULPROG", the
// text "<zg 30>" (all after the "=", trailing blanks and line end removed) and the value "zg" (up
// to the next separator).
void bruker_param_reader::split() {
    const char* p = line_.data();
    p += std::strspn(p, SEPARATORS);
    size_t length = std::strcspn(p, SEPARATORS);
    key_.assign(p, length);
    p += length;
    // The value as written: everything after the key and its "=", for the number reader to take
    // whole.
    const char* text = p + std::strspn(p, " =\t");
    size_t end = std::strlen(text);
    while (end > 0 && std::strchr(" \t\r\n", text[end - 1])) --end;
    text_.assign(text, end);
    p += std::strspn(p, SEPARATORS);
    value_.assign(p, std::strcspn(p, SEPARATORS));
}

// Works on the raw line, so the key is a token as well. A run of separators counts as one and
// gives no empty token.
std::vector<std::string> bruker_param_reader::tokens() const {
    std::vector<std::string> tokens;
    for (const char* p = line_.data(); *p;) {
        p += std::strspn(p, SEPARATORS);
        size_t length = std::strcspn(p, SEPARATORS);
        if (length) tokens.emplace_back(p, length);
        p += length;
    }
    return tokens;
}

bool bruker_param_reader::key_is_nocase(const char* key) const {
    return strcasecmp(key_.c_str(), key) == 0;
}

// Takes the whole text and not the value, which ends at the first separator: for "12,5" the value
// is "12", and a wrong number would pass unnoticed.
double bruker_param_reader::number() const {
    return held_number(text_);
}

// Moves the reader on to the line after the key, so key() and text() then belong to that line. For
// "##$D= (0..63)" followed by "0 1.5 0.02" the first pass steps over "0" and the second returns
// 1.5. NaN when no line follows.
double bruker_param_reader::second_value_of_next_line() {
    if (!next()) return NO_NUMBER;
    // The values of an array line stand between blanks: its second is the one taken.
    const char* p = line_.data();
    for (int field = 0; field < 2; ++field) {
        p += std::strspn(p, " \t");
        const size_t length = std::strcspn(p, " \t");
        if (field == 1) return held_number(std::string(p, length));
        p += length;
    }
    return NO_NUMBER;
}

// An infinite value becomes the largest double of its sign, so later arithmetic starts from a
// finite number. NaN passes through and marks a value that is no number.
double bruker_param_reader::held_number(const std::string& token) {
    const double v = header_number(token);
    return std::isfinite(v) || std::isnan(v) ? v : (v > 0 ? DBL_MAX : -DBL_MAX);
}

// The limits are tested before the cast because converting a double outside the int32 range is
// undefined. NaN gives 0, and fractions are dropped toward zero: 3.9 gives 3, -3.9 gives -3.
int32_t bruker_param_reader::to_int32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Values beyond the float range are held at its ends, so 1e300 becomes FLT_MAX and not infinity.
// NaN stays NaN and is not counted here; sample_float does the counting for samples.
float to_float(double value, int64_t&) {
    if (std::isnan(value)) return static_cast<float>(value);
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

namespace {
// Unlike a header value, a sample that is not a number becomes 0 and adds one to the count.
float sample_float(double value, int64_t& nan_values) {
    if (!std::isnan(value)) return to_float(value, nan_values);
    ++nan_values;
    return 0.0f;
}
}  // namespace

// Here size is that of the whole field with its closing NUL. A field of 8 that holds "zg30" has
// room for 3 more characters, and the rest of the text is dropped. A field that is full, or has no
// NUL within its size, is left as it is.
void append_text(char* field, int size, const std::string& text) {
    size_t used = strnlen(field, static_cast<size_t>(size));
    if (size <= 0 || used >= static_cast<size_t>(size) - 1) return;
    size_t room = static_cast<size_t>(size) - 1 - used;
    size_t n = std::min(room, text.size());
    std::memcpy(field + used, text.data(), n);
    field[used + n] = '\0';
}

// The shortest of three limits wins: the text, max_chars, and the field less its NUL. A field of 8
// thus takes 7 characters even when max_chars is 127. A negative max_chars empties the field.
void copy_text(char* field, int size, const std::string& text, int max_chars) {
    if (size <= 0) return;
    size_t n =
        std::min({text.size(), static_cast<size_t>(std::max(max_chars, 0)), static_cast<size_t>(size - 1)});
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Takes what stands between the first "<" and the last ">", so brackets inside the text are kept:
// "<a>b>" gives "a>b". For "<>" or a missing bracket it returns false and leaves the text alone.
bool angle_text(const char* line, std::string& text) {
    const char* open = std::strchr(line, '<');
    const char* close = std::strrchr(line, '>');
    if (!open || !close || close <= open + 1) return false;
    text.assign(open + 1, close);
    return true;
}

// Writes the time in UTC with fixed English names, so neither time zone nor locale changes it: 0
// seconds, when it does not mean now, gives "Thu Jan  1 00:00:00 1970". The result is empty when
// no date can be given.
std::string bruker_date_text(double seconds, bool zero_is_now) {
    // Beyond a million years (or no number at all) no calendar date can follow.
    if (!(std::fabs(seconds) < 3.2e13)) return {};
    if (seconds == 0 && zero_is_now)
        seconds = static_cast<double>(clock_seam ? clock_seam() : std::time(nullptr));
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // Only the years 0 to 9999 are written, which also keeps the text within its 32 bytes.
    if (!gmtime_r(&t, &utc) || utc.tm_year < -1900 || utc.tm_year > 9999 - 1900) return {};
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", days[utc.tm_wday % 7],
                  months[utc.tm_mon % 12], utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  utc.tm_year + 1900);
    return text;
}

// Replaces the clock for the whole program until the next call; null brings the system clock back.
void set_bruker_clock(std::time_t (*now)()) {
    clock_seam = now;
}

void take_solvent(const bruker_param_reader& r, cdff_header& h) {
    copy_text(h.solvent, TEXT_SIZE, r.value(), 127);
}

// To be called before the parameter lines are read, since take_acquisition_key overwrites these
// values as it meets their keys. What a file does not name keeps the default: one point in each
// dimension, acquisition mode 2 and no digital filter values.
void set_acquisition_defaults(cdff_header& h) {
    std::fill(std::begin(h.points), std::end(h.points), 1);
    h.acquisition_mode[0] = 2;
    h.decimation = 0;
    h.dsp_firmware = 0;
    h.group_delay = 0;
    h.date[0] = '\0';
}

// Solves first_ppm = (offset + sw/2) / (sf - offset/10^6) for the offset, with sw and the offset
// in Hz and sf in MHz. For 10 ppm, 4000 Hz and 400 MHz it is (4000 - 2000) / 1.00001 = 1999.98 Hz.
double offset_for_first_ppm(double first_ppm, double sw, double sf) {
    return (first_ppm * sf - sw / 2.0) / (1.0 + first_ppm / 1.0e6);
}

// Returns true when the line was one of its keys, false when the caller may try others. Words that
// decide how the samples are decoded or counted are kept as written, with a flag that they were
// seen; settle_byte_order and settle_points judge them after all lines are read, so the order of
// the lines does not matter.
bool take_acquisition_key(bruker_param_reader& r, cdff_header& h, bruker_acquisition_words& words,
                          int64_t& nan_values) {
    // The reference follows the reader: the D and P branches read another line and so change what
    // it names. This works because nothing is compared after a branch is taken.
    const std::string& key = r.key();
    if (key == "##OWNER") {
        copy_text(h.user, TEXT_SIZE, r.value(), 127);
    } else if (key == "##$D") {
        h.delay = to_float(r.second_value_of_next_line(), nan_values);
    } else if (key == "##$P") {
        h.pulse_length = to_float(r.second_value_of_next_line(), nan_values);
    } else if (key == "##$DECIM") {
        h.decimation = r.integer();
    } else if (key == "##$DSPFVS") {
        h.dsp_firmware = r.integer();
    } else if (key == "##$GRPDLY") {
        // Adding 0.5 before the cut rounds a positive delay to the nearest whole number: 67.98
        // becomes 68.48 and then 68. A negative value of -1 becomes -0.5 and then 0, and NaN gives
        // 0.
        h.group_delay = bruker_param_reader::to_int32(r.number() + 0.5);
    } else if (key == "##$BYTORDA") {
        words.bytorda = r.text();
        words.bytorda_seen = true;
    } else if (key == "##$DTYPA") {
        words.dtypa = r.text();
        words.dtypa_seen = true;
    } else if (key == "##$TD") {
        words.td = r.text();
        words.td_seen = true;
    } else if (r.key_is_nocase("##$AQ_mod")) {
        int32_t mode = r.integer();
        // Only 0, 1 and 2 are kept; a value outside them, such as 3, is stored as 1.
        h.acquisition_mode[0] = static_cast<int16_t>(mode > 2 || mode < 0 ? 1 : mode);
    } else if (key == "##$NS") {
        h.averages = r.integer();
    } else if (key == "##$SFO1") {
        // The header gets the number as a float, while the text is kept beside it: ppm_width
        // multiplies by the value at full precision, and settle_axis needs the text to tell a bad
        // frequency from a good one.
        h.frequency[0] = to_float(r.number(), nan_values);
        words.sfo1 = r.text();
        words.sfo1_seen = true;
    } else if (key == "##$O1") {
        h.offset[0] = to_float(r.number(), nan_values);
    } else if (key == "##$PULPROG") {
        // Appended and not copied, so what the field already holds stays in front.
        append_text(h.pulse_program, TEXT_SIZE, r.value());
    } else {
        return false;
    }
    return true;
}

namespace {

// A whole number: the value is a number and nothing else (3.7, nan and text are not), held
// within +-1e18.
bool whole_number(const std::string& text, int64_t& value) {
    const double v = header_number(text);
    if (!std::isfinite(v) || v != std::trunc(v)) return false;
    // Held within limits before the cast, because a double beyond the int64 range has no defined
    // conversion; 10^18 lies well inside it.
    value = static_cast<int64_t>(std::clamp(v, -1e18, 1e18));
    return true;
}

void warn_text(const std::string& text) {
    // The text goes through "%s" because it can hold a path or a value from the file, where a
    // percent sign must not be read as a format. A text longer than the buffer is cut.
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s", text.c_str());
    warning_box(message_buffer);
}

// A frequency or sweep width as written that can stand on an axis: a number, finite as a float
// and above 0.
bool usable(const std::string& text) {
    // Judged on the text and not on the stored float, because to_float would turn a number that is
    // too large into FLT_MAX, which looks like a usable value.
    const double v = header_number(text);
    return std::isfinite(v) && v > 0.0 && v <= FLT_MAX;
}

// "##$KEY= value in acqus" for the messages; "acqus gives no ##$KEY" when it is not there.
std::string named_value(const char* key, bool seen, const std::string& value, const char* acqus) {
    if (!seen) return std::string(acqus) + " gives no ##$" + key;
    return "##$" + std::string(key) + "= " + (value.empty() ? std::string("(nothing)") : value) + " in " +
           acqus;
}

}  // namespace

// A width in ppm times a frequency in MHz is a width in Hz: 10 ppm at 400.13 MHz gives 4001.3. The
// frequency passed in is used only when SFO1 is absent or cannot stand on an axis.
double bruker_acquisition_words::ppm_width(double frequency) const {
    return sw_ppm * (sfo1_seen && usable(sfo1) ? header_number(sfo1) : frequency);
}

namespace {

constexpr const char* BYTE_ORDER_WORDS = "a byte order (0 little-endian, 1 big-endian)";

}  // namespace

// A word that is absent counts as 0: little-endian, 32-bit integers. The results are stored only
// once both words are accepted, so false leaves byte_order and doubles as they were. It has to run
// before settle_points, which takes the sample size from doubles.
bool settle_byte_order(bruker_acquisition_words& w, const char* acqus) {
    int order = 0, type = 0;
    if (w.bytorda_seen &&
        !settle_decoding_word("##$BYTORDA=", w.bytorda, acqus, {0, 1}, BYTE_ORDER_WORDS, order))
        return false;
    if (w.dtypa_seen && !settle_decoding_word("##$DTYPA=", w.dtypa, acqus, {0, 2},
                                              "a data type (0 32-bit integers, 2 64-bit floats)", type))
        return false;
    w.byte_order = static_cast<int16_t>(order);
    w.doubles = type == 2;
    return true;
}

// Goes through the processing parameters up to the end key. The byte order changes only when
// BYTORDP is present, and a missing file is accepted with the caller's order unchanged. The only
// data type accepted is 0, 32-bit integers.
bool settle_processed_words(std::FILE* procs, const char* name, int16_t& byte_order) {
    bruker_param_reader r(procs, BRUKER_LINE);
    if (!procs) return true;
    for (bool more = r.first(); more && !r.at_end_key(); more = r.next()) {
        int value = 0;
        if (r.key_is("##$BYTORDP")) {
            if (!settle_decoding_word("##$BYTORDP=", r.text(), name, {0, 1}, BYTE_ORDER_WORDS, value))
                return false;
            byte_order = static_cast<int16_t>(value);
        } else if (r.key_is("##$DTYPP") &&
                   !settle_decoding_word("##$DTYPP=", r.text(), name, {0},
                                         "a data type read here (0 32-bit integers)", value)) {
            return false;
        }
    }
    return true;
}

namespace {

// Returns false on every call, so that a caller can refuse and return in one statement. A negative
// size is shown as 0 bytes.
bool refuse_no_point(int64_t data_bytes, const std::string& data_path) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(std::max<int64_t>(data_bytes, 0)));
    warn_text("The data file\n" + data_path + "\nholds " + text +
              ": not one complete point.\nImport refused.");
    return false;
}

}  // namespace

// A point is two words, real and imaginary: with 4-byte words a file of 7 bytes is refused and one
// of 8 is accepted.
bool settle_data_holds_point(int64_t data_bytes, int word_bytes, const std::string& data_path) {
    return data_bytes >= 2 * int64_t{word_bytes} || refuse_no_point(data_bytes, data_path);
}

// For raw data TD counts single words, two to a point: TD 65536 with 262144 bytes of 4-byte words
// gives 32768 points. For processed data each word is a point, and a TD that is missing or
// unusable leaves the points already in the header. False means that the reason was shown and the
// import stops.
bool settle_points(cdff_header& h, const bruker_acquisition_words& w, int64_t data_bytes, bool raw,
                   const char* acqus, const std::string& data_path) {
    int64_t td = 0;
    const bool valid = w.td_seen && whole_number(w.td, td) && td >= (raw ? 2 : 1);
    if (!valid && !raw) return true;
    if (!valid) {
        warn_text(named_value("TD", w.td_seen, w.td, acqus) +
                  "\nis not a number of points.\nImport refused.");
        return false;
    }
    // Only words the file holds whole are counted, and the smaller of this and TD decides, so a
    // header cannot claim more points than there are bytes for.
    const int64_t held = std::max<int64_t>(data_bytes, 0) / (w.doubles ? 8 : 4);
    const int64_t words = std::min(td, held);
    const int64_t points = std::min<int64_t>(raw ? words / 2 : words, INT32_MAX);
    if (points < 1) return refuse_no_point(data_bytes, data_path);
    h.points[0] = static_cast<int32_t>(points);
    // A fid cut short by a little (an acquisition stopped early) is kept quietly; one that holds
    // less than half of what TD says is no such fid, and the user hears of it.
    if (raw && 2 * held < td) {
        // With TD 65536 and 30000 words held, 60000 is below 65536 and the user is told of 15000
        // of the 32768 points. With exactly half, 32768 words, nothing is said.
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file holds %lld of the %lld points its header gives:\nthe data set keeps the %lld "
                      "points read.",
                      static_cast<long long>(raw ? held / 2 : held),
                      static_cast<long long>(raw ? td / 2 : td), static_cast<long long>(points));
        warning_box(message_buffer);
    }
    return true;
}

// Reads the count that settle_points stored, so it comes after it. TD 2 or 3 passes there but
// leaves one point to a row, which is refused here.
bool settle_row_points(const cdff_header& h, const bruker_acquisition_words& w, const char* acqus) {
    if (h.points[0] >= 2) return true;
    warn_text(named_value("TD", w.td_seen, w.td, acqus) +
              "\ngives rows of 1 point: not a number of points for the rows of a ser file.\nImport refused.");
    return false;
}

// An empty SI text counts as a key that was not there, and the message then says so.
bool settle_processed_points(const cdff_header& h, int dimension, const std::string& si, const char* procs) {
    if (h.points[dimension] >= 2) return true;
    warn_text(named_value("SI", !si.empty(), si, procs) +
              "\nis not a number of points (a spectrum has at least 2).\nImport refused.");
    return false;
}

// Chooses between a width in Hz and one in ppm, and records in w which key gave it, for
// settle_axis. SFO1 must have been read before, since the ppm width is multiplied by it. If both
// are usable and agree within 1 %, the Hz value is taken, otherwise the ppm one: for 10 ppm at 400
// MHz, 4030 Hz is kept, while 4100 Hz gives way to 4000.
void settle_direct_width(cdff_header& h, bruker_acquisition_words& w, const std::optional<std::string>& sw_h,
                         const std::optional<std::string>& sw_ppm, bool ppm_first, int64_t& nan_values) {
    const auto take_hz = [&] {
        w.sw = *sw_h;
        w.sw_seen = true;
        w.sw_key = "SW_h";
        h.sweep_width[0] = to_float(bruker_param_reader::held_number(*sw_h), nan_values);
    };
    const auto take_ppm = [&] {
        w.sw = *sw_ppm;
        w.sw_seen = true;
        w.sw_key = "SW";
        w.sw_ppm = bruker_param_reader::held_number(*sw_ppm);
        h.sweep_width[0] = to_float(w.ppm_width(h.frequency[0]), nan_values);
    };
    if (!sw_h && !sw_ppm) return;
    if (!sw_ppm) return take_hz();
    if (!sw_h) return take_ppm();
    // With one of the two unusable there is nothing to compare, so the caller's preferred key is
    // taken even if it is the bad one. settle_axis judges it afterwards.
    if (!usable(*sw_h) || !usable(*sw_ppm)) return ppm_first ? take_ppm() : take_hz();
    // This must come before the comparison, because ppm_width multiplies the sw_ppm stored here.
    // If the Hz value wins after all, take_hz overwrites the width and its key.
    take_ppm();
    const double hz = bruker_param_reader::held_number(*sw_h), from_ppm = w.ppm_width(h.frequency[0]);
    if (!(from_ppm > 0) || !std::isfinite(from_ppm) || std::fabs(hz - from_ppm) <= 0.01 * from_ppm)
        return take_hz();
    char text[200];
    std::snprintf(text, sizeof text,
                  "##$SW_h= %g Hz differs from ##$SW= %g ppm x ##$SFO1: the sweep width is %.6g Hz", hz,
                  w.sw_ppm, from_ppm);
    to_status_bar(0, text);
}

// The last step for the direct axis, after settle_direct_width has recorded the text and key of
// the width. Values that were present but cannot stand on an axis are replaced by 1.0 with a
// warning; keys that were absent are left alone.
void settle_axis(cdff_header& h, const bruker_acquisition_words& w, const char* acqus, int64_t& nan_values) {
    if (w.sfo1_seen && !usable(w.sfo1)) {
        warn_text(named_value("SFO1", w.sfo1_seen, w.sfo1, acqus) +
                  "\nis not a frequency: 1.0 MHz is used instead.");
        // At 1.0 MHz one ppm is one Hz, so a width of 10 ppm becomes 10 Hz below. Without that the
        // width would still rest on the rejected frequency.
        h.frequency[0] = 1.0f;
        // A sweep width given in ppm is taken again with the frequency used.
        if (w.sw_seen && std::strcmp(w.sw_key, "SW") == 0) h.sweep_width[0] = to_float(w.sw_ppm, nan_values);
    }
    if (w.sw_seen && !usable(w.sw)) {
        warn_text(named_value(w.sw_key, w.sw_seen, w.sw, acqus) +
                  "\nis not a sweep width: 1.0 Hz is used instead.");
        h.sweep_width[0] = 1.0f;
    }
}

// Returns the width for an indirect dimension. Without a usable ppm width and frequency the
// current value stands, whatever SW_h says. NaN fails the comparisons with 0 and so counts as
// unusable.
float bruker_indirect_width::settle(float current, int dimension, bool dump, int64_t& nan_values) const {
    const bool hertz = sw_h > 0 && std::isfinite(sw_h);
    const bool ppm = sw_ppm > 0 && std::isfinite(sw_ppm) && frequency > 0 && std::isfinite(frequency);
    if (!ppm) return current;
    const double from_ppm = sw_ppm * frequency;
    if (!axis_value_usable(axis_field::sweep_width, from_ppm)) return current;
    if (!hertz) {
        if (sw_h_seen) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "##$SW_h= %g of dimension %d is not a sweep width:\n"
                          "##$SW= %g ppm x ##$SFO1= %g MHz = %g Hz is used instead.",
                          sw_h, dimension, sw_ppm, frequency, from_ppm);
            warn_text(text);
        }
        return to_float(from_ppm, nan_values);
    }
    // Within 1 % the Hz value is the one kept: against 10 ppm x 40 MHz = 400 Hz, 403 is returned
    // as it is, while 410 is replaced by 400.
    if (std::fabs(sw_h - from_ppm) <= 0.01 * from_ppm) return to_float(sw_h, nan_values);
    // The listing only records the difference. If it cannot be opened the width returned is the
    // same.
    if (dump) {
        replacing_file listing("BRUKERHDR.TXT", false);
        if (std::FILE* out = listing.open()) {
            std::fprintf(out,
                         "Dimension %d: ##$SW_h= %.6f Hz differs from ##$SW= %.6f ppm x ##$SFO1= %.6f MHz = "
                         "%.6f Hz by more than 1 %%; the sweep width is %.6f Hz.\r\n",
                         dimension, sw_h, sw_ppm, frequency, from_ppm, from_ppm);
            listing.commit();
        }
    }
    return to_float(from_ppm, nan_values);
}

// Catches integer data labelled as doubles by its size. For TD 1024 and 10 rows, 10240 words, a
// file of 40960 to 81919 bytes is refused. From 81920 on it holds the doubles, and below 40960 it
// is too short for either reading, so it is left to the checks for short files.
bool settle_word_size(const bruker_acquisition_words& w, int64_t data_bytes, int64_t rows,
                      const std::string& data_path) {
    int64_t td = 0;
    if (!w.doubles || !whole_number(w.td, td) || td < 1 || rows < 1) return true;
    // Formed in double because the product of two large counts could overflow 64 bits.
    const double words = double(td) * double(rows);
    if (double(data_bytes) >= words * 8 || double(data_bytes) < words * 4) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%lld bytes, as %.0f words of 4 bytes would;\n",
                  static_cast<long long>(data_bytes), words);
    warn_text("##$DTYPA= 2 says 8-byte samples, but the data file\n" + data_path + "\nholds " + text +
              "its samples are not 8-byte values.\nImport refused.");
    return false;
}

bool bruker_nucleus::take(const bruker_param_reader& reader) {
    if (reader.key_is("##$NUCLEUS"))
        nucleus = reader.value();
    else if (reader.key_is("##$NUC1"))
        nuc1 = reader.value();
    else
        return false;
    return true;
}

// NUCLEUS comes first, and NUC1 stands in when it is empty or "off". If that is empty or "off"
// too, the header keeps the name it has. Since take only collects the two, their order in the file
// does not matter.
void bruker_nucleus::store(cdff_header& header, int dimension) const {
    std::string name = (nucleus.empty() || strcasecmp(nucleus.c_str(), "off") == 0) ? nuc1 : nucleus;
    if (name.empty() || strcasecmp(name.c_str(), "off") == 0) return;
    if (name.size() > NUCLEUS_NAME_MAX) name.resize(NUCLEUS_NAME_MAX - 1);
    set_nucleus_name(header, name.data(), dimension);
}

namespace bruker_path {

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// The entries of `folder` named `name` in another letter case than the one given.
std::vector<fs::path> other_cases(const fs::path& folder, const std::string& name, bool want_folder) {
    // With the error code a folder that cannot be read gives an empty list and no exception.
    // Matches come in the order the file system lists them, so that order decides between two
    // names that differ only in case.
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry != name && strcasecmp(entry.c_str(), name.c_str()) == 0 &&
            (want_folder ? fs::is_directory(it->path(), ec) : fs::is_regular_file(it->path(), ec)))
            found.push_back(it->path());
    }
    return found;
}

// The first file below `at` that the components from `first` on name, in any letter case: the
// exact names first; a folder is listed only when they lead nowhere.
std::string find_below(const fs::path& at, const std::vector<std::string>& parts, size_t first) {
    // A search in depth that can step back: if pdata/1 exists but holds no procs, a folder PDATA
    // beside pdata is tried next. The last component must be a regular file and those before it
    // folders. An empty text means nothing was found.
    const bool last = first + 1 == parts.size();
    auto from = [&](const fs::path& p) { return last ? p.string() : find_below(p, parts, first + 1); };
    std::error_code ec;
    const fs::path exact = at / parts[first];
    if (last ? fs::is_regular_file(exact, ec) : fs::is_directory(exact, ec)) {
        std::string found = from(exact);
        if (!found.empty()) return found;
    }
    for (const fs::path& p : other_cases(at, parts[first], !last)) {
        std::string found = from(p);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

// Removes whole names from the end and returns the rest with a closing "/": "/data/exp/1/" gives
// "/data/exp/" for one level and "/data/" for two. Both kinds of slash are accepted. When no
// folder would remain, as for "/data/" or a bare name, the result is empty.
std::string cut(const std::string& path, int levels) {
    std::string p = path;
    for (int level = 0; level < levels; ++level) {
        if (!p.empty() && is_separator(p.back())) p.pop_back();
        size_t i = p.size();
        while (i > 0 && !is_separator(p[i - 1])) --i;
        // The root folder is not a level that can be cut.
        if (i <= 1) return {};
        p.resize(i - 1);
    }
    return p + "/";
}

// Closing separators are dropped first, so "/data/exp/1/" gives "1" and not an empty name. A path
// of separators only gives an empty text.
std::string last_name(const std::string& folder) {
    std::string p = folder;
    while (!p.empty() && is_separator(p.back())) p.pop_back();
    size_t i = p.size();
    while (i > 0 && !is_separator(p[i - 1])) --i;
    return p.substr(i);
}

// Splits the relative path at "/", so "pdata/1/procs" becomes three components for find_below. An
// empty folder means the current one.
std::string find(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t end = relative.find('/', start);
        parts.push_back(relative.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return find_below(folder.empty() ? fs::path(".") : fs::path(folder), parts, 0);
}

// Null when nothing was found as well as when the file found cannot be opened. The caller closes
// the stream.
std::FILE* open(const std::string& folder, const std::string& relative) {
    std::string path = find(folder, relative);
    return path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
}

}  // namespace bruker_path

float bruker_word_value(uint32_t word, const bruker_word_format& format) {
    if (format.sgi) {
        // SGI words carry 24 bits: reversed, then sign-extended from bit 23. The reversal is the
        // byte order of these words, so the byte-order value is not applied a second time.
        word = __builtin_bswap32(word);
        // For the word 0xFEFFFF00 the reversal gives 0x00FFFFFE. Bit 23 is set, so the top byte is
        // filled to 0xFFFFFFFE, which is -2; without the fill it would read as 16777214.
        if (word & 0x00800000u) word |= 0xFF000000u;
    } else if (format.reversed) {
        word = __builtin_bswap32(word);
    }
    return static_cast<float>(static_cast<int32_t>(word));
}

// The count of values that are not numbers is the caller's own variable, so it must outlive the
// reader. A negative size counts as an empty file.
bruker_sample_reader::bruker_sample_reader(std::FILE* file, int64_t file_size, bruker_word_format format,
                                           int64_t& nan_values)
    : file_(file), size_(std::max<int64_t>(file_size, 0)), format_(format), nan_values_(nan_values) {}

// Fills all of the count values whatever the file holds, from a block kept between calls, so short
// requests in a row cost few reads. Places are counted from the start of the request: an offset at
// a real part puts the real parts at even places and the imaginary ones at odd places.
void bruker_sample_reader::read(int64_t offset, int64_t count, float* values, float even, float odd) {
    if (count <= 0) return;
    const int64_t wb = format_.word_bytes();
    // Whole words inside the file; the rest reads as 0.0.
    const int64_t inside = (offset < 0 || offset >= size_) ? 0 : std::min(count, (size_ - offset) / wb);
    int64_t got = 0;
    while (got < inside) {
        const int64_t at = offset + got * wb;
        // A word that lies only partly in the block counts as outside it, and a new block is read
        // that starts at that word.
        if ((at < block_at_ || at + wb > block_end_) && !fill(at)) break;
        const int64_t n = std::min(inside - got, (block_end_ - at) / wb);
        // The converter counts places from its own first word. After an odd number of words, say
        // 3, its place 0 is place 3 of the request, so the two factors change sides.
        const bool odd_start = got % 2 == 1;
        convert(bytes_.data() + (at - block_at_), static_cast<size_t>(n), values + got,
                odd_start ? odd : even, odd_start ? even : odd);
        got += n;
    }
    std::fill(values + got, values + count, 0.0f);
}

// The block is marked empty before the seek, so a failure leaves no old bytes that a later request
// could take for its own. The seek is left out when the stream already stands at the place, as
// when reading straight on. True needs at least one whole word.
bool bruker_sample_reader::fill(int64_t at) {
    const int64_t wb = format_.word_bytes();
    block_at_ = block_end_ = at;
    if (!file_ || (std::ftell(file_) != at && std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0))
        return false;
    const int64_t want = std::min(BLOCK_WORDS, (size_ - at) / wb) * wb;
    if (bytes_.size() < static_cast<size_t>(want)) bytes_.resize(static_cast<size_t>(want));
    block_end_ = at + static_cast<int64_t>(std::fread(bytes_.data(), 1, static_cast<size_t>(want), file_));
    return block_end_ - at >= wb;
}

namespace {

// Converts `n` words of WORD_BYTES from `b` by `value`, those at even places times `even` and those
// at odd places times `odd`: one pass, the pairs side by side so that the loop works on several.
template <size_t WORD_BYTES, typename Value>
void convert_words(const unsigned char* b, size_t n, float* values, float even, float odd, Value value) {
    // Five words go as the pairs 0-1 and 2-3, and the last, at an even place, is done after the
    // loop.
    size_t i = 0;
    for (; i + 1 < n; i += 2, b += 2 * WORD_BYTES) {
        values[i] = value(b) * even;
        values[i + 1] = value(b + WORD_BYTES) * odd;
    }
    if (i < n) values[i] = value(b) * even;
}

// Copied byte by byte because the words can start at an address that is not a multiple of 4, where
// reading through an integer pointer is undefined.
uint32_t word_at(const unsigned char* b) {
    uint32_t word;
    std::memcpy(&word, b, 4);
    return word;
}

}  // namespace

// Chooses the loop once per block, not per word. The SGI form is tested before the reversed one,
// in the same order as bruker_word_value, since it brings its own byte order. Only doubles can
// hold values that are not numbers, so only they add to the count.
void bruker_sample_reader::convert(const unsigned char* b, size_t n, float* values, float even, float odd) {
    if (format_.doubles) {
        int64_t not_numbers = 0;
        const bool reversed = format_.reversed;
        convert_words<8>(b, n, values, even, odd, [reversed, &not_numbers](const unsigned char* at) {
            uint64_t bits;
            std::memcpy(&bits, at, 8);
            if (reversed) bits = __builtin_bswap64(bits);
            return sample_float(std::bit_cast<double>(bits), not_numbers);
        });
        nan_values_ += not_numbers;
    } else if (format_.sgi) {
        const bruker_word_format format = format_;
        convert_words<4>(b, n, values, even, odd, [&format](const unsigned char* at) {
            return bruker_word_value(word_at(at), format);
        });
    } else if (format_.reversed) {
        convert_words<4>(b, n, values, even, odd, [](const unsigned char* at) {
            return static_cast<float>(static_cast<int32_t>(__builtin_bswap32(word_at(at))));
        });
    } else {  // the common case in a loop of its own, converted several words at a time
        convert_words<4>(b, n, values, even, odd, [](const unsigned char* at) {
            return static_cast<float>(static_cast<int32_t>(word_at(at)));
        });
    }
}

// Reads several runs, each a stride after the last, straight into their destinations. The words
// arrive as raw bits and have to go through convert_in_place. False means the runs may be partly
// filled and the caller has to read them in full with read().
bool bruker_sample_reader::read_words_into(int64_t offset, int64_t stride, float* const* runs, size_t count,
                                           int64_t words) {
    static_assert(sizeof(float) == 4, "a 32-bit word is read where its value goes");
    constexpr int64_t MAX_GAP = 1 << 16;
    if (format_.doubles || !file_ || count == 0 || count > MAX_RUNS || words <= 0 || offset < 0) return false;
    const int64_t run_bytes = words * 4, gap = stride - run_bytes;
    const int fd = fileno(file_);
    // The order of the tests matters: a gap of 0 or more makes the stride positive before it
    // divides. Dividing also avoids a product that could overflow. With runs of 8 bytes, a stride
    // of 1024 and 2056 bytes, (2056 - 8) / 1024 = 2 lets 3 runs pass, the last ending at byte
    // 2056.
    if (fd < 0 || gap < 0 || gap > MAX_GAP || run_bytes > size_ - offset ||
        static_cast<int64_t>(count - 1) > (size_ - offset - run_bytes) / stride)
        return false;
    // One buffer takes the bytes of all the gaps in turn; nothing reads them.
    if (gaps_.size() < static_cast<size_t>(gap)) gaps_.resize(static_cast<size_t>(gap));
    // Each run, and after each but the last the bytes up to the next.
    iovec pieces[2 * MAX_RUNS];
    int n = 0;
    for (size_t r = 0; r < count; ++r) {
        pieces[n++] = {runs[r], static_cast<size_t>(run_bytes)};
        if (gap > 0 && r + 1 < count) pieces[n++] = {gaps_.data(), static_cast<size_t>(gap)};
    }
    // A read may give fewer bytes than asked: the rest is asked for again from where it stopped.
    iovec* left = pieces;
    for (off_t at = static_cast<off_t>(offset); n > 0;) {
        // preadv takes its own offset and does not move the file position, so the stream position
        // that fill() relies on stays valid. An error or an early end of the file gives 0 or less.
        const ssize_t got = ::preadv(fd, left, n, at);
        if (got <= 0) return false;
        at += got;
        // Steps over what has arrived: if 10 bytes came for pieces of 8 and 1016, the first is
        // finished and the second goes on 2 bytes further with 1014 left.
        for (size_t done = static_cast<size_t>(got); done > 0;) {
            const size_t k = std::min(done, left->iov_len);
            left->iov_base = static_cast<char*>(left->iov_base) + k;
            left->iov_len -= k;
            done -= k;
            if (left->iov_len == 0) ++left, --n;
        }
    }
    return true;
}

namespace {

// The `n` 32-bit words at `values` made their values where they stand by `value`, those at even
// places times `even` and those at odd places times `odd`.
template <typename Value>
void convert_words_in_place(float* values, int64_t n, float even, float odd, Value value) {
    // The floats hold integer bits until they are converted, so they are copied out as integers
    // and not read as floats. Each word must go through exactly once, as its place then holds the
    // value.
    int64_t i = 0;
    for (; i + 1 < n; i += 2) {
        uint32_t a, b;
        std::memcpy(&a, values + i, 4);
        std::memcpy(&b, values + i + 1, 4);
        values[i] = value(a) * even;
        values[i + 1] = value(b) * odd;
    }
    if (i < n) {
        uint32_t a;
        std::memcpy(&a, values + i, 4);
        values[i] = value(a) * even;
    }
}

}  // namespace

// The second half of a successful read_words_into. That call refuses doubles, so only the 32-bit
// forms are handled here, and no value that is not a number can arise.
void bruker_sample_reader::convert_in_place(float* values, int64_t n, float even, float odd) const {
    if (format_.sgi) {
        const bruker_word_format format = format_;
        convert_words_in_place(values, n, even, odd,
                               [&format](uint32_t w) { return bruker_word_value(w, format); });
    } else if (format_.reversed) {
        convert_words_in_place(values, n, even, odd, [](uint32_t w) {
            return static_cast<float>(static_cast<int32_t>(__builtin_bswap32(w)));
        });
    } else {  // the common case in a loop of its own, converted several words at a time
        convert_words_in_place(values, n, even, odd,
                               [](uint32_t w) { return static_cast<float>(static_cast<int32_t>(w)); });
    }
}

// Returns the first match, read from the start of the file, so the stream's position changes. A
// key without a value gives "(nothing)", which keeps it apart from a missing key, whose result is
// empty.
std::string bruker_key_text(std::FILE* file, const char* key) {
    if (!file) return {};
    bruker_param_reader r(file, BRUKER_LINE);
    for (bool more = r.first(); more && !r.at_end_key(); more = r.next())
        if (r.key_is(key)) return r.text().empty() ? "(nothing)" : r.text();
    return {};
}

bool settle_rows(int32_t& rows, const char* parameters, int64_t data_bytes, int64_t row_bytes,
                 const std::string& data_path, std::FILE* parameter_file) {
    // Rows the file holds beyond the count are named once the layout is fitted, its padding
    // counted (bruker_note_beyond_rows).
    const int64_t held = rows_held(data_bytes, row_bytes);
    // The messages quote TD as the file writes it; the converted count appears only when the key
    // is not found.
    const std::string written = bruker_key_text(parameter_file, "##$TD");
    const std::string what = written.empty() ? "the ##$TD " + std::to_string(rows) + " of " + parameters
                                             : "##$TD= " + written + " in " + parameters;
    // Rows held beyond the count are hidden from this check: with a count of 128, 130 held rows
    // are passed on as 128, while 100 stay 100. A count below 1 gets the full number held.
    return settle_count(rows, what, rows >= 1 ? std::min<int64_t>(held, rows) : held, data_path);
}

// Call it after fit(), whose row size it uses. A row of 1000 bytes leaves 24 up to the next
// multiple of 1024, passed on as padding; a row size already padded by fit() leaves 0.
void bruker_note_beyond_rows(const bruker_raw_layout& layout, int64_t rows, int64_t file_size,
                             const bruker_acquisition_words& words, const std::string& data_path) {
    if (layout.row_bytes <= 0 || rows < 1) return;
    const int64_t padding = (layout.row_bytes + 1023) / 1024 * 1024 - layout.row_bytes;
    const std::string counts = "##$TD= " + (words.td.empty() ? std::string("(nothing)") : words.td) +
                               " in acqus" +
                               (rows > 1 ? " x " + std::to_string(rows) + " rows" : std::string());
    note_bytes_beyond_counts(data_path, counts, rows * layout.row_bytes, file_size - layout.first_byte,
                             padding);
}

// Decides whether rows are padded to multiples of 1024 bytes, then cuts the counts to the file.
// For 100 points of 4-byte words a row is 800 bytes, or 1024 padded. With 10 rows, a file of 10240
// bytes has room for the padded ones and they are assumed; one of 8000 bytes has not, and 800
// stays.
void bruker_raw_layout::fit(int64_t file_size, int32_t points1, int32_t& points2, int32_t& points3,
                            int word_bytes) {
    int64_t p1 = std::max<int32_t>(points1, 0);
    int64_t p2 = std::max<int32_t>(points2, 1), p3 = std::max<int32_t>(points3, 1);
    row_bytes = p1 * 2 * word_bytes;
    int64_t padded = (row_bytes + 1023) / 1024 * 1024;
    if (padded != row_bytes && p2 * p3 <= file_size / std::max<int64_t>(padded, 1)) row_bytes = padded;
    // Without points there is no row size to divide by, and the counts stay as given.
    if (row_bytes == 0) return;
    // The rows that begin inside the file; dimension 3 gives way first.
    int64_t rows = (std::max<int64_t>(file_size, 0) + row_bytes - 1) / row_bytes;
    if (p2 * p3 <= rows) return;
    if (p2 <= rows) {
        // Rounded up, so a plane that has begun is kept: 10 rows in planes of 4 give 3 planes, and
        // the sample reader fills the rows missing from the last with 0.
        points3 = static_cast<int32_t>((rows + p2 - 1) / p2);
    } else {
        // Less than one plane is held, so the second dimension shrinks to the rows there are: 10
        // rows of a declared 64 by 8 become 10 by 1.
        points2 = static_cast<int32_t>(rows);
        if (points3 > 1) points3 = 1;
    }
    std::snprintf(
        message_buffer, MESSAGE_BUFFER_SIZE,
        "The file holds %lld of the %lld rows its parameters give:\nthe data set keeps the %lld rows read.",
        static_cast<long long>(rows), static_cast<long long>(p2 * p3),
        static_cast<long long>(int64_t{std::max(points2, 1)} * std::max(points3, 1)));
    warning_box(message_buffer);
}

// Sends the rows either to memory, as complex points in held, or to the two temporary files, real
// parts in the first and imaginary in the second. It takes the row size from the layout, so fit()
// comes first. With no points or rows it succeeds without writing; 0 means a warning was shown.
int bruker_write_raw_rows(bruker_sample_reader& reader, const bruker_raw_layout& layout, int32_t points1,
                          int64_t rows, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
                          bool negate_imaginary, const char* routine, bool negate_second_of_pairs) {
    if (points1 <= 0 || rows <= 0) return 1;
    // A row goes through in pieces, so memory stays the same whatever the file claims.
    const int64_t piece = std::min<int64_t>(points1, bruker_sample_reader::BLOCK_WORDS / 2);
    const float sign = negate_imaginary ? -1.0f : 1.0f;
    const int64_t pair_bytes = 2 * int64_t{reader.word_bytes()};
    if (held) {
        // The words become the row's points where they stand: (real, imaginary) is the order of
        // the file's pairs and of a complex point's parts. The rows are made a group at a time (a
        // block of the file, or one row of more), the group's fresh pages put in place at once, and
        // the words read straight into the rows where the reader can and converted there.
        constexpr int64_t MAX_GROUP = static_cast<int64_t>(bruker_sample_reader::MAX_RUNS);
        const int64_t group =
            std::clamp<int64_t>(bruker_sample_reader::BLOCK_WORDS / (2 * int64_t{points1}), 1, MAX_GROUP);
        float* made[MAX_GROUP];
        float* runs[MAX_GROUP];
        for (int64_t first = 0; first < rows; first += group) {
            const int64_t count = std::min(group, rows - first);
            for (int64_t i = 0; i < count; ++i) {
                fcomplex* row = held->add(points1, reader.integer_words());
                if (!row) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "Not enough memory for the imported data.\n\nError in %s Module", routine);
                    warning_box(text);
                    return 0;
                }
                made[i] = reinterpret_cast<float*>(row);
            }
            place_fresh_pages(reinterpret_cast<void* const*>(made), static_cast<size_t>(count),
                              static_cast<size_t>(points1) * sizeof(fcomplex));
            // Rows taken as a group of two or more are short enough to go through in one piece.
            // Only a row that forms a group alone can need several passes here.
            for (int64_t done = 0; done < points1; done += piece) {
                const int64_t k = std::min<int64_t>(piece, points1 - done);
                const int64_t offset = layout.first_byte + first * layout.row_bytes + done * pair_bytes;
                for (int64_t i = 0; i < count; ++i) runs[i] = made[i] + 2 * done;
                const bool straight =
                    reader.read_words_into(offset, layout.row_bytes, runs, static_cast<size_t>(count), 2 * k);
                for (int64_t i = 0; i < count; ++i) {
                    // The sign follows the number of the row in the whole file, not in its group,
                    // so it stays right across groups: rows 1, 3, 5 are negated. With
                    // negate_imaginary as well, such a row has its real parts negated and its
                    // imaginary parts unchanged.
                    const float whole = negate_second_of_pairs && (first + i) % 2 == 1 ? -1.0f : 1.0f;
                    if (straight)
                        reader.convert_in_place(runs[i], 2 * k, whole, whole * sign);
                    else
                        reader.read(offset + i * layout.row_bytes, 2 * k, runs[i], whole, whole * sign);
                }
            }
        }
        return 1;
    }
    // These buffers hold one piece and serve all the rows: each piece is read as pairs, then split
    // into real and imaginary parts for the two files.
    std::vector<float> pairs(static_cast<size_t>(piece) * 2), re(static_cast<size_t>(piece)), im(re.size());
    for (int64_t r = 0; r < rows; ++r) {
        const float whole = negate_second_of_pairs && r % 2 == 1 ? -1.0f : 1.0f;
        for (int64_t done = 0; done < points1; done += piece) {
            const int64_t k = std::min<int64_t>(piece, points1 - done);
            reader.read(layout.first_byte + r * layout.row_bytes + done * pair_bytes, k * 2, pairs.data(),
                        whole, whole * sign);
            for (int64_t i = 0; i < k; ++i) {
                re[static_cast<size_t>(i)] = pairs[2 * static_cast<size_t>(i)];
                im[static_cast<size_t>(i)] = pairs[2 * static_cast<size_t>(i) + 1];
            }
            if (!bruker_write_floats(temp1, re.data(), k, routine) ||
                !bruker_write_floats(temp2, im.data(), k, routine))
                return 0;
        }
    }
    return 1;
}

// Nothing to write counts as success and does not touch the file. The routine's name only serves
// the message.
bool bruker_write_floats(std::FILE* file, const float* values, int64_t n, const char* routine) {
    if (n <= 0 || std::fwrite(values, sizeof(float), static_cast<size_t>(n), file) == static_cast<size_t>(n))
        return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Failed trying to save the imported data.\nDisk Full ???\n\nError in %s Module", routine);
    warning_box(message_buffer);
    return false;
}

// The text in which ends with its own line break, which sets it apart from the line that names the
// module.
void bruker_seek_warning(const char* which, const char* routine) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Can't move file pointer to desired location\n%s\nError in %s Module", which, routine);
    warning_box(message_buffer);
}

// A file that is null is reported in the same way as one that cannot be moved.
bool bruker_rewind(std::FILE* file, const char* which, const char* routine) {
    if (file && std::fseek(file, 0, SEEK_SET) == 0) return true;
    bruker_seek_warning(which, routine);
    return false;
}

// Stops at the first file that fails, so the user sees one warning and not three.
bool bruker_rewind_all(std::FILE* input, std::FILE* temp1, std::FILE* temp2, const char* routine) {
    if (!bruker_rewind(input, "in data input file.\n", routine)) return false;
    if (!bruker_rewind(temp1, "in data temporary file 1.\n", routine)) {
        std::puts("Can't move file pointer to desired location in temporary file.");
        return false;
    }
    return bruker_rewind(temp2, "in temporary file 2.\n", routine);
}
