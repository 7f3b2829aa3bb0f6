// SMIS data.
//
// Little-endian: points per row at 0, rows at 4, the data type at 18 (21: complex float pairs),
// a row multiplier at 156, the title from 256 to 342. Samples from byte 512, (real, imaginary)
// float pairs row after row. After them a tail of text lines whose first token is a keyword
// (":SAMPLE_PERIOD", ":OBSERVE_FREQUENCY", ":DECOUPLE_FREQUENCY", ":NO_AVERAGES", ":VAR",
// ":VAR_ARRAY", ":END"), matched exactly. There is no content test; the detection knows the file
// by its extension. Tests: tests/import/test_small_instruments.cpp.
#include "import/smis.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/line_cursor.h"
#include "import/sample_pump.h"

namespace {

constexpr int16_t FLOAT_PAIRS = 21;
constexpr int TITLE_AT = 256, TITLE_END = 343, COMMENT_CHARS = 87;
constexpr int LINE_CHARS = 256;
constexpr const char* SEPARATORS = " ,\t\n\r";

// A value is its whole token or none (NaN): "59Q.79" is not 59.
double number(const std::string& token) {
    return whole_token_number(token);
}

// ":VAR_ARRAY": a value per row after the name and one skipped value, running on over the
// following lines; rows beyond the delay list are read and dropped. False when the file ends
// first.
bool read_var_array(line_cursor& c, std::FILE* input, cdff_header& h) {
    std::string token;
    int taken = -1;  // the skipped value first
    char line[LINE_CHARS + 1];
    while (taken < h.points[1]) {
        while (!c.next(SEPARATORS, token)) {
            if (!read_file_line(line, LINE_CHARS, input)) return false;
            c = line_cursor(line);
        }
        if (taken >= 0 && taken < D1_LIST_SIZE) h.d1_list[taken] = held_float(number(token) / 1000.0);
        ++taken;
    }
    return true;
}

// One tail line; false when it ends the tail, `ran_out` when the file ended inside it.
bool apply_tail_line(const char* line, std::FILE* input, cdff_header& h, bool& ran_out) {
    line_cursor c(line);
    const std::string key = c.next(SEPARATORS);
    std::string skipped, value;
    if (key == ":END") return false;
    if (key == ":OBSERVE_FREQUENCY") {
        // The nucleus, a comma, then the frequency: all the rest, whole ("300,13" is none).
        if (c.next(",\r\n", skipped) && !(value = c.whole_value(" \t")).empty())
            h.frequency[0] = header_float(number(value) / 1000000.0);
        return true;
    }
    if (key == ":VAR_ARRAY") {
        if (h.points[1] > 1 && c.next(SEPARATORS, skipped)) ran_out = !read_var_array(c, input, h);
        return !ran_out;
    }
    // The value is all that follows the skipped word, whole.
    if (!c.next(SEPARATORS, skipped) || (value = c.whole_value(" \t,")).empty()) return true;
    const double v = number(value);
    if (key == ":SAMPLE_PERIOD") {
        // A period of 0 gives no sweep width: the header keeps its value.
        if (v != 0.0) h.sweep_width[0] = header_float(1000000.0 / (v / 10.0));
    } else if (key == ":DECOUPLE_FREQUENCY") {
        h.frequency[1] = held_float(v / 1000000.0);
    } else if (key == ":NO_AVERAGES") {
        h.averages = token_integer(value);
    } else if (key == ":VAR" && strcasecmp(skipped.c_str(), "p90") == 0) {
        h.pulse_length = held_float(v / 10.0);
    }
    return true;
}

// Where the samples end: after those the header gives, or, when the file is shorter, where its
// text tail begins (the first tail keyword after the header), so that no text is read as samples.
int64_t samples_end(std::FILE* input, int64_t size, const cdff_header& h) {
    const int64_t declared = int64_t{std::max(h.points[0], 0)} * std::max(h.points[1], 0) * 8;
    if (declared <= size - SMIS_HEADER_BYTES) return SMIS_HEADER_BYTES + declared;
    static constexpr const char* KEYWORDS[] = {
        ":SAMPLE_PERIOD", ":OBSERVE_FREQUENCY", ":NO_AVERAGES", ":DECOUPLE_FREQUENCY", ":VAR", ":END"};
    constexpr size_t PIECE = 65536, OVERLAP = 32;
    std::string piece;
    for (int64_t at = SMIS_HEADER_BYTES; at < size; at += PIECE) {
        piece.resize(PIECE + OVERLAP);
        if (fseeko(input, static_cast<off_t>(at), SEEK_SET) != 0) break;
        piece.resize(std::fread(piece.data(), 1, piece.size(), input));
        size_t first = std::string::npos;
        for (const char* k : KEYWORDS) first = std::min(first, piece.find(k));
        if (first != std::string::npos) return at + static_cast<int64_t>(first);
    }
    return size;
}

}  // namespace

int SMIS_Parm(HWND, std::FILE* input, cdff_header& h) {
    unsigned char b[SMIS_HEADER_BYTES];
    if (!read_header_bytes(input, b, sizeof b)) return 0;
    h.points[0] = le32_at(b, 0);
    h.points[1] = le32_at(b, 4);
    if (le16_at(b, 18) != FLOAT_PAIRS) {
        warning_box("SMIS data not floating point complex pairs.");
        return 0;
    }
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    const int32_t multiplier = le32_at(b, 156);
    if (multiplier > 1)
        h.points[1] = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{h.points[1]} * multiplier, INT32_MIN, INT32_MAX));
    copy_text(h.comment, TEXT_SIZE, fixed_text(b + TITLE_AT, TITLE_END - TITLE_AT), COMMENT_CHARS);
    keep_printable(h.comment);
    return 1;
}

int SMISData(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
             int64_t& nan_values) {
    const int64_t size = file_length(input);
    if (fseeko(input, SMIS_HEADER_BYTES, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in SMISData Module");
        return 0;
    }
    if (!rewind_scratch(temp1, temp2, "SMISData")) return 0;
    const int64_t end = samples_end(input, size, h);
    const sample_layout layout{SMIS_HEADER_BYTES, 4, decode::float32_le, row_layout::interleaved, false};
    if (!pump_samples(input, end, layout, h.points[0], h.points[1], temp1, temp2, "SMISData", nan_values)
             .written)
        return 0;
    // The tail is read from the end of the samples.
    return fseeko(input, static_cast<off_t>(end), SEEK_SET) == 0 ? 1 : 0;
}

int SMIS_Tail(HWND, std::FILE* input, cdff_header& h) {
    char line[LINE_CHARS + 1];
    bool any = false, ran_out = false;
    while (read_file_line(line, LINE_CHARS, input)) {
        any = true;
        if (!apply_tail_line(line, input, h, ran_out)) break;
    }
    return any && !ran_out ? 1 : 0;
}

int translate_smis(import_job& job) {
    if (!SMIS_Parm(job.owner, job.input, *job.header)) return 0;
    // A row count below 1 would read one row of those the file holds (its text tail counted with
    // them, which can only make a damaged count refused rather than replaced).
    cdff_header& header = *job.header;
    if (!settle_count(
            header.points[1], "the row count " + std::to_string(header.points[1]) + " (byte 4)",
            rows_held(file_length(job.input) - SMIS_HEADER_BYTES, int64_t{std::max(header.points[0], 0)} * 8),
            job.path))
        return 0;
    if (!import_size_fits(header)) return 0;
    if (!SMISData(job.owner, job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values)) return 0;
    cdff_header& h = *job.header;
    SMIS_Tail(job.owner, job.input, h);
    // The tail gives the axis; what it does not give is named and replaced.
    if (!(h.sweep_width[0] > 0.0f)) {
        h.sweep_width[0] = 1.0f;
        report_value_replaced(job.path, "no sample period above 0 (:SAMPLE_PERIOD)", "A sweep width of 1 Hz");
    }
    if (!(h.frequency[0] > 0.0f)) {
        // The header's reset value (-1) is the mark of a tail without the key.
        char text[96] = "no observe frequency above 0 (:OBSERVE_FREQUENCY)";
        if (h.frequency[0] != -1.0f)
            std::snprintf(text, sizeof text, "the observe frequency %g MHz (:OBSERVE_FREQUENCY)",
                          static_cast<double>(h.frequency[0]));
        h.frequency[0] = 1.0f;
        report_value_replaced(job.path, text, "A frequency of 1 MHz");
    }
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

int16_t detect_smis_mrd(detect_context& c) {
    return by_extension(c, ".MRD", nullptr, CODE_SMIS);
}

constexpr import_format smis_codes[] = {
    {.code = CODE_SMIS,
     .keyword = "SMIS",
     .message_ending = "of SMIS type.",
     .data_system = "SMIS",
     .library_code = 21,
     .translate = translate_smis},
};

constexpr detect_entry smis_detection[] = {
    {detect_stage::content, detect_place::smis_mrd, ".MRD: SMIS", detect_smis_mrd, step_final},
};

}  // namespace

extern constinit const format_record smis_format{"SMIS", kept_rows<smis_codes>, kept_rows<smis_detection>};
