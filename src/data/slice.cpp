// Slice access: one slice of a native file into the current data set, and the current slice at
// every arrayed level.
#include "data/slice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/filec.h"
#include "data/jcampdxb.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/view_range.h"

namespace {

// Reads the header of the open file into `record`. A type-3 header is read with the command-log
// take-over off, so that re-reading a slice never replaces the running log.
bool read_file_header(std::FILE* stream, cdff_header& record) {
    switch (get_file_header_type(stream)) {
        case 1:
            return read_header_type1(stream, record);
        case 2:
            return read_header_type2(stream, record);
        case 3: {
            const int kept = get_cmd_log_reload();
            set_cmd_log_reload(0);
            const int ok = read_JCAMPDXB_header(stream, record);
            set_cmd_log_reload(kept);
            return ok;
        }
        default:
            return false;
    }
}

// Slice n bounded by the slice count of the current data set: below 0 refused; at or beyond the
// count refused inside a macro or link, else the last slice. False after the message.
bool bound_slice_number(long& n) {
    const long count = headerA.points[1] > 1 ? headerA.points[1] : 1;
    if (n < 0 || (n >= count && is_macro_or_link_running())) {
        warn("No such slice number %ld", n + 1);
        return false;
    }
    if (n >= count) n = count - 1;
    return true;
}

// True when slice n lies whole inside the file described by `record` (a pair of a file read as
// pairs is two slices on disk).
bool slice_in_file(std::FILE* stream, const cdff_header& record, long n) {
    if (record.points[0] < 1) return false;
    const int64_t slices = get_slice_count(record);
    const int64_t size = stream_size(stream);
    return n >= 0 && n < slices && size >= 0 && get_slice_offset(n, record) + get_slice_size(record) <= size;
}

void report_missing_slice(HWND window, const char* path, long n, const cdff_header& record) {
    warn("Can't find slice = %ld\nFor Data Set: %s\nwhich has\nPts1D = %d\nPts2D = %d", n + 1, path,
         record.points[0], record.points[1]);
    if (is_macro_or_link_running()) {
        end_link(window);
        (void)close_fileC(window, -1);  // the missing slice is what is told; the close ends File C
    }
}

// Reads slice n of the open file into a new one-row table; null after the message.
fcomplex** read_one_slice(HWND window, std::FILE* stream, const char* path, long n,
                          const cdff_header& record) {
    if (!slice_in_file(stream, record, n)) {
        report_missing_slice(window, path, n, record);
        return nullptr;
    }
    fcomplex** row = alloc_cvmx(1, record.points[0]);
    if (!row) {
        warn("Module Slice in get_slice, memory allocation failure!");
        return nullptr;
    }
    if (seek_to(stream, get_slice_offset(n, record)) != 0) {
        warn("Seek error in SLICE for file %s", path);
        free_cvmx(row);
        return nullptr;
    }
    if (!read_slice(stream, row[0], record)) {
        free_cvmx(row);
        report_missing_slice(window, path, n, record);
        return nullptr;
    }
    return row;
}

// Brings the plane and cube indexes inside the counts of headerA.
void bound_plane_and_cube() {
    auto bound = [](int& index, int count) {
        if (index >= count) index = count - 1;
        if (index < 0) index = 0;
    };
    bound(plane_index, headerA.points[2]);
    bound(cube_index, headerA.points[3]);
}

}  // namespace

int free_arrayed_data() {
    free_cvmx(cvmxSlices);
    free_cvpairs(cvmxPairs);
    free_cvmx3(cvmx3D);
    free_cvmx4(cvmx4D);
    cvmxSlices = nullptr;
    cvmxPairs = nullptr;
    cvmx3D = nullptr;
    cvmx4D = nullptr;
    show.cvNMRdata = nullptr;
    return 1;
}

void install_single_row(fcomplex** table, int32_t n) {
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    cvmxSlices = table;
    headerA.points[0] = n;
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    slice_index = plane_index = cube_index = 0;
    show.cvNMRdata = table[0];
    check_zoom_region();
}

fcomplex* arrayed_slice(long n) {
    if (n < 0 || n >= headerA.points[1]) return nullptr;
    const bool plane_ok = plane_index >= 0 && plane_index < headerA.points[2];
    const bool cube_ok = cube_index >= 0 && cube_index < headerA.points[3];
    switch (get_arrayed_level()) {
        case LEVEL_COMPLEX:
            return cvmxSlices ? cvmxSlices[n] : nullptr;
        case LEVEL_PAIRWISE:
            return cvmxPairs ? cvmxPairs[n]->A : nullptr;
        case LEVEL_3D:
            return cvmx3D && plane_ok ? cvmx3D[plane_index][n] : nullptr;
        case LEVEL_4D:
            return cvmx4D && plane_ok && cube_ok ? cvmx4D[cube_index][plane_index][n] : nullptr;
        default:
            return nullptr;
    }
}

namespace {

// Reads slice n of plane `plane` of cube `cube` (0-based, each held within the file's counts) of
// the native file at `path` into the current data set at level 0: get_slice and, for File A,
// Set_sliceA. The indexes afterwards name the row read, so that every writer that puts the slice
// back puts it where it came from.
int read_slice_at(HWND window, const char* path, long n, long plane, long cube) {
    if (get_arrayed_level() != LEVEL_NONE) {
        warn("get_slice used in error in Arrayed Mode");
        return 0;
    }
    if (!path || !*path || !bound_slice_number(n)) return 0;
    // Reading needs no write access: read-only files are paged too.
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        message_beep(0);
        warn("Trouble loading slice #%ld of file %s", n + 1, path);
        return 0;
    }
    cdff_header record;
    fcomplex** row = nullptr;
    if (read_file_header(stream, record)) {
        if (record.points[2] <= 1) record.points[2] = record.points[3] = 1;
        const long planes = record.points[2], cubes = std::max<long>(record.points[3], 1);
        plane = std::clamp<long>(plane, 0, planes - 1);
        cube = std::clamp<long>(cube, 0, cubes - 1);
        // The rows of one plane on disk (a pair of a file read as pairs is two).
        const long rows = get_slice_count(record) / (planes * cubes);
        row = read_one_slice(window, stream, path, n + rows * (plane + planes * cube), record);
    }
    std::fclose(stream);
    if (!row) return 0;
    // The data set changes only now that the slice is read whole.
    free_arrayed_data();
    headerA = record;
    // At level 0 the slices are the rows on disk: a file read as pairs holds two rows a pair, as
    // the count is when the pairwise level is left.
    if (process_type_level(record.process_type) == LEVEL_PAIRWISE && record.points[1] > 0 &&
        record.points[1] <= INT32_MAX / 2)
        headerA.points[1] = 2 * record.points[1];
    cvmxSlices = row;
    show.cvNMRdata = row[0];
    data_modified = 0;
    check_zoom_region();
    slice_index = static_cast<int>(n);
    plane_index = static_cast<int>(plane);
    cube_index = static_cast<int>(cube);
    return 1;
}

}  // namespace

int get_slice(HWND window, const char* path, long n) {
    // A file read a slice at a time is read in its first plane and cube.
    return read_slice_at(window, path, n, 0, 0);
}

int Set_sliceA(long n) {
    if (!fileA_name[0] || !show.cvNMRdata) return 0;
    if (!bound_slice_number(n)) return 0;
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) return read_slice_at(get_main_window(), fileA_name, n, plane_index, cube_index);
    if (level > LEVEL_4D) {
        warn("Set_sliceA not supported in Arrayed mode level %d", level);
        return 0;
    }
    bound_plane_and_cube();
    fcomplex* row = arrayed_slice(n);
    if (!row) return 0;
    show.cvNMRdata = row;
    slice_index = static_cast<int>(n);
    return 1;
}

long planes_held() {
    const long planes = std::max<long>(headerA.points[2], 1);
    const int level = get_arrayed_level();
    return level == LEVEL_COMPLEX || level == LEVEL_PAIRWISE ? 1 : planes;
}

long cubes_held() {
    const long cubes = headerA.points[2] > 1 ? std::max<long>(headerA.points[3], 1) : 1;
    const int level = get_arrayed_level();
    return level == LEVEL_NONE || level == LEVEL_4D ? cubes : 1;
}

namespace {

// Refused unless 1 <= n <= count; the reply names what was asked and what there is.
outcome within_count(const char* command, const char* what, long n, long count) {
    if (n >= 1 && n <= count) return outcome::done();
    return refuse_reply("   %s: there is no %s %ld; the data set has %ld.", command, what, n, count);
}

// Refused unless the level in force holds number n of `count` planes or cubes.
outcome held_at_level(const char* command, const char* what, long n, long held) {
    if (n <= held) return outcome::done();
    const bool cube = std::strcmp(what, "cube") == 0;
    return refuse_reply(
        "   %s: %s %ld is not in memory; %s mode holds %s 1 only. ARRAY off reads any %s, %s holds them all.",
        command, what, n, arrayed_level_name(get_arrayed_level()), what, what,
        cube ? "ARRAY 4D" : "ARRAY 3D");
}

}  // namespace

slice_choice current_slice_choice() {
    const auto within = [](int index, int32_t count) {
        return std::clamp<long>(index + 1L, 1, std::max(count, 1));
    };
    return {within(slice_index, headerA.points[1]), within(plane_index, headerA.points[2]),
            within(cube_index, headerA.points[3])};
}

outcome select_slice(const char* command, slice_choice choice, const char* failure) {
    const long planes = std::max<long>(headerA.points[2], 1);
    const long cubes = planes > 1 ? std::max<long>(headerA.points[3], 1) : 1;
    if (const outcome in = within_count(command, "slice", choice.slice, std::max<long>(headerA.points[1], 1));
        !in)
        return in;
    if (const outcome in = within_count(command, "plane", choice.plane, planes); !in) return in;
    if (const outcome in = within_count(command, "cube", choice.cube, cubes); !in) return in;
    if (const outcome held = held_at_level(command, "plane", choice.plane, planes_held()); !held) return held;
    if (const outcome held = held_at_level(command, "cube", choice.cube, cubes_held()); !held) return held;
    const int slice = slice_index, plane = plane_index, cube = cube_index;
    plane_index = static_cast<int>(choice.plane - 1);
    cube_index = static_cast<int>(choice.cube - 1);
    if (Set_sliceA(choice.slice - 1)) return outcome::done();
    slice_index = slice;
    plane_index = plane;
    cube_index = cube;
    return outcome::failed(failure, told_by::box);
}

int get_display_slice(std::FILE* stream, long n) {
    if (n < 0 || n >= headerA.points[1]) return 0;
    if (!stream) {
        fcomplex* row = arrayed_slice(n);
        if (!row) return 0;
        show.cvNMRdata = row;
        if (get_arrayed_level() == LEVEL_4D) slice_index = static_cast<int>(n);
        return 1;
    }
    if (!show.cvNMRdata || seek_to(stream, get_slice_offset(n, headerA)) != 0) return 0;
    if (!read_slice(stream, show.cvNMRdata, headerA)) {
        warn("File reading error in SLICE for\nslice %ld", n + 1);
        return 0;
    }
    return 1;
}
