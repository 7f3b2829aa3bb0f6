#include "import/ascii_export.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/file_stepping.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/save.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "data/units.h"

namespace {

// Formats one line and writes it; false unless every byte went out.
[[gnu::format(printf, 2, 3)]] bool put_line(std::FILE* stream, const char* format, ...) {
    char line[512];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= sizeof line) return false;
    return std::fwrite(line, 1, static_cast<size_t>(n), stream) == static_cast<size_t>(n);
}

// A text field of the header as stored: at most its buffer less the terminator.
constexpr int FIELD = TEXT_SIZE - 1;

enum class content { full, header, reals, both, ppm };

// What goes into the file; the message of a failure is the one of the part that failed.
outcome write_content(HWND window, std::FILE* stream, content what) {
    const char* path = fileB_name;
    if (what == content::full || what == content::header) {
        if (!write_ascii_header(stream))
            return fail_with_file_box(window, "Could write header information for File: %s", path);
        if (what == content::header) return outcome::done();
    }
    const int written = what == content::ppm     ? write_ascii_ppm(stream)
                        : what == content::reals ? write_ascii_data(stream, 1, 0)
                                                 : write_ascii_data(stream, 1, 1);
    if (!written) return fail_with_file_box(window, "Could write data information for File: %s", path);
    return outcome::done();
}

// The road of every export: the name, the file written beside it, the content, the file put in
// place. Every failure has been shown when it returns.
outcome run_export(HWND window, content what) {
    if (const outcome chosen = choose_export_file(window); !chosen) return chosen;
    if (what != content::header) {
        if (const outcome finite = export_data_finite(); !finite) return finite;
    }
    replacing_file out(fileB_name, user_file::ascii_export);
    std::FILE* stream = out.open();
    if (!stream) return warn_export_failed(window, "Could not open File: %s", out);
    begin_wait_cursor();
    const outcome written = write_content(window, stream, what);
    end_wait_cursor();
    if (!written) {
        out.abandon();
        return written;
    }
    if (out.commit()) return outcome::done();
    return warn_export_failed(window,
                              what == content::header ? "Could write header information for File: %s"
                                                      : "Could write data information for File: %s",
                              out);
}

}  // namespace

int write_ascii_header(std::FILE* stream) {
    c_numeric_scope c_numbers;
    const cdff_header& h = headerA;
    return put_line(stream, "COMMENT: %.*s\r\n", FIELD, h.comment) &&
           put_line(stream, "DATE: %.*s\r\n", FIELD, h.date) &&
           put_line(stream, "USER: %.*s\r\n\r\n", FIELD, h.user) &&
           put_line(stream, "Complex_Points = %ld \r\n", static_cast<long>(h.points[0])) &&
           put_line(stream, "Spectrometer_Frequency = %-10.6f MHz\r\n", h.frequency[0]) &&
           put_line(stream, "Sweep_Width = %-10.2f Hz \r\n", h.sweep_width[0]) &&
           put_line(stream, "Offset = %-10.2f Hz \r\n", h.offset[0]) &&
           put_line(stream, "%s", h.domain[0] != 0 ? "Domain = Frequency\r\n" : "Domain = Time\r\n") &&
           put_line(stream, "Scans = %d\r\n", h.averages);
}

int write_ascii_data(std::FILE* stream, int reals, int imaginaries) {
    c_numeric_scope c_numbers;
    const bool both = reals && imaginaries;
    if (!put_line(stream, "%s", both ? "DATA  Reals,Imaginaries\r\n" : "DATA  Reals Only\r\n")) return 0;
    const long n = headerA.points[0];
    if (n <= 0) return 1;
    const fcomplex* points = show.cvNMRdata;
    if (!points) return 0;
    for (long i = 0; i < n; ++i) {
        const bool ok = both ? put_line(stream, "%-.6f,%-.6f\r\n", points[i].real(), points[i].imag())
                             : put_line(stream, "%-.6f\r\n", points[i].real());
        if (!ok) return 0;
    }
    return 1;
}

int write_ascii_ppm(std::FILE* stream) {
    c_numeric_scope c_numbers;
    const cdff_header& h = headerA;
    const float sf = h.frequency[0], offset = h.offset[0], sw = h.sweep_width[0];
    // The reference frequency, in MHz; a zero one would make every value infinite.
    const float reference = sf - offset / 1000000.0f;
    if (!(sf > 0) || reference == 0) {
        warning_box("No Spectrometer Frequency Entered\nCorrect and try again.");
        return 0;
    }
    const long n = h.points[0];
    if (n <= 0 || !show.cvNMRdata) {
        warning_box("No Valid Data Set\nUse GA to load one and try again.");
        return 0;
    }
    // Every point at the shift the display, the readout and the peak list give it, complex or real.
    for (long i = 0; i < n; ++i) {
        const double ppm =
            n >= 2 ? point_to_ppm_d(h, 0, static_cast<double>(i)) : (sw / 2 + offset) / reference;
        if (!put_line(stream, "%-.6f,%-.6f\r\n", ppm, show.cvNMRdata[i].real())) return 0;
    }
    return 1;
}

outcome export_ascii_full(HWND window) {
    return run_export(window, content::full);
}
outcome export_ascii_header(HWND window) {
    return run_export(window, content::header);
}
outcome export_ascii_reals(HWND window) {
    return run_export(window, content::reals);
}
outcome export_ascii_data(HWND window) {
    return run_export(window, content::both);
}
outcome export_ascii_ppm(HWND window) {
    return run_export(window, content::ppm);
}

int increment_export_filename() {
    return increment_file_name(export_filename, 1) ? 1 : 0;
}

outcome increment_export_command(HWND) {
    if (!export_filename[0]) return refuse_with_box("Blank file name for incrementing ??");
    if (increment_export_filename()) return outcome::done();
    // A name left as it was would have the next export write over the last one.
    return fail_with_file_box(nullptr, "The export file name\n%s\nhas no number that can be stepped.",
                              export_filename);
}
