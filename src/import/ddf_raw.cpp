// DDF raw import.
//
// The descriptor (the input's name with ".ddf", any letter case, read only) is text: its second
// line begins DATA DESCRIPTOR FILE; "DIM: d" lines choose the dimension that the "npts:" lines
// after them describe (point count, and the sweep width: dimension 1 from a dwell time in
// microseconds three tokens on, dimensions 2 and 3 four tokens on, dimension 4 three tokens on).
// The ".raw" file holds the points from its first byte, dimension 1 fastest up to dimension 4,
// each two 16-bit little-endian integers, real part first. Tests: tests/import/test_ge_medical.cpp.
#include "import/ddf_raw.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pairs.h"
#include "import/siemens.h"

namespace {

constexpr int LINE_LIMIT = 512;
constexpr std::string_view SEPARATORS{" \r\n"};

struct descriptor {
    std::FILE* file = nullptr;
    ~descriptor() {
        if (file) std::fclose(file);
    }
};

// Opens the descriptor beside a ".raw" input and reads its first two lines; false (closed) when it
// is none.
bool DDF_RAW_Test(const std::string& folder, const std::string& name, const std::string& ext, descriptor& d) {
    if (strcasecmp(ext.c_str(), ".raw") != 0) return false;
    const std::string path = find_companion(folder, name + ".ddf");
    if (path.empty() || !(d.file = open_for_reading(path.c_str()))) return false;
    char line[LINE_LIMIT + 1];
    if (read_file_line(line, LINE_LIMIT, d.file) && read_file_line(line, LINE_LIMIT, d.file)) {
        const auto t = split_tokens(line, SEPARATORS);
        if (t.size() >= 3 && t[0] == "DATA" && t[1] == "DESCRIPTOR" && t[2] == "FILE") return true;
    }
    std::fclose(d.file);
    d.file = nullptr;
    return false;
}

bool is(const std::string& token, const char* key) {
    return strcasecmp(token.c_str(), key) == 0;
}

// The text after the key that ends at `key_end` and the one separator after it, up to CR or LF.
std::string rest_after(const std::string& line, size_t key_end) {
    std::string rest = line.substr(std::min(line.size(), key_end + 1));
    return rest.substr(0, rest.find_first_of("\r\n"));
}

// Where the n-th token (from 0) of the line ends.
size_t end_of_token(const std::string& line, int n) {
    size_t pos = 0;
    for (int i = 0; i <= n; ++i) {
        const size_t start = line.find_first_not_of(SEPARATORS, pos);
        if (start == std::string::npos) return line.size();
        pos = line.find_first_of(SEPARATORS, start);
        if (pos == std::string::npos) return line.size();
    }
    return pos;
}

// An "npts:" line for dimension d (1 to 4): the point count and, where its token is there, the
// sweep width.
void take_points(const std::vector<std::string>& t, size_t at, int d, cdff_header& h, int64_t& nan_values) {
    if (d < 1 || at + 1 >= t.size()) return;
    h.points[d - 1] = token_integer(t[at + 1]);
    const size_t width_at = at + 1 + (d == 1 || d == 4 ? 3 : 4);
    if (width_at >= t.size()) return;
    const double v = whole_token_number(t[width_at]);
    if (d == 1) {
        // A dwell time of 0 or less gives no sweep width.
        if (v > 0) h.sweep_width[0] = to_float(1000000.0 / (2 * v), nan_values);
    } else {
        h.sweep_width[d - 1] = to_float(v, nan_values);
    }
}

struct descriptor_state {
    int dimension = 0;
    bool after_dim = false;  // the line right after a "DIM:" line counts only for "npts:"
};

void take_line(const std::string& line, cdff_header& h, descriptor_state& s, int64_t& nan_values) {
    const auto t = split_tokens(line, SEPARATORS);
    if (t.empty()) return;
    const bool npts_only = s.after_dim;
    s.after_dim = false;
    size_t k = 0;  // the token compared with the keys
    if (!npts_only && is(t[0], "root")) {
        if (t.size() > 1 && is(t[1], "name:")) {
            copy_text(h.comment, TEXT_SIZE, rest_after(line, end_of_token(line, 1)), TEXT_SIZE - 1);
            return;
        }
        k = 1;
    } else if (!npts_only && is(t[0], "spectrometer")) {
        const auto second = split_tokens(rest_after(line, end_of_token(line, 0)), ":\r\n");
        if (!second.empty() && is(second[0], "frequency (MHz)")) {
            const size_t colon = line.find(':');
            // A frequency that is no number stays so, for the output stage to name.
            const float mhz =
                header_float(whole_token_number(colon == std::string::npos ? "" : line.substr(colon + 1)));
            for (float& f : h.frequency) f = mhz;
            return;
        }
        k = 1;
    }
    if (k >= t.size()) return;
    const std::string& key = t[k];
    if (is(key, "npts:")) {
        take_points(t, k, s.dimension, h, nan_values);
    } else if (npts_only) {
        return;
    } else if (is(key, "comment:")) {
        append_text(h.comment, TEXT_SIZE, " -- " + rest_after(line, end_of_token(line, static_cast<int>(k))));
    } else if (is(key, "date/time:")) {
        copy_text(h.date, TEXT_SIZE, rest_after(line, end_of_token(line, static_cast<int>(k))),
                  TEXT_SIZE - 1);
    } else if (is(key, "experimenter:")) {
        copy_text(h.user, TEXT_SIZE, rest_after(line, end_of_token(line, static_cast<int>(k))),
                  TEXT_SIZE - 1);
    } else if (is(key, "DIM:")) {
        const std::string d = k + 1 < t.size() ? t[k + 1] : "";
        s.dimension = (d == "1" || d == "2" || d == "3" || d == "4") ? d[0] - '0' : 0;
        s.after_dim = true;
    }
}

void DDF_RAW_Parm(std::FILE* f, cdff_header& h, int64_t& nan_values) {
    h.comment[0] = '\0';
    h.date[0] = '\0';  // no date of an earlier import stays
    for (int d = 0; d < MAX_DIMENSIONS; ++d)
        h.points[d] = 1, h.acquisition_mode[d] = 1, h.offset[d] = 0, h.domain[d] = 0;
    h.set_process_type("4D_GENERIC");
    descriptor_state s;
    char line[LINE_LIMIT + 1];
    while (read_file_line(line, LINE_LIMIT, f)) take_line(line, h, s, nan_values);
}

}  // namespace

int16_t detect_ddf_raw(detect_context& c) {
    descriptor d;
    return DDF_RAW_Test(c.folder, c.name, c.ext, d) ? CODE_DDF_RAW : 0;
}

int translate_ddf_raw(import_job& job) {
    descriptor d;
    if (!job.keyword.empty() || !DDF_RAW_Test(job.folder, job.name, job.ext, d))
        return report_refusal(job.path,
                              job.keyword.empty()
                                  ? "has no data descriptor file beside it (the same name with \".ddf\" "
                                    "whose second line begins DATA DESCRIPTOR FILE)."
                                  : "DDF raw data are found by detection: import the \".raw\" file without "
                                    "a format keyword.",
                              "DDF_RAW_Parm");
    cdff_header& h = *job.header;
    DDF_RAW_Parm(d.file, h, job.frame.nan_values);
    // A count of dimension 2 to 4 below 1 is settled against what the file holds beside the
    // other dimensions' counts (16-bit pairs, 4 bytes a point).
    for (int dim = 1; dim < MAX_DIMENSIONS; ++dim) {
        int64_t others = 1;
        for (int k = 0; k < MAX_DIMENSIONS; ++k)
            if (k != dim && __builtin_mul_overflow(others, int64_t{std::max(h.points[k], 1)}, &others))
                others = INT64_MAX;
        const int64_t held = job.probe->size() / 4 / std::max<int64_t>(others, 1);
        if (!settle_count(
                h.points[dim],
                "npts " + std::to_string(h.points[dim]) + " of dimension " + std::to_string(dim + 1), held,
                job.path))
            return 0;
    }
    if (!import_size_fits(h)) return 0;
    int64_t points = 0;
    checked_product({std::max(h.points[0], 1), std::max(h.points[1], 1), std::max(h.points[2], 1),
                     std::max(h.points[3], 1)},
                    points);
    std::string counts = "npts";
    for (int dim = 0; dim < MAX_DIMENSIONS; ++dim)
        counts += (dim ? " x " : " ") + std::to_string(h.points[dim]);
    note_bytes_beyond_counts(job.path, counts, points * 4, job.probe->size());
    const pair_layout layout{.kind = sample_kind::int16};
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), 0, points, layout, job.temp1, job.temp2,
                           job.frame.nan_values) < 0) {
        warning_box("Can't move file pointer to desired location\nin data for csi_ddf_raw file.");
        return 0;
    }
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format ddf_raw_codes[] = {
    {.code = CODE_DDF_RAW,
     .keyword = "DDF_RAW",
     .message_ending = "of DDF_RAW CSI file.",
     .data_system = "DDF_RAW CSI Import",
     .translate = translate_ddf_raw},
};

constexpr detect_entry ddf_raw_detection[] = {
    {detect_stage::content, detect_place::ddf_raw, "DDF raw CSI", detect_ddf_raw,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record ddf_raw_format{"DDF raw CSI", kept_rows<ddf_raw_codes>,
                                                    kept_rows<ddf_raw_detection>};
