// Hitachi R-1500 data.
//
// The ".prm" parameter file beside the sample file (any letter case), exactly 384 bytes of
// big-endian 16-bit words: the pulse sequence at 0, the spectral width in ppm at 2, scans at 4,
// the delay in tenths at 8, the pulse length at 14, and the texts user (188), date (208) and
// comment (228). The sample file holds 4096 big-endian 16-bit real samples from byte 0 at a fixed
// 60 MHz; a short one is completed with zeros. Named by its keyword, the parameter file must be
// there all the same. Tests: tests/import/test_small_instruments.cpp.
#include "import/hitachi.h"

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

constexpr float FREQUENCY_MHZ = 60.0f;
constexpr int COMMENT_CHARS = 127;

int16_t word_at(const hitachi_state& hitachi, int at) {
    return big_endian_16(hitachi.prm + at);
}

void take_text(const hitachi_state& hitachi, char* field, int at, int width) {
    copy_text(field, TEXT_SIZE, fixed_text(hitachi.prm + at, width), COMMENT_CHARS);
    keep_printable(field);
}

// The parameter file beside the sample file, when it is exactly 384 bytes long.
std::FILE* open_prm(const std::string& folder, const std::string& name) {
    std::FILE* f = open_companion(folder, name + ".prm", "rb");
    if (f && file_length(f) != HITACHI_PRM_BYTES) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace

int Hitachi_Test(const std::string& folder, const std::string& name, hitachi_state& hitachi) {
    hitachi = hitachi_state{};
    std::FILE* f = open_prm(folder, name);
    if (!f) return 0;
    hitachi.read = std::fread(hitachi.prm, 1, HITACHI_PRM_BYTES, f) == HITACHI_PRM_BYTES;
    std::fclose(f);
    return hitachi.read ? 1 : 0;
}

int Hitachi_Parm(std::FILE*, cdff_header& h, const hitachi_state& hitachi) {
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.points[d] = 1;
        h.frequency[d] = FREQUENCY_MHZ;
        h.sweep_width[d] = 1.0f;
        h.acquisition_mode[d] = h.domain[d] = 0;
    }
    h.points[0] = HITACHI_POINTS;
    if (!hitachi.read) return 0;
    const int16_t sequence = word_at(hitachi, 0);
    copy_text(h.pulse_program, TEXT_SIZE,
              sequence == 0   ? "one_pulse"
              : sequence == 1 ? "two_pulse_sequence"
                              : "undefined",
              TEXT_SIZE - 1);
    h.sweep_width[0] = word_at(hitachi, 2) * h.frequency[0];
    h.averages = word_at(hitachi, 4);
    h.delay = word_at(hitachi, 8) * 0.1f;
    h.pulse_length = word_at(hitachi, 14);
    take_text(hitachi, h.user, 188, 20);
    take_text(hitachi, h.date, 208, 20);
    take_text(hitachi, h.comment, 228, 40);
    return 1;
}

int Hitachi_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h, int64_t& nan_values) {
    const int64_t size = file_length(input);
    if (std::fseek(input, 0, SEEK_SET) != 0 || std::fseek(temp1, 0, SEEK_SET) != 0 ||
        std::fseek(temp2, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in Hitachi_Data "
            "Module");
        return 0;
    }
    // The samples the file holds; the output stage keeps them when they are fewer.
    const sample_layout layout{0, 2, decode::int16_be, row_layout::single, false};
    return pump_samples(input, size, layout, h.points[0], h.points[1], temp1, temp2, "Hitachi_Data",
                        nan_values)
                   .written
               ? 1
               : 0;
}

int translate_hitachi(import_job& job) {
    hitachi_state hitachi{};
    if (!Hitachi_Test(job.folder, job.name, hitachi))
        return report_refusal(
            job.path, "has no Hitachi R-1500 parameter file " + job.name + ".prm of 384 bytes beside it.",
            "Hitachi_Test");
    if (!Hitachi_Parm(job.input, *job.header, hitachi)) return 0;
    cdff_header& h = *job.header;
    if (std::strlen(h.comment) < COMMENT_CHARS) append_text(h.comment, COMMENT_CHARS + 1, "; ");
    if (std::strlen(h.comment) < COMMENT_CHARS)
        append_text(h.comment, COMMENT_CHARS + 1, "Hitachi R-1500 import of " + job.path);
    return Hitachi_Data(job.input, job.temp1, job.temp2, h, job.frame.nan_values);
}

int16_t detect_hitachi(detect_context& c) {
    std::FILE* f = open_prm(c.folder, c.name);
    if (!f) return 0;
    std::fclose(f);
    return CODE_HITACHI;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format hitachi_codes[] = {
    {.code = CODE_HITACHI,
     .keyword = "HITACHI",
     .message_ending = "of Hitachi R-1500 Spectroscopy data.",
     .data_system = "Hitachi R-1500 Import",
     .translate = translate_hitachi},
};

constexpr detect_entry hitachi_detection[] = {
    {detect_stage::content, detect_place::hitachi, "Hitachi R-1500", detect_hitachi,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record hitachi_format{"Hitachi R-1500", kept_rows<hitachi_codes>,
                                                    kept_rows<hitachi_detection>};
