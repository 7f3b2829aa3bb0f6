// Analogic data.
//
// The data file: a 256-byte header ("M" at byte 1, two NUL-ended texts at 64 and 69 that make
// the comment), then (real, imaginary) pairs of 32-bit integers stored as two 16-bit words, the
// more significant first, each least significant byte first. The point count comes from the
// file's size. The ".ANM" companion (found beside the data file in any letter case) holds
// little-endian floats: the frequency at 2160, the sweep width at 2376 and the frequency of
// dimension 2 at 2604. Tests: tests/import/test_small_instruments.cpp.
#include "import/analogic.h"

#include <cstring>
#include <string>

#include "data/path_util.h"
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

constexpr int ANM_BYTES = 2800;
constexpr int COMMENT_CHARS = 127;

void decode_analogic(const unsigned char* bytes, size_t count, float* values, int64_t& /*integers*/) {
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<float>(analogic_value(bytes + 4 * i));
}

// The float at `at` of the companion, when all four of its bytes lie in the file.
void take_float(const unsigned char* b, int64_t size, int at, float& field) {
    if (extent_fits(size, at, 1, 4)) field = le_float_at(b, at);
}

}  // namespace

int32_t analogic_value(const unsigned char b[4]) {
    return static_cast<int32_t>(uint32_t{b[2]} | uint32_t{b[3]} << 8 | uint32_t{b[0]} << 16 |
                                uint32_t{b[1]} << 24);
}

int Analogic_test(HWND, std::FILE* input) {
    unsigned char head[2];
    if (!read_header_bytes(input, head, sizeof head)) {
        warning_box("Seek error in Analogic_test.");
        return 0;
    }
    return head[1] == 'M' ? 1 : 0;
}

int Analogic_SPCparm(HWND, std::FILE* input, cdff_header& h, int64_t file_size) {
    unsigned char b[ANALOGIC_HEADER_BYTES + 1] = {};
    if (!read_header_bytes(input, b, ANALOGIC_HEADER_BYTES)) {
        warning_box("Seek error in Analogic_SPCparm.");
        return 0;
    }
    h.points[0] = static_cast<int32_t>((file_size - ANALOGIC_HEADER_BYTES) / 4 / 2);
    h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    const std::string comment =
        fixed_text(b + 64, ANALOGIC_HEADER_BYTES - 64) + " " + fixed_text(b + 69, ANALOGIC_HEADER_BYTES - 69);
    copy_text(h.comment, TEXT_SIZE, comment, COMMENT_CHARS);
    keep_printable(h.comment);
    return 1;
}

int Analogic_ANMparm(HWND, std::FILE* companion, cdff_header& h) {
    const int64_t size = file_length(companion);
    unsigned char b[ANM_BYTES];
    if (!read_header_bytes(companion, b, sizeof b)) {
        warning_box("Seek error in Analogic_ANMparm.");
        return 0;
    }
    take_float(b, size, 2160, h.frequency[0]);
    take_float(b, size, 2376, h.sweep_width[0]);
    take_float(b, size, 2604, h.frequency[1]);
    return 1;
}

int Analogic_data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                  int64_t& nan_values) {
    const int64_t size = file_length(input);
    if (fseeko(input, ANALOGIC_HEADER_BYTES, SEEK_SET) != 0) {
        warning_box("Seek error in Analogic_data - Input file.");
        return 0;
    }
    if (std::fseek(temp1, 0, SEEK_SET) != 0) {
        warning_box("Seek error in Analogic_data - Output File 1.");
        return 0;
    }
    if (std::fseek(temp2, 0, SEEK_SET) != 0) {
        warning_box("Seek error in Analogic_data - Output File 2.");
        return 0;
    }
    const sample_layout layout{ANALOGIC_HEADER_BYTES, 4, decode_analogic, row_layout::interleaved, false};
    return pump_samples(input, size, layout, h.points[0], 1, temp1, temp2, "Analogic_data", nan_values)
                   .written
               ? 1
               : 0;
}

int translate_analogic(import_job& job) {
    if (!Analogic_test(job.owner, job.input))
        return report_refusal(job.path, "is not an Analogic data file: its second byte is not M.",
                              "Analogic_test");
    if (!Analogic_SPCparm(job.owner, job.input, *job.header, job.frame.file_size)) return 0;
    // The companion's values are taken when it is there; without it they stay unknown.
    if (job.format_files[0]) Analogic_ANMparm(job.owner, job.format_files[0], *job.header);
    return Analogic_data(job.owner, job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values);
}

int16_t detect_analogic(detect_context& c) {
    const auto head = c.probe->head();
    if (head.size() < 2 || head[1] != 'M') return 0;
    std::FILE* companion = open_companion(c.folder, c.name + ".ANM", "rb");
    if (!companion) return 0;
    std::fclose(companion);
    return CODE_ANALOGIC;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr format_files analogic_files{{companion::after(".ANM")}};

constexpr import_format analogic_codes[] = {
    {.code = CODE_ANALOGIC,
     .keyword = "ANALOGIC",
     .message_ending = "of Analogic data type.",
     .data_system = "Analogic",
     .library_code = 32,
     .translate = translate_analogic,
     .files = &analogic_files},
};

constexpr detect_entry analogic_detection[] = {
    {detect_stage::content, detect_place::analogic, "Analogic, with its .ANM file", detect_analogic,
     step_final, "Analogic header with its .ANM file"},
};

}  // namespace

extern constinit const format_record analogic_format{"Analogic", kept_rows<analogic_codes>,
                                                     kept_rows<analogic_detection>};
