// Chemagnetics data.
//
// Type 3: <name>/data beside proc and acq, which must be there, and acq_2, which may be; the
// dispatch finds them in any letter case. data holds all real values, row after row, then all
// imaginary values: 32-bit big-endian words, floats when proc's datatype is not 0, else signed
// integers. Without an rfmix of 1 in acq_2 the two halves come out exchanged.
// Type 2: d beside pb, always one row: the imaginary values first, then as many real ones; 32-bit
// words, floats when pb's stat has bit 1, else signed integers; big-endian unless pb holds the
// newer parameter set (a key sf or ch), whose values are little-endian.
// Parameter files: lines of at most 511 characters; the first token is the key (any case), the
// next its value; a number ends at the first character that cannot belong to it, so a unit letter
// after it is read apart.
// Tests build their files with tests/import/test_chemagnetics.cpp.
#include "import/chemagnetics.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

constexpr int LINE_LIMIT = 511;
constexpr int TEXT_MAX = 127;
constexpr const char* KEY_SEPARATORS = ", =\t\r\n[]";
constexpr const char* VALUE_SEPARATORS = " =\r\n";
constexpr const char* TAU_SEPARATORS = " s=\r\n";
constexpr const char* RMV_SEPARATORS = ", =\t\r\n[]pP";

// What the parameter stage found about the samples, for the data stage.

bool key_is(const std::string& key, const char* name) {
    return strcasecmp(key.c_str(), name) == 0;
}

// The number of a value, which one unit letter may follow and nothing else ("40Q.112" is not 40);
// NaN when the value is no such number.
double number_of(const std::string& value) {
    const size_t letter = value.find_last_not_of(" \t");
    if (letter != std::string::npos && std::isalpha(static_cast<unsigned char>(value[letter])) &&
        letter > 0 && !std::isalpha(static_cast<unsigned char>(value[letter - 1])))
        return whole_token_number(value.substr(0, letter));
    return whole_token_number(value);
}

// A count is the whole value: "51Q" is no count (0).
int32_t integer_of(const std::string& value) {
    return token_integer(value);
}

// The unit letter that ends a value, or 0 when it ends in a digit, a point or nothing.
char unit_of(const std::string& value) {
    if (value.empty()) return 0;
    const unsigned char last = static_cast<unsigned char>(value.back());
    return std::isalpha(last) ? static_cast<char>(std::tolower(last)) : 0;
}

// A value with an optional unit letter: u a millionth, m a thousandth, any other letter or none 1.
double in_units(const std::string& value) {
    const char unit = unit_of(value);
    return number_of(value) / (unit == 'u' ? 1e6 : unit == 'm' ? 1e3 : 1.0);
}

// A length with an optional k (times 1024).
int32_t length_of(const std::string& value) {
    return bruker_param_reader::to_int32(number_of(value) * (unit_of(value) == 'k' ? 1024.0 : 1.0));
}

// Reads every line of a parameter file: `take` gets the key and the rest of each line that has
// one (and may read further lines through `read_line`). False when the file has no first line.
template <typename Take>
bool parse_file(std::FILE* file, const char* which, const char* routine, const char* name, std::string& why,
                Take take) {
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        bruker_seek_warning(which, routine);
        return false;
    }
    std::vector<char> line(LINE_LIMIT + 1);
    if (!read_file_line(line.data(), LINE_LIMIT, file)) {
        why = std::string(name) + " is empty.";
        return false;
    }
    auto read_line = [&line, file]() -> const char* { return read_file_line(line.data(), LINE_LIMIT, file); };
    do {
        take(line.data(), read_line);
    } while (read_file_line(line.data(), LINE_LIMIT, file));
    return true;
}

void set_comment(cdff_header& h, const std::string& text) {
    copy_text(h.comment, TEXT_SIZE, text, TEXT_MAX);
}

// ---- Type 3 -----------------------------------------------------------------------------------

struct type3_values {
    double rmv[2] = {0, 0};
    // The reference frequency in MHz; none given puts the reference value at the carrier.
    std::optional<double> rmp[2];
    int units[2] = {0, 0};
    int32_t ch1 = 0;
    double sf[3] = {0, 0, 0};
};

void take_proc(const char* line, cdff_header& h, type3_values& v, chemagnetics_state& chem) {
    line_cursor c(line);
    std::string key;
    if (!c.next(KEY_SEPARATORS, key)) return;
    if (key_is(key, "com")) return set_comment(h, c.rest());
    // A number is the whole value after the key ("1638,4" is none).
    const std::string value = c.whole_value(" =\t");
    if (key_is(key, "datatype"))
        chem.datatype = value, chem.datatype_seen = true;
    else if (key_is(key, "domain1") || key_is(key, "domain2"))
        h.domain[key_is(key, "domain2") ? 1 : 0] = static_cast<int16_t>(integer_of(value));
    else if (key_is(key, "current_size1") || key_is(key, "current_size2"))
        h.points[key_is(key, "current_size2") ? 1 : 0] = integer_of(value);
    else if (key_is(key, "ac"))
        h.averages = integer_of(value);
    else if (key_is(key, "rmvunits") || key_is(key, "rmvunits1"))
        v.units[0] = integer_of(value);
    else if (key_is(key, "rmvunits2"))
        v.units[1] = integer_of(value);
    else if (key_is(key, "rmv1") || key_is(key, "rmv2"))
        v.rmv[key_is(key, "rmv2") ? 1 : 0] = number_of(value);
    else if (key_is(key, "rmp1") || key_is(key, "rmp2"))
        v.rmp[key_is(key, "rmp2") ? 1 : 0] = number_of(value);
}

// The delays of an arrayed tau: the line after the count is passed over, then each of n lines
// gives one (its second token); the list keeps the first 64.
template <typename ReadLine>
void take_taus(int32_t n, cdff_header& h, ReadLine& read_line, int64_t& nan_values) {
    if (n < 0 || !read_line()) return;
    for (int32_t k = 0; k < n; ++k) {
        const char* line = read_line();
        if (!line) return;
        line_cursor c(line);
        std::string first, second;
        if (!c.next(TAU_SEPARATORS, first) || !c.next(TAU_SEPARATORS, second)) return;
        if (k < D1_LIST_SIZE) h.d1_list[k] = to_float(number_of(second), nan_values);
    }
}

template <typename ReadLine>
void take_acq(const char* line, cdff_header& h, type3_values& v, const char*& separators, ReadLine& read_line,
              int64_t& nan_values) {
    line_cursor c(line);
    std::string key;
    if (!c.next(separators, key)) return;
    if (key_is(key, "ppfn")) {
        std::string name;
        if (c.next("=", name)) copy_text(h.pulse_program, TEXT_SIZE, name, TEXT_MAX);
        return;
    }
    const std::string value = c.next(VALUE_SEPARATORS);
    if (key_is(key, "dec_mode")) {
        const std::string text = std::string(h.pulse_program) + " DecMode = " + value;
        copy_text(h.pulse_program, TEXT_SIZE, text, TEXT_MAX);
    } else if (key_is(key, "na")) {
        h.averages = integer_of(value);
    } else if (key_is(key, "ch1")) {
        v.ch1 = integer_of(value);
    } else if (key_is(key, "sf1") || key_is(key, "sf2") || key_is(key, "sf3")) {
        v.sf[key[2] - '1'] = number_of(value);
    } else if (key_is(key, "pw90X") || key_is(key, "pw90H")) {
        h.pulse_length = to_float(number_of(value) * (unit_of(value) == 's' ? 1e6 : 1.0), nan_values);
    } else if (key_is(key, "pd")) {
        h.delay = to_float(number_of(value), nan_values);
    } else if (key_is(key, "array_num_values_tau")) {
        take_taus(integer_of(value), h, read_line, nan_values);
        separators = VALUE_SEPARATORS;
    } else if (key_is(key, "sw") || key_is(key, "sw2")) {
        h.sweep_width[key_is(key, "sw2") ? 1 : 0] = to_float(number_of(value) * 1000.0, nan_values);
    }
}

void take_acq_2(const char* line, cdff_header& h, int16_t& ri_order) {
    line_cursor c(line);
    std::string key;
    if (!c.next(KEY_SEPARATORS, key)) return;
    const std::string value = c.next(KEY_SEPARATORS);
    if (key_is(key, "rfmix"))
        ri_order = value == "1" ? 0 : 1;
    else if (key_is(key, "date"))
        copy_text(h.date, TEXT_SIZE, value, TEXT_MAX);
    else if (key_is(key, "time"))
        append_text(h.date, TEXT_SIZE, "  " + value);
}

void type3_axes(cdff_header& h, const type3_values& v, int64_t& nan_values) {
    static const int channels[4][2] = {{0, 1}, {0, 1}, {1, 0}, {2, 0}};  // by ch1; others as 1
    const int* pick = channels[(v.ch1 >= 1 && v.ch1 <= 3) ? v.ch1 : 0];
    for (int d = 0; d < 2; ++d) {
        h.frequency[d] = to_float(v.sf[pick[d]], nan_values);
        const double rmv = v.units[d] == 1 ? v.rmv[d] * h.frequency[d] : v.rmv[d];
        h.offset[d] = to_float((h.frequency[d] - v.rmp[d].value_or(h.frequency[d])) * 1e6 + rmv, nan_values);
    }
}

// ---- Type 2 -----------------------------------------------------------------------------------

struct type2_values {
    double sf = 0, sfn[3] = {0, 0, 0};
    int32_t ch = -1, chn[3] = {-1, -1, -1};
    double rmv = 0, rmp = 0.5;
    int32_t dl = 0, al = 0;
    bool dl_seen = false, al_seen = false;
};

void take_pb(const char* line, cdff_header& h, type2_values& v, chemagnetics_state& chem,
             int64_t& nan_values) {
    line_cursor c(line);
    std::string key;
    if (!c.next(KEY_SEPARATORS, key)) return;
    if (key_is(key, "com")) return set_comment(h, c.rest());
    if (key_is(key, "rmv")) {
        v.rmv = number_of(c.next(RMV_SEPARATORS));
        return;
    }
    const std::string value = c.whole_value(" =\t");
    if (key_is(key, "stat")) {
        chem.stat = value, chem.stat_seen = true;
    } else if (key_is(key, "dw")) {
        const double dwell = in_units(value);
        if (dwell > 0) h.sweep_width[0] = to_float(1.0 / dwell, nan_values);
    } else if (key_is(key, "ac")) {
        h.averages = integer_of(value);
    } else if (key_is(key, "rmp")) {
        v.rmp = number_of(value);
    } else if (key_is(key, "sf")) {
        v.sf = number_of(value);
        chem.newer_parameters = true;
    } else if (key_is(key, "sf1") || key_is(key, "sf2") || key_is(key, "sf3")) {
        v.sfn[key[2] - '1'] = number_of(value);
    } else if (key_is(key, "ch")) {
        v.ch = integer_of(value);
        chem.newer_parameters = true;
    } else if (key_is(key, "ch1") || key_is(key, "ch2") || key_is(key, "ch3")) {
        v.chn[key[2] - '1'] = integer_of(value);
    } else if (key_is(key, "dl")) {
        v.dl = length_of(value);
        v.dl_seen = true;
    } else if (key_is(key, "al")) {
        v.al = length_of(value);
        v.al_seen = true;
    } else if (key_is(key, "pd")) {
        h.delay = to_float(in_units(value), nan_values);
    } else if (key_is(key, "pw")) {
        // In microseconds, as every pulse length; a number without a letter is taken as written.
        const char unit = unit_of(value);
        const double scale = unit == 'u' ? 1.0 : unit == 'm' ? 1e3 : unit == 's' ? 1e6 : 1.0;
        h.pulse_length = to_float(number_of(value) * scale, nan_values);
    }
}

// The channels put their frequencies into dimensions 1 and 2, a later one winning.
void type2_frequencies(cdff_header& h, const type2_values& v, chemagnetics_state& chem, int64_t& nan_values) {
    auto put = [&h, &nan_values](int32_t channel, int first, double sf) {
        if (channel == first || channel == first + 1) h.frequency[channel - first] = to_float(sf, nan_values);
    };
    if (chem.newer_parameters) {
        put(v.ch, 0, v.sf);
        put(v.chn[0], 0, v.sfn[0]);
        put(v.chn[1], 0, v.sfn[1]);
    } else {
        for (int i = 0; i < 3; ++i) put(v.chn[i], 1, v.sfn[i]);
    }
}

// ---- Samples ----------------------------------------------------------------------------------

// Copies 32-bit sample values from a data file to the scratch files, a piece at a time; values
// past the end of the file read as 0 and are counted; values that are not numbers are added to
// `nan_values`.
class sample_copier {
   public:
    sample_copier(std::FILE* input, bool big_endian, const chemagnetics_state& chem, int64_t& nan_values)
        : input_(input),
          kind_(chem.float_samples ? sample_kind::float32 : sample_kind::int32),
          big_endian_(big_endian),
          nan_values_(nan_values) {}
    // `count` values to `temp`; false after the warning when the scratch file cannot be written.
    bool copy(int64_t count, std::FILE* temp, const char* routine) {
        // The buffers grow to a piece, or to the values asked for when fewer.
        const auto size = static_cast<size_t>(std::clamp<int64_t>(count, 1, static_cast<int64_t>(PIECE)));
        if (values_.size() < size) {
            bytes_.resize(size * 4);
            values_.resize(size);
        }
        for (int64_t left = count; left > 0;) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(left, PIECE));
            const size_t got = std::fread(bytes_.data(), 4, want, input_);
            decode_samples(bytes_.data(), got, kind_, big_endian_, values_.data(), nan_values_);
            std::fill(values_.begin() + static_cast<long>(got), values_.begin() + static_cast<long>(want),
                      0.0f);
            missing_ += static_cast<int64_t>(want - got);
            read_ += static_cast<int64_t>(got);
            if (!bruker_write_floats(temp, values_.data(), static_cast<int64_t>(want), routine)) return false;
            left -= static_cast<int64_t>(want);
        }
        return true;
    }
    int64_t read() const { return read_; }
    int64_t missing() const { return missing_; }

   private:
    static constexpr size_t PIECE = 1 << 15;
    std::FILE* input_;
    sample_kind kind_;
    bool big_endian_;
    int64_t& nan_values_;
    int64_t read_ = 0, missing_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<float> values_;
};

bool rewind_data_files(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const char* routine) {
    return bruker_rewind(data, "in data input file.\n", routine) &&
           bruker_rewind(temp1, "in data temporary file 1.\n", routine) &&
           bruker_rewind(temp2, "in temporary file 2.\n", routine);
}

// The most values a short data file is filled up to with zeros (4 MB of samples).
constexpr int64_t ZERO_FILLED_AT_MOST = int64_t{1} << 20;

// The 32-bit values from the stream's position to its end (the position is kept); -1 when the
// size cannot be had.
int64_t values_in(std::FILE* stream) {
    const long at = std::ftell(stream);
    if (at < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(stream);
    if (std::fseek(stream, at, SEEK_SET) != 0 || end < at) return -1;
    return (end - at) / 4;
}

// Copies the two halves of a data file (the first to `first`, the second to `second`), then says
// how much of it was missing. 0 after a warning; a file without one value is refused.
int copy_halves(std::FILE* data, std::FILE* first, std::FILE* second, const cdff_header& h, bool big_endian,
                const std::string& path, const char* routine, chemagnetics_state& chem, int64_t& nan_values) {
    if (!import_size_fits(h)) return 0;
    const int64_t half = int64_t{std::max(h.points[0], 1)} * std::max(h.points[1], 1);
    // A file holding less than one of the two large halves its parameters give is refused before
    // any scratch file grows: filling the rest with zeros would write gigabytes for a few bytes.
    const int64_t held = values_in(data);
    // Values beyond the two halves are named: the halves are read where the counts put them.
    note_bytes_beyond_counts(path,
                             "the " + std::to_string(std::max(h.points[0], 1)) + " points x " +
                                 std::to_string(std::max(h.points[1], 1)) + " rows of its parameters",
                             2 * half * 4, held * 4);
    if (held == 0 || (held >= 0 && held < half && 2 * half > ZERO_FILLED_AT_MOST)) {
        if (held <= 0)
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "%s\nholds no sample values.\n\nError in %s Module", path.c_str(), routine);
        else
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "%s\nholds %lld of the %lld values its parameters give.\nImport refused.\n\nError "
                          "in %s Module",
                          path.c_str(), static_cast<long long>(held), static_cast<long long>(2 * half),
                          routine);
        warning_box(message_buffer);
        return 0;
    }
    sample_copier copier(data, big_endian, chem, nan_values);
    if (!copier.copy(half, first, routine) || !copier.copy(half, second, routine)) return 0;
    if (copier.read() == 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nholds no sample values.\n\nError in %s Module", path.c_str(), routine);
        warning_box(message_buffer);
        return 0;
    }
    if (copier.missing() > 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nholds %lld of the %lld values its parameters give;\nthe rest read as zero.",
                      path.c_str(), static_cast<long long>(copier.read()), static_cast<long long>(2 * half));
        warning_box(message_buffer);
    }
    return 1;
}

// Points of a dimension given by a parameter file must be at least 1.
bool points_given(int32_t points, const char* file, const char* key, std::string& why) {
    if (points >= 1) return true;
    why = std::string(file) + " gives " + key + " = " + std::to_string(points) + ": not a number of points.";
    return false;
}

// proc's datatype: 0 32-bit integers, 1 32-bit floats.
bool settle_datatype(chemagnetics_state& chem) {
    int type = 0;
    if (chem.datatype_seen && !settle_decoding_word("datatype =", chem.datatype, "proc", {0, 1},
                                                    "a data type (0 32-bit integers, 1 32-bit floats)", type))
        return false;
    chem.float_samples = type == 1;
    return true;
}

// pb's stat, a hexadecimal word: bit 0 a spectrum, bit 1 float samples. Only its two lowest bits
// are read; the word is whole hexadecimal digits (an optional 0x before them) or no status.
bool settle_stat(cdff_header& h, chemagnetics_state& chem) {
    if (!chem.stat_seen) return true;
    const std::string text = blank_trimmed(chem.stat);
    const size_t digits = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
    const bool hex = text.size() > digits && text.size() - digits <= 8 &&
                     text.find_first_not_of("0123456789abcdefABCDEF", digits) == std::string::npos;
    if (!hex) {
        const std::string why = "stat = " + (text.empty() ? std::string("(nothing)") : text) +
                                " in pb\nis not a status word (hexadecimal: bit 0 a spectrum, bit 1 float "
                                "samples).\nImport refused.";
        warning_box(why.c_str());
        return false;
    }
    const unsigned long stat = std::strtoul(text.c_str() + digits, nullptr, 16);
    h.domain[0] = (stat & 1) ? 1 : 0;
    chem.float_samples = (stat & 2) != 0;
    return true;
}

void set_defaults(cdff_header& h, chemagnetics_state& chem) {
    h.acquisition_mode[0] = 1;
    h.points[0] = h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.total_lb[0] = 0.0f;
    h.comment[0] = '\0';
    chem.float_samples = false;
    chem.datatype_seen = chem.stat_seen = false;
}

int say(import_job& job, const std::string& why) {
    if (!why.empty()) std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s", why.c_str());
    return 0;
}

}  // namespace

int CHEMAG3_Parm(std::FILE* proc, std::FILE* acq, std::FILE* acq_2, cdff_header& h, std::string& why,
                 chemagnetics_state& chem, int16_t& ri_order, int64_t& nan_values) {
    constexpr const char* ROUTINE = "CHEMAG3_Parm";
    set_defaults(h, chem);
    ri_order = 1;
    type3_values v;
    if (!parse_file(proc, "in 'proc' file.\n", ROUTINE, "proc", why,
                    [&](const char* line, auto&) { take_proc(line, h, v, chem); }))
        return 0;
    const char* separators = KEY_SEPARATORS;
    if (!parse_file(acq, "in 'acq' file.\n", ROUTINE, "acq", why, [&](const char* line, auto& read_line) {
            take_acq(line, h, v, separators, read_line, nan_values);
        }))
        return 0;
    if (acq_2 && !parse_file(acq_2, "in 'acq_2' file.\n", ROUTINE, "acq_2", why,
                             [&](const char* line, auto&) { take_acq_2(line, h, ri_order); }))
        return 0;
    if (!settle_datatype(chem)) return 0;
    type3_axes(h, v, nan_values);
    return points_given(h.points[0], "proc", "current_size1", why) &&
           points_given(h.points[1], "proc", "current_size2", why);
}

int CHEMAG3_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& h,
                 const std::string& path, chemagnetics_state& chem, int64_t& nan_values) {
    constexpr const char* ROUTINE = "CHEMAG3_Data";
    if (!rewind_data_files(data, temp1, temp2, ROUTINE)) return 0;
    return copy_halves(data, temp1, temp2, h, true, path, ROUTINE, chem, nan_values);
}

int CHEMAG_Parm(std::FILE* pb, cdff_header& h, std::string& why, chemagnetics_state& chem,
                int64_t& nan_values) {
    set_defaults(h, chem);
    chem.newer_parameters = false;
    type2_values v;
    if (!parse_file(pb, "in data input file.\n", "CHEMAG_Parm", "pb", why,
                    [&](const char* line, auto&) { take_pb(line, h, v, chem, nan_values); }))
        return 0;
    if (!settle_stat(h, chem)) return 0;
    const bool spectrum = h.domain[0] != 0;
    const char* key = spectrum ? "dl" : "al";
    if (!(spectrum ? v.dl_seen : v.al_seen)) {
        why = std::string("pb gives no ") + key + ", the number of points of " +
              (spectrum ? "a spectrum." : "a FID.");
        return 0;
    }
    h.points[0] = spectrum ? v.dl : v.al;
    if (!points_given(h.points[0], "pb", key, why)) return 0;
    type2_frequencies(h, v, chem, nan_values);
    h.offset[0] = to_float((v.rmp - 0.5) * h.sweep_width[0] + h.frequency[0] * v.rmv, nan_values);
    return 1;
}

int CHEMAG_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& h,
                const std::string& path, chemagnetics_state& chem, int64_t& nan_values) {
    constexpr const char* ROUTINE = "CHEMAG_Data";
    if (!rewind_data_files(data, temp1, temp2, ROUTINE)) return 0;
    return copy_halves(data, temp2, temp1, h, !chem.newer_parameters, path, ROUTINE, chem, nan_values);
}

int translate_chemagnetics3(import_job& job) {
    chemagnetics_state chem{};
    std::string why;
    if (!CHEMAG3_Parm(job.format_files[0], job.format_files[1], job.format_files[2], *job.header, why, chem,
                      job.frame.ri_order, job.frame.nan_values))
        return say(job, why);
    return CHEMAG3_Data(job.input, job.temp1, job.temp2, *job.header, job.path, chem, job.frame.nan_values);
}

int translate_chemagnetics2(import_job& job) {
    chemagnetics_state chem{};
    std::string why;
    if (!CHEMAG_Parm(job.format_files[0], *job.header, why, chem, job.frame.nan_values)) return say(job, why);
    return CHEMAG_Data(job.input, job.temp1, job.temp2, *job.header, job.path, chem, job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

int16_t detect_chemagnetics(detect_context& c) {
    if (named(c.name, "d") && companion_opens(c, "pb")) return CODE_CHEMAGNETICS2;
    if (named(c.name, "data") && companion_opens(c, "proc") && companion_opens(c, "acq"))
        return CODE_CHEMAGNETICS3;
    return 0;
}

constexpr format_files type2_files{{companion::fixed("pb")}};
constexpr format_files type3_files{
    {companion::fixed("proc"), companion::fixed("acq"), companion::optional_file("acq_2")}};

constexpr import_format chemagnetics_codes[] = {
    {.code = CODE_CHEMAGNETICS2,
     .keyword = "CHEMAGNETICS2",
     .message_ending = "of Chemagnetics data Type 2.",
     .data_system = "Chemagnetics Type 2",
     .library_code = 35,
     .translate = translate_chemagnetics2,
     .files = &type2_files,
     .output = output_name::folder_above},
    {.code = CODE_CHEMAGNETICS3,
     .keyword = "CHEMAGNETICS3",
     .message_ending = "of Chemagnetics data Type 3.",
     .data_system = "Chemagnetics Type 3",
     .library_code = 36,
     .translate = translate_chemagnetics3,
     .files = &type3_files,
     .output = output_name::folder_above},
};

constexpr detect_entry chemagnetics_detection[] = {
    {detect_stage::names, detect_place::chemagnetics, "d beside pb, data beside proc and acq: Chemagnetics",
     detect_chemagnetics, step_while_unset | step_final},
};

}  // namespace

extern constinit const format_record chemagnetics_format{"Chemagnetics", kept_rows<chemagnetics_codes>,
                                                         kept_rows<chemagnetics_detection>};
