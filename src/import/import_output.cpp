// The output stage of a translated import: the record's sizes are normalised and checked, the
// type-3 header is written and the two scratch files are merged row by row into complex points.
// Memory stays at one row of each kind, whatever the size of the data set.
#include <cstdint>
#include <cstdio>

#include "data/file.h"
#include "data/jcampdxb.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "import/import_header.h"
#include "import/import_probe.h"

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

bool write_row(std::FILE* out, const fcomplex* row, long n) {
    if (write_cvector(out, row, n)) return true;
    warning_box("Failed trying to save the imported data.\nDisk Full ???");
    return false;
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

fcomplex make_point(float first, float second) {
    return import_ri_order > 0 ? fcomplex(second, first) : fcomplex(first, second);
}

int merge_by_rows(std::FILE* t1, std::FILE* t2, std::FILE* out, long n, long rows, float* a, float* b,
                  fcomplex* row) {
    for (long r = 0; r < rows; ++r) {
        read_floats(t1, a, n);
        read_floats(t2, b, n);
        for (long i = 0; i < n; ++i) row[i] = make_point(a[i], b[i]);
        if (!write_row(out, row, n)) return 0;
    }
    return 1;
}

// Without row buffers the points go out one at a time, in the same order and with the same rule.
int merge_by_points(std::FILE* t1, std::FILE* t2, std::FILE* out, long n, long rows) {
    for (long r = 0; r < rows; ++r)
        for (long i = 0; i < n; ++i) {
            fcomplex point = make_point(read_float(t1), read_float(t2));
            if (!write_row(out, &point, 1)) return 0;
        }
    return 1;
}

}  // namespace

int merge_temp_files(std::FILE* t1, std::FILE* t2, std::FILE* out, const cdff_header& h) {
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

    auto* a = static_cast<float*>(alloc_mem(static_cast<size_t>(n) * sizeof(float)));
    if (!a) warning_box("Memory Error for temp file #1.  Converting to slow method.");
    auto* b = static_cast<float*>(alloc_mem(static_cast<size_t>(n) * sizeof(float)));
    if (!b) warning_box("Memory Error for temp file #2.  Converting to slow method.");
    fcomplex* row = alloc_cvector(n);
    if (!row) warning_box("Memory Error for temp out file.  Converting to slow method.");

    int ok = (a && b && row) ? merge_by_rows(t1, t2, out, n, rows, a, b, row)
                             : merge_by_points(t1, t2, out, n, rows);
    free_mem(a);
    free_mem(b);
    free_cvector(&row);
    return ok;
}

int import_size_fits(const cdff_header& h) {
    int32_t counts[4];
    for (int d = 0; d < MAX_DIMENSIONS; ++d) counts[d] = h.points[d] < 1 ? 1 : h.points[d];
    const int64_t bytes = data_set_bytes(counts, 1);
    if (bytes < 0 || bytes > MAX_NATIVE_DATA_BYTES) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Data set too large: the sizes %d x %d x %d x %d points do not fit a native data file.\n"
                      "Import refused.",
                      counts[0], counts[1], counts[2], counts[3]);
        warning_box(message_buffer);
        return 0;
    }
    return data_set_fits(counts, 1, "Import refused.") ? 1 : 0;
}

int write_import_output(HWND owner, std::FILE* out, std::FILE* t1, std::FILE* t2, cdff_header& h) {
    for (int d = 1; d <= MAX_DIMENSIONS; ++d) h.acq_order[d] = d;
    for (int32_t& p : h.points)
        if (p < 1) p = 1;
    if (h.domain[0] == 0) {
        h.td[0] = h.points[0];
        h.td[1] = h.points[1];
    }
    if (!import_size_fits(h)) return 0;
    if (!write_JCAMPDXB_header(owner, out, h, 1, 1)) {
        warning_box("Could not write the header of the imported file.\nDisk Full ???");
        return 0;
    }
    return merge_temp_files(t1, t2, out, h);
}
