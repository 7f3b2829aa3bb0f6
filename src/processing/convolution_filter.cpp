/*
 * Builds a correction curve from one spectral line and multiplies time-domain data by it.
 * calc_convolution_filter isolates the line, transforms it back, fits a decaying exponential to it
 * and stores the ratio of the two. The single global buffer serves both as that filter and as a
 * plain copy of a vector, so its meaning depends on which command filled it last. Pointer and size
 * change together, and the functions that copy the buffer into a vector or multiply by it first
 * compare its size with the data's.
 */
#include "processing/convolution_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/nonfinite.h"
#include "data/open_file.h"
#include "data/services.h"
#include "data/wait_cursor.h"
#include "processing/baseline.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "processing/window.h"

fcomplex* convolution_filter = nullptr;
long convolution_filter_size = 0;

namespace {

int CL_flag = 0;

// The zoom region cut to the vector: [first, end) inside [0, n).
void zoom_range(long n, long* first, long* end) {
    *first = std::clamp<long>(show.zoom_x0, 0, n);
    *end = std::clamp<long>(show.zoom_x1, *first, n);
}

// The first point of [first, end) with the largest real part above 0; `first` clamped, or 0 when
// no point is above 0.
long find_tallest_point(const fcomplex* v, long first, long end) {
    long at = 0;
    float top = 0.0f;
    for (long i = first; i < end; ++i)
        if (v[i].real() > top) {
            top = v[i].real();
            at = i;
        }
    return at;
}

// Real part of point i, 0 outside the vector.
float real_at(const fcomplex* v, long n, long i) {
    return i >= 0 && i < n ? v[i].real() : 0.0f;
}

}  // namespace

int data_to_filter_buffer(const fcomplex* v, long n) {
    if (!v || n < 1) return 0;
    // A buffer of the right size is reused. One of another size is freed first, so if the new
    // allocation fails the old filter is gone and the size is 0.
    if (convolution_filter && convolution_filter_size != n) free_convolution_filter();
    if (!convolution_filter) {
        convolution_filter = alloc_cvector(n);
        if (!convolution_filter) {
            convolution_filter_size = 0;
            warning_box("Could not allocate memory for CF file!");
            return 0;
        }
    }
    std::copy(v, v + n, convolution_filter);
    convolution_filter_size = n;
    return 1;
}

outcome filter_buffer_to_data(fcomplex* v, long n) {
    if (!convolution_filter) return fail_with_box("No data in buffer.");
    if (convolution_filter_size != n) {
        return fail_with_box(formatted_text("Buffer size = %ld\nData size = %ld\nThey must be equal",
                                            convolution_filter_size, n)
                                 .c_str());
    }
    if (!v) return outcome::failed("BD: there is no data set to take the buffer.", told_by::status);
    long bad = 0;
    // All n points are tested before the copy, so a refusal leaves v untouched.
    for (long i = 0; i < n; ++i) bad += made_nonfinite(v[i], convolution_filter[i]) ? 1 : 0;
    if (const outcome finite = refuse_nonfinite_carried(bad, "the filter buffer", "BD"); !finite)
        return finite;
    std::copy(convolution_filter, convolution_filter + n, v);
    return outcome::done();
}

int free_convolution_filter() {
    if (!convolution_filter) return 0;
    free_cvector(&convolution_filter);
    convolution_filter = nullptr;
    convolution_filter_size = 0;
    return 1;
}

outcome extract_line(HWND, fcomplex* v, long n) {
    if (!v || n < 2)
        return outcome::failed("There is no data set of two points or more to take a line from.",
                               told_by::status);
    long x0 = 0, x1 = 0;
    zoom_range(n, &x0, &x1);
    const long i = find_tallest_point(v, x0, x1);
    // A neighbour outside the vector reads 0.
    const bool left_larger = real_at(v, n, i - 1) > real_at(v, n, i + 1);
    // The work vector is obtained before bc_line_ends is given v, so running out of memory leaves
    // the data as they were.
    if (!alloc_ft_temp(n)) return fail_with_box("Could not allocate temp memory in Extract Line routine!");
    bc_line_ends(v, n, x0, x1);
    // The region's last point, inclusive, inside the vector.
    const long last = std::min(x1, n - 1);
    const long half = n / 2;
    // The two highest points end up on either side of the middle. With n = 1024 and the top at
    // 100, a larger left neighbour puts 99 at 511 and 100 at 512; otherwise 100 goes to 511 and
    // 101 to 512.
    const long right = left_larger ? i : i + 1;
    // Copying runs outwards from the middle and stops at the region's edge or the vector's end,
    // whichever comes first. Positions it does not reach keep what alloc_ft_temp provided.
    for (long k = right, pos = half; k <= last && pos < n; ++k, ++pos) ft_temp[pos] = v[k];
    for (long k = right - 1, pos = half - 1; k >= x0 && pos >= 0; --k, --pos) ft_temp[pos] = v[k];
    std::copy(ft_temp, ft_temp + n, v);
    free_ft_temp();
    return outcome::done();
}

outcome calc_convolution_filter(HWND window, fcomplex* v, long n) {
    if (!v || n < 2)
        return outcome::failed("CF: there is no data set of two points or more to make a filter of.",
                               told_by::status);
    // The buffer doubles as the backup of v, which the steps below overwrite; it must be filled
    // before extract_line. As v and n have been checked, a 0 here means no memory, and the box for
    // that has already been shown.
    if (!data_to_filter_buffer(v, n))
        return outcome::failed("Could not allocate memory for CF file!").as_shown();
    wait_cursor_guard busy;
    if (const outcome extracted = extract_line(window, v, n); !extracted) return extracted;
    hilbert_ift(v, n);
    data_modified = 1;
    const long half = n / 2;
    // The real parts of the second half are held at the last value of the first half before the
    // baseline step. The imaginary parts need no such care, because the exponential replaces them
    // all below.
    for (long i = half; i < n; ++i) v[i].real(v[half - 1].real());
    bc_fid_current(window, v, n);

    // The width is made positive, and anything under 0.01 becomes 0.1. set_LB writes it back, so
    // the setting afterwards shows the value the filter was made with.
    float lb = std::fabs(get_LB());
    if (lb < 0.01f) lb = 0.1f;
    set_LB(lb);
    float sw = std::fabs(headerA.sweep_width[0]);
    if (sw == 0.0f) sw = 1.0f;
    // Time between points: the inverse of the sweep width, or half of that when the acquisition
    // mode is 0. A width of 1000 gives 0.001 or 0.0005.
    const double t = headerA.acquisition_mode[0] ? 1.0 / sw : 1.0 / (2.0 * sw);
    // Decay per point of an exponential whose line is lb wide. With t = 0.001 and lb = 0.1, d is
    // about 0.000314, so point 1000 has fallen to about 0.73.
    const double d = double(3.1415927f) * t * lb;

    long f = 0;
    float top = v[0].real();
    for (long i = 1; i < n; ++i)
        if (v[i].real() > top) {
            top = v[i].real();
            f = i;
        }
    // A line with no positive maximum gives no filter: the data come back and the buffer keeps
    // them, as after DB.
    if (!(top > 0.0f)) {
        std::copy(convolution_filter, convolution_filter + n, v);
        return outcome::failed(
            "CF: the line at the tallest point has no positive maximum: there is no filter, and "
            "the data are as they were.",
            told_by::status);
    }
    for (long i = 0; i < n; ++i) v[i].imag(float(top * std::exp(-double(i) * d)));
    // The factor makes the exponential pass through the measured maximum at point f: v[f] then has
    // equal real and imaginary parts, and point i holds top * exp(-(i - f) * d).
    const float norm = top / v[f].imag();
    for (long i = 0; i < n; ++i) v[i].imag(v[i].imag() * norm);
    // Both curves are scaled together so that the exponential starts at 20. This fixes how much
    // the 1 added in the ratio below weighs against the signal.
    const float h = 20.0f / v[0].imag();
    for (long i = 0; i < n; ++i) v[i] *= h;

    if (!alloc_ft_temp(n)) return fail_with_box("Could not allocate temp memory in CF routine!");
    // The buffer still holds the original data, so they move to the work vector before the filter
    // overwrites them, and from there back into v.
    std::copy(convolution_filter, convolution_filter + n, ft_temp);
    for (long i = 0; i < n; ++i) {
        const float re = v[i].real(), im = v[i].imag();
        // The added 1 keeps the ratio bounded where the measured curve falls to zero: im = 20 with
        // re = 20 gives 20/21, and re = 0 gives im itself. At re = -1 exactly the sum would be
        // zero, so im is divided by re.
        const float ratio = re + 1.0f != 0.0f ? im / (re + 1.0f) : im / re;
        convolution_filter[i] = fcomplex(ratio, re);
    }
    std::copy(ft_temp, ft_temp + n, v);
    free_ft_temp();
    return outcome::done();
}

outcome apply_convolution_filter() {
    if (!convolution_filter) return refuse_with_box("No vaild convolution data curve.\nUse CF command.");
    const long n = headerA.points[0];
    if (convolution_filter_size != n)
        return refuse_with_box(
            "Convolution data curve and fid have different number of points.\nRe-Use CF command.");
    const fcomplex* filter = convolution_filter;
    // The first walk only counts points the multiplication would make non-finite; the second one
    // changes the data. Refusing between them means the set is never left partly filtered.
    long bad = 0;
    const long rows = for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        for (long k = 0; k < n; ++k) bad += made_nonfinite(row[k], row[k] * filter[k].real()) ? 1 : 0;
    });
    // A negative row count means the walk does not support this level. It is tested before the
    // count of bad points, which says nothing if no row was visited.
    if (rows < 0) {
        return refuse_with_box(
            formatted_text("Not supported for Arrayed mode level = %d", get_arrayed_level()).c_str());
    }
    if (const outcome finite = refuse_nonfinite_carried(bad, "the filter buffer", "CA"); !finite)
        return finite;
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        for (long k = 0; k < n; ++k) row[k] *= filter[k].real();
    });
    data_modified = 1;
    return outcome::done();
}

outcome view_convolution_filter(fcomplex* v, long n) {
    if (!convolution_filter) return refuse_with_box("No vaild convolution data curve.\nUse CF command.");
    if (convolution_filter_size != n)
        return refuse_with_box("Current data size different from convolution data size.");
    long bad = 0;
    for (long i = 0; v && i < n; ++i) bad += made_nonfinite(v[i], convolution_filter[i]) ? 1 : 0;
    if (const outcome finite = refuse_nonfinite_carried(bad, "the filter buffer", "CV"); !finite)
        return finite;
    if (v) std::copy(convolution_filter, convolution_filter + n, v);
    data_modified = 1;
    return outcome::done();
}

int write_convolution_filter(const char* path) {
    const long n = convolution_filter_size;
    std::vector<unsigned char> bytes(size_t(n) * 8);
    for (long i = 0; i < n; ++i) {
        const float parts[2] = {convolution_filter[i].real(), convolution_filter[i].imag()};
        for (int p = 0; p < 2; ++p) {
            uint32_t u;
            // The bits are taken as an integer and split by shifts, so the file's byte order does
            // not depend on the machine. 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
            std::memcpy(&u, &parts[p], 4);
            for (int b = 0; b < 4; ++b)
                bytes[size_t(i) * 8 + size_t(p) * 4 + size_t(b)] = uint8_t(u >> (8 * b));
        }
    }
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    const std::string temp = std::string(path) + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        file_warning_box(nullptr, "Could not open File: %s", path);
        return 0;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first because buffered data may only fail to reach the disk there. The rename
    // runs only after a complete write and a good close.
    if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        file_warning_box(nullptr, "Could not open File: %s", path);
        return 0;
    }
    return 1;
}

int read_convolution_filter(const char* path, long n) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) {
        file_warning_box(nullptr, "Unable to open file %s.\nDoes it exist?", path);
        return 0;
    }
    // The file holds little-endian floats whatever the order of the current data file. It is read
    // whole before the filter in memory is replaced, so a short file leaves that filter as it was.
    std::vector<unsigned char> bytes(size_t(n > 0 ? n : 0) * 8);
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!complete) {
        warning_box("Error reading CF filter");
        return 0;
    }
    // From here on the old filter is gone: a failed allocation, or n below 1, leaves no filter and
    // size 0.
    free_convolution_filter();
    if (n > 0) convolution_filter = alloc_cvector(n);
    if (!convolution_filter) {
        warning_box("Could not allocate memory for CF filer!");
        return 0;
    }
    convolution_filter_size = n;
    for (long i = 0; i < n; ++i) {
        float parts[2];
        for (int p = 0; p < 2; ++p) {
            uint32_t u = 0;
            for (int b = 0; b < 4; ++b)
                u |= uint32_t(bytes[size_t(i) * 8 + size_t(p) * 4 + size_t(b)]) << (8 * b);
            std::memcpy(&parts[p], &u, 4);
        }
        convolution_filter[i] = fcomplex(parts[0], parts[1]);
    }
    return 1;
}

int save_convolution_filter(HWND window) {
    if (!convolution_filter) {
        warning_box("No convolution filter in memory.\nUse the CF command.");
        return 0;
    }
    char path[PATH_SIZE] = "";
    char name[PATH_SIZE] = "";
    // Leaving the dialog without a file also returns 0, so a caller cannot tell that from a failed
    // write.
    if (!save_file_dialog(window, path, name)) return 0;
    return write_convolution_filter(path);
}

int get_convolution_filter(HWND window) {
    char path[PATH_SIZE] = "";
    char name[PATH_SIZE] = "";
    if (!open_file_dialog(window, path, name)) return 0;
    // The count of points comes from the current data's header, so the filter read has the size
    // apply_convolution_filter asks for.
    return read_convolution_filter(path, headerA.points[0]);
}

int get_CL_flag() {
    return CL_flag;
}
int set_CL_on(HWND) {
    CL_flag = 1;
    return 1;
}
int set_CL_off(HWND) {
    CL_flag = 0;
    return 1;
}

outcome cf_command(HWND window, const char*) {
    // Non-finite points are refused before the buffer is touched, so an existing filter survives
    // the refusal.
    if (const outcome finite = refuse_nonfinite_points("The convolution filter"); !finite) return finite;
    return calc_convolution_filter(window, show.cvNMRdata, headerA.points[0]);
}
outcome ca_command(HWND, const char*) {
    if (const outcome finite = refuse_nonfinite_points("The convolution filter"); !finite) return finite;
    return apply_convolution_filter();
}
outcome cv_command(HWND, const char*) {
    return view_convolution_filter(show.cvNMRdata, headerA.points[0]);
}
outcome db_command(HWND, const char*) {
    // Checking for data first leaves lack of memory as the one reason for the copy below to return
    // 0.
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("DB: there is no data set to keep in the filter buffer.", told_by::status);
    if (!data_to_filter_buffer(show.cvNMRdata, headerA.points[0]))
        return outcome::failed("Could not allocate memory for CF file!").as_shown();
    return outcome::done();
}
outcome bd_command(HWND, const char*) {
    return filter_buffer_to_data(show.cvNMRdata, headerA.points[0]);
}
outcome xl_command(HWND window, const char*) {
    return extract_line(window, show.cvNMRdata, headerA.points[0]);
}
outcome cl_command(HWND window, const char*) {
    if (CL_flag)
        set_CL_off(window);
    else
        set_CL_on(window);
    return outcome::done();
}
