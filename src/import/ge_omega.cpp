// GE Omega exports.
//
// The header is text lines of a keyword and its value (separators blank, "=", ",", tab and angle
// brackets; keywords in any case); the first two lines start with block_size and groupnum. A
// line BEGIN DATA ends the header of a one-file export, and the samples start with the byte after
// that line's end. Samples: rows of complex points, each a big-endian 32-bit float real part and
// imaginary part. A two-file export's header beside its data is read the same way; its samples
// are read from the data file's start even when the header holds a BEGIN DATA line.
// Tests build their files with tests/import/test_ge_omega.cpp.
#include "import/ge_omega.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/line_cursor.h"
#include "import/sample_pump.h"

namespace {

constexpr int LINE_MAX_CHARS = 255;
constexpr int TEST_LINE_MAX = 127;
constexpr int TEXT_MAX = 127;
constexpr const char* SEPARATORS = " =,\t\n\r<>";

bool is(const std::string& word, const char* keyword) {
    return strcasecmp(word.c_str(), keyword) == 0;
}

// A number is its whole token or none: "51Q" is not 51. An integer that is none reads as 0, a real
// as NaN (for the output stage to name).
int32_t integer_of(const std::string& token) {
    return token_integer(token);
}
double real_of(const std::string& token) {
    return whole_token_number(token);
}

// The first token of a line.
std::string first_token(const char* line) {
    line_cursor c(line);
    return c.next(SEPARATORS);
}

// The pulse program of a seq_source path: the name after its last "/", up to its first ".",
// at most 19 characters.
std::string program_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    return name.substr(0, 19);
}

// Applies one header line; true when it ends the header (a BEGIN line with a further token).
bool take_line(const char* line, cdff_header& h, omega_state& omega, int16_t& ri_order, int64_t& nan_values) {
    line_cursor c(line);
    std::string key;
    if (!c.next(SEPARATORS, key)) return false;
    const std::string rest = c.rest();
    if (is(key, "comment")) {
        const std::string text = OMEGA_copy_text(rest, rest.size());
        if (!text.empty()) copy_text(h.comment, TEXT_SIZE, text, TEXT_MAX);
        return false;
    }
    if (is(key, "date")) {
        const std::string text = OMEGA_copy_text(rest, 39);
        if (!text.empty()) copy_text(h.date, TEXT_SIZE, text, TEXT_MAX);
        return false;
    }
    if (is(key, "seq_source")) {
        line_cursor path(rest.c_str());
        std::string token;
        if (path.next(" \r\n", token)) copy_text(h.pulse_program, TEXT_SIZE, program_of(token), TEXT_MAX);
        return false;
    }
    // A number is the whole value after the key and its "=".
    const std::string number = c.whole_value(" =\t");
    std::string value;
    if (!c.next(SEPARATORS, value)) return false;
    if (is(key, "BEGIN")) {
        omega.data_in_file = is(value, "DATA");
        return true;
    }
    value = number;
    if (is(key, "dim0"))
        h.points[0] = integer_of(value);
    else if (is(key, "dim1"))
        h.points[1] = integer_of(value);
    else if (is(key, "ftflag0"))
        h.domain[0] = static_cast<int16_t>(integer_of(value));
    else if (is(key, "ftflag1"))
        h.domain[1] = static_cast<int16_t>(integer_of(value));
    else if (is(key, "reverse0"))
        ri_order = static_cast<int16_t>(std::clamp(integer_of(value), -32768, 32767));
    else if (is(key, "spec_width0"))
        h.sweep_width[0] = header_float(real_of(value));
    else if (is(key, "spec_width1"))
        h.sweep_width[1] = header_float(real_of(value));
    else if (is(key, "dim0_freq"))
        h.frequency[0] = header_float(real_of(value));
    else if (is(key, "dim1_freq"))
        h.frequency[1] = header_float(real_of(value));
    else if (is(key, "of0"))
        h.offset[0] = to_float(real_of(value), nan_values);
    else if (is(key, "of1"))
        h.offset[1] = to_float(real_of(value), nan_values);
    else if (is(key, "na"))
        h.averages = integer_of(value);
    else if (is(key, "pd"))
        h.delay = to_float(real_of(value) / 1e6, nan_values);
    else if (is(key, "pw"))
        h.pulse_length = to_float(real_of(value), nan_values);
    return false;
}

int seek_failed(const char* where) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Can't move file pointer to desired location\n%s",
                  where);
    warning_box(message_buffer);
    return 0;
}

}  // namespace

std::string OMEGA_copy_text(const std::string& source, size_t n) {
    const size_t start = source.find_first_not_of(" \t");
    if (start == std::string::npos || start >= n) return {};
    return source.substr(start, std::min(n, source.size()) - start);
}

int OMEGA_Test(std::FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    char line[TEST_LINE_MAX + 1];
    if (!read_exact_line(line, TEST_LINE_MAX, file) || std::string(line) == BLANK_LINE_TEXT) return 0;
    if (!is(first_token(line), "block_size")) return 0;
    if (!read_exact_line(line, TEST_LINE_MAX, file)) return 0;
    return is(first_token(line), "groupnum") ? 1 : 0;
}

int16_t detect_omega_one_file(detect_context& c) {
    return c.probe && OMEGA_Test(c.probe->stream()) ? CODE_OMEGA_ONE_FILE : 0;
}

int OMEGAParm(std::FILE* file, cdff_header& h, omega_state& omega, int16_t& ri_order, int64_t& nan_values) {
    omega.data_in_file = false;
    if (!file || std::fseek(file, 0, SEEK_SET) != 0)
        return seek_failed("in data input file in OMEGAParm function.");
    h.acquisition_mode[0] = 1;
    h.total_lb[0] = 0.0f;
    char line[LINE_MAX_CHARS + 1];
    if (!read_exact_line(line, LINE_MAX_CHARS, file) || std::string(line) == BLANK_LINE_TEXT) {
        warning_box("The GE Omega header is empty or opens with an empty line.\n\nError in OMEGAParm Module");
        return 0;
    }
    do {
        if (take_line(line, h, omega, ri_order, nan_values)) return 1;
    } while (read_exact_line(line, LINE_MAX_CHARS, file));
    return 1;
}

int OMEGA_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& h, const omega_state& omega,
               int64_t& nan_values, const std::string& path) {
    long start = 0;
    if (omega.data_in_file) {
        start = data ? std::ftell(data) : -1;
        if (start < 0) return seek_failed("in data input file in TRANOMEG.");
    } else if (!data || std::fseek(data, 0, SEEK_SET) != 0) {
        return seek_failed("in data input file in TRANOMEG.");
    }
    if (std::fseek(temp1, 0, SEEK_SET) != 0) return seek_failed("in data temp file #1 in TRANOMEG.");
    if (std::fseek(temp2, 0, SEEK_SET) != 0) return seek_failed("in data temp file #2 in TRANOMEG.");
    const int64_t row_bytes = int64_t{std::max(h.points[0], 1)} * 8;
    const int64_t rows_held = std::max<int64_t>(file_length(data) - start, 0) / row_bytes;
    const std::string rows_given = "dim1 = " + std::to_string(h.points[1]);
    if (!settle_count(h.points[1], rows_given, rows_held, path)) return 0;
    note_rows_beyond_count(h.points[1], rows_given, rows_held, path);
    if (!import_size_fits(h)) return 0;
    const sample_layout layout{start, 4, decode::float32_be, row_layout::interleaved};
    const pump_result pumped = pump_samples(data, file_length(data), layout, h.points[0], h.points[1], temp1,
                                            temp2, "TRANOMEG", nan_values);
    return pumped.written ? 1 : 0;
}

// A one-file export opens with its block_size and groupnum lines and holds its samples after a
// BEGIN DATA line: a file without either is not one, whatever keyword named it.
int translate_omega_one_file(import_job& job) {
    constexpr const char* ROUTINE = "OMEGAParm";
    if (!OMEGA_Test(job.input))
        return report_refusal(
            job.path, "is no GE Omega one-file export: no block_size and groupnum lines open it.", ROUTINE);
    omega_state omega{};
    if (!OMEGAParm(job.input, *job.header, omega, job.frame.ri_order, job.frame.nan_values)) return 0;
    if (!omega.data_in_file)
        return report_refusal(job.path, "is no GE Omega one-file export: no BEGIN DATA line ends its header.",
                              ROUTINE);
    return OMEGA_Data(job.input, job.temp1, job.temp2, *job.header, omega, job.frame.nan_values, job.path);
}

int translate_omega_two_file(import_job& job) {
    omega_state omega{};
    if (!OMEGAParm(job.format_files[0], *job.header, omega, job.frame.ri_order, job.frame.nan_values))
        return 0;
    // The samples are the whole data file, whatever the header says of BEGIN DATA.
    omega.data_in_file = false;
    return OMEGA_Data(job.input, job.temp1, job.temp2, *job.header, omega, job.frame.nan_values, job.path);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// GE Omega data in two files: a power-of-two number of 32-bit samples and a header beside it.
int16_t detect_omega_two_file(detect_context& c) {
    if (!power_of_two(4 * c.probe->size())) return 0;
    for (const char* ext : {".hed", ".h"}) {
        std::string header = find_companion(c.folder, c.name + ext);
        std::FILE* f = header.empty() ? nullptr : std::fopen(header.c_str(), "r");
        if (!f) continue;
        std::fclose(f);
        c.companion = header;
        return CODE_OMEGA_TWO_FILE;
    }
    return 0;
}

// The header companion: the one the detection found, else name.hed, else name.h.
std::string omega_header_path(const import_job& job) {
    if (!job.companion.empty()) return job.companion;
    for (const char* ext : {".hed", ".h"}) {
        std::string found = find_companion(job.folder, job.name + ext);
        if (!found.empty()) return found;
    }
    return {};
}

constexpr format_files two_file_files{{companion::found_by(
    omega_header_path, "r", "Could not open %s.hed (or .h), the header of GE Omega two-file data.",
    companion_says::input)}};

constexpr import_format ge_omega_codes[] = {
    {.code = CODE_OMEGA_ONE_FILE,
     .keyword = "OMEGA_ONE_FILE",
     .message_ending = "of Raw GE Omega one File data type.",
     .data_system = "GE Omega 1-file export",
     .library_code = 9,
     .translate = translate_omega_one_file},
    {.code = CODE_OMEGA_TWO_FILE,
     .keyword = "OMEGA_TWO_FILE",
     .message_ending = "of GE Omega two file data type.",
     .data_system = "GE Omega 2-file export",
     .library_code = 10,
     .translate = translate_omega_two_file,
     .files = &two_file_files},
};

constexpr detect_entry ge_omega_detection[] = {
    {detect_stage::content, detect_place::omega_one_file, "GE Omega one-file", detect_omega_one_file,
     step_final, "GE Omega one-file export, over any code found so far"},
    {detect_stage::content, detect_place::omega_two_file,
     "GE Omega two-file: header beside a power-of-two data file", detect_omega_two_file,
     step_while_unset | step_final, "GE Omega data beside a .hed or .h header"},
};

}  // namespace

extern constinit const format_record ge_omega_format{"GE Omega", kept_rows<ge_omega_codes>,
                                                     kept_rows<ge_omega_detection>};
