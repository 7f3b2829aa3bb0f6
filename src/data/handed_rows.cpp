#include "data/handed_rows.h"

#include <sys/stat.h>

#include <cstdlib>

#include "data/dataset.h"

namespace {

// The file the rows were written to, as it stood when they were handed over.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

bool same(const file_identity& a, const file_identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

file_identity identity_of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct handed {
    fcomplex** rows = nullptr;
    long count = 0;
    long n = 0;
    int64_t data_offset = 0;
    file_identity file;
};

handed kept;

void free_rows_from(fcomplex** rows, long first) {
    for (fcomplex** row = rows + first; *row; ++row) {
        std::free(*row);
        *row = nullptr;
    }
}

// Reading reverses each float's bytes exactly when writing did, so the points read are the
// points written.
bool round_trip_is_exact() {
    const int written = get_output_byte_order();
    const bool written_reversed = written == 2 || written == 3;
    return written_reversed == (get_native_order() == 0);
}

}  // namespace

void drop_handed_rows() {
    if (kept.rows) {
        free_rows_from(kept.rows, 0);
        std::free(kept.rows);
    }
    kept = handed{};
}

void hand_over_rows(fcomplex** rows, long count, long n, const char* path, int64_t data_offset) {
    drop_handed_rows();
    struct stat st {};
    if (!rows || !path || ::stat(path, &st) != 0) {
        kept.rows = rows;  // freed here, and the file is read as always
        drop_handed_rows();
        return;
    }
    kept = {rows, count, n, data_offset, identity_of(st)};
}

fcomplex** take_handed_rows(std::FILE* stream, int64_t data_offset, long needed, long n) {
    if (!kept.rows || needed < 1 || needed > kept.count || n != kept.n || data_offset != kept.data_offset ||
        !round_trip_is_exact())
        return nullptr;
    struct stat st {};
    if (!stream || ::fstat(::fileno(stream), &st) != 0 || !same(identity_of(st), kept.file)) return nullptr;
    // The data block must be the rows and nothing else: no point read as zero, none left over.
    if (st.st_size !=
        data_offset + static_cast<int64_t>(kept.count) * n * static_cast<int64_t>(sizeof(fcomplex)))
        return nullptr;
    fcomplex** rows = kept.rows;
    free_rows_from(rows, needed);
    kept = handed{};
    return rows;
}
