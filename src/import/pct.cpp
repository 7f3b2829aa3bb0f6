// Process Control Technology data.
//
// Text: lines of at most 80 characters, an empty line read as ";blank line". Line 1 the title,
// line 2 the pulse program, then values at fixed lines: 67 points, 69 pulse length (tenths),
// 70 dwell value d (dwell time (d + 5) / 10 microseconds), 71 delay (ms), 81 scans, 82 the
// frequency in Hz. From line 83 one point a line: real and imaginary part. There is no content
// test; the detection knows the file by its extension. Tests:
// tests/import/test_small_instruments.cpp.
#include "import/pct.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/decimal_word.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/line_cursor.h"
#include "import/sample_pump.h"

namespace {

constexpr int LINE_CHARS = 80;
constexpr const char* SEPARATORS = " ,\t\n\r";
constexpr int COMMENT_CHARS = 127;
constexpr size_t PIECE = 16384;

// Applies the value of parameter line `number` (1-based); false when a needed value is missing.
// A dwell value that gives no dwell time is left in `bad_dwell`.
bool take_line(int number, const char* line, cdff_header& h, std::string& bad_dwell) {
    if (number == 1) {
        copy_text(h.comment, TEXT_SIZE, line, COMMENT_CHARS);
        return true;
    }
    if (number == 2) {
        copy_text(h.pulse_program, TEXT_SIZE, line, TEXT_SIZE - 1);
        return true;
    }
    if (number != 67 && number != 69 && number != 70 && number != 71 && number != 81 && number != 82)
        return true;
    // A value is the whole line: one followed by other bytes ("300,13" too) is none (NaN), and the
    // output stage names it where the data set needs it.
    const std::string token = line_cursor(line).whole_value(" \t");
    if (token.empty()) return false;
    const float v = header_float(whole_token_number(token));
    switch (number) {
        case 67:
            h.points[0] = token_integer(token);
            break;
        case 69:
            h.pulse_length = v / 10.0f;
            break;
        case 70: {
            // Only a number gives a dwell time, and only one above 0 a sweep width.
            const double d = whole_token_number(token);
            const double dwell = ((d + 5.0) / 10.0) / 1000000.0;
            if (std::isfinite(d) && dwell > 0.0)
                h.sweep_width[0] = held_float(1.0 / dwell);
            else
                bad_dwell = token;
            break;
        }
        case 71:
            h.delay = v / 1000.0f;
            break;
        case 81:
            h.averages = token_integer(token);
            break;
        default:
            h.frequency[0] = v / 1000000.0f;
            break;
    }
    return true;
}

bool skip_parameter_lines(std::FILE* input) {
    char line[LINE_CHARS + 1];
    for (int i = 0; i < PCT_PARAMETER_LINES; ++i)
        if (!read_file_line(line, LINE_CHARS, input)) return false;
    return true;
}

bool write_values(std::FILE* file, const std::vector<float>& values) {
    return values.empty() || std::fwrite(values.data(), 4, values.size(), file) == values.size();
}

int refuse_data(const std::string& text) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in PCT_Data Module", text.c_str());
    warning_box(message_buffer);
    return 0;
}

}  // namespace

namespace {

int read_parameters(std::FILE* input, cdff_header& h, std::string& bad_dwell) {
    if (std::fseek(input, 0, SEEK_SET) != 0) warning_box("Seek error in PCT_parm.");
    char line[LINE_CHARS + 1];
    for (int number = 1; number <= PCT_PARAMETER_LINES; ++number)
        if (!read_file_line(line, LINE_CHARS, input) || !take_line(number, line, h, bad_dwell)) return 0;
    h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    return 1;
}

}  // namespace

int PCT_parm(HWND, std::FILE* input, cdff_header& h) {
    std::string bad_dwell;
    return read_parameters(input, h, bad_dwell);
}

int PCT_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h) {
    if (std::fseek(input, 0, SEEK_SET) != 0 || std::fseek(temp1, 0, SEEK_SET) != 0 ||
        std::fseek(temp2, 0, SEEK_SET) != 0) {
        warning_box("Seek error in PCT_Data.");
        return 0;
    }
    if (!skip_parameter_lines(input)) return 0;
    std::vector<float> re, im;
    re.reserve(PIECE), im.reserve(PIECE);
    char line[LINE_CHARS + 1];
    // The points of the data lines up to the first that holds no pair: the output stage keeps
    // them and says so when they are fewer than the header gives.
    for (int64_t i = 0; i < h.points[0]; ++i) {
        line_cursor c(read_file_line(line, LINE_CHARS, input) ? line : "");
        std::string a, b;
        const bool pair = c.next(SEPARATORS, a) && c.next(SEPARATORS, b);
        if (pair) {
            // A sample that is no number stays one: the output stage counts and replaces it.
            re.push_back(header_float(header_number(a)));
            im.push_back(header_float(header_number(b)));
        }
        if (re.size() == PIECE || i + 1 == h.points[0] || !pair) {
            if (!write_values(temp1, re) || !write_values(temp2, im))
                return refuse_data("The temporary files could not be written (disk full?).");
            re.clear(), im.clear();
        }
        if (!pair) break;
    }
    return 1;
}

int translate_pct(import_job& job) {
    std::string bad_dwell;
    if (!read_parameters(job.input, *job.header, bad_dwell))
        return report_refusal(job.path,
                              "ends before its 82 parameter lines, or a line that gives a value holds none.",
                              "PCT_parm");
    if (!bad_dwell.empty()) {
        job.header->sweep_width[0] = 1.0f;
        report_value_replaced(job.path, "the dwell value " + bad_dwell + " (line 70), which is no dwell time",
                              "A sweep width of 1 Hz");
    }
    if (!import_size_fits(*job.header)) return 0;
    return PCT_Data(job.owner, job.input, job.temp1, job.temp2, *job.header);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

int16_t detect_pct_file(detect_context& c) {
    return by_extension(c, ".PCT", nullptr, CODE_PCT);
}

constexpr import_format pct_codes[] = {
    {.code = CODE_PCT,
     .keyword = "PCT",
     .message_ending = "of Process Control Technology data type.",
     .data_system = "Process Control Technology",
     .library_code = 30,
     .translate = translate_pct},
};

constexpr detect_entry pct_detection[] = {
    {detect_stage::content, detect_place::pct, ".PCT: Process Control Technology", detect_pct_file,
     step_final},
};

}  // namespace

extern constinit const format_record pct_format{"Process Control Technology", kept_rows<pct_codes>,
                                                kept_rows<pct_detection>};
