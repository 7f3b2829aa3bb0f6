// Reading a native file into the current data set, and the slice readers others share.
#include <unistd.h>

#include <cstring>
#include <limits>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/display_services.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/jcampdxb.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/standins_native12.h"
#include "data/tailer.h"
#include "data/subroutine_state.h"

namespace {

// Reverses the four bytes of each of `count` floats in place.
void reverse_floats(void* data, size_t count) {
    auto* w = static_cast<uint32_t*>(data);
    for (size_t i = 0; i < count; ++i) w[i] = __builtin_bswap32(w[i]);
}

// The slice tables of one arrayed level, filled before they replace the current ones.
struct slice_tables {
    fcomplex** slices = nullptr;
    cvpair** pairs = nullptr;
    fcomplex*** planes = nullptr;
    fcomplex**** cubes = nullptr;

    void release() {
        free_cvmx(slices);
        free_cvpairs(pairs);
        free_cvmx3(planes);
        free_cvmx4(cubes);
        *this = slice_tables{};
    }
};

// Bytes the tables of `level` take for the counts of `h`, or -1 when that does not fit 64 bits.
int64_t table_bytes(const cdff_header& h, int level) {
    int64_t rows = 1;
    if (level >= 1 && __builtin_mul_overflow(rows, static_cast<int64_t>(h.points[1]), &rows)) return -1;
    if (level == 2 && __builtin_mul_overflow(rows, int64_t{2}, &rows)) return -1;
    if (level >= 3 && __builtin_mul_overflow(rows, static_cast<int64_t>(h.points[2]), &rows)) return -1;
    if (level >= 4 && __builtin_mul_overflow(rows, static_cast<int64_t>(h.points[3]), &rows)) return -1;
    int64_t bytes;
    if (__builtin_mul_overflow(rows, static_cast<int64_t>(h.points[0]) * 8 + 8, &bytes)) return -1;
    return bytes;
}

// Counts checked before anything is allocated or sought.
bool counts_are_sound(const cdff_header& h) {
    bool sound = true;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) sound = sound && h.points[d] >= 1;
    int64_t total = get_slice_size(h);
    for (int d = 1; d < MAX_DIMENSIONS && sound; ++d)
        sound = !__builtin_mul_overflow(total, static_cast<int64_t>(h.points[d]), &total);
    if (!sound)
        warn(
            "The header of this file gives impossible point counts\n(%d x %d x %d x %d).\n"
            "File not read.",
            h.points[0], h.points[1], h.points[2], h.points[3]);
    return sound;
}

// The data must begin inside the file. A file shorter than its header announces is read as far
// as it goes (the rest stays zero): a file still being acquired is read that way.
bool data_offset_is_sound(const cdff_header& layout, int64_t file_size) {
    const int64_t offset = get_data_offset(layout);
    if (offset >= 0 && offset <= file_size) return true;
    warn(
        "The header of this file places its data at byte %lld,\nbut the file has only %lld bytes.\n"
        "File not read.",
        static_cast<long long>(offset), static_cast<long long>(file_size));
    return false;
}

bool allocate_tables(const cdff_header& h, int level, slice_tables& t) {
    const int64_t bytes = table_bytes(h, level);
    if (bytes < 0 || bytes > physical_memory()) return false;
    const long n = h.points[0], d2 = h.points[1], d3 = h.points[2], d4 = h.points[3];
    switch (level) {
        case LEVEL_NONE:
            return (t.slices = alloc_cvmx(1, n)) != nullptr;
        case LEVEL_COMPLEX:
            return (t.slices = alloc_cvmx(d2, n)) != nullptr;
        case LEVEL_PAIRWISE:
            return (t.pairs = alloc_cvpairs(d2, n)) != nullptr;
        case LEVEL_3D:
            return (t.planes = alloc_cvmx3(d3, d2, n)) != nullptr;
        default:
            return (t.cubes = alloc_cvmx4(d4, d3, d2, n)) != nullptr;
    }
}

// Reads the slices of `level` in file order. Only the pairs of level 2 must be complete.
bool fill_tables(std::FILE* stream, const cdff_header& layout, const cdff_header& h, int level,
                 slice_tables& t) {
    const long n = h.points[0], d2 = h.points[1], d3 = h.points[2], d4 = h.points[3];
    switch (level) {
        case LEVEL_NONE:
            read_slice(stream, t.slices[0], layout);
            return true;
        case LEVEL_COMPLEX:
            for (long r = 0; r < d2; ++r) read_slice(stream, t.slices[r], layout);
            return true;
        case LEVEL_PAIRWISE:
            for (long p = 0; p < d2; ++p)
                if (!read_cvector(stream, t.pairs[p]->A, n) || !read_cvector(stream, t.pairs[p]->B, n))
                    return false;
            return true;
        case LEVEL_3D:
            for (long p = 0; p < d3; ++p)
                for (long r = 0; r < d2; ++r) read_slice(stream, t.planes[p][r], layout);
            return true;
        default:
            for (long c = 0; c < d4; ++c)
                for (long p = 0; p < d3; ++p)
                    for (long r = 0; r < d2; ++r) read_slice(stream, t.cubes[c][p][r], layout);
            return true;
    }
}

void free_current_tables() {
    slice_tables old{cvmxSlices, cvmxPairs, cvmx3D, cvmx4D};
    old.release();
    cvmxSlices = nullptr;
    cvmxPairs = nullptr;
    cvmx3D = nullptr;
    cvmx4D = nullptr;
}

void install_tables(const slice_tables& t) {
    free_current_tables();
    cvmxSlices = t.slices;
    cvmxPairs = t.pairs;
    cvmx3D = t.planes;
    cvmx4D = t.cubes;
    if (t.slices)
        show.cvNMRdata = t.slices[0];
    else if (t.pairs)
        show.cvNMRdata = t.pairs[0]->A;
    else if (t.planes)
        show.cvNMRdata = t.planes[0][0];
    else
        show.cvNMRdata = t.cubes[0][0][0];
    slice_index = 0;
    plane_index = 0;
    if (headerA.points[2] <= 1) headerA.points[2] = headerA.points[3] = 1;
}

// Reads the slices of `level` (counts of headerA) from the data offset of `layout` into new
// tables; they replace the current ones only when complete.
int read_level(std::FILE* stream, const cdff_header& layout, int level) {
    if (level < LEVEL_NONE || level > LEVEL_4D) {
        warn("Try to read a file in Arrayed Mode level = %d  ???", level);
        return 0;
    }
    const int64_t size = stream_size(stream);
    if (size < 0 || !counts_are_sound(headerA) || !data_offset_is_sound(layout, size)) return 0;
    // Rows hold points[0] of headerA, so that many are read into each whatever `layout` says.
    cdff_header rows_layout = layout;
    rows_layout.points[0] = headerA.points[0];
    slice_tables t;
    if (!allocate_tables(headerA, level, t)) {
        warn("Memory allocation failure for read_data_from_file in File");
        return 0;
    }
    if (seek_to(stream, get_data_offset(layout)) != 0 ||
        !fill_tables(stream, rows_layout, headerA, level, t)) {
        t.release();
        return 0;
    }
    install_tables(t);
    return 1;
}

// The stream at the end of every slice of the file (clamped to its end), where buffers follow.
void seek_past_slices(std::FILE* stream, const cdff_header& h) {
    int64_t slices = static_cast<int64_t>(h.points[1]) * h.points[2] * h.points[3];
    int64_t end = get_slice_offset(static_cast<long>(slices), h);
    const int64_t size = stream_size(stream);
    if (size >= 0 && end > size) end = size;
    seek_to(stream, end);
}

int read_header_of_type(std::FILE* stream, int type) {
    switch (type) {
        case 1:
            return read_header_type1(stream, headerA);
        case 2:
            return read_header_type2(stream, headerA);
        case 3:
            return read_JCAMPDXB_header(stream, headerA);
        default:
            return 0;
    }
}

// Shows the new level in the status bar when the level is or was above 0.
void announce_level(int old_level, int level) {
    set_arrayed_level(level);
    if (level == LEVEL_NONE && old_level == LEVEL_NONE) return;
    std::strcpy(subroutine_title, base_title);
    to_status_bar(2, arrayed_level_name(level));
}

}  // namespace

int64_t physical_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(pages) * page;
}

int read_cvector(std::FILE* stream, fcomplex* vector, long n) {
    if (n <= 0) return n == 0;
    const size_t want = static_cast<size_t>(n);
    const size_t got = std::fread(vector, sizeof(fcomplex), want, stream);
    if (got < want) std::memset(static_cast<void*>(vector + got), 0, (want - got) * sizeof(fcomplex));
    if (get_native_order() == 0) reverse_floats(vector, got * 2);
    return got == want ? 1 : 0;
}

int read_slice(std::FILE* stream, fcomplex* vector, const cdff_header& header) {
    int ok = 1;
    if (header.hdr_type == 1) {
        int32_t count;
        ok = std::fread(&count, sizeof count, 1, stream) == 1 ? 1 : 0;
    }
    const int data = read_cvector(stream, vector, header.points[0]);
    return ok && data;
}

int read_data_from_file(std::FILE* stream, const cdff_header& header) {
    return read_level(stream, header, get_arrayed_level());
}

int FileRead(HWND window, const char* path) {
    wait_cursor_scope cursor;
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        if (get_name_step_count() == 0) {
            message_beep(0);
            warn(
                "File [ %s ] not found.\nIn Module FILE function FileRead\n"
                "Spelled correctly?\nPath correct?\nDoes the file exist?",
                path);
        }
        return 0;
    }
    // The data set in memory stays as it is until the whole file has been read.
    const cdff_header kept = headerA;
    headerA.validate_process_type();
    headerA.process_type[0] = '\0';
    log_file_opened(path);

    const int type = get_file_header_type(stream);
    if (type == 0 || !read_header_of_type(stream, type)) {
        if (type == 1 || type == 2) warn("Could not read the header of file\n%s", path);
        headerA = kept;
        std::fclose(stream);
        return 0;
    }
    const int level = process_type_level(headerA.validate_process_type());
    const int old_level = get_arrayed_level();
    if (!read_level(stream, headerA, level)) {
        headerA = kept;
        std::fclose(stream);
        return 0;
    }
    announce_level(old_level, level);
    seek_past_slices(stream, headerA);
    const int buffers = read_buffer_data(stream);
    std::fclose(stream);
    if (!buffers) return 0;
    // The tailer of the file just read: File A's name is set by the caller only afterwards.
    if (auto_tailer_read) read_tailer_of_file(window, path);
    check_zoom_region();
    set_axis_warning_shown(0);
    return 1;
}
