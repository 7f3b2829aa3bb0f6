#include "processing/registering.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/units.h"
#include "data/zoom_store.h"
#include "processing/data_walk.h"
#include "processing/reorder.h"

namespace {

long points_1D() {
    return headerA.points[0];
}

// The reference peak of one pass: unset until the first slice that counts.
struct reference {
    bool set = false;
    long point = 0;
};

// Peak of v within the range; the first vector to count sets the reference and stays as it is,
// every later one is moved onto it.
void register_vector(fcomplex* v, const register_range& range, reference& ref) {
    const long p = register_peak(v, range);
    if (!ref.set) {
        ref = {true, p};
        return;
    }
    shift_vector(v, points_1D(), p - ref.point);
}

// Level 1: the slices in memory; a slice whose largest value in the range is 0 holds no peak and
// is passed over.
int register_slices(const register_range& range) {
    reference ref;
    for_each_row(LEVEL_COMPLEX, [&](fcomplex* row, const row_position&) {
        if (row[register_peak(row, range)].real() == 0.0f) return;
        register_vector(row, range, ref);
    });
    // Moved slices are a change like any other: leaving without the save question would lose it.
    data_modified = 1;
    return 1;
}

// A failure of R0-R9 told in the status bar: "R<n>: <what>".
outcome register_failure(int region, const char* what) {
    return outcome::failed(formatted_text("R%d: %s", region, what), told_by::status);
}

// The name of File C: a macro or link that set one uses it, else the save dialog asks.
outcome name_fileC(HWND window) {
    if (is_macro_or_link_running() && fileC_name[0]) {
        title_of(fileC_name, fileC_title);
        return outcome::done();
    }
    if (save_file_dialog(window, fileC_name, fileC_title)) return outcome::done();
    return fail_with_file_box(window, "Could not open File: %s", fileC_title);
}

// File A read again, holding more than one slice, with File C free to take the result.
outcome fileA_ready(HWND window) {
    if (!fileA_name[0]) return fail_with_box("No current file loaded.  Load a file.");
    if (const outcome read =
            read_file_or_tell(window, fileA_name, "Could not open file A - %s\nfor registering operation.");
        !read)
        return read;
    if (headerA.points[1] < 2) {
        message_beep(0);
        return refuse_with_box("This file has only one slice.");
    }
    if (fileC_open)
        return fail_with_box("File C is already opened!\nClose it before doing registering operation.");
    return outcome::done();
}

// Opening File C over File A would empty the file the slices are still to be read from.
outcome fileC_apart_from_fileA(HWND window) {
    if (!same_file(fileC_name, fileA_name)) return outcome::done();
    return fail_with_file_box(
        window, "File C cannot be File A:\n%s\nChoose another name for the registered data.", fileC_title);
}

// Every slice of File A, registered, appended to File C.
outcome write_registered_slices(int region) {
    const long slices = headerA.points[1];
    reference ref;
    for (long i = 0; i < slices; ++i) {
        if (!Set_sliceA(i)) return register_failure(region, "a slice of File A could not be read.");
        // Each slice read from the file brings its header along: the range follows it.
        register_vector(show.cvNMRdata, register_region(region), ref);
        if (!write_slice_to_fileC())
            return register_failure(region, "a slice could not be written to File C.");
    }
    return outcome::done();
}

// File C, closed, becomes File A: read back, named in the title and counted as modified.
outcome take_fileC_as_fileA(HWND window, int region) {
    const std::string name = fileC_name, title = fileC_title;  // closing empties fileC_name
    if (!close_fileC(window, -1)) return register_failure(region, "File C could not be closed.");
    std::snprintf(fileA_name, PATH_SIZE, "%s", name.c_str());
    std::snprintf(fileA_title, PATH_SIZE, "%s", title.c_str());
    const same_set_reread same_set;  // the set registered keeps its lists
    if (!FileRead(window, fileA_name))
        return register_failure(region, "the registered file could not be read as File A.");
    set_window_title(window, fileA_title);
    data_modified = 1;
    return outcome::done();
}

// Level 0: File A to File C.
outcome register_fileA(HWND window, int region) {
    if (const outcome ready = fileA_ready(window); !ready) return ready;
    if (const outcome named = name_fileC(window); !named) return named;
    if (const outcome apart = fileC_apart_from_fileA(window); !apart) return apart;
    if (!open_fileC(window, fileC_name)) return register_failure(region, "File C could not be opened.");
    // File C stays open as far as written.
    if (const outcome written = write_registered_slices(region); !written) {
        discard_fileC();  // the output is left as it was
        return written;
    }
    return take_fileC_as_fileA(window, region);
}

}  // namespace

register_range register_region(int n) {
    const long last = std::max(points_1D() - 1, 0L);
    long lo = zoom_store_edge_point(get_zoom_store_x0(n)), hi = zoom_store_edge_point(get_zoom_store_x1(n));
    if (lo > hi) std::swap(lo, hi);
    return {std::clamp(lo, 0L, last), std::clamp(hi, 0L, last)};
}

long register_peak(const fcomplex* v, const register_range& range) {
    long p = range.lo;
    for (long j = range.lo + 1; j <= range.hi; ++j)
        if (v[j].real() > v[p].real()) p = j;
    return p;
}

outcome do_register(HWND window, char region) {
    const int n = region - '0';
    if (!is_zoom_store_index(n))
        return outcome::failed(std::string("R") + region + ": there is no such zoom region.",
                               told_by::status);
    if (const outcome edges = stored_edges_finite(n, formatted_text("R%d", n).c_str()); !edges) return edges;
    const int level = get_arrayed_level();
    if (level == LEVEL_COMPLEX) {
        if (points_1D() <= 0 || !cvmxSlices) return register_failure(n, "there is no data set to register.");
        register_slices(register_region(n));
        return outcome::done();
    }
    if (level == LEVEL_NONE) return register_fileA(window, n);
    return refuse_level("Registering data not supported Arrayed mode level %d", level);
}
