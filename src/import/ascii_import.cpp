#include "import/ascii_import.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/c_locale.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

bool same(const char* word, const char* keyword) {
    return word && strcasecmp(word, keyword) == 0;
}

// A number of a text file: a word that is no number reads as 0, and no value beyond the float
// range reaches the data set.
float number_of(const char* word, int64_t& nan_values) {
    return word ? to_float(std::strtod(word, nullptr), nan_values) : 0.0f;
}

// A header number is the whole word or none: "40Q.112" is not 40. A value that is none is NaN (for
// the output stage to name), a count 0.
float header_number_of(const char* word, int64_t& nan_values) {
    return word ? to_float(whole_token_number(word), nan_values) : 0.0f;
}

int32_t integer_of(const char* word) {
    return word ? token_integer(word) : 0;
}

void copy_rest(char* field, const char* rest) {
    const size_t n = std::min<size_t>(std::strcspn(rest, "\r\n"), TEXT_SIZE - 1);
    std::memcpy(field, rest, n);
    field[n] = '\0';
}

// A word that reads as a number to its end (or to a tab, which does not separate words here).
bool numeric_word(const char* word) {
    if (!word) return false;
    char* end = nullptr;
    std::strtod(word, &end);
    return end != word && (*end == '\0' || *end == '\t');
}

bool write_point(std::FILE* temp1, std::FILE* temp2, float re, float im, const char* routine) {
    return bruker_write_floats(temp1, &re, 1, routine) && bruker_write_floats(temp2, &im, 1, routine);
}

// ---- ASCII columns -------------------------------------------------------------------------------

constexpr const char* ASC_ROUTINE = "ASC_Data";
constexpr int ASC_LINE_LIMIT = 80;
constexpr const char* ASC_SEPARATORS = " \r\n,=";

// Reads the keyword lines into the record; true when "DATA" or the second "/G" ended them, false
// at the end of the file.
bool read_asc_header(std::FILE* input, cdff_header& h, int64_t& nan_values) {
    char line[ASC_LINE_LIMIT + 1];
    int g_lines = 0;
    while (read_file_line(line, ASC_LINE_LIMIT, input)) {
        const line_words w(line, ASC_SEPARATORS);
        const char* key = w[0];
        // A number is the first word after the keyword (and its "="), a unit may follow after a
        // blank: a comma is no separator there, so "300,13" is no number.
        const line_words numbers(line, " \t\r\n=");
        const char* value = w[1] ? numbers[1] : nullptr;
        if (!key) continue;
        if (same(key, "DATA")) return true;
        if (same(key, "/G")) {
            if (++g_lines == 2) return true;
        } else if (same(key, "comment:")) {
            copy_rest(h.comment, w.rest_after(0));
        } else if (same(key, "user:")) {
            copy_rest(h.user, w.rest_after(0));
        } else if (same(key, "date:")) {
            copy_rest(h.date, w.rest_after(0));
        } else if (!value) {
            continue;  // a keyword without its value is passed over
        } else if (same(key, "SF") || same(key, "Spectrometer_Frequency")) {
            h.frequency[0] = header_number_of(value, nan_values);
        } else if (same(key, "domain")) {
            h.domain[0] = h.domain[1] = same(w[1], "time") ? 0 : 1;
        } else if (same(key, "scans")) {
            h.averages = integer_of(value);
        } else if (same(key, "offset")) {
            h.offset[0] = header_number_of(value, nan_values);
        } else if (same(key, "SW") || same(key, "Sweep_Width")) {
            h.sweep_width[0] = header_number_of(value, nan_values);
        }
    }
    return false;
}

// ---- ATI -----------------------------------------------------------------------------------------

constexpr const char* ATI_SEPARATORS = " ,\t\n\r";

enum class ati_header { done, ended, missing_value };

// The header commands up to the points line. `points` and `data_type` come from that line.
ati_header read_ati_header(std::FILE* input, cdff_header& h, int32_t& points, int32_t& data_type,
                           int64_t& nan_values) {
    char line[line_words::LINE_LIMIT + 1];
    bool averaging = false, frequency_given = false;
    int g_lines = 0;
    while (read_exact_line(line, line_words::LINE_LIMIT, input)) {
        // A command's values stand between blanks; a number is its whole word, and the value of
        // /A, /S and /V all that follows its first word ("300,13" is no number).
        const line_words w(line, " \t");
        if (std::strlen(line) < 2 || line[0] != '/') continue;
        const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(line[1])));
        if (command != 'V' && command != 'A' && command != 'S' && command != 'G') continue;
        if (command == 'G' && ++g_lines == 1) continue;
        const char* which = w[1];
        const char* value = command == 'G' ? w[2] : (w[2] ? w.rest_after(1) : nullptr);
        if (!which || !value) return ati_header::missing_value;
        if (command == 'V' && same(which, "1")) {
            averaging = same(w[2], "1");
        } else if (command == 'V' && same(which, "3")) {
            if (averaging) h.averages = integer_of(value);
        } else if (command == 'A' && same(which, "3")) {
            h.sweep_width[0] = header_number_of(value, nan_values);
        } else if (command == 'S' && same(which, "1")) {
            h.frequency[0] = to_float(whole_token_number(value) / 1000000.0, nan_values);
            frequency_given = true;
        } else if (command == 'G') {
            points = integer_of(which);
            data_type = integer_of(value);
            h.points[0] = points;
            h.points[1] = 1;
            // Without an /S 1 line the instrument's own frequency stands; one the line gives, the
            // output stage judges.
            if (!frequency_given) h.frequency[0] = 59.99f;
            h.acquisition_mode[0] = 1;
            h.domain[0] = h.domain[1] = 0;
            return ati_header::done;
        }
    }
    return ati_header::ended;
}

int ati_refusal(const char* reason) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in ATI_Data Module", reason);
    warning_box(message_buffer);
    return 0;
}

int read_ati_text_points(std::FILE* input, std::FILE* temp1, std::FILE* temp2, int32_t points,
                         int64_t& nan_values) {
    char line[line_words::LINE_LIMIT + 1];
    for (int32_t i = 0; i < points; ++i) {
        if (!read_file_line(line, line_words::LINE_LIMIT, input)) break;
        const line_words w(line, ATI_SEPARATORS);
        if (w.count() < 2) break;
        if (!write_point(temp1, temp2, number_of(w[0], nan_values), number_of(w[1], nan_values), "ATI_Data"))
            return 0;
    }
    return 1;
}

int read_ati_binary_points(std::FILE* input, std::FILE* temp1, std::FILE* temp2, int32_t points,
                           int64_t& nan_values) {
    unsigned char pair[8];
    for (int32_t i = 0; i < points; ++i) {
        if (std::fread(pair, 1, sizeof pair, input) != sizeof pair) break;
        float values[2];
        decode_samples(pair, 2, sample_kind::float32, false, values, nan_values);
        if (!write_point(temp1, temp2, values[0], values[1], "ATI_Data")) return 0;
    }
    return 1;
}

}  // namespace

int ASC_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
             int64_t& nan_values) {
    if (!bruker_rewind(input, " in data input file.\n", ASC_ROUTINE) ||
        !bruker_rewind(temp1, " in temporary file 1.\n", ASC_ROUTINE) ||
        !bruker_rewind(temp2, " in temporary file 2.\n", ASC_ROUTINE))
        return 0;
    c_numeric_scope c_numbers;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    char line[ASC_LINE_LIMIT + 1];
    if (!read_asc_header(input, h, nan_values) &&
        !bruker_rewind(input, " in data input file.\n", ASC_ROUTINE))
        return 0;
    int32_t count = 0;
    // Lines that hold words and those whose words are numbers: a file of mostly other lines (a
    // binary file, a text of words) is no file of columns.
    int64_t worded = 0, numeric = 0;
    while (read_file_line(line, ASC_LINE_LIMIT, input)) {
        const line_words w(line, ASC_SEPARATORS);
        if (w.count() == 0) continue;
        if (std::strcmp(line, BLANK_LINE_TEXT) != 0) {
            ++worded;
            bool numbers = true;
            for (int i = 0; i < std::min(w.count(), 3); ++i) numbers = numbers && numeric_word(w[i]);
            numeric += numbers ? 1 : 0;
        }
        const int first = w.count() >= 3 ? 1 : 0;
        const float re = number_of(w[first], nan_values);
        const float im = w.count() >= 2 ? number_of(w[first + 1], nan_values) : 0.0f;
        if (count == INT32_MAX) {
            warning_box("More points than a data set can hold.\n\nError in ASC_Data Module");
            return 0;
        }
        if (!write_point(temp1, temp2, re, im, ASC_ROUTINE)) return 0;
        ++count;
    }
    // No point after the header (a file that ends at its "DATA" line) is no data set.
    if (count == 0) {
        warning_box("The file holds no line of values after its header.\n\nError in ASC_Data Module");
        return 0;
    }
    if (2 * numeric < worded) {
        warning_box(
            "Most lines of this file hold no numbers: it is no file of ASCII columns.\n\nError in "
            "ASC_Data Module");
        return 0;
    }
    h.points[0] = count;
    h.points[1] = 1;
    return 1;
}

bool ATI_file_test(HWND, std::FILE* input) {
    if (!input || std::fseek(input, 0, SEEK_SET) != 0) warning_box("Seek error in ATI_file_test.");
    if (!input) return false;
    char line[line_words::LINE_LIMIT + 1];
    bool command_seen = false;
    for (int i = 0; i < 10; ++i) {
        if (!read_file_line(line, line_words::LINE_LIMIT, input)) return false;
        const line_words w(line, ATI_SEPARATORS);
        if (w.count() == 0) return false;
        command_seen |= same(w[0], "/C");
    }
    return command_seen;
}

int ATI_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
             int64_t& nan_values) {
    for (std::FILE* f : {input, temp1, temp2})
        if (!f || std::fseek(f, 0, SEEK_SET) != 0) {
            warning_box("Seek error in ATI_Data.");
            return 0;
        }
    c_numeric_scope c_numbers;
    int32_t points = 0, data_type = 0;
    const ati_header header = read_ati_header(input, h, points, data_type, nan_values);
    if (header != ati_header::done)
        return ati_refusal(header == ati_header::ended
                               ? "The file ends before its second /G line, which gives the points."
                               : "A header command line of the file has no value.");
    // A points line of no points names no data set.
    if (points <= 0) return ati_refusal("The /G line of the file gives no number of points.");
    switch (data_type) {
        case 1:
            return read_ati_text_points(input, temp1, temp2, points, nan_values);
        case 2:
            return read_ati_binary_points(input, temp1, temp2, points, nan_values);
        default:
            return ati_refusal("The /G line of the file names no data type it may have (1 text, 2 binary).");
    }
}

// Every failure of the readers has shown its own reason, which is the translation's.
int translate_asc(import_job& job) {
    return ASC_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values);
}

int translate_ati(import_job& job) {
    return ATI_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values);
}

int16_t detect_ati(detect_context& c) {
    return ATI_file_test(c.owner, c.probe->stream()) ? CODE_ATI : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format ascii_codes[] = {
    {.code = CODE_ASC,
     .keyword = "ASC",
     .message_ending = "of ASC Data Pairs type.",
     .data_system = "ASCII",
     .library_code = 13,
     .translate = translate_asc},
    {.code = CODE_ATI,
     .keyword = "ATI",
     .message_ending = "of ATI type.",
     .data_system = "ATI",
     .library_code = 18,
     .translate = translate_ati},
};

constexpr detect_entry ascii_detection[] = {
    {detect_stage::content, detect_place::ati, "ATI file", detect_ati, step_final},
};

}  // namespace

extern constinit const format_record ascii_format{"ASCII data pairs and ATI", kept_rows<ascii_codes>,
                                                  kept_rows<ascii_detection>};
