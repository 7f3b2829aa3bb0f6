// The output stage of a translated import: the record's sizes are normalised and checked, the
// type-3 header is written and the two scratch files are merged row by row into complex points.
// Memory stays at one row of each kind, whatever the size of the data set.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/header_values.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/memory.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "import/import_files.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"

namespace {

// A size a native file can describe: its data block is counted in a signed 32-bit byte count.
constexpr int64_t MAX_NATIVE_DATA_BYTES = INT32_MAX;

long rows_of(const cdff_header& h) {
    int64_t rows = 1;
    for (int d = 1; d < MAX_DIMENSIONS; ++d) {
        if (h.points[d] <= 0) return 0;
        rows *= h.points[d];  // at most (2^31)^3, well inside 64 bits
    }
    return static_cast<long>(rows);
}

// ---- Values no data set may hold -------------------------------------------------------------------

// A sample no data set may hold (NaN, infinite) is made one it may (0, the largest float); those
// and samples a translator already held at the end of the float range are counted.
bool is_held(float v) {
    return std::fabs(v) < FLT_MAX;  // false for NaN too
}

float held_value(float v, int64_t& replaced) {
    if (is_held(v)) return v;
    ++replaced;
    return std::isnan(v) ? 0.0f : std::copysign(FLT_MAX, v);
}

void warn_replaced_samples(int64_t replaced) {
    if (replaced == 0) return;
    if (replaced == 1)
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "1 value of the file is not a number or lies beyond the range of floats:\n"
                      "it reads as 0 or as the largest float of its sign.");
    else
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%lld values of the file are not numbers or lie beyond the range of floats:\n"
                      "they read as 0 or as the largest float of their sign.",
                      static_cast<long long>(replaced));
    warning_box(message_buffer);
}

// The value a translator leaves where the file gives none.
constexpr float NOT_GIVEN = -1.0f;

// The frequency, sweep width and offset of dimension 1, and of every further dimension of several
// points, are held to their ranges by the one check (data/header_values.h): a value no axis can
// use is replaced (1 MHz, 1 Hz, 0 Hz), with a warning that names it and the file, so the axis
// still reads in Hz. A series of rows, planes or cubes may have no axis of its own, which its file
// gives as 0 or not at all (-1, what a translator leaves), and the native writer stands 1 in for
// either; a second dimension the translator knows for an acquisition (a 2D experiment's indirect
// dimension) has an axis, and 0 there is named like any other unusable value.
void settle_header_values(cdff_header& h, const translation_frame& frame) {
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        if (d > 0 && h.points[d] < 2) continue;
        const bool series = d > 0 && !(d == 1 && frame.second_dimension_acquired);
        for (const auto& [value, kind] : {std::pair{&h.frequency[d], axis_field::frequency},
                                          std::pair{&h.sweep_width[d], axis_field::sweep_width}})
            if (!(series && (*value == 0.0f || *value == NOT_GIVEN)))
                settle_axis_value(*value, kind, d, frame.path);
        settle_axis_value(h.offset[d], axis_field::offset, d, frame.path);
    }
}

// The float fields beyond the axis that a translator may have read as no number: each becomes 0,
// and they are counted with the samples that were no numbers.
int64_t clear_values_not_numbers(cdff_header& h) {
    int64_t cleared = 0;
    auto clear = [&cleared](float& v) {
        if (std::isfinite(v)) return;
        v = 0.0f;
        ++cleared;
    };
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        for (float* v : {&h.acq_time[d], &h.total_lb[d], &h.phase_A[d], &h.phase_B[d], &h.phase_C[d]})
            clear(*v);
        if (d >= 1 && h.points[d] < 2)  // a dimension of several points is settled above
            for (float* v : {&h.offset[d], &h.frequency[d], &h.sweep_width[d]}) clear(*v);
    }
    for (float* v : {&h.first_point_delay, &h.pulse_length, &h.pulse_angle, &h.delay, &h.temperature})
        clear(*v);
    for (float& v : h.d1_list) clear(v);
    for (double* v : {&h.freq_tms, &h.chi})
        if (!std::isfinite(*v)) {
            *v = 0.0;
            ++cleared;
        }
    return cleared;
}

// The number of points of dimension 1 must be one the file's samples fill. A count below 1, or
// of 1 (what a translator that found none leaves) where a single row holds more points, gives way
// to the points that row holds, with a warning; with rows, or fewer than 2 points held, a count
// below 1 is refused (a count of 1 is left to the check of the points held). A count of rows
// below 1 becomes 1: translators leave it so for a set without rows, and one that reads a count
// of its file settles it against the rows the file holds (settle_count); where the samples the
// translator wrote fill more than one row, the count is refused here all the same.
bool settle_point_counts(cdff_header& h, const std::string& path, int64_t held) {
    if (h.points[1] < 1) {
        // Translators' mark of a set without rows; one whose samples fill more rows than one lost
        // its count on the way, and a count of 1 would drop the rest.
        if (h.points[0] >= 1 && held / h.points[0] > 1 && h.points[2] <= 1 && h.points[3] <= 1 &&
            !settle_count(h.points[1], "the row count " + std::to_string(h.points[1]), held / h.points[0],
                          path))
            return false;
        h.points[1] = 1;
    }
    const int32_t given = h.points[0];
    const bool one_row = h.points[1] == 1 && h.points[2] <= 1 && h.points[3] <= 1;
    if (given > 1 || (given == 1 && (held < 2 || !one_row))) return true;
    char text[96];
    std::snprintf(text, sizeof text, "the number of points %d", given);
    if (!one_row || held < 2 || held > INT32_MAX) {
        const std::string refusal =
            path + "\ngives " + text + ", which no data set can hold.\nImport refused.";
        warning_box(refusal.c_str());
        return false;
    }
    char instead[96];
    std::snprintf(instead, sizeof instead, "The count of the %lld points the file holds",
                  static_cast<long long>(held));
    report_value_replaced(path, text, instead);
    h.points[0] = static_cast<int32_t>(held);
    return true;
}

constexpr const char* SAVE_FAILED = "Failed trying to save the imported data.\nDisk Full ???";

// What a write of the imported points gave; false, after the warning, when the disk took less.
bool saved(bool written) {
    if (!written) warning_box(SAVE_FAILED);
    return written;
}

bool write_row(std::FILE* out, const fcomplex* row, long n) {
    return saved(write_cvector(out, row, n));
}

// `count` rows of n points one after another, the long ones straight from their memory.
bool write_rows(std::FILE* out, const fcomplex* const* rows, long count, long n) {
    return saved(write_cvectors(out, rows, count, n));
}

// Fewer floats than asked leave the rest of the row zero, so a short last row never repeats data.
void read_floats(std::FILE* file, float* row, long n) {
    size_t got = std::fread(row, sizeof(float), static_cast<size_t>(n), file);
    for (size_t i = got; i < static_cast<size_t>(n); ++i) row[i] = 0.0f;
}

float read_float(std::FILE* file) {
    float v = 0.0f;
    return std::fread(&v, sizeof v, 1, file) == 1 ? v : 0.0f;
}

fcomplex make_point(float first, float second, bool swapped) {
    return swapped ? fcomplex(second, first) : fcomplex(first, second);
}

// Points merged at a time: a long row goes in pieces, so its buffers stay small and warm (and
// few pages to touch).
constexpr long MERGE_PIECE = 16384;

// The rows merged so far, kept for the data set when the caller asks for them: made one at a time
// as they are merged, so they grow while the scratch files held in memory are given back.
class kept_table {
   public:
    kept_table(long rows, long n, bool wanted) : n_(n) {
        if (wanted)
            table_ = static_cast<fcomplex**>(std::calloc(static_cast<size_t>(rows) + 1, sizeof(fcomplex*)));
    }
    kept_table(const kept_table&) = delete;
    kept_table& operator=(const kept_table&) = delete;
    ~kept_table() { give_up(); }

    // Row r to merge into, or null (the rows are no longer kept) when it cannot be made.
    fcomplex* row(long r) {
        if (!table_) return nullptr;
        // Every point is merged into it, so it need not be zeroed first.
        table_[r] = static_cast<fcomplex*>(alloc_filled_memory(static_cast<size_t>(n_) * sizeof(fcomplex)));
        if (!table_[r]) give_up();
        return table_ ? table_[r] : nullptr;
    }
    fcomplex** release() {
        fcomplex** table = table_;
        table_ = nullptr;
        return table;
    }

   private:
    void give_up() {
        if (!table_) return;
        for (fcomplex** row = table_; *row; ++row) std::free(*row);
        std::free(table_);
        table_ = nullptr;
    }
    long n_;
    fcomplex** table_ = nullptr;
};

int merge_by_rows(std::FILE* t1, std::FILE* t2, std::FILE* out, long n, long rows, bool swapped, float* a,
                  float* b, fcomplex* piece, int64_t& replaced, kept_table& kept) {
    for (long r = 0; r < rows; ++r) {
        fcomplex* row = kept.row(r);
        for (long done = 0; done < n;) {
            const long k = std::min(n - done, MERGE_PIECE);
            fcomplex* to = row ? row + done : piece;
            read_floats(t1, a, k);
            read_floats(t2, b, k);
            for (long i = 0; i < k; ++i)
                to[i] = make_point(held_value(a[i], replaced), held_value(b[i], replaced), swapped);
            if (!write_row(out, to, k)) return 0;
            done += k;
        }
    }
    return 1;
}

// Without row buffers the points go out one at a time, in the same order and with the same rule.
int merge_by_points(std::FILE* t1, std::FILE* t2, std::FILE* out, long n, long rows, bool swapped,
                    int64_t& replaced) {
    for (long r = 0; r < rows; ++r)
        for (long i = 0; i < n; ++i) {
            const float first = held_value(read_float(t1), replaced);
            fcomplex point = make_point(first, held_value(read_float(t2), replaced), swapped);
            if (!write_row(out, &point, 1)) return 0;
        }
    return 1;
}

// Each point of a row held and its parts put in order where it stands. Most rows hold only values
// a data set may hold: a pass that looks, then the pass that changes only where there is
// something to change.
void settle_row(fcomplex* row, long n, bool swapped, int64_t& replaced) {
    const float* parts = reinterpret_cast<const float*>(row);
    long outside = 0;
    for (long i = 0; i < 2 * n; ++i) outside += is_held(parts[i]) ? 0 : 1;
    if (outside > 0 || swapped)
        for (long i = 0; i < n; ++i)
            row[i] =
                make_point(held_value(row[i].real(), replaced), held_value(row[i].imag(), replaced), swapped);
}

// Rows settled at a time before they are written: few enough to be still in the cache.
constexpr long SETTLED_BYTES = 1L << 18;

// The rows a translator put in memory, merged as the scratch files' points would be: each point
// held and ordered in its place, the rows written, then kept for the data set or freed.
int merge_held_rows(import_sample_rows& held, std::FILE* out, const cdff_header& h,
                    const translation_frame& frame, import_rows* kept) {
    const long n = h.points[0], rows = rows_of(h);
    const bool swapped = frame.ri_order > 0;
    const bool settle = swapped || !held.values_in_range();
    const long group =
        settle ? std::max<long>(1, SETTLED_BYTES / (n * static_cast<long>(sizeof(fcomplex)))) : rows;
    int64_t replaced = frame.nan_values;
    for (long first = 0; first < rows; first += group) {
        const long k = std::min(group, rows - first);
        if (settle)
            for (long r = first; r < first + k; ++r) settle_row(held.row(r), n, swapped, replaced);
        if (!write_rows(out, held.rows() + first, k, n)) return 0;
        if (!kept)
            for (long r = first; r < first + k; ++r) held.free_row(r);
    }
    warn_replaced_samples(replaced);
    if (kept) {
        kept->rows = held.take(rows);
        kept->count = rows;
        kept->n = n;
    }
    held.release();
    return 1;
}

// Rows whose length is not the header's go to the scratch files, and merge from there.
bool spill_rows(import_sample_rows& held, std::FILE* t1, std::FILE* t2) {
    std::vector<float> first(static_cast<size_t>(held.points())), second(first.size());
    for (long r = 0; r < held.count(); ++r) {
        const fcomplex* row = held.row(r);
        for (size_t i = 0; i < first.size(); ++i) {
            first[i] = row[i].real();
            second[i] = row[i].imag();
        }
        held.free_row(r);
        if (!saved(std::fwrite(first.data(), sizeof(float), first.size(), t1) == first.size() &&
                   std::fwrite(second.data(), sizeof(float), second.size(), t2) == second.size()))
            return false;
    }
    held.release();
    return true;
}

int64_t points_held(std::FILE* t1, std::FILE* t2) {
    const int64_t bytes = std::max(file_length(t1), file_length(t2));
    return bytes < 0 ? 0 : bytes / static_cast<int64_t>(sizeof(float));
}

// A file that holds fewer samples than its header gives keeps what it holds, and the user hears
// of it: a 1D set the points read, a set of rows its complete rows. A file that holds no sample or
// a single point (one point is no spectrum), or not one complete row of a set of rows, is refused.
int bound_rows_to(cdff_header& h, int64_t held) {
    const int64_t n = h.points[0], rows = rows_of(h), declared = n * rows;
    if (held >= declared) return 1;
    const int64_t kept_rows = held / n;
    if (held < 2 || (rows > 1 && kept_rows == 0)) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "The file holds %lld of the %lld points its header gives.\nImport refused.",
                      static_cast<long long>(std::max<int64_t>(held, 0)), static_cast<long long>(declared));
        warning_box(text);
        return 0;
    }
    if (rows == 1) {
        h.points[0] = static_cast<int32_t>(held);
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file holds %lld of the %lld points its header gives:\nthe data set keeps the %lld "
                      "points read.",
                      static_cast<long long>(held), static_cast<long long>(declared),
                      static_cast<long long>(held));
    } else {
        h.points[1] = static_cast<int32_t>(kept_rows);
        h.points[2] = h.points[3] = 1;
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "The file holds %lld of the %lld points its header gives:\nthe data set keeps the %lld complete "
            "rows of %lld points read.",
            static_cast<long long>(held), static_cast<long long>(declared), static_cast<long long>(kept_rows),
            static_cast<long long>(n));
    }
    warning_box(message_buffer);
    return 1;
}

}  // namespace

int bound_to_points_held(cdff_header& h, std::FILE* t1, std::FILE* t2) {
    return bound_rows_to(h, points_held(t1, t2));
}

int merge_temp_files(std::FILE* t1, std::FILE* t2, std::FILE* out, const cdff_header& h,
                     const translation_frame& frame, import_rows* kept) {
    if (std::fseek(t1, 0, SEEK_SET) != 0) {
        warning_box("Can't move file pointer to desired location in temporary file #1.");
        return 0;
    }
    if (std::fseek(t2, 0, SEEK_SET) != 0) {
        warning_box("Can't move file pointer to desired location in temporary file #2.");
        return 0;
    }
    long n = h.points[0];
    long rows = rows_of(h);
    if (n <= 0 || rows <= 0) return 1;

    const long piece = std::min(n, MERGE_PIECE);
    auto* a = static_cast<float*>(alloc_mem(static_cast<size_t>(piece) * sizeof(float)));
    if (!a) warning_box("Memory Error for temp file #1.  Converting to slow method.");
    auto* b = static_cast<float*>(alloc_mem(static_cast<size_t>(piece) * sizeof(float)));
    if (!b) warning_box("Memory Error for temp file #2.  Converting to slow method.");
    fcomplex* row = alloc_cvector(piece);
    if (!row) warning_box("Memory Error for temp out file.  Converting to slow method.");

    int64_t replaced = frame.nan_values;
    // The rows are kept when asked for: made as they are merged, while the scratch files held in
    // memory give their blocks back as they are read.
    kept_table table(rows, n, kept && a && b && row);
    const bool swapped = frame.ri_order > 0;
    int ok = (a && b && row) ? merge_by_rows(t1, t2, out, n, rows, swapped, a, b, row, replaced, table)
                             : merge_by_points(t1, t2, out, n, rows, swapped, replaced);
    free_mem(a);
    free_mem(b);
    free_cvector(&row);
    if (ok) warn_replaced_samples(replaced);
    if (ok && kept) {
        kept->rows = table.release();
        kept->count = rows;
        kept->n = n;
    }
    return ok;
}

int import_size_fits(const cdff_header& h) {
    int32_t counts[4];
    for (int d = 0; d < MAX_DIMENSIONS; ++d) counts[d] = h.points[d] < 1 ? 1 : h.points[d];
    const int64_t bytes = data_set_bytes(counts, 1);
    if (bytes < 0 || bytes > MAX_NATIVE_DATA_BYTES) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "Data set too large: the sizes %d x %d x %d x %d points do not fit a native data file.\n"
            "Import refused.",
            counts[0], counts[1], counts[2], counts[3]);
        warning_box(message_buffer);
        return 0;
    }
    return data_set_fits(counts, 1, "Import refused.") ? 1 : 0;
}

// A set whose process type reads its slices two to a pair (hypercomplex, TPPI, echo/anti-echo,
// States-TPPI) counts pairs in dimension 2 of the file; its rows are written as they are. A 2D set
// with an odd number of rows (an acquisition stopped between the two rows of a pair) keeps its
// scheme: the unpaired last row is left out, and a warning names the counts. A set that cannot be
// read in pairs otherwise (one row, or more dimensions) keeps the type that reads plain slices.
namespace {
void pair_rows(cdff_header& h) {
    cdff_header type = h;
    if (process_type_level(type.validate_process_type()) != LEVEL_PAIRWISE) return;
    if (h.points[2] != 1 || h.points[3] != 1 || h.points[1] < 2) return;
    if (h.points[1] % 2 == 0) return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "The %s set pairs its rows, and the last of its %d rows has no partner:\n"
                  "it is left out, and the %d rows (%d pairs) before it are read.",
                  h.process_type, h.points[1], h.points[1] - 1, (h.points[1] - 1) / 2);
    warning_box(text);
    h.points[1] -= 1;
}

cdff_header header_as_written(const cdff_header& h) {
    cdff_header written = h;
    if (process_type_level(written.validate_process_type()) != LEVEL_PAIRWISE) return written;
    if (h.points[1] % 2 == 0 && h.points[2] == 1 && h.points[3] == 1)
        written.points[1] = h.points[1] / 2;
    else
        written.set_process_type("2D_MAGNITUDE");
    return written;
}
}  // namespace

int settle_acquisition_values(cdff_header& h, translation_frame& frame, int64_t held) {
    if (!settle_point_counts(h, frame.path, held)) return 0;
    settle_header_values(h, frame);
    frame.nan_values += clear_values_not_numbers(h);
    return 1;
}

int64_t scratch_points_held(std::FILE* t1, std::FILE* t2) {
    return points_held(t1, t2);
}

int write_import_output(HWND owner, std::FILE* out, std::FILE* t1, std::FILE* t2, cdff_header& h,
                        const translation_frame& given, import_rows* kept, import_sample_rows* held) {
    translation_frame frame = given;
    for (int d = 1; d <= MAX_DIMENSIONS; ++d) h.acq_order[d] = d;
    if (held && held->count() == 0) held = nullptr;  // the translator used the scratch files
    const int64_t points = held ? int64_t{held->count()} * held->points() : points_held(t1, t2);
    if (!settle_acquisition_values(h, frame, points)) return 0;
    for (int32_t& p : h.points)
        if (p < 1) p = 1;
    if (!import_size_fits(h) || !bound_rows_to(h, points)) return 0;
    pair_rows(h);
    if (h.domain[0] == 0) {
        h.td[0] = h.points[0];
        h.td[1] = h.points[1];
    }
    cdff_header written = header_as_written(h);
    // The instrument's file brings no list of the set in memory: the peaks, integrals and notes
    // in memory belong to another set.
    const sections_left_out no_lists;
    if (!write_JCAMPDXB_header(owner, out, written, 1, 1)) {
        warning_box("Could not write the header of the imported file.\nDisk Full ???");
        return 0;
    }
    // Rows are kept only for a read that takes them all: a set read as one slice, or every slice
    // of a 2D set. A set of many slices read one at a time, or a 3D or 4D set, is read from the file.
    const int level = process_type_level(written.process_type);
    if (level != LEVEL_COMPLEX && level != LEVEL_PAIRWISE && rows_of(h) > 1) kept = nullptr;
    if (held && held->points() != h.points[0]) {
        if (!spill_rows(*held, t1, t2)) return 0;
        held = nullptr;
    }
    if (kept) kept->data_offset = std::ftell(out);
    return held ? merge_held_rows(*held, out, h, frame, kept) : merge_temp_files(t1, t2, out, h, frame, kept);
}
