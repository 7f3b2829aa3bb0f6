// The older JEOL single-file formats.
//
// Lambda: a 5632-byte little-endian header ("JEOLUSF001"), then (imaginary, real) pairs of
// little-endian floats. ALS: a 2564- or 2560-byte little-endian header told apart by where
// "WIN NMR VERSION" stands, then a block of real parts (to temp file 2) and a block of imaginary
// parts (to temp file 1), each rows x points floats. Alpha: a 16384-byte header of a VAX ("NFT1"
// "DT01"; integers little-endian, reals VAX D of which the first four bytes count), samples from
// block (n - 1) x 512 as (imaginary, real) pairs of VAX F floats or 32-bit integers. FXQ: a
// 256-byte big-endian header (word 50369), then (imaginary, real) pairs of big-endian 16-bit
// integers scaled by 2^e, one dimension, the point count from the file's size.
//
// Every translation runs its format's test first, also when the keyword names the format, and
// starts from a clean module state. A header shorter than its format's reads as zeros beyond the
// file's end; samples are read up to the end of the file and the output stage completes what is
// missing. Tests: tests/import/test_jeol_older.cpp.
#include "import/jeol_older.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/header_values.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pump.h"

namespace {

void take_text(char* field, const unsigned char* bytes, int at, int width) {
    copy_text(field, TEXT_SIZE, fixed_text(bytes + at, width), width);
    keep_printable(field);
}

bool same_text(const unsigned char* bytes, int at, const char* text) {
    return strncasecmp(reinterpret_cast<const char*>(bytes + at), text, std::strlen(text)) == 0;
}

// The "Can't move file pointer" warning of a data stage that could not seek its input.
int input_seek_failed(const char* routine) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Can't move file pointer to desired location\nin data input file.\n\nError in %s Module",
                  routine);
    warning_box(message_buffer);
    return 0;
}

bool seek_to(std::FILE* input, int64_t offset) {
    return offset >= 0 && fseeko(input, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t rows_of(const cdff_header& h) {
    return h.points[1] < 1 ? 1 : h.points[1];
}

// The format's own test failed on a file the translator was given.
int not_this_format(const import_job& job, const char* what, const char* module) {
    return report_refusal(job.path, std::string("is not a ") + what + " file.", module);
}

// ---- Lambda -----------------------------------------------------------------------------------

constexpr int LAMBDA_DATA = LAMBDA_HEADER_BYTES;

// A spectrometer frequency given as a base and an offset in Hz, in MHz. A base that is no
// frequency (0, below 0, below the least a header may give, not a number) stays what it is, for the output
// stage to name: the offset alone is none.
float base_and_offset_mhz(double base, double offset) {
    const double mhz = base / 1000000.0;
    return header_float(axis_value_usable(axis_field::frequency, mhz) ? (base + offset) / 1000000.0 : mhz);
}

}  // namespace

int16_t JEOL_test(HWND, std::FILE* input, jeol_older_state& jeol_older) {
    unsigned char head[16];
    if (!read_header_bytes(input, head, sizeof head)) {
        warning_box("Seek error in JEOL_test.");
        return 0;
    }
    return same_text(head, 0, "JEOLUSF001") ? 1 : 0;
}

int16_t JEOL_Lambda_parm(HWND, std::FILE* input, cdff_header& h, jeol_older_state& jeol_older,
                         translation_frame& frame) {
    dump_import_header(input, LAMBDA_HEADER_BYTES, "LAMBDA_H.TXT", 1, frame.header_dump);
    std::vector<unsigned char> held(LAMBDA_HEADER_BYTES);
    const unsigned char* b = held.data();
    if (!read_header_bytes(input, held.data(), held.size())) {
        warning_box("Seek error in JEOL_Lambda_parm.");
        return 0;
    }
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.points[0] = le32_at(b, 1240);
    h.points[1] = le32_at(b, 1244);
    jeol_older.rows_at = 1244;
    jeol_older.samples_at = LAMBDA_DATA;
    h.averages = le32_at(b, 1324);
    h.sweep_width[0] = le_float_at(b, 1408);
    h.sweep_width[1] = le_float_at(b, 1412);
    h.delay = held_float(le_double_at(b, 1632));
    h.pulse_length = held_float(le_double_at(b, 1640) * 1000000.0);
    h.frequency[0] = base_and_offset_mhz(le_double_at(b, 2512), le_double_at(b, 2576));
    h.frequency[1] = base_and_offset_mhz(le_double_at(b, 2648), le_double_at(b, 2656));
    h.domain[0] = h.domain[1] = le32_at(b, 1344) != 0 ? 1 : 0;
    take_text(h.comment, b, 719, 63);
    take_text(h.date, b, 1116, 32);
    take_text(h.pulse_program, b, 885, 19);
    return 1;
}

int16_t JEOL_Lambda_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                         jeol_older_state& jeol_older, translation_frame& frame) {
    if (!seek_to(input, LAMBDA_DATA)) return input_seek_failed("JEOL_Lambda_Data");
    if (!rewind_scratch(temp1, temp2, "JEOL_Lambda_Data")) return 0;
    sample_layout layout{LAMBDA_DATA, 4, decode::float32_le, row_layout::interleaved, true};
    return pump_samples(input, file_length(input), layout, h.points[0], rows_of(h), temp1, temp2,
                        "JEOL_Lambda_Data", frame.nan_values)
                   .written
               ? 1
               : 0;
}

// ---- ALS --------------------------------------------------------------------------------------

int16_t JEOL_ALS_test(HWND, std::FILE* input, jeol_older_state& jeol_older) {
    jeol_older.als_version = 0;
    if (!read_header_bytes(input, jeol_older.als_header1, ALS_HEADER1_BYTES)) {
        warning_box("Seek error in JEOL_ALS_test.");
        return 0;
    }
    jeol_older.als_header1[97] = 0;
    if (same_text(jeol_older.als_header1, 82, "WIN NMR VERSION")) return jeol_older.als_version = 1;
    if (!read_header_bytes(input, jeol_older.als_header2, ALS_HEADER2_BYTES)) {
        warning_box("Seek error in JEOL_ALS_test.");
        return 0;
    }
    jeol_older.als_header2[273] = 0;
    if (same_text(jeol_older.als_header2, 258, "WIN NMR VERSION")) return jeol_older.als_version = 2;
    return 0;
}

namespace {

void als_version2(cdff_header& h, const jeol_older_state& jeol_older) {
    const unsigned char* b = jeol_older.als_header2;
    take_text(h.comment, b, 886, 63);
    take_text(h.date, b, 542, 31);
    take_text(h.pulse_program, b, 1304, 39);
    h.sweep_width[0] = le_float_at(b, 1398);
    h.points[0] = le32_at(b, 1386);
    h.points[1] = le32_at(b, 1422);
    h.averages = le32_at(b, 1368);
    h.pulse_length = le_float_at(b, 1140);
    h.domain[0] = le16_at(b, 1474);
    h.frequency[0] = le_float_at(b, 1034);
    // Without a point count the offset position says nothing: the offset stays unset.
    if (h.points[0] != 0) {
        const double sw = h.sweep_width[0];
        h.offset[0] = held_float(le32_at(b, 1410) * sw / h.points[0] - sw / 2.0);
    }
    h.sweep_width[1] = le_float_at(b, 1430);
    h.domain[1] = le16_at(b, 1476);
    h.frequency[1] = le_float_at(b, 1070);
}

int als_header_size(const jeol_older_state& jeol_older) {
    return jeol_older.als_version == 1 ? ALS_HEADER1_BYTES : ALS_HEADER2_BYTES;
}

}  // namespace

int16_t JEOL_ALS_Parm(HWND, std::FILE* input, cdff_header& h, jeol_older_state& jeol_older,
                      translation_frame& frame) {
    dump_import_header(input, als_header_size(jeol_older), "ALS_HDR.TXT", 0, frame.header_dump);
    jeol_older.rows_at = jeol_older.als_version == 1 ? 1246 : 1422;
    jeol_older.samples_at = als_header_size(jeol_older);
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    if (jeol_older.als_version != 1) {
        als_version2(h, jeol_older);
        return 1;
    }
    const unsigned char* b = jeol_older.als_header1;
    h.sweep_width[0] = le_float_at(b, 1222);
    h.points[0] = le32_at(b, 1210);
    h.points[1] = le32_at(b, 1246);
    return 1;
}

int16_t JEOL_ALS_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                      jeol_older_state& jeol_older, translation_frame& frame) {
    const int start = als_header_size(jeol_older);
    if (!seek_to(input, start)) return input_seek_failed("JEOL_ALS_Data");
    if (!rewind_scratch(temp1, temp2, "JEOL_ALS_Data")) return 0;
    if (h.points[0] <= 0 || h.points[0] > frame.file_size / 4) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "pts1d=%d\nfile size =%d", h.points[0],
                      frame.file_size);
        warning_box(message_buffer);
        return 0;
    }
    // Each block as one half of a single row: the first block to temp file 2, the second to 1.
    const int64_t values = int64_t{h.points[0]} * rows_of(h);
    sample_layout layout{start, 4, decode::float32_le, row_layout::halves, true};
    const pump_result r = pump_samples(input, file_length(input), layout, values, 1, temp1, temp2,
                                       "JEOL_ALS_Data", frame.nan_values);
    if (!r.written) return 0;
    if (r.values < 2 * values) {
        warning_box(r.values < values ? "can't read real pts" : "can't read imag pts");
        return 0;
    }
    return 1;
}

// ---- Alpha ------------------------------------------------------------------------------------

float vax_double(const unsigned char bytes[8]) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return vax_value(word);
}

int16_t JEOL_ALPHA_Test(HWND, std::FILE* input, jeol_older_state& jeol_older) {
    if (!read_header_bytes(input, jeol_older.alpha_header, ALPHA_HEADER_BYTES)) {
        warning_box("Seek error in JEOL_ALPHA_Test.");
        return 0;
    }
    return same_text(jeol_older.alpha_header, 0, "NFT1") && same_text(jeol_older.alpha_header, 4, "DT01") ? 1
                                                                                                          : 0;
}

int16_t JEOL_ALPHA_Parm(HWND, std::FILE* input, cdff_header& h, jeol_older_state& jeol_older,
                        translation_frame& frame) {
    dump_import_header(input, ALPHA_HEADER_BYTES, "ALPHAHDR.TXT", 1, frame.header_dump);
    const unsigned char* b = jeol_older.alpha_header;
    h.domain[0] = le16_at(b, 620);
    h.domain[1] = le16_at(b, 624);
    h.acquisition_mode[1] = h.acquisition_mode[0] = le16_at(b, 512);
    h.points[0] = le32_at(b, 552);
    h.points[1] = le32_at(b, 556);
    jeol_older.rows_at = 556;
    jeol_older.samples_at = (int64_t{le32_at(b, 72)} - 1) * 512;
    h.averages = le32_at(b, 588);
    h.pulse_length = vax_double(b + 1896);
    h.delay = vax_double(b + 1888);
    h.sweep_width[0] = vax_double(b + 1816);
    h.sweep_width[1] = vax_double(b + 2424);
    // Each step is kept as a float, as the header holds it.
    for (int d = 0; d < 2; ++d) {
        float sf = vax_double(b + 2152 + 8 * d);
        sf = held_float(double{sf} + vax_double(b + 2184 + 8 * d));
        h.frequency[d] = sf / 1000000.0f;
    }
    take_text(h.comment, b, 6400, 64);
    take_text(h.pulse_program, b, 5440, 64);
    return 1;
}

int16_t JEOL_ALPHA_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                        jeol_older_state& jeol_older, translation_frame& frame) {
    const unsigned char* b = jeol_older.alpha_header;
    const int64_t start = (int64_t{le32_at(b, 72)} - 1) * 512;
    if (!seek_to(input, start)) return input_seek_failed("JEOL_ALPHA_Data");
    if (!rewind_scratch(temp1, temp2, "JEOL_ALPHA_Data")) return 0;
    if (h.points[0] <= 0 || h.points[0] > frame.file_size / 4) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "The header gives %d points a row for a file of %d bytes.\n\nError in JEOL_ALPHA_Data Module",
            h.points[0], frame.file_size);
        warning_box(message_buffer);
        return 0;
    }
    const bool vax = le32_at(b, 516) != 0;
    const int64_t n = h.points[0], rows = rows_of(h);
    sample_layout layout{start, 4, vax ? decode::vax_f : decode::int32_le, row_layout::interleaved, true};
    // A file that ends early gives what it holds; the output stage keeps that and says so.
    return pump_samples(input, file_length(input), layout, n, rows, temp1, temp2, "JEOL_ALPHA_Data",
                        frame.nan_values)
                   .written
               ? 1
               : 0;
}

// ---- FXQ --------------------------------------------------------------------------------------

namespace {

constexpr int32_t FXQ_KEY = 50369;

int16_t be16_at(const unsigned char* b, int at) {
    return big_endian_16(b + at);
}

// Two 16-bit words combined with the high word shifted by 15 bits.
int64_t fxq_pair(const unsigned char* b, int at) {
    return int64_t{be16_at(b, at)} * 32768 + be16_at(b, at + 2);
}

}  // namespace

int FXQ_test(HWND, std::FILE* input, jeol_older_state& jeol_older) {
    unsigned char head[4];
    if (!read_header_bytes(input, head, sizeof head)) warning_box("Seek error in FXQ_test.");
    return big_endian_32(head) == FXQ_KEY ? 1 : 0;
}

int FXQ_parm(HWND, std::FILE* input, cdff_header& h, jeol_older_state& jeol_older, translation_frame& frame) {
    dump_import_header(input, FXQ_HEADER_BYTES, "FXQ_H.TXT", 1, frame.header_dump);
    h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    frame.ri_order = 1;
    h.points[0] = (frame.file_size - FXQ_HEADER_BYTES) / 2;
    if (h.acquisition_mode[0] != 0) h.points[0] /= 2;
    unsigned char b[FXQ_HEADER_BYTES];
    if (!read_header_bytes(input, b, sizeof b)) warning_box("Seek error in FXQ_parm.");
    h.frequency[0] = be16_at(b, 46) / 100.0f;
    h.frequency[1] = be16_at(b, 52) / 100.0f;
    h.sweep_width[0] = be16_at(b, 30);
    h.averages = static_cast<int32_t>(fxq_pair(b, 98));
    jeol_older.fxq_scale_exponent = be16_at(b, 26);
    // A base frequency of 0 is none: the offset alone is no spectrometer frequency.
    if (h.frequency[0] > 0.0f) h.frequency[0] = held_float(h.frequency[0] + fxq_pair(b, 48) / 10000000.0);
    if (h.frequency[1] > 0.0f) h.frequency[1] = held_float(h.frequency[1] + fxq_pair(b, 54) / 10000000.0);
    return 1;
}

int FXQ_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
             jeol_older_state& jeol_older, translation_frame& frame) {
    if (!seek_to(input, FXQ_HEADER_BYTES) || std::fseek(temp1, 0, SEEK_SET) != 0 ||
        std::fseek(temp2, 0, SEEK_SET) != 0) {
        warning_box("Seek error in FXQ_Data.");
        return 0;
    }
    sample_layout layout{FXQ_HEADER_BYTES, 2, decode::int16_be, row_layout::interleaved, false};
    layout.scale = static_cast<float>(std::ldexp(1.0, std::clamp(jeol_older.fxq_scale_exponent, -200, 200)));
    return pump_samples(input, file_length(input), layout, h.points[0], 1, temp1, temp2, "FXQ_Data",
                        frame.nan_values)
                   .written
               ? 1
               : 0;
}

// ---- Translators and detection ------------------------------------------------------------------

namespace {

// The stages of one format: its test, its parameter and its data reader.
template <typename Test, typename Parm, typename Data>
int translate_with(import_job& job, Test test, Parm parm, Data data, const char* what,
                   const char* test_name) {
    jeol_older_state jeol_older{};
    if (!test(job.owner, job.input, jeol_older)) return not_this_format(job, what, test_name);
    cdff_header& h = *job.header;
    if (!parm(job.owner, job.input, h, jeol_older, job.frame)) return 0;
    // A row count below 1 would read one row of those the file holds.
    const std::string rows_given =
        "the row count " + std::to_string(h.points[1]) + " (byte " + std::to_string(jeol_older.rows_at) + ")";
    const int64_t row_bytes = int64_t{std::max(h.points[0], 0)} * 8;
    if (jeol_older.rows_at > 0 &&
        !settle_count(h.points[1], rows_given,
                      rows_held(job.frame.file_size - jeol_older.samples_at, row_bytes), job.path))
        return 0;
    if (!import_size_fits(h)) return 0;
    return data(job.owner, job.input, job.temp1, job.temp2, *job.header, jeol_older, job.frame) ? 1 : 0;
}

bool head_text(const detect_context& c, int at, const char* text) {
    const auto head = c.probe->head();
    const size_t n = std::strlen(text);
    return head.size() >= static_cast<size_t>(at) + n &&
           strncasecmp(reinterpret_cast<const char*>(head.data() + at), text, n) == 0;
}

}  // namespace

int translate_jeol_lambda(import_job& job) {
    return translate_with(job, JEOL_test, JEOL_Lambda_parm, JEOL_Lambda_Data, "JEOL Lambda", "JEOL_test");
}

int translate_jeol_als(import_job& job) {
    return translate_with(job, JEOL_ALS_test, JEOL_ALS_Parm, JEOL_ALS_Data, "JEOL ALS", "JEOL_ALS_test");
}

int translate_jeol_alpha(import_job& job) {
    return translate_with(job, JEOL_ALPHA_Test, JEOL_ALPHA_Parm, JEOL_ALPHA_Data, "JEOL Alpha",
                          "JEOL_ALPHA_Test");
}

int translate_fxq(import_job& job) {
    return translate_with(job, FXQ_test, FXQ_parm, FXQ_Data, "JEOL FXQ", "FXQ_test");
}

int16_t detect_jeol_lambda(detect_context& c) {
    return head_text(c, 0, "JEOLUSF001") ? CODE_JEOL_LAMBDA : 0;
}

int16_t detect_jeol_als(detect_context& c) {
    return head_text(c, 82, "WIN NMR VERSION") || head_text(c, 258, "WIN NMR VERSION") ? CODE_JEOL_ALS : 0;
}

int16_t detect_jeol_alpha(detect_context& c) {
    return head_text(c, 0, "NFT1") && head_text(c, 4, "DT01") ? CODE_JEOL_ALPHA : 0;
}

int16_t detect_fxq(detect_context& c) {
    const auto head = c.probe->head();
    return head.size() >= 4 && big_endian_32(head.data()) == FXQ_KEY ? CODE_FXQ : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format jeol_older_codes[] = {
    {.code = CODE_FXQ,
     .keyword = "FXQ",
     .message_ending = "of JEOL FXQ data type.",
     .data_system = "JEOL FXQ",
     .library_code = 31,
     .translate = translate_fxq},
    {.code = CODE_JEOL_LAMBDA,
     .keyword = "JEOL_LAMBDA",
     .message_ending = "of JEOL Lambda type.",
     .data_system = "JEOL Lambda",
     .library_code = 48,
     .translate = translate_jeol_lambda},
    {.code = CODE_JEOL_ALS,
     .keyword = "JEOL_ALS",
     .message_ending = "of JEOL ALS type.",
     .data_system = "JEOL ALS",
     .library_code = 65,
     .translate = translate_jeol_als},
    {.code = CODE_JEOL_ALPHA,
     .keyword = "JEOL_ALPHA",
     .message_ending = "of JEOL Alpha type.",
     .data_system = "JEOL Alpha",
     .library_code = 66,
     .translate = translate_jeol_alpha},
};

constexpr detect_entry jeol_older_detection[] = {
    {detect_stage::content, detect_place::jeol_lambda, "JEOL Lambda", detect_jeol_lambda, step_final,
     "JEOL Lambda header"},
    {detect_stage::content, detect_place::jeol_als, "JEOL ALS", detect_jeol_als, step_final,
     "JEOL ALS header"},
    {detect_stage::content, detect_place::jeol_alpha, "JEOL Alpha", detect_jeol_alpha, step_final,
     "JEOL Alpha header"},
    {detect_stage::content, detect_place::jeol_fxq, "JEOL FXQ", detect_fxq, step_final, "JEOL FXQ key"},
};

}  // namespace

extern constinit const format_record jeol_older_format{
    "JEOL Lambda, ALS, Alpha and FXQ", kept_rows<jeol_older_codes>, kept_rows<jeol_older_detection>};
