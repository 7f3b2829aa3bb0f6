// Azara data sets.
//
// The input is the parameter file: text lines of a key and a value ("ndim", "file", and per
// "dim" its "npts", "block", "sw", "sf", "refppm", "refpt", "nuc"), the first line
// "! this file = ...". The data file it names is looked for beside it (any letter case), by its
// name without folders. It holds big-endian 32-bit real floats in blocks: block rows of
// ceil(P1 / B1) blocks, each block B2 rows of B1 values; values beyond P1 are padding. One- and
// two-dimensional sets; a missing block size of dimension 2 counts as 1. Every parse starts from
// a clean state. Tests: tests/import/test_azara.cpp.
#include "import/azara.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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
#include "import/line_cursor.h"
#include "import/sample_pump.h"

namespace {

constexpr int LINE_CHARS = 255;
constexpr const char* SEPARATORS = " \t\r\n";
constexpr int NUCLEUS_CHARS = 39;

bool first_line_marks_azara(const char* line) {
    line_cursor c(line);
    for (const char* word : {"!", "this", "file", "="})
        if (strcasecmp(c.next(SEPARATORS).c_str(), word) != 0) return false;
    return true;
}

// A whole-token integer; 0 for a token that holds anything else.
int32_t integer_of(const std::string& v) {
    return token_integer(v);
}

// One parameter line applied; false when it fails the parse. `dim` is the current dimension
// (0 to 3), or -1 before the first "dim" line.
bool apply_line(const std::string& key, const std::string& value, int& dim, cdff_header& h,
                azara_state& azara) {
    auto is = [&key](const char* k) { return strcasecmp(key.c_str(), k) == 0; };
    // A value is the whole token or none (NaN): "50" followed by other bytes is not 50.
    const double real = whole_token_number(value);
    if (is("ndim")) {
        azara.ndim = integer_of(value);
    } else if (is("file")) {
        azara.data_name = value;
    } else if (is("dim")) {
        const int32_t d = integer_of(value);
        if (d < 1 || d > 4) return false;
        dim = d - 1;
    } else if (is("npts")) {
        if (dim < 0 || integer_of(value) <= 0) return false;
        h.points[dim] = integer_of(value);
    } else if (is("block")) {
        if (integer_of(value) <= 0) return false;
        if (dim >= 0) azara.block[dim] = integer_of(value);
    } else if (is("sw") || is("sf")) {
        if (dim < 0 || real < 0) return false;
        // What is no number or beyond the float range stays so: the output stage names it.
        (is("sw") ? h.sweep_width : h.frequency)[dim] = header_float(real);
    } else if (is("refppm") || is("refpt")) {
        if (real < 0) return false;
        if (dim >= 0) (is("refppm") ? azara.ref_ppm : azara.ref_point)[dim] = held_float(real);
    } else if (is("nuc")) {
        copy_text(h.nucleus[dim < 0 ? 0 : dim], TEXT_SIZE, value, NUCLEUS_CHARS);
    }
    return true;
}

void fill_names(cdff_header& h, const azara_state& azara) {
    // The two and the blanks between them fit the header's date field.
    char date[(TEXT_SIZE - 2) / 2] = "", time[(TEXT_SIZE - 2) / 2] = "";
    if (!azara.data_path.empty())
        get_file_date_time(azara.data_path.c_str(), date, sizeof date, time, sizeof time);
    std::snprintf(h.date, TEXT_SIZE, "%s  %s", date, time);
    std::snprintf(h.comment, TEXT_SIZE, "KAVO import of Azara Real blocked data of file = %s",
                  azara.data_name.c_str());
    copy_text(h.user, TEXT_SIZE, "Azara", TEXT_SIZE - 1);
}

// The offsets from the reference points; a dimension of one point has none.
void set_references(cdff_header& h, const azara_state& azara) {
    const int dims = std::max(1, std::min(azara.ndim, 2));
    for (int d = 0; d < dims; ++d) {
        const float centre = held_float(double{azara.ref_ppm[d]} * h.frequency[d]);
        if (!point_to_frequency(azara.ref_point[d] - 0.5f, h.points[d], centre, h.sweep_width[d],
                                &h.offset[d])) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Could not set reference in dimension %d.",
                          d + 1);
            warning_box(message_buffer);
        }
    }
}

int refuse(const char* text) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in AZARA_Data Module", text);
    warning_box(message_buffer);
    return 0;
}

// Reads the blocks of one block row into `rows` (kept rows x P1 values); false when the file
// ends inside one.
bool read_block_row(std::FILE* data, int64_t file_size, int64_t block_row, int64_t kept_rows,
                    std::vector<float>& rows, std::vector<unsigned char>& bytes, std::vector<float>& values,
                    const cdff_header& h, const azara_state& azara, int64_t& nan_values) {
    const int64_t p1 = h.points[0], b1 = azara.block[0], b2 = azara.block[1];
    const int64_t blocks = (p1 + b1 - 1) / b1, block_values = b1 * b2;
    for (int64_t bc = 0; bc < blocks; ++bc) {
        const int64_t at = ((block_row * blocks) + bc) * block_values * 4;
        if (!extent_fits(file_size, at, block_values, 4) ||
            fseeko(data, static_cast<off_t>(at), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 4, static_cast<size_t>(block_values), data) !=
                static_cast<size_t>(block_values))
            return false;
        decode::float32_be(bytes.data(), static_cast<size_t>(block_values), values.data(), nan_values);
        for (int64_t r = 0; r < kept_rows; ++r) {
            const int64_t columns = std::min(b1, p1 - bc * b1);
            std::copy_n(values.begin() + r * b1, columns, rows.begin() + r * p1 + bc * b1);
        }
    }
    return true;
}

struct data_file {
    std::FILE* f = nullptr;
    ~data_file() {
        if (f) std::fclose(f);
    }
};

}  // namespace

int AZARA_Test(std::FILE* input) {
    char line[LINE_CHARS + 1];
    if (!input || std::fseek(input, 0, SEEK_SET) != 0) {
        warning_box("Seek error in AZARA_Test.");
        return 0;
    }
    return read_file_line(line, LINE_CHARS, input) && first_line_marks_azara(line) ? 1 : 0;
}

int AZARA_Parm(std::FILE* input, cdff_header& h, const std::string& folder, azara_state& azara) {
    if (std::fseek(input, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in AZARA_Parm Module");
        return 0;
    }
    azara = azara_state{};
    for (int d = 0; d < MAX_DIMENSIONS; ++d) h.acquisition_mode[d] = 1, h.points[d] = 1;
    char line[LINE_CHARS + 1];
    if (!read_file_line(line, LINE_CHARS, input)) return 0;
    int dim = -1;
    while (read_file_line(line, LINE_CHARS, input)) {
        line_cursor c(line);
        std::string key, value;
        if (!c.next(SEPARATORS, key) || !c.next(SEPARATORS, value)) continue;
        if (!apply_line(key, value, dim, h, azara)) {
            std::snprintf(
                message_buffer, MESSAGE_BUFFER_SIZE,
                "The parameter file holds a value it cannot have:\n%s\n\nError in AZARA_Parm Module", line);
            warning_box(message_buffer);
            return 0;
        }
    }
    if (azara.data_name.empty()) {
        warning_box("Did not find the data file name in the parameter file - aborting!");
        return 0;
    }
    const size_t slash = azara.data_name.find_last_of('/');
    if (slash != std::string::npos) azara.data_name = azara.data_name.substr(slash + 1);
    if (!azara.data_name.empty()) azara.data_path = find_companion(folder, azara.data_name);
    fill_names(h, azara);
    set_references(h, azara);
    return 1;
}

int AZARA_Data(std::FILE* temp1, std::FILE* temp2, cdff_header& h, azara_state& azara, int64_t& nan_values) {
    if (!rewind_scratch(temp1, temp2, "AZARA_Data")) return 0;
    if (h.points[0] <= 0) return refuse("The parameter file gives no points for dimension 1.");
    if (azara.ndim < 1 || azara.ndim > 2) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            azara.ndim < 1
                ? "Found ndim = %d\nDo not know what to do - aborting"
                : "Found ndim = %d\nFilter not yet written to handle more than 2 dimensions - aborting",
            azara.ndim);
        warning_box(message_buffer);
        return 0;
    }
    if (azara.block[0] <= 0) return refuse("The parameter file gives no block size for dimension 1.");
    if (azara.ndim == 1) h.points[1] = 1;
    h.points[2] = h.points[3] = 1;
    if (azara.block[1] <= 0) azara.block[1] = 1;
    data_file data;
    if (azara.data_path.empty() || !(data.f = std::fopen(azara.data_path.c_str(), "rb"))) {
        const std::string text =
            "Could not open the data file " + azara.data_name + " beside the parameter file.";
        return refuse(text.c_str());
    }
    const int64_t size = file_length(data.f), p1 = h.points[0], p2 = h.points[1], b2 = azara.block[1];
    const int64_t block_values = int64_t{azara.block[0]} * b2;
    if (!extent_fits(size, 0, block_values, 4)) return refuse("The data file is shorter than one block.");
    // Every block the sizes give must lie in the file before anything is made for them: a header
    // that claims millions of points beside a small file is refused at once.
    const int64_t blocks = ((p1 + azara.block[0] - 1) / azara.block[0]) * ((p2 + b2 - 1) / b2);
    if (!extent_fits(size, 0, blocks, block_values * 4))
        return refuse("The data file ends before its last block.");
    note_bytes_beyond_counts(azara.data_path,
                             "npts " + std::to_string(p1) +
                                 (azara.ndim == 2 ? " x " + std::to_string(p2) : "") + " in blocks of " +
                                 std::to_string(azara.block[0]) + " x " + std::to_string(b2),
                             blocks * block_values * 4, size);
    // Rows past P2 in the last block row are read and dropped.
    std::vector<float> rows(static_cast<size_t>(std::min(b2, p2) * p1)), zeros(static_cast<size_t>(p1), 0.0f);
    std::vector<unsigned char> bytes(static_cast<size_t>(block_values) * 4);
    std::vector<float> values(static_cast<size_t>(block_values));
    for (int64_t block_row = 0; block_row * b2 < p2; ++block_row) {
        const int64_t kept = std::min(b2, p2 - block_row * b2);
        if (!read_block_row(data.f, size, block_row, kept, rows, bytes, values, h, azara, nan_values))
            return refuse("The data file ends before its last block.");
        for (int64_t r = 0; r < kept; ++r)
            if (std::fwrite(rows.data() + r * p1, 4, static_cast<size_t>(p1), temp1) !=
                    static_cast<size_t>(p1) ||
                std::fwrite(zeros.data(), 4, static_cast<size_t>(p1), temp2) != static_cast<size_t>(p1))
                return refuse("The temporary files could not be written (disk full?).");
    }
    return 1;
}

int translate_azara(import_job& job) {
    azara_state azara{};
    if (!AZARA_Test(job.input))
        return report_refusal(job.path,
                              "is not an Azara parameter file: its first line is not \"! this file =\".",
                              "AZARA_Test");
    if (!AZARA_Parm(job.input, *job.header, job.folder, azara)) return 0;
    if (!import_size_fits(*job.header)) return 0;
    return AZARA_Data(job.temp1, job.temp2, *job.header, azara, job.frame.nan_values);
}

int16_t detect_azara(detect_context& c) {
    const auto head = c.probe->head();
    const size_t n = std::min<size_t>(head.size(), LINE_CHARS);
    std::string first(reinterpret_cast<const char*>(head.data()), n);
    const size_t end = first.find_first_of(std::string("\r\n\0", 3));
    if (end != std::string::npos) first.resize(end);
    return first_line_marks_azara(first.c_str()) ? CODE_AZARA : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format azara_codes[] = {
    {.code = CODE_AZARA,
     .keyword = "AZARA",
     .message_ending = "of Azara Unix conversion type.",
     .data_system = "Azara Unix Real Import",
     .translate = translate_azara},
};

constexpr detect_entry azara_detection[] = {
    {detect_stage::content, detect_place::azara, "Azara", detect_azara, step_final | step_program_only},
};

}  // namespace

extern constinit const format_record azara_format{"Azara", kept_rows<azara_codes>,
                                                  kept_rows<azara_detection>};
