// Writing the current data set, whole or one vector, and the slice writers others share.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/list_sections.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/tailer.h"
#include "data/wait_cursor.h"

namespace {

bool reversed_output() {
    const int order = get_output_byte_order();
    return order == 2 || order == 3;
}

// Copies `count` floats from `source` with every float's bytes reversed.
void reverse_copy(uint32_t* out, const void* source, size_t count) {
    const auto* in = static_cast<const uint32_t*>(source);
    for (size_t i = 0; i < count; ++i) out[i] = __builtin_bswap32(in[i]);
}

// Writes `count` floats byte-reversed through `put` (one call when a scratch copy can be had,
// else in pieces from a small local buffer). True when every piece was written.
template <typename Put>
bool put_reversed(const void* data, size_t count, Put put) {
    std::unique_ptr<uint32_t[]> scratch(new (std::nothrow) uint32_t[count]);
    if (scratch) {
        reverse_copy(scratch.get(), data, count);
        return put(scratch.get(), count * 4);
    }
    constexpr size_t PIECE = 1024;
    uint32_t piece[PIECE];
    const auto* in = static_cast<const uint32_t*>(data);
    for (size_t done = 0; done < count; done += PIECE) {
        const size_t k = count - done < PIECE ? count - done : PIECE;
        reverse_copy(piece, in + done, k);
        if (!put(piece, k * 4)) return false;
    }
    return true;
}

// Vectors of at least this many bytes go to the file from where they lie, gathered into one write
// of up to GATHER_BYTES; shorter ones cost less copied through the stream's buffer.
constexpr size_t DIRECT_BYTES = 4096;
constexpr size_t GATHER_BYTES = size_t{1} << 20;
constexpr size_t GATHER_VECTORS = GATHER_BYTES / DIRECT_BYTES;

// Writes every byte the `count` pieces describe to `fd`, going on after a partial write.
bool write_gathered(int fd, iovec* pieces, int count) {
    while (count > 0) {
        const ssize_t put = ::writev(fd, pieces, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        auto left = static_cast<size_t>(put);
        for (; count > 0 && left >= pieces->iov_len; ++pieces, --count) left -= pieces->iov_len;
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

// The refusal for a level that the header type in force cannot hold, or null.
const char* level_refusal(int level, int type) {
    if (level == LEVEL_NONE) return "Tried to write a file in the unsupported Array mode level %d  ???";
    if (type >= 3 || level == LEVEL_COMPLEX) return nullptr;
    if (level == LEVEL_PAIRWISE) return "PairWise Complex file writes only supported with header type 3. ";
    if (level == LEVEL_3D) return "3D file writes only supported with header type 3. ";
    return "4D file writes only supported with header type 3. ";
}

// Writes the slices of the current level in file order; failed after a failed write, reported.
outcome write_levels(std::FILE* stream, const char* path, int level, int type) {
    const long n = headerA.points[0], d2 = headerA.points[1], d3 = headerA.points[2], d4 = headerA.points[3];
    const char* failed = "Failed trying to save file\n%s\n";
    const bool held = (level == LEVEL_COMPLEX && cvmxSlices) || (level == LEVEL_PAIRWISE && cvmxPairs) ||
                      (level == LEVEL_3D && cvmx3D) || (level == LEVEL_4D && cvmx4D);
    bool ok = held;
    switch (held ? level : -1) {
        case -1:
            break;
        case LEVEL_COMPLEX:
            ok = std::find(cvmxSlices, cvmxSlices + d2, nullptr) == cvmxSlices + d2 &&
                 write_slices(stream, cvmxSlices, d2, n, type);
            break;
        case LEVEL_PAIRWISE:
            // Vectors A and B of each pair in turn, handed over in runs of pairs so that large
            // vectors go to the file in gathered writes from where they lie.
            for (long p = 0; p < d2; p += GATHER_VECTORS / 2) {
                const fcomplex* vectors[GATHER_VECTORS];
                const long pairs = std::min<long>(GATHER_VECTORS / 2, d2 - p);
                for (long i = 0; i < pairs; ++i) {
                    if (!cvmxPairs[p + i])
                        return warn_save_failed(
                            "Failed trying to save PairWise Complex section A of file\n%s\n", path, 0);
                    vectors[2 * i] = cvmxPairs[p + i]->A;
                    vectors[2 * i + 1] = cvmxPairs[p + i]->B;
                }
                const off_t before = ::ftello(stream);
                if (!write_cvectors(stream, vectors, 2 * pairs, n)) {
                    // The vector the write stopped in: A or B of its pair.
                    const int error = errno;
                    const off_t after = ::ftello(stream);
                    const off_t vector_bytes = off_t(n) * off_t(sizeof(fcomplex));
                    const bool in_b = vector_bytes > 0 && before >= 0 && after >= before &&
                                      (after - before) / vector_bytes % 2 == 1;
                    return warn_save_failed(
                        in_b ? "Failed trying to save PairWise Complex section B of file\n%s\n"
                             : "Failed trying to save PairWise Complex section A of file\n%s\n",
                        path, error);
                }
            }
            break;
        case LEVEL_3D:
            for (long p = 0; p < d3 && ok; ++p) ok = write_slices(stream, cvmx3D[p], d2, n, type);
            break;
        default:
            for (long c = 0; c < d4 && ok; ++c)
                for (long p = 0; p < d3 && ok; ++p) ok = write_slices(stream, cvmx4D[c][p], d2, n, type);
            break;
    }
    if (!ok) return warn_save_failed(failed, path, held ? errno : 0);
    return outcome::done();
}

// The slices' bytes of the current level in the file: each vector, with its count word in a type-1
// file.
int64_t slice_bytes(int level, int type) {
    const int64_t n = headerA.points[0], d2 = headerA.points[1], d3 = headerA.points[2],
                  d4 = headerA.points[3];
    const int64_t vectors = level == LEVEL_PAIRWISE ? 2 * d2
                            : level == LEVEL_3D     ? d2 * d3
                            : level == LEVEL_4D     ? d2 * d3 * d4
                                                    : d2;
    return vectors * (n * int64_t{sizeof(fcomplex)} + (type < 2 ? 4 : 0));
}

// Large slices are given their blocks on the disk in one go, from where the stream stands, before
// they are written: the file system then need not set them aside page by page as the writes come.
// The file's size stays what is written (nothing lies beyond it when a write fails), and where the
// system cannot do this the writes go on as they would have.
void reserve_blocks(std::FILE* stream, int64_t bytes) {
    constexpr int64_t WORTH_IT = int64_t{1} << 20;
    const off_t at = ::ftello(stream);
    if (bytes >= WORTH_IT && at >= 0) ::fallocate(::fileno(stream), FALLOC_FL_KEEP_SIZE, at, bytes);
}

// Buffers and tailer after the slices. Buffer blocks only fit a type-3 file: in types 1 and 2
// they would sit where the tailer offset points and make both unreadable.
outcome write_trailing_sections(std::FILE* stream, const char* path, int type) {
    if (get_save_with_buffers()) {
        if (type < 3)
            warning_box("Saving Buffers requires KAVO Header Type 3");
        else if (!write_saved_buffer_data(stream))
            return warn_save_failed("Failed trying to save file\n%s\n", path, errno);
    }
    if (type < 3 && !write_tailer(stream))
        return warn_save_failed("Failed trying to save file\n%s\n", path, errno);
    return outcome::done();
}

// Closes the finished file into place; failed, reported, when that fails.
outcome finish(replacing_file& out, const char* path) {
    if (out.commit()) return outcome::done();
    return warn_save_failed("Failed trying to save file\n%s\n", path, out.error());
}

// While a file is written, headerA describes what the file holds, so that reading it back gives
// every point: the counts of the dimensions the level holds (one vector: a 1D set), and a process
// type that reads the file whole. A type is replaced by the level's own only where reading would
// break or drop slices: pairs read row by row (or rows as pairs), planes or cubes under a type
// that stops short of them. A 2D set called "1D" stays so: it is read slice by slice.
class written_layout {
   public:
    // `level` is the arrayed level written; LEVEL_NONE for one vector.
    explicit written_layout(int level) {
        std::memcpy(points_, headerA.points, sizeof points_);
        std::memcpy(type_, headerA.process_type, sizeof type_);
        // The first dimension the level does not hold: 2 for one vector, 3 for rows or pairs, 4
        // for planes.
        const int held = level == LEVEL_NONE ? 1 : level <= LEVEL_PAIRWISE ? 2 : level == LEVEL_3D ? 3 : 4;
        for (int i = held; i < MAX_DIMENSIONS; ++i) headerA.points[i] = 1;
        const int read_as = process_type_level(headerA.validate_process_type());
        const bool pairs_differ = (read_as == LEVEL_PAIRWISE) != (level == LEVEL_PAIRWISE);
        if (pairs_differ || (level >= LEVEL_3D && read_as < level))
            headerA.set_process_type(LEVEL_TYPES[level]);
    }
    ~written_layout() {
        std::memcpy(headerA.points, points_, sizeof points_);
        std::memcpy(headerA.process_type, type_, sizeof type_);
    }
    written_layout(const written_layout&) = delete;
    written_layout& operator=(const written_layout&) = delete;

   private:
    static constexpr const char* LEVEL_TYPES[] = {"1D", "2D_MAGNITUDE", "2D_HYPERCOMPLEX", "3D_GENERIC",
                                                  "4D_GENERIC"};
    int32_t points_[MAX_DIMENSIONS];
    char type_[PROCESS_TYPE_SIZE];
};

// Whatever the path names counts, readable or not (a FIFO is not opened to find out).
bool file_exists(const char* path) {
    return ::access(path, F_OK) == 0;
}

}  // namespace

int write_cvector(std::FILE* stream, const fcomplex* vector, long n) {
    if (n <= 0) return n == 0;
    const size_t count = static_cast<size_t>(n);
    if (!reversed_output()) return std::fwrite(vector, sizeof(fcomplex), count, stream) == count ? 1 : 0;
    return put_reversed(vector, count * 2,
                        [stream](const void* data, size_t bytes) {
                            return std::fwrite(data, 1, bytes, stream) == bytes;
                        })
               ? 1
               : 0;
}

int write_cvectors(std::FILE* stream, const fcomplex* const* vectors, long count, long n) {
    if (n <= 0 || count <= 0) return n >= 0 && count >= 0;
    const size_t bytes = static_cast<size_t>(n) * sizeof(fcomplex);
    const int fd = bytes >= DIRECT_BYTES && !reversed_output() ? ::fileno(stream) : -1;
    // The file takes over from the stream where the stream's bytes end; a stream with no file of
    // its own, or one that cannot tell its place (a pipe), keeps writing through its buffer.
    off_t at = -1;
    if (fd >= 0) {
        if (std::fflush(stream) != 0) return 0;
        at = ::lseek(fd, 0, SEEK_CUR);
    }
    if (at < 0) {
        for (long v = 0; v < count; ++v)
            if (!write_cvector(stream, vectors[v], n)) return 0;
        return 1;
    }
    const long per_write = static_cast<long>(std::clamp<size_t>(GATHER_BYTES / bytes, 1, GATHER_VECTORS));
    iovec pieces[GATHER_VECTORS];
    bool ok = true;
    for (long done = 0; done < count && ok; done += per_write) {
        const long k = std::min(per_write, count - done);
        for (long v = 0; v < k; ++v) pieces[v] = {const_cast<fcomplex*>(vectors[done + v]), bytes};
        ok = write_gathered(fd, pieces, static_cast<int>(k));
    }
    // The stream goes on from where the file now stands; a failed write keeps its reason.
    const int error = errno;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    const bool placed = end >= 0 && ::fseeko(stream, end, SEEK_SET) == 0;
    if (!ok) errno = error;
    return ok && placed ? 1 : 0;
}

int write_slices(std::FILE* stream, const fcomplex* const* vectors, long count, long n, int header_type) {
    if (header_type >= 2) return write_cvectors(stream, vectors, count, n);
    for (long v = 0; v < count; ++v)
        if (!write_slice(stream, vectors[v], n, header_type)) return 0;
    return 1;
}

int write_slice(std::FILE* stream, const fcomplex* vector, long n, int header_type) {
    if (header_type < 2) {
        // The count word is in machine order whatever the output byte order.
        const int32_t count = headerA.points[0] * 2;
        if (std::fwrite(&count, sizeof count, 1, stream) != 1) return 0;
    }
    return write_cvector(stream, vector, n);
}

int write_MD_file(HWND window, const char* path) {
    wait_cursor_guard cursor(!macro_running);
    const int level = get_arrayed_level();
    const int type = get_header_type();
    // Refuse before the target is touched: an existing file must survive a refused save.
    if (const char* refusal = level_refusal(level, type)) {
        warn(refusal, level);
        return 0;
    }
    replacing_file out(path);
    std::FILE* stream = out.open();
    if (!stream) return warn_cannot_write(path, out.error()).result();
    {
        const written_layout layout(level);
        if (!write_header(window, stream, headerA, 0)) {
            warning_box("Could not write header in write_MD_file.");
            return 0;
        }
    }
    reserve_blocks(stream, slice_bytes(level, type));
    if (!write_levels(stream, path, level, type) || !write_trailing_sections(stream, path, type)) return 0;
    return finish(out, path).result();
}

int FileWrite(HWND window, const char* path, const fcomplex* vector) {
    if (get_no_overwrite() && file_exists(path)) {
        warning_box(NO_OVERWRITE_MESSAGE);
        return 0;
    }
    replacing_file out(path);
    std::FILE* stream = out.open();
    if (!stream) return warn_cannot_write(path, out.error()).result();
    // The vector is saved as a one-slice data set; the counts come back on every path.
    const written_layout layout(LEVEL_NONE);
    const int type = get_header_type();
    if (!write_header(window, stream, headerA, 0)) {
        warning_box("Could not write header in FileWrite.");
        return 0;
    }
    if (!write_slice(stream, vector, headerA.points[0], type))
        return warn_save_failed("Failed trying to save file\n%s\n", path, errno).result();
    if (!write_trailing_sections(stream, path, type)) return 0;
    return finish(out, path).result();
}
