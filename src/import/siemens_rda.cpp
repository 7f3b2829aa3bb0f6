// Siemens RDA import.
//
// Header: text lines of "Key: value" between ">>> Begin of header <<<" and a line that begins
// ">>> End"; the keys are compared in their letter case and the value is the token after the key.
// Samples: from the byte after the end line's line end (a first sample may begin with NUL or line
// end bytes), points(2) rows of points(1) points, each two 64-bit little-endian floats, real part
// first. The file's name ends in ".rda" in any letter case. Tests: tests/import/test_siemens.cpp
// (built files and the shared instrument file).
#include "import/siemens_rda.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "import/line_cursor.h"
#include "import/sample_pairs.h"
#include "import/siemens.h"

namespace {

constexpr int LINE_LIMIT = 2047;
constexpr const char* BEGIN_LINE = ">>> Begin of header <<<";
constexpr std::string_view KEY_SEPARATORS{" ,=\r\n"};
constexpr std::string_view END_SEPARATORS{" \r\n"};

void set_fixed_values(cdff_header& h) {
    h.date[0] = '\0';  // no date of an earlier import stays
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.acquisition_mode[d] = 1;
        h.domain[d] = 0;
        h.points[d] = 1;
        h.frequency[d] = h.sweep_width[d] = 0.0f;
    }
}

void store_text(char* field, const std::string& value) {
    copy_text(field, TEXT_SIZE, value, TEXT_SIZE - 1);
}

// One "Key: value" line of the header.
void take_key(const std::string& key, const std::vector<std::string>& tokens, const std::string& whole,
              cdff_header& h) {
    const bool has_value = tokens.size() > 1;
    if (key == "StudyDescription:") {
        store_text(h.pulse_program, has_value ? tokens[1] : "No Experiment listed in imported data header");
        return;
    }
    if (!has_value) return;
    // Texts are the value's first word; a number is the whole value ("123,2" is none).
    const std::string& value = tokens[1];
    if (key == "AcquisitionNumber:") {
        h.points[1] = token_integer(whole);
    } else if (key == "VectorSize:") {
        h.points[0] = token_integer(whole);
    } else if (key == "DwellTime:") {
        // A dwell time of 0 or less gives no sweep width: the fixed one stays.
        const double dwell = token_number(whole);
        if (dwell > 0) h.sweep_width[0] = static_cast<float>(1000000.0 / dwell);
    } else if (key == "MRFrequency:") {
        h.frequency[0] = header_float(whole_token_number(whole));
    } else if (key == "NumberOfAverages:") {
        h.averages = token_integer(whole);
    } else if (key == "PatientName:") {
        store_text(h.comment, value);
    } else if (key == "Nucleus:") {
        char name[TEXT_SIZE];
        copy_text(name, TEXT_SIZE, value, TEXT_SIZE - 1);
        set_nucleus_name(h, name, 1);
    } else if (key == "InstitutionName:") {
        store_text(h.user, value);
    } else if (key == "StudyDate:") {
        store_text(h.date, value);
    }
}

// Reads the header lines up to the end line, which leaves the file at the first sample byte.
// 1 at the end line; 0 when the file ends first or a ">>>" line has nothing after it.
int SIEMENS_RDA_Parm(std::FILE* input, cdff_header& h) {
    set_fixed_values(h);
    if (std::fseek(input, 0, SEEK_SET) != 0) return 0;
    char line[LINE_LIMIT + 1];
    while (read_exact_line(line, LINE_LIMIT, input)) {
        const auto tokens = split_tokens(line, KEY_SEPARATORS);
        if (tokens.empty()) continue;
        if (tokens[0] != ">>>") {
            line_cursor key(line);
            key.next(KEY_SEPARATORS.data());
            take_key(tokens[0], tokens, key.whole_value(" \t="), h);
            continue;
        }
        const std::string_view text(line);
        const auto after = split_tokens(text.substr(text.find(">>>") + 3), END_SEPARATORS);
        if (after.empty()) return 0;
        if (after[0] == "End") {
            take_water_carrier(h, 0.0, false);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int16_t detect_siemens_rda(detect_context& c) {
    if (strcasecmp(c.ext.c_str(), ".rda") != 0) return 0;
    std::FILE* f = c.probe->stream();
    char line[LINE_LIMIT + 1];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !read_exact_line(line, LINE_LIMIT, f)) return 0;
    return std::strcmp(line, BEGIN_LINE) == 0 ? CODE_SIEMENS_RDA : 0;
}

int translate_siemens_rda(import_job& job) {
    cdff_header& h = *job.header;
    if (!SIEMENS_RDA_Parm(job.input, h))
        return report_refusal(job.path, "ends before the line \">>> End of header <<<\".",
                              "SIEMENS_RDA_Parm");
    const long start = std::ftell(job.input);
    if (start < 0) return 0;
    // A row count below 1 would read one row of those the file holds.
    const std::string rows_given = "AcquisitionNumber: " + std::to_string(h.points[1]);
    const int64_t held = rows_held(job.probe->size() - start, int64_t{std::max(h.points[0], 0)} * 16);
    if (!settle_count(h.points[1], rows_given, held, job.path)) return 0;
    note_rows_beyond_count(h.points[1], rows_given, held, job.path);
    if (!import_size_fits(h)) return 0;
    const int64_t points = int64_t{std::max(h.points[0], 1)} * std::max(h.points[1], 1);
    const pair_layout layout{.kind = sample_kind::float64};
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), start, points, layout, job.temp1, job.temp2,
                           job.frame.nan_values) < 0)
        return report_refusal(job.path, "Its samples could not be copied.", "SIEMENS_RDA_Data");
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format siemens_rda_codes[] = {
    {.code = CODE_SIEMENS_RDA,
     .keyword = "SIEMENS_RDA",
     .message_ending = "of Siemens RDA data.",
     .data_system = "Siemens RDA Import",
     .translate = translate_siemens_rda},
};

constexpr detect_entry siemens_rda_detection[] = {
    {detect_stage::content, detect_place::siemens_rda, "Siemens RDA", detect_siemens_rda,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record siemens_rda_format{"Siemens RDA", kept_rows<siemens_rda_codes>,
                                                        kept_rows<siemens_rda_detection>};
