// Reading a native file into the current data set, and the slice readers others share.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/file_stepping.h"
#include "data/handed_rows.h"
#include "data/header_values.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/nonfinite.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/subroutine_state.h"
#include "data/tailer.h"
#include "data/view_range.h"
#include "data/wait_cursor.h"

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

// The counts of the tables of `level` for the counts of `h`: level 0 holds one row.
void level_counts(const cdff_header& h, int level, int32_t counts[4]) {
    counts[0] = h.points[0];
    counts[1] = level >= LEVEL_COMPLEX ? h.points[1] : 1;
    counts[2] = level >= LEVEL_3D ? h.points[2] : 1;
    counts[3] = level >= LEVEL_4D ? h.points[3] : 1;
}

// Counts checked before anything is allocated or sought: every count at least 1, and the tables
// of the level within the memory a data set may take.
outcome counts_are_sound(const cdff_header& h, int level) {
    bool sound = true;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) sound = sound && h.points[d] >= 1;
    if (!sound)
        return fail_warn(
            "The header of this file gives impossible point counts\n(%d x %d x %d x %d).\n"
            "File not read.",
            h.points[0], h.points[1], h.points[2], h.points[3]);
    int32_t counts[4];
    level_counts(h, level, counts);
    return data_set_fits(counts, level == LEVEL_PAIRWISE ? 2 : 1, "File not read.");
}

// The data must begin inside the file. A file shorter than its header announces is read as far
// as it goes (the rest stays zero): a file still being acquired is read that way.
outcome data_offset_is_sound(const cdff_header& layout, int64_t file_size) {
    const int64_t offset = get_data_offset(layout);
    if (offset >= 0 && offset <= file_size) return outcome::done();
    return fail_warn(
        "The header of this file places its data at byte %lld,\nbut the file has only %lld bytes.\n"
        "File not read.",
        static_cast<long long>(offset), static_cast<long long>(file_size));
}

// The tables' rows are not zeroed: every row is filled by row_reader, which zeroes what the file
// does not hold.
bool allocate_tables(const cdff_header& h, int level, slice_tables& t) {
    const long n = h.points[0], d2 = h.points[1], d3 = h.points[2], d4 = h.points[3];
    constexpr new_rows FILLED = new_rows::overwritten;
    switch (level) {
        case LEVEL_NONE:
            return (t.slices = alloc_cvmx(1, n, FILLED)) != nullptr;
        case LEVEL_COMPLEX:
            return (t.slices = alloc_cvmx(d2, n, FILLED)) != nullptr;
        case LEVEL_PAIRWISE:
            return (t.pairs = alloc_cvpairs(d2, n, FILLED)) != nullptr;
        case LEVEL_3D:
            return (t.planes = alloc_cvmx3(d3, d2, n, FILLED)) != nullptr;
        default:
            return (t.cubes = alloc_cvmx4(d4, d3, d2, n, FILLED)) != nullptr;
    }
}

long nonfinite_in_row(const fcomplex* row, long n) {
    long bad = 0;
    for (long i = 0; i < n; ++i) bad += is_finite_point(row[i]) ? 0 : 1;
    return bad;
}

// Reads rows one after another; the points the file does not hold (it ended in the row or before
// it) are zero. A header that claims far more than the file holds has been cut to it before.
// The points read that are not finite are counted as each row comes in, while it is in the cache.
class row_reader {
   public:
    row_reader(std::FILE* stream, const cdff_header& layout) : stream_(stream), layout_(layout) {}

    // False when the row was not read whole.
    bool read(fcomplex* row, long n) {
        if (ended_) return zero_from(row, 0, n);
        int32_t count;
        if (layout_.hdr_type == 1 && std::fread(&count, sizeof count, 1, stream_) != 1) {
            ended_ = true;
            return zero_from(row, 0, n);
        }
        const size_t got = std::fread(row, sizeof(fcomplex), static_cast<size_t>(n), stream_);
        // A point read in part is zero like the rest.
        if (got < static_cast<size_t>(n)) zero_from(row, static_cast<long>(got), n);
        if (get_native_order() == 0) reverse_floats(row, got * 2);
        nonfinite_ += nonfinite_in_row(row, static_cast<long>(got));
        points_ += static_cast<int64_t>(got);
        ended_ = got < static_cast<size_t>(n);
        return !ended_;
    }
    int64_t points() const { return points_; }
    // The points read so far that are not finite numbers.
    long nonfinite() const { return nonfinite_; }

   private:
    static bool zero_from(fcomplex* row, long first, long n) {
        if (first < n) std::memset(static_cast<void*>(row + first), 0, sizeof(fcomplex) * size_t(n - first));
        return false;
    }
    std::FILE* stream_;
    const cdff_header& layout_;
    bool ended_ = false;
    int64_t points_ = 0;
    long nonfinite_ = 0;
};

// The tables of levels 0 to 2 from rows handed over by the writer of the file, when it handed
// over the rows this read would give. False, nothing taken, otherwise.
bool take_written_rows(std::FILE* stream, const cdff_header& layout, int level, slice_tables& t,
                       int64_t* points_read) {
    if (layout.hdr_type != 3 || level > LEVEL_PAIRWISE) return false;
    const long n = headerA.points[0];
    const long slices = level == LEVEL_NONE ? 1 : headerA.points[1];
    const long needed = level == LEVEL_PAIRWISE ? 2 * slices : slices;
    cvpair** pairs = nullptr;
    if (level == LEVEL_PAIRWISE) {
        // The pair records first: the rows stay handed over when they cannot be made.
        pairs = static_cast<cvpair**>(std::calloc(static_cast<size_t>(slices) + 1, sizeof(cvpair*)));
        for (long p = 0; pairs && p < slices; ++p)
            if (!(pairs[p] = static_cast<cvpair*>(std::calloc(1, sizeof(cvpair))))) {
                free_cvpairs(pairs);
                pairs = nullptr;
            }
        if (!pairs) return false;
    }
    fcomplex** rows = take_handed_rows(stream, get_data_offset(layout), needed, n);
    if (!rows) {
        free_cvpairs(pairs);
        return false;
    }
    if (pairs) {
        for (long p = 0; p < slices; ++p) {
            pairs[p]->A = rows[2 * p];
            pairs[p]->B = rows[2 * p + 1];
        }
        std::free(rows);
        t.pairs = pairs;
    } else {
        t.slices = rows;
    }
    if (points_read) *points_read = static_cast<int64_t>(needed) * n;
    return true;
}

// Reads the slices of `level` in file order. Only the pairs of level 2 must be complete.
bool fill_tables(row_reader& in, const cdff_header& h, int level, slice_tables& t) {
    const long n = h.points[0], d2 = h.points[1], d3 = h.points[2], d4 = h.points[3];
    switch (level) {
        case LEVEL_NONE:
            in.read(t.slices[0], n);
            return true;
        case LEVEL_COMPLEX:
            for (long r = 0; r < d2; ++r) in.read(t.slices[r], n);
            return true;
        case LEVEL_PAIRWISE:
            for (long p = 0; p < d2; ++p)
                if (!in.read(t.pairs[p]->A, n) || !in.read(t.pairs[p]->B, n)) return false;
            return true;
        case LEVEL_3D:
            for (long p = 0; p < d3; ++p)
                for (long r = 0; r < d2; ++r) in.read(t.planes[p][r], n);
            return true;
        default:
            for (long c = 0; c < d4; ++c)
                for (long p = 0; p < d3; ++p)
                    for (long r = 0; r < d2; ++r) in.read(t.cubes[c][p][r], n);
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
    slice_index = plane_index = cube_index = 0;
    if (headerA.points[2] <= 1) headerA.points[2] = headerA.points[3] = 1;
}

// Reads the slices of `level` (counts of headerA) from the data offset of `layout` into new
// tables; they replace the current ones only when complete. `points_read` (when given) receives
// the points the file held.
// `nonfinite` (when given) receives the count of the points read that are not finite numbers: none
// when the rows were the writer's own (data/handed_rows.h), which hold finite points only.
outcome read_level(std::FILE* stream, const cdff_header& layout, int level, int64_t* points_read = nullptr,
                   long* nonfinite = nullptr) {
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return fail_warn("Try to read a file in Arrayed Mode level = %d  ???", level);
    const int64_t size = stream_size(stream);
    if (size < 0) return outcome::failed("The size of the file could not be read.", told_by::status);
    if (const outcome sound = counts_are_sound(headerA, level); !sound) return sound;
    if (const outcome sound = data_offset_is_sound(layout, size); !sound) return sound;
    slice_tables t;
    if (take_written_rows(stream, layout, level, t, points_read)) {
        install_tables(t);
        if (nonfinite) *nonfinite = 0;
        return outcome::done();
    }
    if (!allocate_tables(headerA, level, t))
        return fail_warn("Memory allocation failure for read_data_from_file in File");
    // Rows hold points[0] of headerA, so that many are read into each whatever `layout` says.
    row_reader in(stream, layout);
    if (seek_to(stream, get_data_offset(layout)) != 0 || !fill_tables(in, headerA, level, t)) {
        // Rows of the other levels are completed with zeros; a pair cut short cannot be.
        t.release();
        if (level == LEVEL_PAIRWISE)
            return fail_warn("The file ends before its last pair of slices.\nFile not read.");
        return outcome::failed("The file's data could not be read.", told_by::status);
    }
    install_tables(t);
    if (points_read) *points_read = in.points();
    if (nonfinite) *nonfinite = in.nonfinite();
    return outcome::done();
}

// The stream at the end of every slice of the file (clamped to its end), where buffers follow.
void seek_past_slices(std::FILE* stream, const cdff_header& h) {
    int64_t slices = static_cast<int64_t>(h.points[1]) * h.points[2] * h.points[3];
    int64_t end = get_slice_offset(static_cast<long>(slices), h);
    const int64_t size = stream_size(stream);
    if (size >= 0 && end > size) end = size;
    seek_to(stream, end);
}

// Points that are not finite in every slice the file holds, said at once rather than met later by
// the commands that read them: `in_tables`, those the read of the level's tables counted, and
// those of the slices a level does not hold (level 0 holds the first only), read once more, row by
// row, into one row buffer.
long nonfinite_points_in_file(std::FILE* stream, const cdff_header& h, int level, long in_tables) {
    int32_t held[4];
    level_counts(h, level, held);
    const int64_t slices = static_cast<int64_t>(h.points[1]) * h.points[2] * h.points[3];
    const int64_t slices_held =
        level == LEVEL_PAIRWISE ? slices : static_cast<int64_t>(held[1]) * held[2] * held[3];
    long bad = in_tables;
    // The rows of every header type are binary points after the header (type 1 with a count word
    // before each), as row_reader reads them.
    const bool known = h.hdr_type >= 1 && h.hdr_type <= 3;
    if (slices_held >= slices || !known || h.points[0] < 1 ||
        seek_to(stream, get_slice_offset(static_cast<long>(slices_held), h)) != 0)
        return bad;
    std::vector<fcomplex> row(static_cast<size_t>(h.points[0]));
    row_reader in(stream, h);
    for (int64_t s = slices_held; s < slices; ++s)
        if (!in.read(row.data(), h.points[0])) break;
    return bad + in.nonfinite();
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

// The last header word that the data may not begin before: a type-1 header may be short (the
// readers then take words up to group 1 only), a type-2 header is read whole.
int last_header_word(const cdff_header& h) {
    constexpr int SHORT_LAST = 119, TYPE1_LAST = 257, TYPE2_LAST = TYPE2_HEADER_BYTES / 4 - 1;
    if (h.hdr_type == 2) return TYPE2_LAST;
    return h.header_length < 256 ? SHORT_LAST : TYPE1_LAST;
}

// A binary header's length word decides where its data begin. A length that puts them inside
// the header, or (in a type-1 file whose length is not the usual 256 words) where the first count
// word is not twice the points of a slice, would read the header as data.
outcome header_length_is_sound(std::FILE* stream, const cdff_header& h, const char* path) {
    if (h.hdr_type != 1 && h.hdr_type != 2) return outcome::done();
    const int64_t offset = get_data_offset(h);
    const int64_t words = h.header_length >= 0 ? (offset - 8) / 4 : -1;
    if (words + 1 < last_header_word(h))
        return fail_warn(
            "The header length word (%d) of file\n%s\nputs its data inside the header.\nFile not read.",
            h.header_length, path);
    if (h.hdr_type != 1 || h.header_length == 256) return outcome::done();
    int32_t count;
    if (seek_to(stream, offset) != 0 || std::fread(&count, sizeof count, 1, stream) != 1)
        return outcome::done();
    if (get_native_order() == 0)
        count = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(count)));
    if (static_cast<int64_t>(count) == 2 * static_cast<int64_t>(h.points[0])) return outcome::done();
    return fail_warn("The header length word (%d) of file\n%s\ndoes not lead to its data.\nFile not read.",
                     h.header_length, path);
}

// Points of every slice that the header gives (pairs count twice); -1 when that cannot be counted.
int64_t points_announced(const cdff_header& h, int level) {
    int64_t n = level == LEVEL_PAIRWISE ? 2 : 1;
    for (int32_t p : h.points)
        if (__builtin_mul_overflow(n, static_cast<int64_t>(p), &n)) return -1;
    return n;
}

// A file that holds fewer points than its header gives is read with zeros in their place (a file
// still being acquired); one of type 3 that holds more than its header gives (and no buffers)
// had points cut. Either is said.
void warn_points_mismatch(std::FILE* stream, const char* path, int level, int64_t read) {
    int32_t counts[4];
    level_counts(headerA, level, counts);
    const int64_t wanted = static_cast<int64_t>(counts[0]) * counts[1] * counts[2] * counts[3] *
                           (level == LEVEL_PAIRWISE ? 2 : 1);
    if (read < wanted) {
        warn("The file\n%s\nholds %lld of the %lld points its header gives;\nthe rest read as zero.", path,
             static_cast<long long>(read), static_cast<long long>(wanted));
        return;
    }
    const int64_t all = points_announced(headerA, level);
    const int64_t size = stream_size(stream);
    if (headerA.hdr_type != 3 || JCAMPDXB_buffers_announced() || all < 0 || size < 0) return;
    const int64_t extra = size - get_data_offset(headerA) - all * static_cast<int64_t>(sizeof(fcomplex));
    if (extra > 0)
        warn(
            "The file\n%s\nholds %lld bytes more than the %lld points its header gives;\nthey were not read.",
            path, static_cast<long long>(extra), static_cast<long long>(all));
}

// A header that gives far more points than its file holds (far_fewer) is cut to what the file
// holds before anything is allocated: a single slice to its points, more slices to the complete
// ones. A few missing points still read as zero (warn_points_mismatch). False (after a message)
// when the counts are refused or the file holds no point at all.
outcome cut_to_points_held(std::FILE* stream, const char* path, int level) {
    if (const outcome sound = counts_are_sound(headerA, level); !sound) return sound;
    const int64_t size = stream_size(stream), offset = get_data_offset(headerA);
    const int64_t slice_bytes = get_slice_size(headerA), n = headerA.points[0];
    const int64_t slices = int64_t{headerA.points[1]} * headerA.points[2] * headerA.points[3];
    if (size < offset || slice_bytes <= 0 || slices > INT64_MAX / n) return outcome::done();
    const int64_t full = (size - offset) / slice_bytes;
    const int64_t partial = std::max<int64_t>(
        0, ((size - offset) % slice_bytes - (headerA.hdr_type == 1 ? 4 : 0)) / int64_t{sizeof(fcomplex)});
    const int64_t held = full * n + partial, declared = n * slices;
    if (!far_fewer(held, declared)) return outcome::done();
    if (held == 0)
        return fail_warn("The file\n%s\nholds none of the %lld points its header gives.\nFile not read.",
                         path, static_cast<long long>(declared));
    if (full >= 1 && slices > 1) {
        headerA.points[1] = static_cast<int32_t>(full);
        headerA.points[2] = headerA.points[3] = 1;
        warn(
            "The file\n%s\nholds %lld of the %lld points its header gives;\nthe data set keeps its %lld "
            "complete "
            "slices.",
            path, static_cast<long long>(held), static_cast<long long>(declared),
            static_cast<long long>(full));
    } else {
        const int64_t kept = full >= 1 ? n : partial;
        headerA.points[0] = static_cast<int32_t>(kept);
        headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
        warn(
            "The file\n%s\nholds %lld of the %lld points its header gives;\nthe data set keeps the %lld "
            "points read.",
            path, static_cast<long long>(held), static_cast<long long>(declared),
            static_cast<long long>(kept));
    }
    return outcome::done();
}

// A frequency, sweep width or offset of the text header that no axis can use (no whole number,
// not above 0, beyond what any instrument gives) in dimension 1, or in a further dimension of
// several points, is held to its range by the check every import uses: 1 MHz, 1 Hz or 0 Hz stands
// in for it, as the writer stands 1 in for a value it was not given, and a warning names the value
// and the file.
void settle_axis_values(cdff_header& h, const char* path) {
    if (h.hdr_type != 3) return;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        // A dimension of one point has no axis: only a value there that is no finite number is
        // named (0 is what a file that gives none reads as).
        const bool axis = d == 0 || h.points[d] >= 2;
        auto settle = [&](float& v, axis_field kind) {
            return (axis || !std::isfinite(v)) && settle_axis_value(v, kind, d, path);
        };
        settle(h.frequency[d], axis_field::frequency);
        if (settle(h.sweep_width[d], axis_field::sweep_width))
            h.acq_time[d] = static_cast<float>(h.points[d] * h.get_dwell_time(d + 1));
        settle(h.offset[d], axis_field::offset);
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

outcome read_data_from_file(std::FILE* stream, const cdff_header& header) {
    return read_level(stream, header, get_arrayed_level());
}

outcome FileRead(HWND window, const char* path) {
    wait_cursor_guard cursor(!macro_running);
    int reason = 0;
    std::FILE* stream = open_for_reading(path, &reason);
    if (!stream) {
        const std::string text = formatted_text(
            "File [ %s ] not found.\nIn Module FILE function FileRead\nSpelled correctly?\nPath "
            "correct?\nDoes the "
            "file exist?\n%s",
            path, refusal_text(reason).c_str());
        // A file-name stepping ends quietly at the first name that is missing.
        if (get_name_step_count() != 0) return outcome::failed(text, told_by::status);
        message_beep(0);
        return fail_with_box(text.c_str());
    }
    // The data set in memory stays as it is until the whole file has been read.
    const cdff_header kept = headerA;
    headerA.validate_process_type();
    headerA.process_type[0] = '\0';
    log_file_opened(path);
    const auto refused = [&](const outcome& why) {
        headerA = kept;
        std::fclose(stream);
        return why;
    };

    const int type = get_file_header_type(stream);
    if (type == 0) return refused(outcome::failed(WRONG_KEY_WORD, told_by::box).as_shown());
    if (!read_header_of_type(stream, type)) {
        if (type == 1 || type == 2) return refused(fail_warn("Could not read the header of file\n%s", path));
        return refused(
            outcome::failed(formatted_text("Could not read the header of file %s", path), told_by::status));
    }
    settle_axis_values(headerA, path);
    const int level = process_type_level(headerA.validate_process_type());
    const int old_level = get_arrayed_level();
    int64_t points_read = 0;
    long nonfinite_read = 0;
    if (const outcome sound = header_length_is_sound(stream, headerA, path); !sound) return refused(sound);
    if (const outcome held = cut_to_points_held(stream, path, level); !held) return refused(held);
    if (const outcome read = read_level(stream, headerA, level, &points_read, &nonfinite_read); !read)
        return refused(read);
    announce_level(old_level, level);
    warn_points_mismatch(stream, path, level, points_read);
    // Rows handed over by the file's writer hold finite points only, as does the rest of its file.
    const long nonfinite = nonfinite_points_in_file(stream, headerA, level, nonfinite_read);
    seek_past_slices(stream, headerA);
    const int buffers = read_saved_buffer_data(stream);
    std::fclose(stream);
    if (!buffers) {
        return outcome::failed(formatted_text("The buffers saved with file %s could not be read.", path),
                               told_by::status);
    }
    if (headerA.hdr_type == 3 && JCAMPDXB_buffers_announced() && !has_buffer_list_owner())
        to_status_bar(0, "Buffers not read: BU is not available yet");
    // The tailer of the file just read: File A's name is set by the caller only afterwards. A new
    // set starts with its own file's lists; read with Auto Tailer Read off, they are kept as read,
    // so that a save writes them back.
    if (!rereading_same_set()) begin_sections_of_new_set();
    if (auto_tailer_read) {
        read_tailer_of_file(window, path);
    } else {
        set_sections_kept_as_read(true);
        read_tailer_of_file(window, path);
        set_sections_kept_as_read(false);
    }
    check_zoom_region();
    set_axis_warning_shown(0);
    mark_slices_extremes_stale();
    // Said at once, not met later as a wrong number: the commands that would spread such points
    // refuse to run on them.
    warn_nonfinite_count(nonfinite, (std::string(path) + "\nCommands that would spread them or store results "
                                                         "made from them refuse to run.")
                                        .c_str());
    return outcome::done();
}

outcome read_file_or_tell(HWND window, const char* path, const char* format) {
    const outcome read = FileRead(window, path);
    if (read) return read;
    const outcome told = fail_with_file_box(window, format, path);
    return read.shown() ? read : told;
}
