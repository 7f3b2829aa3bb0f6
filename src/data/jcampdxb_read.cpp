// Recognition and reading of the type-3 header. Keys are the text before the first "=" of a line
// (leading blanks removed); unknown lines, and the lines of list sections, are passed over.
#include <strings.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "data/c_locale.h"
#include "data/cmdlog.h"
#include "data/decimal_word.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/text_util.h"

int header_at_128 = 0;

namespace {

int buffers_announced = 0;

constexpr int TEST_LINE = 150;    // characters of a line read by the recognition
constexpr int HEADER_LINE = 200;  // characters of a line read by the readers
constexpr int TITLE_LINES = 100;  // continuation lines of a title, lines before the marker
constexpr int CTRL_Z = 0x1A;

// The next token of `cursor` up to one of `separators` (leading separators skipped), or null.
char* next_token(char*& cursor, const char* separators) {
    cursor += std::strspn(cursor, separators);
    if (!*cursor) return nullptr;
    char* token = cursor;
    cursor += std::strcspn(cursor, separators);
    if (*cursor) *cursor++ = '\0';
    return token;
}

bool starts_with_nocase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// The decimal number that is the whole token (blanks before it, blanks and line ends after it);
// NaN when the token holds anything else: a header number is a whole token or nothing, so
// "47Q9.27" is not 47, nor "300,13" 300.
double whole_number(const char* token) {
    return token ? header_number(token) : std::numeric_limits<double>::quiet_NaN();
}

// The token as a finite decimal number; anything else reads as 0.
double number(const char* token) {
    if (!token) return 0.0;
    const double v = whole_number(token);
    return std::isfinite(v) ? v : 0.0;
}

// A double as a float, held inside the float range.
float to_float(double v) {
    return static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, v)));
}

// A sweep width, frequency or offset as a float: one that is no number stays NaN and one beyond
// the float range becomes infinite, for the reader of the file to name (settle_axis_value).
float axis_float(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    return std::fabs(v) > FLT_MAX ? std::copysign(std::numeric_limits<float>::infinity(), v)
                                  : static_cast<float>(v);
}

float float_number(const char* token) {
    return to_float(number(token));
}

int32_t integer(const char* token) {
    const double v = number(token);
    return static_cast<int32_t>(std::fmax(INT32_MIN, std::fmin(INT32_MAX, std::trunc(v))));
}

// Copies at most `limit` characters of `value` into a field of `size` bytes (limit < size).
void store_text(char* field, std::size_t size, const char* value, std::size_t limit) {
    std::size_t n = strnlen(value, limit < size ? limit : size - 1);
    std::memcpy(field, value, n);
    field[n] = '\0';
}

#define STORE(field, value, limit) store_text((field), sizeof(field), (value), (limit))

char* without_leading_blanks(char* text) {
    return text + std::strspn(text, " ");
}

char* first_word(char* rest, const char* separators = " \r\n") {
    return next_token(rest, separators);
}

// Up to four numbers separated by blanks or commas, each read by `read`; returns how many were
// found. A list of more than four holds a number with a decimal comma ("300,13" reads as two):
// every value of it is then what `read` makes of no number, and 4 is returned.
int number_list(char* rest, double* values, double (*read)(const char*) = number) {
    int n = 0;
    while (char* token = next_token(rest, " ,\r\n\t")) {
        if (n == 4) {
            for (int d = 0; d < 4; ++d) values[d] = read("");
            return 4;
        }
        values[n++] = read(token);
    }
    return n;
}

template <typename T>
void store_list(char* rest, T* field, const T none[4]) {
    double values[4];
    int n = number_list(rest, values);
    if (n == 0) {
        for (int d = 0; d < 4; ++d) field[d] = none[d];
        return;
    }
    for (int d = 0; d < n; ++d) {
        if constexpr (std::is_floating_point_v<T>)
            field[d] = to_float(values[d]);
        else
            field[d] =
                static_cast<T>(std::fmax(std::numeric_limits<T>::min(),
                                         std::fmin(std::numeric_limits<T>::max(), std::trunc(values[d]))));
    }
}

void set_defaults(cdff_header& h) {
    h.user[0] = '\0';
    for (auto& name : h.nucleus) name[0] = '\0';
    begin_buffer_descriptions();
    for (int d = 0; d < 4; ++d) {
        h.axis_type[d] = 3;
        h.phase_A[d] = h.phase_B[d] = h.phase_C[d] = h.total_lb[d] = 0.0f;
        h.acquisition_mode[d] = 1;
        h.points[d] = 1;
        h.td[d] = 1;
        h.domain[d] = 0;
        h.acq_order[d + 1] = d + 1;
        h.sweep_width[d] = 0.0f;
    }
    h.temperature = -1.0f;
    h.changer_slot = -1;
    h.freq_tms = -1.0;
    h.chi = 1.0;
    h.pulse_length = h.pulse_angle = h.delay = -1.0f;
    h.hdr_type = 3;
    h.name1[0] = h.name2[0] = h.name3[0] = h.formula[0] = '\0';
    h.decimation = 0;
    h.group_delay = 0;
    for (float& v : h.d1_list) v = 0.0f;
}

// An observe frequency: a value above 1,000,000 is in Hz.
float observe_frequency(double value) {
    return axis_float(value > 1000000.0 ? value / 1000000.0 : value);
}

// The frequencies of the dimensions, as many as the line gives (none: every one 0).
void store_frequencies(cdff_header& h, char* rest) {
    double values[4];
    const int n = number_list(rest, values, whole_number);
    for (int d = 0; d < 4; ++d)
        if (n == 0 || d < n) h.frequency[d] = n == 0 ? 0.0f : axis_float(values[d]);
}

// The offsets of the dimensions, as many as the line gives (none: every one 0); one that is no
// number stays NaN, for the reader of the file to name.
void store_offsets(cdff_header& h, char* rest) {
    double values[4];
    const int n = number_list(rest, values, whole_number);
    for (int d = 0; d < 4; ++d)
        if (n == 0 || d < n) h.offset[d] = n == 0 ? 0.0f : axis_float(values[d]);
}

// One keyword of the header: its key, whether case matters, and how its value is stored.
// A keyword as written: its step by pointer. The reader keeps the table made from it (keyword: the
// key in place, the step by number in KEYWORD_STEPS), which holds no pointer (data/numbered_forms.h).
struct written_keyword {
    const char* key;
    bool exact;
    form_ref<void (*)(cdff_header& h, char* rest)> store;
};

void store_sweep_widths(cdff_header& h, char* rest) {
    double values[4];
    int n = number_list(rest, values, whole_number);
    for (int d = 0; d < 4; ++d) {
        if (n == 0) {
            h.sweep_width[d] = 0.0f;
            continue;
        }
        if (d >= n) break;
        h.sweep_width[d] = axis_float(values[d]);
        h.acq_time[d] = static_cast<float>(h.points[d] * h.get_dwell_time(d + 1));
    }
}

void store_phases(float* field, char* rest) {
    static const float zero[4] = {};
    for (int d = 0; d < 4; ++d) field[d] = 0.0f;
    store_list(rest, field, zero);
}

void store_acq_order(cdff_header& h, char* rest) {
    static const int32_t none[4] = {1, 2, 3, 4};
    int32_t order[4] = {h.acq_order[1], h.acq_order[2], h.acq_order[3], h.acq_order[4]};
    store_list(rest, order, none);
    for (int d = 0; d < 4; ++d) h.acq_order[d + 1] = order[d] < 1 ? 1 : (order[d] > 4 ? 4 : order[d]);
}

void store_hz_per_mm(cdff_header& h, char* rest) {
    double values[4];
    int n = number_list(rest, values);
    for (int d = 0; d < 3; ++d) h.hz_per_mm[d] = d < n ? to_float(values[d]) : 1.0f;
}

void store_acquisition_mode(cdff_header& h, char* rest) {
    char* word = first_word(rest, " =\r\n");
    if (!word) {
        h.acquisition_mode[0] = 1;
    } else if (strcasecmp(word, "SIMULTANEOUS") == 0) {
        h.acquisition_mode[0] = 1;
    } else if (strcasecmp(word, "SEQUENTIAL") == 0) {
        h.acquisition_mode[0] = 2;
    }
}

void store_group_delay(cdff_header& h, char* rest) {
    double v = number(first_word(rest)) + 0.5;
    h.group_delay = static_cast<int32_t>(std::fmax(INT32_MIN, std::fmin(INT32_MAX, std::trunc(v))));
}

void store_nucleus(cdff_header& h, char* rest, int dimension) {
    char* word = first_word(rest);
    char empty[1] = "";
    char* name = word ? word : empty;
    name[strnlen(name, TEXT_SIZE - 1)] = '\0';
    set_nucleus_name(h, name, dimension);
}

void store_int_if_given(int32_t& field, char* rest) {
    if (char* word = first_word(rest)) field = integer(word);
}

void store_first_number_if_given(double& field, char* rest) {
    double values[4];
    if (number_list(rest, values) > 0) field = values[0];
}

// clang-format off
constexpr written_keyword WRITTEN_KEYWORDS[] = {
    {"##OWNER", false, [](cdff_header& h, char* r) { STORE(h.user, without_leading_blanks(r), 127); }},
    {"##$DATE", true, [](cdff_header& h, char* r) { STORE(h.date, r, 127); }},
    {"##DATA TYPE", false, [](cdff_header& h, char* r) {
         r = without_leading_blanks(r);
         if (!*r) return;
         h.domain[0] = h.domain[1] = strcasecmp(r, "NMR SPECTRUM") == 0 ? 1 : 0;
     }},
    {"##.OBSERVE FREQUENCY", false, [](cdff_header& h, char* r) { h.frequency[0] = observe_frequency(whole_number(r)); }},
    {"##.AVERAGES", false, [](cdff_header& h, char* r) { h.averages = integer(first_word(r)); }},
    {"##.ACQUISITION MODE", false, store_acquisition_mode},
    {"##.DELAY", false, [](cdff_header& h, char* r) { h.delay = float_number(first_word(r)); }},
    {"##$UID", false, [](cdff_header& h, char* r) { STORE(h.uid, r, CODE_SIZE - 1); }},
    {"##$USER", false, [](cdff_header& h, char* r) { STORE(h.user, r, 127); }},
    {"##SPECTROMETER/DATA SYSTEM", false, [](cdff_header& h, char* r) { STORE(h.spectrometer, r, SPECTROMETER_SIZE - 1); }},
    {"##$NAME1", false, [](cdff_header& h, char* r) { STORE(h.name1, r, 127); }},
    {"##$NAME2", false, [](cdff_header& h, char* r) { STORE(h.name2, r, 127); }},
    {"##$NAME3", false, [](cdff_header& h, char* r) { STORE(h.name3, r, 127); }},
    {"##$FORMULA", false, [](cdff_header& h, char* r) { char* w = first_word(r); STORE(h.formula, w ? w : "", 127); }},
    {"##$NUCLEUS1", false, [](cdff_header& h, char* r) { store_nucleus(h, r, 1); }},
    {"##$NUCLEUS2", false, [](cdff_header& h, char* r) { store_nucleus(h, r, 2); }},
    {"##$NUCLEUS3", false, [](cdff_header& h, char* r) { store_nucleus(h, r, 3); }},
    {"##$NUCLEUS4", false, [](cdff_header& h, char* r) { store_nucleus(h, r, 4); }},
    {"##$PATH", false, [](cdff_header& h, char* r) { char* w = first_word(r); STORE(h.path, w ? w : "", PATH_SIZE - 1); }},
    {"##$DECIM", true, [](cdff_header& h, char* r) { h.decimation = integer(first_word(r, " =\r\n")); }},
    {"##$DSPFVS", true, [](cdff_header& h, char* r) { h.dsp_firmware = integer(first_word(r)); }},
    {"##$GRPDLY", true, store_group_delay},
    {"##$HZPERMM", false, store_hz_per_mm},
    {"##$PULSE_LENGTH", false, [](cdff_header& h, char* r) { h.pulse_length = float_number(first_word(r)); }},
    {"##$PULSE_ANGLE", false, [](cdff_header& h, char* r) {
         char* w = first_word(r);
         h.pulse_angle = w ? float_number(w) : -1.0f;
     }},
    {"##$PULPROG", false, [](cdff_header& h, char* r) { STORE(h.pulse_program, without_leading_blanks(r), 127); }},
    {"##$SOLVENT", false, [](cdff_header& h, char* r) {
         r = without_leading_blanks(r);
         std::size_t n = std::strlen(r);
         while (n > 0 && r[n - 1] == ' ') r[--n] = '\0';
         STORE(h.solvent, r, 127);
     }},
    {"##$PROCESSTYPE", false, [](cdff_header& h, char* r) { STORE(h.process_type, without_leading_blanks(r), PROCESS_TYPE_SIZE - 1); }},
    {"##$TD", false, [](cdff_header& h, char* r) { store_int_if_given(h.td[0], r); }},
    {"##$TD_2D", false, [](cdff_header& h, char* r) { store_int_if_given(h.td[1], r); }},
    {"##$NPOINTS_2D", false, [](cdff_header& h, char* r) { store_int_if_given(h.td[1], r); }},
    {"##$SW_h", false, [](cdff_header& h, char* r) { h.sweep_width[0] = axis_float(whole_number(first_word(r))); }},
    {"##$SW_h_2D", false, [](cdff_header& h, char* r) { h.sweep_width[1] = axis_float(whole_number(first_word(r))); }},
    {"##$O1", false, [](cdff_header& h, char* r) { h.offset[0] = axis_float(whole_number(first_word(r))); }},
    {"##$O2", false, [](cdff_header& h, char* r) { h.offset[1] = axis_float(whole_number(first_word(r))); }},
    {"##$SFO2", false, [](cdff_header& h, char* r) { h.frequency[1] = observe_frequency(whole_number(first_word(r))); }},
    {"##$AXIS_TYPE", false, [](cdff_header& h, char* r) { static const int16_t none[4] = {}; store_list(r, h.axis_type, none); }},
    {"##$KAVO_VERSION", false, [](cdff_header& h, char* r) { h.writer_version = integer(first_word(r)); }},
    {"##$AQ_mod", false, [](cdff_header& h, char* r) { static const int16_t none[4] = {1, 1, 1, 1}; store_list(r, h.acquisition_mode, none); }},
    {"##$DOMAIN", false, [](cdff_header& h, char* r) { static const int16_t none[4] = {}; store_list(r, h.domain, none); }},
    {"##$ACQ_ORDER", false, store_acq_order},
    {"##$POINTS", false, [](cdff_header& h, char* r) { static const int32_t none[4] = {1, 1, 1, 1}; store_list(r, h.points, none); }},
    {"##$FREQUENCY", false, store_frequencies},
    {"##$SWEEP_WIDTH", false, store_sweep_widths},
    {"##$TOTAL_A", false, [](cdff_header& h, char* r) { store_phases(h.phase_A, r); }},
    {"##$TOTAL_B", false, [](cdff_header& h, char* r) { store_phases(h.phase_B, r); }},
    {"##$TOTAL_C", false, [](cdff_header& h, char* r) { store_phases(h.phase_C, r); }},
    {"##$TOTAL_LB", false, [](cdff_header& h, char* r) { store_phases(h.total_lb, r); }},
    {"##$TEMPERATURE", false, [](cdff_header& h, char* r) {
         double v = h.temperature;
         store_first_number_if_given(v, r);
         h.temperature = to_float(v);
     }},
    {"##$CHANGER_SLOT", false, [](cdff_header& h, char* r) {
         if (char* w = next_token(r, " ,\r\n\t")) h.changer_slot = integer(w);
     }},
    {"##$FREQ_OFFSET", false, store_offsets},
    {"##$FREQ_TMS", false, [](cdff_header& h, char* r) { store_first_number_if_given(h.freq_tms, r); }},
    {"##$CHI", false, [](cdff_header& h, char* r) { store_first_number_if_given(h.chi, r); }},
};
// clang-format on

constexpr auto KEYWORD_STEPS = given_forms<count_given(&written_keyword::store, WRITTEN_KEYWORDS)>(
    &written_keyword::store, WRITTEN_KEYWORDS);

struct keyword {
    char key[28];
    bool exact;
    unsigned short step;

    void store(cdff_header& h, char* rest) const { call_form<KEYWORD_STEPS>(step - 1, h, rest); }
};

constexpr auto keywords = [] {
    std::array<keyword, std::size(WRITTEN_KEYWORDS)> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        copy_name(table[i].key, WRITTEN_KEYWORDS[i].key);
        table[i].exact = WRITTEN_KEYWORDS[i].exact;
        table[i].step = form_number(WRITTEN_KEYWORDS, &written_keyword::store, i);
    }
    return table;
}();

const keyword* find_keyword(const char* key) {
    for (const keyword& k : keywords)
        if (k.exact ? std::strcmp(key, k.key) == 0 : strcasecmp(key, k.key) == 0) return &k;
    return nullptr;
}

}  // namespace

namespace {

// Title continuation: lines up to the next "##" line join the comment, each after "; ". The line
// that ends the block is passed over.
void read_title_continuation(std::FILE* file, cdff_header& h) {
    char line[HEADER_LINE + 1];
    for (int count = 0; read_file_line(line, HEADER_LINE, file); ++count) {
        char* text = without_leading_blanks(line);
        if (std::strncmp(text, "##", 2) == 0 || count == TITLE_LINES) return;
        std::size_t n = strnlen(h.comment, sizeof h.comment);
        for (const char* c = "; "; *c && n < 127; ++c) h.comment[n++] = *c;
        for (const char* c = text; *c && n < 127; ++c) h.comment[n++] = *c;
        h.comment[n] = '\0';
    }
}

// The eight lines of the delay list. A line with fewer than eight numbers ends the list; a line
// that holds no number at all is left for the header reader.
void read_d1_list(std::FILE* file, cdff_header& h) {
    char line[HEADER_LINE + 1];
    for (int row = 0; row < D1_LIST_SIZE / 8; ++row) {
        long start = std::ftell(file);
        if (!read_file_line(line, HEADER_LINE, file)) return;
        char* cursor = line;
        int n = 0;
        while (n < 8) {
            char* token = next_token(cursor, " ,\t");
            if (!token) break;
            // A token that is no decimal number ("0x10", "abc") ends the list.
            const double v = header_number(token);
            if (std::isnan(v)) break;
            h.d1_list[row * 8 + n++] = to_float(std::isfinite(v) ? v : 0.0);
        }
        if (n == 0 && start >= 0) std::fseek(file, start, SEEK_SET);
        if (n < 8) return;
    }
}

enum class binary_end { not_binary, ok, failed };

// A transfer in text mode can double the Ctrl-Z that ends the header. When the byte after it is a
// second Ctrl-Z and the data that follow come out one byte too long for whole points, the second
// one is passed over (with a warning): read from it, every value would be one byte off.
bool skip_second_ctrl_z(std::FILE* file) {
    const long after = std::ftell(file);
    const int next = std::fgetc(file);
    if (next != CTRL_Z || after < 0 || buffers_announced) {
        if (next != EOF) std::ungetc(next, file);
        return true;
    }
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, after + 1, SEEK_SET) != 0) return false;
    if ((size - after) % static_cast<long>(sizeof(float) * 2) != 1)
        return std::fseek(file, after, SEEK_SET) == 0;
    warning_box("Found a second ^Z in read_JCAMPDXB_header:\nthe data are read from the byte after it.");
    return true;
}

// The "##BINARY(...)=count,IEEE32L" line, then Ctrl-Z: the data begin after it.
binary_end read_binary_end(std::FILE* file, cdff_header& h, char* rest) {
    char* count = next_token(rest, ",\r\n");
    char* format = count ? next_token(rest, " ,\r\n") : nullptr;
    if (!format) return binary_end::not_binary;
    if (strcasecmp(format, "IEEE32L") != 0) {
        warning_box("Not IEEE32L binary data, KAVO cannot read it.");
        return binary_end::failed;
    }
    if (std::fgetc(file) != CTRL_Z) {
        warning_box("Did not find the expected ^Z in read_JCAMPDXB_header");
        return binary_end::failed;
    }
    if (!skip_second_ctrl_z(file)) return binary_end::failed;
    long offset = std::ftell(file);
    if (offset < 0 || offset > INT32_MAX) {
        warning_box("Seek error in read_JCAMPDXB_header.");
        return binary_end::failed;
    }
    h.data_offset = static_cast<int32_t>(offset);
    h.hdr_type = 3;
    return binary_end::ok;
}

// Sizes that drive allocations and offsets: dimension 1 must hold points, and the whole set must
// be addressable in 64 bits. A count of a further dimension below 1 reads as 1 (a dimension the
// file does not use) unless the data that follow hold a whole set more: then reading one would
// drop the rest, and the count is refused.
bool check_sizes(cdff_header& h, std::FILE* file) {
    if (h.points[0] < 1) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Invalid number of points (%d) in read_JCAMPDXB_header.", h.points[0]);
        warning_box(message_buffer);
        return false;
    }
    int32_t given[4];
    std::copy(std::begin(h.points), std::end(h.points), given);
    for (int d = 1; d < 4; ++d)
        if (h.points[d] < 1) h.points[d] = 1;
    int64_t bytes = 8;
    bool overflow = false;
    for (int32_t p : h.points) overflow |= __builtin_mul_overflow(bytes, static_cast<int64_t>(p), &bytes);
    if (overflow) {
        warning_box("Data set too large in read_JCAMPDXB_header.");
        return false;
    }
    const long start = std::ftell(file);
    int64_t held = 0;
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        held = std::ftell(file) - start;
        if (std::fseek(file, start, SEEK_SET) != 0) {
            warning_box("Seek error in read_JCAMPDXB_header.");
            return false;
        }
    }
    for (int d = 1; d < 4; ++d)
        if (given[d] < 1 && held / 2 >= bytes) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "Invalid number of points (%d) of dimension %d in read_JCAMPDXB_header:\nthe file "
                          "holds %lld bytes of data, more than one set of %lld.",
                          given[d], d + 1, static_cast<long long>(held), static_cast<long long>(bytes));
            warning_box(message_buffer);
            return false;
        }
    return true;
}

}  // namespace

int16_t JCAMPDXB_test(std::FILE* file) {
    header_at_128 = 0;
    if (!file) return 0;
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in JCAMPDXB_test.");
        return 0;
    }
    char line[TEST_LINE + 1];
    if (!read_file_line(line, TEST_LINE, file)) return 0;
    if (strcasecmp(line, BLANK_LINE_TEXT) == 0) {
        if (std::fseek(file, 128, SEEK_SET) != 0) {
            warning_box("Seek error in JCAMPDXB_test.");
            return 0;
        }
        if (!read_file_line(line, TEST_LINE, file) || std::strncmp(line, "##", 2) != 0) return 0;
        header_at_128 = 1;
    }
    char* cursor = line;
    char* key = next_token(cursor, " =\r\n");
    if (!key || strcasecmp(key, "##TITLE") != 0) return 0;
    for (int count = 0; count <= TITLE_LINES; ++count) {
        if (!read_file_line(line, TEST_LINE, file)) return 0;
        remove_leading_spaces(line);
        if (std::strncmp(line, "##", 2) == 0) break;
    }
    return strcasecmp(line, JCAMPDXB_MARKER) == 0 ? 1 : 0;
}

int read_JCAMPDXB_header(std::FILE* file, cdff_header& h) {
    if (!file || std::fseek(file, header_at_128 ? 128 : 0, SEEK_SET) != 0) {
        warning_box("Seek error in read_JCAMPDXB_header.");
        return 0;
    }
    c_numeric_scope numbers;
    set_defaults(h);
    buffers_announced = 0;
    bool buffers_seen = false;
    char line[HEADER_LINE + 1];
    while (read_file_line(line, HEADER_LINE, file)) {
        remove_leading_spaces(line);
        char* equals = std::strchr(line, '=');
        char* rest = equals ? equals + 1 : line + std::strlen(line);
        if (equals) *equals = '\0';
        const char* key = line;
        if (std::strncmp(key, "##BINARY(", 9) == 0) {
            binary_end end = read_binary_end(file, h, rest);
            if (end == binary_end::ok) return check_sizes(h, file) ? 1 : 0;
            if (end == binary_end::failed) return 0;
        } else if (strcasecmp(key, "##TITLE") == 0) {
            rest = without_leading_blanks(rest);
            STORE(h.comment, rest, 127);
            if (*rest) read_title_continuation(file, h);
        } else if (strcasecmp(key, "##$D1_LIST") == 0) {
            read_d1_list(file, h);
        } else if (strcasecmp(key, "##$BUFFER") == 0) {
            if (!buffers_seen) {
                clear_buffers_for_reading();
                buffers_seen = true;
                buffers_announced = 1;
            }
            read_buffer_description(rest);
        } else if (strcasecmp(key, "##$CMD_LOG") == 0) {
            // With the take-over flag clear (or logging off) the log lines are passed over.
            if (get_cmd_log_reload()) restore_cmd_log_section(file);
        } else if (const keyword* k = find_keyword(key)) {
            k->store(h, rest);
        }
    }
    warning_box("No ##BINARY line found in read_JCAMPDXB_header.");
    return 0;
}

int JCAMPDXB_buffers_announced() {
    return buffers_announced;
}

int read_JCAMPDXB_sections(HWND owner, std::FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    char line[HEADER_LINE + 1];
    while (read_file_line(line, HEADER_LINE, file)) {
        remove_leading_spaces(line);
        char* cursor = line;
        const char* token = next_token(cursor, " =\r\n");
        if (!token) continue;
        if (starts_with_nocase(token, "##BINARY(") || strcasecmp(token, "##XYDATA") == 0) break;
        list_kind kind;
        if (find_list_section(token, LIST_FORM_HEADER, &kind))
            read_list_section(owner, file, kind, LIST_FORM_HEADER);
    }
    return 1;
}
