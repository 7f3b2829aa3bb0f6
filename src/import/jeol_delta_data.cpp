// JEOL Delta import: the samples.
//
// The samples are 64-bit floats, big-endian when the header's endian flag is 0, from the position
// at header offset 1284, one section after the other: real then imaginary, or for hypercomplex
// data RR, RI, IR, II (eight sections for three dimensions). One-dimensional sections are plain
// runs of values. Two-dimensional sections are submatrices of 32 x 32 values (4 x 4 for the small
// format), three-dimensional ones cubes of 8 x 8 x 8; inside a submatrix and between them
// dimension 1 runs fastest. Rows are reassembled through work files ("delta%d.TMP", and the
// section files "deltaRR.TMP" ... of hypercomplex data) in the temporary folder, or, for three
// dimensions, in memory a section pair at a time. Every size is checked against the file first.
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/import_files.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/jeol_delta.h"
#include "import/jeol_delta_fields.h"

using namespace jeol_delta;

namespace {

constexpr const char* DATA_ROUTINE = "JEOL_DELTA_Data";
constexpr int EDGE_2D = 32;
constexpr int EDGE_SMALL_2D = 4;
constexpr int EDGE_3D = 8;
constexpr int VALUE_BYTES = 8;
constexpr int64_t PIECE = 4096;

// Work files in the temporary folder, made "w+b"; closed and removed when the object goes.
class work_files {
   public:
    work_files() = default;
    work_files(const work_files&) = delete;
    work_files& operator=(const work_files&) = delete;
    ~work_files() { remove_all(); }

    // False, with those made removed again, when one cannot be made.
    bool create(const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            paths_.push_back(folder + name);
            files_.push_back(std::fopen(paths_.back().c_str(), "w+b"));
            if (!files_.back()) {
                files_.pop_back();
                paths_.pop_back();
                remove_all();
                return false;
            }
        }
        return true;
    }
    std::FILE* operator[](size_t k) const { return files_[k]; }
    bool rewind_all() {
        for (std::FILE* f : files_)
            if (std::fseek(f, 0, SEEK_SET) != 0) return false;
        return true;
    }
    void remove_all() {
        for (size_t k = 0; k < files_.size(); ++k) {
            std::fclose(files_[k]);
            std::remove(paths_[k].c_str());
        }
        files_.clear();
        paths_.clear();
    }

   private:
    std::vector<std::FILE*> files_;
    std::vector<std::string> paths_;
};

std::vector<std::string> numbered_work_files(int n) {
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k) names.push_back("delta" + std::to_string(k) + ".TMP");
    return names;
}

// Reads up to `count` sample values as floats; those the input does not hold read as 0, and
// those that are not numbers too (added to `nan_values`). Returns how many it held.
size_t read_values(std::FILE* input, size_t count, std::vector<unsigned char>& bytes, float* values,
                   bool big_endian, int64_t& nan_values) {
    bytes.resize(count * VALUE_BYTES);
    const size_t got = std::fread(bytes.data(), VALUE_BYTES, count, input);
    decode_values(bytes.data(), got, values, big_endian, nan_values);
    std::fill(values + got, values + count, 0.0f);
    return got;
}

bool write_values(std::FILE* out, const float* values, size_t n) {
    return std::fwrite(values, sizeof(float), n, out) == n;
}

// The staging both reorders share: `block_rows` rows of `blocks` blocks, each block `lines` lines
// of `line_values` values. Line k of every block of a row goes to work file k; then the work files
// are copied to the output one after the other, so the output receives, for each row of blocks,
// `lines` complete rows of blocks x line_values values.
int staged_reorder(int64_t block_rows, int blocks, int lines, int line_values, const char* temp_path,
                   std::FILE* input, std::FILE* output, bool big_endian, int64_t& nan_values) {
    work_files work;
    if (!work.create(folder_of(temp_path ? temp_path : ""), numbered_work_files(lines))) return 0;
    std::vector<unsigned char> bytes;
    std::vector<float> line(static_cast<size_t>(line_values));
    const size_t n = line.size();
    for (int64_t row = 0; row < block_rows; ++row) {
        for (int s = 0; s < blocks; ++s)
            for (int k = 0; k < lines; ++k)
                if (read_values(input, n, bytes, line.data(), big_endian, nan_values) == 0 ||
                    !write_values(work[k], line.data(), n))
                    return 0;
        if (!work.rewind_all()) return 0;
        for (int k = 0; k < lines; ++k)
            for (int s = 0; s < blocks; ++s)
                if (std::fread(line.data(), sizeof(float), n, work[k]) != n ||
                    !write_values(output, line.data(), n))
                    return 0;
        if (!work.rewind_all()) return 0;
    }
    return 1;
}

// ---- Messages ---------------------------------------------------------------------------------

void data_warning(const std::string& text) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in %s Module", text.c_str(),
                  DATA_ROUTINE);
    warning_box(message_buffer);
}

void unsupported_format(int format) {
    struct named_format {
        int value;
        const char* name;
    };
    static const named_format names[] = {
        {4, "Four_D"}, {5, "Five_D"}, {6, "Six_D"}, {7, "Seven_D"},        {8, "Eight_D"},
        {9, "9"},      {10, "10"},    {11, "11"},   {13, "Small_Three_D"}, {34, "Small_Four_D"}};
    for (const named_format& f : names) {
        if (f.value != format) continue;
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Data_Format Type %s is not supported", f.name);
        warning_box(message_buffer);
        return;
    }
    warning_box("Not one of the documented Data_Format Types - not supported");
}

void reorder_failed(const char* temp_path) {
    data_warning("The submatrices could not be put into rows: a work file in the temporary folder " +
                 folder_of(temp_path ? temp_path : "") + " could not be made, written or read.");
}

// ---- Shapes -----------------------------------------------------------------------------------

// Submatrix files hold whole submatrices only.
bool whole_submatrices(const cdff_header& h, int dimensions, int edge) {
    for (int d = 0; d < dimensions; ++d) {
        if (h.points[d] >= edge && h.points[d] % edge == 0) continue;
        std::string sizes = std::to_string(h.points[0]);
        for (int e = 1; e < dimensions; ++e) sizes += " x " + std::to_string(h.points[e]);
        data_warning("The sizes " + sizes + " points do not fill whole submatrices of " +
                     std::to_string(edge) + " points a side.");
        return false;
    }
    return true;
}

bool sections_known(int sections, int a, int b, const char* kind) {
    if (sections == a || sections == b) return true;
    data_warning("The axis types of this " + std::string(kind) + " file give " + std::to_string(sections) +
                 " sections a point; only " + std::to_string(a) + " or " + std::to_string(b) +
                 " can be read.");
    return false;
}

// Doubles the points of dimension d for hypercomplex data; a count that would not fit is held at
// the largest, which the size check then refuses.
void double_points(cdff_header& h, int d) {
    h.points[d] = h.points[d] > INT32_MAX / 2 ? INT32_MAX : 2 * h.points[d];
}

// The sections of `values` values each must lie inside the file.
bool sections_fit(int64_t size, int64_t start, std::initializer_list<int64_t> counts) {
    int64_t values = 0;
    if (!checked_product(counts, values)) values = INT64_MAX;
    return check_extent(size, start, values, VALUE_BYTES, DATA_ROUTINE) != 0;
}

// ---- The three shapes -------------------------------------------------------------------------

// Copies `n` values from the input to `out`, zeros where the input has ended; returns how many
// the input held, or -1 when `out` cannot be written (after a warning).
int64_t copy_values(std::FILE* input, int64_t n, std::FILE* out, bool big_endian, int64_t& nan_values) {
    std::vector<unsigned char> bytes;
    std::vector<float> values(static_cast<size_t>(std::min(n, PIECE)));
    int64_t held = 0;
    for (int64_t done = 0; done < n; done += PIECE) {
        const int64_t want = std::min(n - done, PIECE);
        held += static_cast<int64_t>(
            read_values(input, static_cast<size_t>(want), bytes, values.data(), big_endian, nan_values));
        if (!bruker_write_floats(out, values.data(), want, DATA_ROUTINE)) return -1;
    }
    return held;
}

int one_dimensional(std::FILE* input, int64_t size, int64_t start, std::FILE* t1, std::FILE* t2,
                    cdff_header& h, const jeol_delta_header& hd, int64_t& nan_values) {
    const bool big_endian = values_big_endian(hd);
    const int64_t n = h.points[0];
    if (!import_size_fits(h) || !sections_fit(size, start, {n})) return 0;
    int64_t first = 0, count = n;
    data_range(hd, n, first, count);
    auto seek_value = [&](int64_t section, int64_t at) {
        return std::fseek(input, static_cast<long>(start + (section * n + at) * VALUE_BYTES), SEEK_SET) == 0;
    };
    if (!seek_value(0, first) || copy_values(input, count, t1, big_endian, nan_values) != count) return 0;
    h.points[0] = static_cast<int32_t>(count);
    if (byte_at(hd, AXIS_TYPE) == AXIS_REAL) {
        const std::vector<float> zeros(static_cast<size_t>(std::min(count, PIECE)), 0.0f);
        for (int64_t left = count; left > 0; left -= PIECE)
            if (!bruker_write_floats(t2, zeros.data(), std::min(left, PIECE), DATA_ROUTINE)) return 0;
        return 1;
    }
    const int64_t held = seek_value(1, first) ? copy_values(input, count, t2, big_endian, nan_values) : 0;
    if (held < 0) return 0;
    if (held < count) warning_box("Ran out of input data too soon.");
    return 1;
}

// The four hypercomplex sections through section files; row 2j holds RR and RI, row 2j+1 IR and
// II, as real and imaginary parts.
int hypercomplex_rows(int a, int b, int edge, const char* temp_path, std::FILE* input, std::FILE* t1,
                      std::FILE* t2, int32_t p1, int32_t p2, bool big_endian, int64_t& nan_values) {
    work_files sections;  // RR, RI, IR, II
    if (!sections.create(folder_of(temp_path ? temp_path : ""),
                         {"deltaRR.TMP", "deltaRI.TMP", "deltaIR.TMP", "deltaII.TMP"})) {
        reorder_failed(temp_path);
        return 0;
    }
    for (size_t i = 0; i < 4; ++i)
        if (!JEOL_DELTA_reorder(a, b, edge, temp_path, input, sections[i], big_endian, nan_values)) {
            reorder_failed(temp_path);
            return 0;
        }
    if (!sections.rewind_all()) {
        reorder_failed(temp_path);
        return 0;
    }
    std::vector<float> row(static_cast<size_t>(p1));
    const std::pair<size_t, std::FILE*> order[] = {{0, t1}, {2, t1}, {1, t2}, {3, t2}};
    for (int32_t j = 0; j < p2; ++j)
        for (const auto& [section, out] : order) {
            if (std::fread(row.data(), sizeof(float), row.size(), sections[section]) != row.size()) {
                reorder_failed(temp_path);
                return 0;
            }
            if (!bruker_write_floats(out, row.data(), p1, DATA_ROUTINE)) return 0;
        }
    return 1;
}

int two_dimensional(int edge, const char* temp_path, std::FILE* input, int64_t size, int64_t start,
                    std::FILE* t1, std::FILE* t2, cdff_header& h, const jeol_delta_header& hd,
                    int64_t& nan_values) {
    const int32_t p1 = h.points[0], p2 = h.points[1];
    const int sections = section_count(hd);
    const bool big_endian = values_big_endian(hd);
    if (!whole_submatrices(h, 2, edge) || !sections_known(sections, 2, 4, "two-dimensional")) return 0;
    if (sections == 4) double_points(h, 1);
    if (!import_size_fits(h) || !sections_fit(size, start, {sections, p1, p2})) return 0;
    const int a = p1 / edge, b = p2 / edge;
    if (sections == 4)
        return hypercomplex_rows(a, b, edge, temp_path, input, t1, t2, p1, p2, big_endian, nan_values);
    if (!JEOL_DELTA_reorder(a, b, edge, temp_path, input, t1, big_endian, nan_values) ||
        !JEOL_DELTA_reorder(a, b, edge, temp_path, input, t2, big_endian, nan_values)) {
        reorder_failed(temp_path);
        return 0;
    }
    return 1;
}

struct cube_deleter {
    void operator()(fcomplex*** a) const { free_cvmx3(a); }
};

int three_dimensional(std::FILE* input, int64_t size, int64_t start, std::FILE* t1, std::FILE* t2,
                      cdff_header& h, const jeol_delta_header& hd, int64_t& nan_values) {
    const int32_t p1 = h.points[0], p2 = h.points[1], p3 = h.points[2];
    const int sections = section_count(hd);
    if (!whole_submatrices(h, 3, EDGE_3D) || !sections_known(sections, 2, 8, "three-dimensional")) return 0;
    if (sections == 8) double_points(h, 1), double_points(h, 2);
    if (!import_size_fits(h) || !sections_fit(size, start, {sections, p1, p2, p3})) return 0;
    std::unique_ptr<fcomplex**, cube_deleter> cube(alloc_cvmx3(p3, p2, p1));
    if (!cube) {
        warning_box("Memory allocation failure for read_data_from_file in JEOLDELT");
        return 0;
    }
    std::vector<float> re(static_cast<size_t>(p1)), im(static_cast<size_t>(p1));
    for (int pair = 0; pair < sections / 2; ++pair) {
        JEOL_DELTA_reorder2(p1 / EDGE_3D, p2 / EDGE_3D, p3 / EDGE_3D, cube.get(), input,
                            values_big_endian(hd), nan_values);
        for (int32_t plane = 0; plane < p3; ++plane)
            for (int32_t row = 0; row < p2; ++row) {
                const fcomplex* points = cube.get()[plane][row];
                for (int32_t x = 0; x < p1; ++x) re[x] = points[x].real(), im[x] = points[x].imag();
                if (!bruker_write_floats(t1, re.data(), p1, DATA_ROUTINE) ||
                    !bruker_write_floats(t2, im.data(), p1, DATA_ROUTINE))
                    return 0;
            }
    }
    return 1;
}

}  // namespace

int JEOL_DELTA_reorder(int a, int b, int edge, const char* temp_path, std::FILE* input, std::FILE* output,
                       bool big_endian, int64_t& nan_values) {
    if (a < 0 || b < 0 || edge < 1 || edge > EDGE_2D) return 0;
    return staged_reorder(b, a, edge, edge, temp_path, input, output, big_endian, nan_values);
}

int JEOL_DELTA_reorder_3D(int a, int b, int c, const char* temp_path, std::FILE* input, std::FILE* output,
                          bool big_endian, int64_t& nan_values) {
    if (a < 0 || b < 0 || c < 0) return 0;
    return staged_reorder(int64_t{c} * b, a, EDGE_3D * EDGE_3D, EDGE_3D, temp_path, input, output, big_endian,
                          nan_values);
}

int JEOL_DELTA_reorder2(int a, int b, int c, fcomplex*** array, std::FILE* input, bool big_endian,
                        int64_t& nan_values) {
    std::vector<unsigned char> bytes;
    float line[EDGE_3D];
    for (int part = 0; part < 2; ++part)
        for (int q = 0; q < c; ++q)
            for (int r = 0; r < b; ++r)
                for (int s = 0; s < a; ++s)
                    for (int z = 0; z < EDGE_3D; ++z)
                        for (int y = 0; y < EDGE_3D; ++y) {
                            read_values(input, EDGE_3D, bytes, line, big_endian, nan_values);
                            fcomplex* points = array[EDGE_3D * q + z][EDGE_3D * r + y] + EDGE_3D * s;
                            for (int x = 0; x < EDGE_3D; ++x) {
                                if (part == 0)
                                    points[x].real(line[x]);
                                else
                                    points[x].imag(line[x]);
                            }
                        }
    return 1;
}

int JEOL_DELTA_Data(HWND, const char* temp_path, std::FILE* input, std::FILE* t1, std::FILE* t2,
                    cdff_header& h, const jeol_delta_header& hd, int64_t& nan_values) {
    const int64_t size = file_length(input);
    const int32_t start = int_at(hd, DATA_START);
    if (start < 0 || std::fseek(input, start, SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", DATA_ROUTINE);
        return 0;
    }
    if (!bruker_rewind(t1, "in data temporary file 1.\n", DATA_ROUTINE) ||
        !bruker_rewind(t2, "in temporary file 2.\n", DATA_ROUTINE))
        return 0;
    if (h.points[0] < 1) {
        data_warning("The header gives " + std::to_string(h.points[0]) +
                     " points in dimension 1: not a data set.");
        return 0;
    }
    const int format = static_cast<signed char>(byte_at(hd, DATA_FORMAT));
    switch (format) {
        case 1:
            return one_dimensional(input, size, start, t1, t2, h, hd, nan_values);
        case 2:
            return two_dimensional(EDGE_2D, temp_path, input, size, start, t1, t2, h, hd, nan_values);
        case 12:
            return two_dimensional(EDGE_SMALL_2D, temp_path, input, size, start, t1, t2, h, hd, nan_values);
        case 3:
            return three_dimensional(input, size, start, t1, t2, h, hd, nan_values);
        default:
            unsupported_format(format);
            return 0;
    }
}
