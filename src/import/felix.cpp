// Felix data files.
//
// AII: little-endian. A 1036-byte header (key word 0x04030201, header length h in words at 4,
// sample kind at 12, points at 384, sweep width, frequency and offset at 448, 452, 456) and from
// byte (h + 2) x 4 rows to the end of the file, each a count n of 32-bit values and n / 2
// (real, imaginary) pairs of integers or floats. The first row gives the row length; a row of
// another length is cut or completed with zeros to it, and a row the file ends in is dropped
// with a warning.
// A native file has the same key word but its writer's date, above 10000, in word 24.
// IRIS: big-endian. Bytes 00 02 00 04 (or 00 01 00 04), the point count at 4, then (real,
// imaginary) pairs of floats from byte 8.
// Every translation runs its format's test first, also when a keyword names it. Tests:
// tests/import/test_felix.cpp.
#include "import/felix.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/byte_order.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pump.h"

namespace {

constexpr int32_t AII_KEY = 0x04030201;
constexpr int32_t AII_WORD24_MAX = 10000;

int seek_failed(const char* text) {
    warning_box(text);
    return 0;
}

// One AII row: its count word and values, taken to `points` points.
class aii_rows {
   public:
    aii_rows(std::FILE* input, int64_t size, bool integers, int64_t& nan_values)
        : input_(input), size_(size), integers_(integers), nan_values_(nan_values) {}

    // Reads the row at the stream's position into re and im (`points` each, zeros past the
    // row's own points); false at the end of the file or when the file ends inside the row (then
    // cut() is true).
    bool next(int64_t& position, int64_t& points, bool first) {
        unsigned char count_bytes[4];
        if (!extent_fits(size_, position, 1, 4) || std::fread(count_bytes, 1, 4, input_) != 4) return false;
        const int64_t n = std::max<int32_t>(0, le32_at(count_bytes, 0));
        cut_ = !extent_fits(size_, position + 4, n, 4);
        if (cut_) return false;
        if (first) points = n / 2;
        bytes_.resize(static_cast<size_t>(n) * 4);
        if (n > 0 && std::fread(bytes_.data(), 4, static_cast<size_t>(n), input_) != static_cast<size_t>(n))
            return false;
        position += 4 + 4 * n;
        values_.resize(static_cast<size_t>(n));
        (integers_ ? decode::int32_le : decode::float32_le)(bytes_.data(), values_.size(), values_.data(),
                                                            nan_values_);
        const int64_t held = std::min(n / 2, points);
        re_.assign(static_cast<size_t>(points), 0.0f);
        im_.assign(static_cast<size_t>(points), 0.0f);
        for (int64_t i = 0; i < held; ++i) re_[i] = values_[2 * i], im_[i] = values_[2 * i + 1];
        return true;
    }
    const std::vector<float>& re() const { return re_; }
    const std::vector<float>& im() const { return im_; }
    bool cut() const { return cut_; }

   private:
    std::FILE* input_;
    int64_t size_;
    bool integers_;
    int64_t& nan_values_;
    bool cut_ = false;
    std::vector<unsigned char> bytes_;
    std::vector<float> values_, re_, im_;
};

bool write_row(std::FILE* file, const std::vector<float>& values) {
    return values.empty() || std::fwrite(values.data(), 4, values.size(), file) == values.size();
}

}  // namespace

bool is_aii_header(const unsigned char* b, int64_t file_size) {
    const int64_t words = le32_at(b, 4), points = le32_at(b, 384), word24 = le32_at(b, 24);
    return le32_at(b, 0) == AII_KEY && word24 >= 0 && word24 <= AII_WORD24_MAX &&
           (words + 2 + 2 * points) * 4 + 4 < file_size;
}

int FLX_AII_Parm(HWND, std::FILE* input, int64_t file_size, felix_state& felix) {
    if (!read_header_bytes(input, felix.aii_header, AII_HEADER_BYTES))
        return seek_failed("File seek error for fin in FLX_AII_Parm Module");
    if (!is_aii_header(felix.aii_header, file_size)) return 0;
    felix.aii_data_position = (int64_t{le32_at(felix.aii_header, 4)} + 2) * 4;
    return 1;
}

int FLX_AII_Header(HWND, std::FILE*, cdff_header& h, felix_state& felix) {
    const unsigned char* b = felix.aii_header;
    copy_text(h.comment, TEXT_SIZE, "Aii Felix Data Import", TEXT_SIZE - 1);
    copy_text(h.user, TEXT_SIZE, "Aii", TEXT_SIZE - 1);
    h.points[0] = le32_at(b, 384);
    for (int d = 0; d < 2; ++d) {
        h.sweep_width[d] = le_float_at(b, 448);
        h.frequency[d] = le_float_at(b, 452);
        h.offset[d] = le_float_at(b, 456);
        h.domain[d] = 0;
        h.acquisition_mode[d] = 1;
    }
    felix.aii_integers = le16_at(b, 12);
    return 1;
}

int FLX_AII_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                 const felix_state& felix, int64_t& nan_values) {
    const int64_t size = file_length(input);
    int64_t position = felix.aii_data_position;
    if (position < 0 || fseeko(input, static_cast<off_t>(position), SEEK_SET) != 0)
        return seek_failed("File seek error for fin in FLX_AII_Data Module");
    if (std::fseek(temp1, 0, SEEK_SET) != 0)
        return seek_failed("File seek error for fout1 in FLX_AII_Data Module");
    if (std::fseek(temp2, 0, SEEK_SET) != 0)
        return seek_failed("File seek error for fout2 in FLX_AII_Data Module");
    aii_rows rows(input, size, felix.aii_integers != 0, nan_values);
    int64_t points = 0, complete = 0;
    // Short rows are completed to the first row's length: their count alone bounds the data set.
    const int64_t limit = std::min<int64_t>(INT32_MAX, data_set_limit());
    while (rows.next(position, points, complete == 0)) {
        if ((complete + 1) * std::max<int64_t>(points, 1) > limit / 8) {
            h.points[0] = static_cast<int32_t>(points);
            h.points[1] = static_cast<int32_t>(std::min<int64_t>(complete + 1, INT32_MAX));
            return import_size_fits(h);
        }
        if (!write_row(temp1, rows.re()) || !write_row(temp2, rows.im()))
            return seek_failed(
                "The temporary files could not be written (disk full?).\n\nError in FLX_AII_Data Module");
        ++complete;
    }
    if (complete > 0) h.points[0] = static_cast<int32_t>(points);
    // A row the file ends in counts as begun: the output stage keeps the complete rows before it
    // and says so.
    h.points[1] = static_cast<int32_t>(std::max<int64_t>(complete + (rows.cut() ? 1 : 0), 1));
    return 1;
}

// ---- IRIS ---------------------------------------------------------------------------------------

namespace {

constexpr int IRIS_DATA = 8;

bool iris_mark(const unsigned char* b) {
    return b[0] == 0 && (b[1] == 2 || b[1] == 1) && b[2] == 0 && b[3] == 4;
}

}  // namespace

int IRIS_file_test(HWND, std::FILE* input) {
    unsigned char head[4];
    if (!read_header_bytes(input, head, sizeof head)) return seek_failed("Seek error in IRIS_file_test.");
    return iris_mark(head) ? 1 : 0;
}

int IRIS_parm(HWND, std::FILE* input, cdff_header& h) {
    unsigned char head[8];
    if (!read_header_bytes(input, head, sizeof head)) return seek_failed("Seek error in IRIS_parm.");
    h.points[0] = big_endian_32(head + 4);
    h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 2;
    return 1;
}

int IRIS_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
              int64_t& nan_values) {
    if (fseeko(input, IRIS_DATA, SEEK_SET) != 0) return seek_failed("Seek error in IRIS_Data - fin.");
    if (std::fseek(temp1, 0, SEEK_SET) != 0) return seek_failed("Seek error in IRIS_Data - fout1.");
    if (std::fseek(temp2, 0, SEEK_SET) != 0) return seek_failed("Seek error in IRIS_Data- fout2.");
    const sample_layout layout{IRIS_DATA, 4, decode::float32_be, row_layout::interleaved, false};
    const pump_result r = pump_samples(input, file_length(input), layout, h.points[0], 1, temp1, temp2,
                                       "IRIS_Data", nan_values);
    return r.written ? 1 : 0;
}

// ---- Translators and detection ------------------------------------------------------------------

int translate_aii_felix(import_job& job) {
    felix_state felix{};
    if (!FLX_AII_Parm(job.owner, job.input, file_length(job.input), felix))
        return report_refusal(
            job.path,
            "is not an AII Felix file: its key word, its word 24 or its first row's size does "
            "not fit.",
            "FLX_AII_Parm");
    if (!FLX_AII_Header(job.owner, job.input, *job.header, felix)) return 0;
    return FLX_AII_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, felix, job.frame.nan_values);
}

int translate_iris_felix(import_job& job) {
    if (!IRIS_file_test(job.owner, job.input))
        return report_refusal(job.path, "is not an IRIS Felix file: it does not begin with 00 02 00 04.",
                              "IRIS_file_test");
    if (!IRIS_parm(job.owner, job.input, *job.header)) return 0;
    if (!import_size_fits(*job.header)) return 0;
    return IRIS_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values);
}

int16_t detect_aii_felix(detect_context& c) {
    unsigned char b[AII_HEADER_BYTES] = {};
    const auto head = c.probe->head();
    if (!head.empty()) std::memcpy(b, head.data(), std::min<size_t>(head.size(), sizeof b));
    return is_aii_header(b, c.probe->size()) ? CODE_FLXAII : 0;
}

int16_t detect_iris_felix(detect_context& c) {
    const auto head = c.probe->head();
    return head.size() >= 4 && iris_mark(head.data()) ? CODE_IRIS_FELIX : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format felix_codes[] = {
    {.code = CODE_IRIS_FELIX,
     .keyword = "IRIS_FELIX",
     .message_ending = "of IRIS FELIX data type.",
     .data_system = "Iris Felix",
     .library_code = 38,
     .translate = translate_iris_felix},
    {.code = CODE_FLXAII,
     .keyword = "FLXAII",
     .message_ending = "of AII Felix type.",
     .data_system = "AII Felix",
     .library_code = 45,
     .translate = translate_aii_felix},
};

constexpr detect_entry felix_detection[] = {
    {detect_stage::content, detect_place::aii_felix, "AII Felix header", detect_aii_felix, step_final},
    {detect_stage::content, detect_place::iris_felix, "IRIS Felix", detect_iris_felix, step_final,
     "IRIS Felix mark"},
};

}  // namespace

extern constinit const format_record felix_format{"AII and IRIS Felix", kept_rows<felix_codes>,
                                                  kept_rows<felix_detection>};
