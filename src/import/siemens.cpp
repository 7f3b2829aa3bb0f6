// Siemens spectroscopy import.
//
// The file: ACR-NEMA tag entries (little-endian) and a protocol text of "key = value" lines, both
// searched as bytes in the part before the last 8192 bytes (up to 1 MiB of it), then one FID of
// 1024 points, each two 32-bit little-endian floats; the stored second value is the negated real
// part and the first the imaginary part. A tag's value starts 8 bytes after the tag and ends at
// the next NUL; a key's value is the second token of its line. Tests:
// tests/import/test_siemens.cpp (built files and the shared instrument file).
#include "import/siemens.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/services.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pairs.h"

namespace {

constexpr int32_t SIEMENS_POINTS = 1024;
constexpr unsigned char MANUFACTURER[4] = {0x08, 0x00, 0x70, 0x00};
constexpr unsigned char ACQUISITION_DATE[4] = {0x08, 0x00, 0x22, 0x00};

// The separators of the key values: a tab as well as a blank stands between a key, its "=" and
// its value in the instruments' protocol text.
constexpr std::string_view NAME_SEPARATORS{"\b\t \"=\r\n"};
constexpr std::string_view NUMBER_SEPARATORS{"\t =\r\n"};

constexpr protocol_key SIEMENS_KEYS[] = {
    {"tProtocolName", protocol_key::text},
    {"lAverages", protocol_key::averages},
    {"alTE[0]", protocol_key::echo_time},
    {"sTXSPEC.lFrequency", protocol_key::frequency},
    {"sTXSPEC.asNucleusInfo[0].lFrequency", protocol_key::frequency},
    {"sRXSPEC.alDwellTime[0]", protocol_key::dwell_time},
};

void store_key(const protocol_key& k, const std::string& value, cdff_header& h) {
    switch (k.use) {
        case protocol_key::text:
            copy_text(h.pulse_program, TEXT_SIZE, value, TEXT_SIZE - 1);
            break;
        case protocol_key::averages:
            h.averages = token_integer(value);
            break;
        case protocol_key::echo_time:
            h.delay = static_cast<float>(token_number(value) / 1000.0);
            break;
        case protocol_key::frequency:
            h.frequency[0] = header_float(whole_token_number(value) / 1000000.0);
            break;
        case protocol_key::dwell_time: {
            // A dwell time of 0 or less gives no sweep width: the fixed one stays.
            const double dwell = token_number(value) / 1000000000.0;
            if (dwell > 0) h.sweep_width[0] = static_cast<float>(0.5 / dwell);
            break;
        }
    }
}

}  // namespace

std::vector<std::string> split_tokens(std::string_view text, std::string_view separators) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(separators, pos);
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        tokens.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

std::optional<std::string> tag_value(std::string_view region, const unsigned char tag[4]) {
    const size_t v = region.find(std::string_view(reinterpret_cast<const char*>(tag), 4));
    if (v == std::string_view::npos || v + 8 > region.size()) return std::nullopt;
    const size_t e = region.find('\0', v + 8);
    if (e == std::string_view::npos) return std::nullopt;
    return std::string(region.substr(v + 8, std::min(e - (v + 8), TAG_VALUE_LIMIT)));
}

std::optional<std::string> key_value(std::string_view region, std::string_view key,
                                     std::string_view separators) {
    const size_t k = region.find(key);
    if (k == std::string_view::npos || k == 0) return std::nullopt;
    const size_t e = region.find('\n', k);
    if (e == std::string_view::npos) return std::nullopt;
    const auto tokens = split_tokens(region.substr(k, std::min(e - k, TAG_VALUE_LIMIT)), separators);
    if (tokens.size() < 2) return std::nullopt;
    return tokens[1];
}

void read_protocol(std::string_view region, const protocol_key* keys, size_t n, cdff_header& h) {
    if (auto date = tag_value(region, ACQUISITION_DATE)) {
        const auto tokens = split_tokens(*date, NAME_SEPARATORS);
        if (!tokens.empty()) copy_text(h.date, TEXT_SIZE, tokens[0], TEXT_SIZE - 1);
    }
    for (size_t i = 0; i < n; ++i) {
        const auto separators = keys[i].use == protocol_key::text ? NAME_SEPARATORS : NUMBER_SEPARATORS;
        if (auto value = key_value(region, keys[i].key, separators)) store_key(keys[i], *value, h);
    }
}

void take_water_carrier(cdff_header& h, double shift_hz, bool warn) {
    h.offset[0] = static_cast<float>(WATER_CARRIER_PPM * h.frequency[0] + shift_hz);
    if (warn)
        warning_box(
            "The file gives no reference for its frequency axis: the carrier is taken at the water "
            "resonance, 4.8 ppm.");
}

void set_siemens_fixed_values(cdff_header& h) {
    h.date[0] = '\0';  // no date of an earlier import stays
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.points[d] = d == 0 ? SIEMENS_POINTS : 1;
        h.frequency[d] = h.sweep_width[d] = 1.0f;
        h.acquisition_mode[d] = 1;
        h.domain[d] = 0;
    }
}

bool manufacturer_is(std::string_view region, const char* maker) {
    const auto value = tag_value(region, MANUFACTURER);
    return value && strcasecmp(value->substr(0, 7).c_str(), maker) == 0;
}

std::string searched_region(const import_probe& probe, int64_t limit) {
    const int64_t length = std::min(probe.size() - SIEMENS_SAMPLE_BYTES, limit);
    std::string region;
    if (length <= 0) return region;
    region.resize(static_cast<size_t>(length));
    if (!probe.read_at(0, region.data(), length)) region.clear();
    return region;
}

bool is_tag_file_of(const import_probe& probe, const char* maker, int64_t region_limit) {
    if (probe.size() - SIEMENS_SAMPLE_BYTES > region_limit) return false;
    const auto region = searched_region(probe, region_limit);
    return !region.empty() && manufacturer_is(region, maker);
}

int read_tag_file(import_job& job, const tag_file_reading& r) {
    cdff_header& h = *job.header;
    set_siemens_fixed_values(h);
    const auto region = searched_region(*job.probe, r.region_limit);
    if (region.empty() || !manufacturer_is(region, r.maker))
        return report_refusal(job.path,
                              std::string("is not a ") + r.what + " file: no " + r.maker +
                                  " manufacturer tag lies before its last 8192 bytes.",
                              r.module);
    read_protocol(region, r.keys, r.key_count, h);
    import_of_comment(h, r.what, job.path);
    // The fixed values stand in for what the protocol does not give, and the user hears of it.
    if (h.sweep_width[0] == 1.0f)
        report_value_replaced(job.path, "no dwell time above 0 (sRXSPEC.alDwellTime[0])",
                              "A sweep width of 1 Hz");
    if (h.frequency[0] == 1.0f)
        report_value_replaced(job.path, "no frequency (sTXSPEC.lFrequency)", "A frequency of 1 MHz");
    return 1;
}

int16_t detect_siemens(detect_context& c) {
    return is_tag_file_of(*c.probe, "SIEMENS", SIEMENS_REGION_LIMIT) ? CODE_SIEMENS : 0;
}

namespace {

// Whether `bytes` hold a run of text as long as a header line: samples never do (a float whose
// four bytes are all printable is rare, and eight of them in a row rarer still), while a file cut
// inside its header ends in its text.
bool holds_header_text(const std::vector<unsigned char>& bytes) {
    constexpr int RUN = 32;
    int run = 0;
    for (unsigned char b : bytes) {
        const bool text = (b >= 0x20 && b < 0x7F) || b == '\n' || b == '\r' || b == '\t';
        run = text ? run + 1 : 0;
        if (run >= RUN) return true;
    }
    return false;
}

}  // namespace

int copy_sample_block(import_job& job, const pair_layout& layout, const char* module) {
    const cdff_header& h = *job.header;
    const int64_t bytes = int64_t{h.points[0]} * point_bytes(layout);
    std::vector<unsigned char> block(static_cast<size_t>(std::max<int64_t>(bytes, 0)));
    if (job.probe->size() >= bytes && job.probe->read_at(job.probe->size() - bytes, block.data(), bytes) &&
        holds_header_text(block)) {
        const std::string text = job.path + "\nends inside its header: the last " + std::to_string(bytes) +
                                 " bytes, where the " + std::to_string(h.points[0]) +
                                 " points of its FID belong, hold header text.\nImport refused.";
        warning_box(text.c_str());
        return 0;
    }
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), job.probe->size() - bytes, h.points[0], layout,
                           job.temp1, job.temp2, job.frame.nan_values) < 0) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "Can't move file pointer to desired location\nin data input file.\n\nError in %s Module", module);
        warning_box(message_buffer);
        return 0;
    }
    return 1;
}

int translate_siemens(import_job& job) {
    if (!read_tag_file(job, {"SIEMENS", "Siemens", SIEMENS_REGION_LIMIT, SIEMENS_KEYS,
                             std::size(SIEMENS_KEYS), "SIEMENS_Parm"}))
        return 0;
    take_water_carrier(*job.header, 0.0, true);
    // The file ends in one row of 1024 points: (imaginary, -real) pairs.
    return copy_sample_block(job, {.first_to_temp2 = true, .negate_second = true}, "Siemens_Data");
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format siemens_codes[] = {
    {.code = CODE_SIEMENS,
     .keyword = "SIEMENS",
     .message_ending = "of Siemens Spectroscopy data.",
     .data_system = "Siemens Import",
     .translate = translate_siemens},
};

constexpr detect_entry siemens_detection[] = {
    {detect_stage::content, detect_place::siemens, "Siemens spectroscopy", detect_siemens,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record siemens_format{"Siemens spectroscopy", kept_rows<siemens_codes>,
                                                    kept_rows<siemens_detection>};
