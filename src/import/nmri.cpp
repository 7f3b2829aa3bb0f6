// NMRi data files.
//
// A 2048-byte header of 512 reals, VAX F-floating (tried first) or big-endian IEEE: the form in
// which word 0 is zero, word 106 lies in 0 to 2, word 107 in 0 to 1 and word 119 in 1 to 1000.
// The title is 200 bytes from 1248, each group of four stored as bytes 2 1 4 3. Samples from
// byte 2048 in the header's number form, row by row: the row's real values, then its imaginary
// values; a file that ends early is read to its end. The test runs before every translation,
// also when the keyword names the format. Tests: tests/import/test_nmri.cpp.
#include "import/nmri.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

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

constexpr int TITLE_AT = 1248, TITLE_BYTES = 200;

void convert(const unsigned char* header, nmri_form form, float* words, int64_t& nan_values) {
    const auto decode_words = form == nmri_form::vax ? decode::vax_f : decode::float32_be;
    decode_words(header, NMRI_HEADER_WORDS, words, nan_values);
    // The words of the axis that are no numbers stay so, for the output stage to name.
    for (int k : {99, 100, 118, 119, 229}) {
        int64_t none = 0;
        float v = 0.0f;
        decode_words(header + 4 * k, 1, &v, none);
        if (none == 0) continue;
        words[k] = std::numeric_limits<float>::quiet_NaN();
        nan_values -= none;
    }
}

bool in_range(float v, float low, float high) {
    return v >= low && v <= high;
}

bool plausible(const float* w) {
    return w[0] == 0.0f && in_range(w[106], 0, 2) && in_range(w[107], 0, 1) && in_range(w[119], 1, 1000);
}

// A real header value as an integer, truncated toward zero and held to the int range.
int32_t truncated(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(v), INT32_MIN, INT32_MAX));
}

std::string title_of(const unsigned char* header) {
    char text[TITLE_BYTES + 1] = {};
    for (int i = 0; i < TITLE_BYTES; i += 4) {
        const unsigned char* g = header + TITLE_AT + i;
        text[i] = static_cast<char>(g[1]), text[i + 1] = static_cast<char>(g[0]);
        text[i + 2] = static_cast<char>(g[3]), text[i + 3] = static_cast<char>(g[2]);
    }
    return text;
}

}  // namespace

nmri_form nmri_form_of(const unsigned char* header) {
    if (le32_at(header, 0) != 0) return nmri_form::none;
    float words[NMRI_HEADER_WORDS];
    int64_t tried = 0;  // a form tried is no value read: NMRi_test counts those of the form found
    for (nmri_form form : {nmri_form::vax, nmri_form::ieee}) {
        convert(header, form, words, tried);
        if (plausible(words)) return form;
    }
    return nmri_form::none;
}

int NMRi_test(std::FILE* input, nmri_state& nmri, int64_t& nan_values) {
    unsigned char header[NMRI_HEADER_BYTES];
    nmri.form = nmri_form::none;
    if (!read_header_bytes(input, header, sizeof header)) {
        warning_box("Can't move file pointer to desired position in NMRi test.");
        return 0;
    }
    nmri.form = nmri_form_of(header);
    if (nmri.form == nmri_form::none) return 0;
    convert(header, nmri.form, nmri.words, nan_values);
    return 1;
}

int NMRi_Parm(std::FILE* input, cdff_header& h, const nmri_state& nmri) {
    const float* w = nmri.words;
    h.points[0] = truncated(w[99]);
    h.sweep_width[0] = w[100];
    h.offset[0] = held_float(w[100] / 2.0 + w[101]);
    h.averages = truncated(w[103]);
    h.acquisition_mode[0] = w[106] == 1.0f ? 2 : w[106] <= 0.0f ? 1 : 0;
    h.domain[0] = static_cast<int16_t>(truncated(w[107]));
    h.delay = w[112] / 1000000.0f;
    h.frequency[1] = w[118];
    h.frequency[0] = w[119];
    h.pulse_length = w[128];
    h.d1_list[0] = w[199];
    std::fill(h.d1_list + 1, h.d1_list + D1_LIST_SIZE, 0.0f);
    h.points[1] = truncated(w[219]);  // 0 marks one row; settled in translate_nmri
    h.sweep_width[1] = w[229];
    unsigned char header[NMRI_HEADER_BYTES];
    if (!read_header_bytes(input, header, sizeof header)) {
        warning_box("Can't move file pointer to desired position in NMRi Parm.");
        return 0;
    }
    copy_text(h.comment, TEXT_SIZE, title_of(header), TEXT_SIZE - 1);
    keep_printable(h.comment);
    return 1;
}

int NMRi_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
              const nmri_state& nmri, int64_t& nan_values) {
    if (!position_for_samples(input, NMRI_HEADER_BYTES, temp1, temp2, "in data for NMRi input file."))
        return 0;
    const sample_layout layout{NMRI_HEADER_BYTES, 4,
                               nmri.form == nmri_form::vax ? decode::vax_f : decode::float32_be,
                               row_layout::halves, false};
    return pump_samples(input, file_length(input), layout, h.points[0], h.points[1], temp1, temp2,
                        "NMRi_Data", nan_values)
                   .written
               ? 1
               : 0;
}

int translate_nmri(import_job& job) {
    nmri_state nmri{};
    if (!NMRi_test(job.input, nmri, job.frame.nan_values))
        return report_refusal(
            job.path,
            "is not an NMRi file: its word 0 is not zero, or its words 106, 107 and 119 are out of "
            "range.",
            "NMRi_test");
    cdff_header& h = *job.header;
    if (!NMRi_Parm(job.input, h, nmri)) return 0;
    char rows_given[64];
    std::snprintf(rows_given, sizeof rows_given, "the row count %g (word 219)",
                  static_cast<double>(nmri.words[219]));
    const int64_t held =
        rows_held(job.frame.file_size - NMRI_HEADER_BYTES, int64_t{std::max(h.points[0], 0)} * 8);
    if (!settle_count(h.points[1], rows_given, held, job.path, true)) return 0;
    note_rows_beyond_count(h.points[1], rows_given, held, job.path);
    if (!import_size_fits(h)) return 0;
    return NMRi_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, nmri, job.frame.nan_values);
}

int16_t detect_nmri(detect_context& c) {
    unsigned char header[NMRI_HEADER_BYTES] = {};
    const auto head = c.probe->head();
    if (!head.empty()) std::memcpy(header, head.data(), std::min<size_t>(head.size(), sizeof header));
    return nmri_form_of(header) != nmri_form::none ? CODE_NMRI : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format nmri_codes[] = {
    {.code = CODE_NMRI,
     .keyword = "NMRI",
     .message_ending = "of NMRi type.",
     .data_system = "NMRi",
     .library_code = 46,
     .translate = translate_nmri},
};

constexpr detect_entry nmri_detection[] = {
    {detect_stage::content, detect_place::nmri, "NMRi", detect_nmri, step_final, "NMRi header"},
};

}  // namespace

extern constinit const format_record nmri_format{"NMRi", kept_rows<nmri_codes>, kept_rows<nmri_detection>};
