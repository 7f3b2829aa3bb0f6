// GE Medical Systems import.
//
// The version is the float at byte 0: little-endian 9, 10, 11 or 14.x, or big-endian 7 or 8, which
// then read every header field and sample byte-reversed. Bytes 34-43 hold GE_MED_NMR or INVALIDNMR.
// After the header come one frame of points(1) complex points that is skipped and then, receiver
// by receiver, points(2) rows of points(1) points (a skipped frame before each receiver after the
// first); a point is two signed integers of the header's point size, real part first: 4 bytes, or
// 2. Version 10 gives no sizes of its header and is refused. Tests: tests/import/test_ge_medical.cpp.
#include "import/ge_medical.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "data/services.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pairs.h"

namespace {

struct version_layout {
    int version;
    int64_t block;       // header bytes read by the test
    int64_t size_check;  // header bytes the size check counts (0: not known)
    int64_t samples_at;  // where the skipped frame begins
    const char* dump;    // header dump file, or null
};
constexpr version_layout LAYOUTS[] = {
    {7, 39984, 39984, 39984, "GE_MED70.TXT"}, {8, 60464, 60464, 60464, "GE_MED80.TXT"},
    {9, 61440, 61440, 61464, "GE_MED90.TXT"}, {10, 61440, 0, 0, nullptr},
    {11, 61440, 66072, 66072, nullptr},       {14, 61440, 145908, 145908, nullptr},
};
constexpr int LABEL_AT = 34, LABEL_LENGTH = 10, DATE_AT = 16;
constexpr const char* TOO_SHORT = "Expected file size is larger than actual file size, aborting";

const version_layout* layout_of(int version) {
    for (const auto& l : LAYOUTS)
        if (l.version == version) return &l;
    return nullptr;
}

// The version the float at byte 0 names: little-endian readings first, then big-endian; 0 for none.
int version_of(const unsigned char b[4]) {
    uint32_t le;
    std::memcpy(&le, b, 4);
    const float little = std::bit_cast<float>(le), big = std::bit_cast<float>(__builtin_bswap32(le));
    if (little >= 14.0f && little < 15.0f) return 14;
    for (int v : {11, 10, 9})
        if (little == static_cast<float>(v)) return v;
    for (int v : {7, 8})
        if (big == static_cast<float>(v)) return v;
    return 0;
}

// The header block of a recognised file, with readers of its fields in the version's byte order.
struct gems_header {
    const version_layout* layout = nullptr;
    std::vector<unsigned char> block;

    bool big() const { return layout->version <= 8; }
    template <class T>
    T at(int offset, bool big_endian) const {
        T v;
        std::memcpy(&v, block.data() + offset, sizeof v);
        if (big_endian) {
            if constexpr (sizeof(T) == 2) v = std::bit_cast<T>(__builtin_bswap16(std::bit_cast<uint16_t>(v)));
            if constexpr (sizeof(T) == 4) v = std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(v)));
        }
        return v;
    }
    template <class T>
    T at(int offset) const {
        return at<T>(offset, big());
    }
    std::string text(int offset) const {
        const char* p = reinterpret_cast<const char*>(block.data() + offset);
        return std::string(p, strnlen(p, LABEL_LENGTH));
    }
};

bool GEMS_Test(const import_probe& probe, gems_header& g) {
    unsigned char start[4];
    if (!probe.read_at(0, start, 4)) return false;
    g.layout = layout_of(version_of(start));
    if (!g.layout) return false;
    g.block.resize(static_cast<size_t>(g.layout->block));
    if (!probe.read_at(0, g.block.data(), g.layout->block)) return false;
    const std::string label(reinterpret_cast<const char*>(g.block.data() + LABEL_AT), LABEL_LENGTH);
    return strcasecmp(label.c_str(), "GE_MED_NMR") == 0 || strcasecmp(label.c_str(), "INVALIDNMR") == 0;
}

// Receivers in use: the sum of (end - start + 1) over the pairs that are not both 0; 1 for none.
int32_t receivers(const gems_header& g) {
    int64_t sum = 0;
    for (int i = 0; i < 4; ++i) {
        const int16_t start = g.at<int16_t>(200 + 4 * i), end = g.at<int16_t>(202 + 4 * i);
        if (start != 0 || end != 0) sum += int64_t{end} - start + 1;
    }
    return sum > 0 ? static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)) : 1;
}

struct gems_sizes {
    int point_size = 0;
    int64_t frame = 0;  // bytes of one frame
};

int fail(const std::string& path, const char* why) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n%s", path.c_str(), why);
    warning_box(message_buffer);
    return 0;
}

int GEMS_Parm(import_job& job, const gems_header& g, gems_sizes& s) {
    cdff_header& h = *job.header;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) h.points[d] = 1, h.domain[d] = 0, h.acquisition_mode[d] = 1;
    const int version = g.layout->version;
    h.date[0] = '\0';  // no date of an earlier import stays
    if (version <= 9) {
        dump_import_header(job.input, static_cast<long>(g.layout->block), g.layout->dump, 1,
                           job.frame.header_dump);
        copy_text(h.date, TEXT_SIZE, g.text(DATE_AT), LABEL_LENGTH);
        copy_text(h.comment, TEXT_SIZE, g.text(LABEL_AT), LABEL_LENGTH);
    }
    h.points[0] = version <= 8 ? g.at<int16_t>(80) : g.at<uint16_t>(80);
    h.points[1] = g.at<int16_t>(74);
    h.points[2] = receivers(g);
    s.point_size = g.at<int16_t>(82);
    h.sweep_width[0] = to_float(g.at<float>(368), job.frame.nan_values);
    if (!(h.sweep_width[0] > 0)) h.sweep_width[0] = to_float(g.at<float>(216), job.frame.nan_values);
    if (!(h.sweep_width[0] > 0)) {
        // The scanners' own stand-ins, said with what the header gives.
        char text[128];
        std::snprintf(text, sizeof text, "no usable sweep width (it reads %g Hz, and %g Hz at byte 216)",
                      static_cast<double>(g.at<float>(368)), static_cast<double>(g.at<float>(216)));
        report_value_replaced(job.path, text, "A sweep width of 2500 Hz");
        h.sweep_width[0] = 2500.0f;
    }
    h.sweep_width[1] = to_float(g.at<float>(280, true), job.frame.nan_values);
    h.frequency[0] = frequency_in_mhz(g.at<int32_t>(424, version <= 10) / 10.0);
    if (!(h.frequency[0] > 0)) {
        char text[96];
        std::snprintf(text, sizeof text, "no usable spectrometer frequency (it reads %g MHz)",
                      static_cast<double>(h.frequency[0]));
        report_value_replaced(job.path, text, "A frequency of 64 MHz");
        h.frequency[0] = 64.0f;
    }
    if (g.layout->size_check == 0) return fail(job.path, TOO_SHORT);
    if (h.points[0] < 1 || h.points[1] < 1)
        return report_refusal(job.path, "gives no points in a row, or no rows.", "GEMS_Parm");
    if (s.point_size != 4 && s.point_size != 2)
        return report_refusal(job.path,
                              "gives a point size other than 2 or 4 bytes, which this import does not read.",
                              "GEMS_Parm");
    s.frame = 2 * int64_t{s.point_size} * h.points[0];
    int64_t data = 0;
    if (!checked_product({h.points[0], h.points[1], h.points[2], h.points[3], s.point_size, 2}, data) ||
        g.layout->size_check + s.frame + data > job.probe->size())
        return fail(job.path, TOO_SHORT);
    return 1;
}

int GEMS_Data(import_job& job, const gems_header& g, const gems_sizes& s) {
    const cdff_header& h = *job.header;
    const pair_layout layout{.kind = s.point_size == 4 ? sample_kind::int32 : sample_kind::int16,
                             .big_endian = g.big()};
    if (!rewind_scratch(job.temp1, job.temp2))
        return fail(job.path, "File seek error for fout1 in GEMS_Data Module");
    const int64_t row_points = int64_t{h.points[0]} * h.points[1];
    int64_t at = g.layout->samples_at + s.frame;
    for (int32_t d4 = 0; d4 < std::max(h.points[3], 1); ++d4)
        for (int32_t r = 0; r < h.points[2]; ++r) {
            if (r > 0) at += s.frame;
            if (copy_sample_points(job.input, job.probe->size(), at, row_points, layout, job.temp1, job.temp2,
                                   job.frame.nan_values) < 0)
                return fail(job.path, "File seek error for fin in GEMS_Data Module");
            at += row_points * point_bytes(layout);
        }
    return 1;
}

}  // namespace

int16_t detect_ge_medical(detect_context& c) {
    gems_header g;
    return GEMS_Test(*c.probe, g) ? CODE_GEMS : 0;
}

int translate_ge_medical(import_job& job) {
    gems_header g;
    if (!GEMS_Test(*job.probe, g))
        return report_refusal(job.path,
                              "is not a GE Medical Systems file: no version 7 to 14 at its start, or no "
                              "GE_MED_NMR label in its header.",
                              "GEMS_Test");
    gems_sizes s;
    if (!GEMS_Parm(job, g, s) || !import_size_fits(*job.header)) return 0;
    return GEMS_Data(job, g, s);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format ge_medical_codes[] = {
    {.code = CODE_GEMS,
     .keyword = "GEMS",
     .message_ending = "of GE Medical System type.",
     .data_system = "GE Medical Systems",
     .library_code = 44,
     .translate = translate_ge_medical},
};

constexpr detect_entry ge_medical_detection[] = {
    {detect_stage::content, detect_place::ge_medical, "GE Medical Systems", detect_ge_medical, step_final,
     "GE Medical Systems header"},
};

}  // namespace

extern constinit const format_record ge_medical_format{"GE Medical Systems", kept_rows<ge_medical_codes>,
                                                       kept_rows<ge_medical_detection>};
