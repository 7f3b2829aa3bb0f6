// The JCAMP-DX exports (see jcamp_export.h). Lines end in CR LF and go through write_text; numbers
// are written in the "C" locale. Values are written as integers, rounded after division by the Y
// factor that the data's largest magnitude chooses (jcamp_y_factor).
#include "data/jcamp_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "data/c_locale.h"
#include "data/data_set_kept.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/file.h"
#include "data/jcampdxb.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "data/view_range.h"

namespace {

constexpr const char* NO_FREQUENCY = "Must have a Spectrometer Frequency";
constexpr int VALUES_PER_LINE = 6;

// One output line built in place: numbers appended, then written with CR LF.
class line_builder {
   public:
    [[gnu::format(printf, 2, 3)]] void format(const char* text, ...) {
        va_list args;
        va_start(args, text);
        const int n = std::vsnprintf(end_, static_cast<size_t>(limit() - end_), text, args);
        va_end(args);
        if (n > 0) end_ = std::min(end_ + n, limit());
    }
    // " %d" without the formatting machinery: the pages of a large set are millions of these.
    void integer(int32_t v) {
        *end_++ = ' ';
        end_ = std::to_chars(end_, limit(), v).ptr;
    }
    bool write(std::FILE* file) {
        *end_++ = '\r';
        *end_++ = '\n';
        *end_ = '\0';
        end_ = text_;
        return write_text(file, text_) != 0;
    }

   private:
    char* limit() { return text_ + sizeof text_ - 3; }  // room for CR LF and the terminator
    char text_[512] = {};
    char* end_ = text_;
};

bool put_line(std::FILE* file, const char* text) {
    line_builder line;
    line.format("%s", text);
    return line.write(file);
}

// The file chosen for an export, written beside its target and put in place when complete.
class export_target {
   public:
    explicit export_target(HWND window) : window_(window) {}
    // Chooses the name and opens the temporary; null (after the dialog's or our message, with
    // why() the outcome) when either fails.
    std::FILE* open() {
        why_ = choose_export_file(window_);
        if (!why_) return nullptr;
        why_ = export_data_finite();
        if (!why_) return nullptr;
        out_.emplace(fileB_name, user_file::jcamp_export);
        std::FILE* file = out_->open();
        if (!file) why_ = warn_export_failed(window_, "Could not open File: %s", *out_);
        return file;
    }
    // The written file takes its target's place; failed (with a message) when it cannot.
    outcome commit() {
        if (out_->commit()) return outcome::done();
        return warn_export_failed(window_, "Could not write File: %s", *out_);
    }
    const outcome& why() const { return why_; }
    // A write into the temporary that failed: said in a box when the stream says so, else the reason
    // names the file.
    static outcome not_written(HWND window, std::FILE* file) {
        if (std::ferror(file)) return fail_with_file_box(window, "Could not write File: %s", fileB_name);
        return outcome::failed(std::string("File ") + fileB_name + " was not written.", told_by::status);
    }

   private:
    HWND window_;
    outcome why_;
    std::optional<replacing_file> out_;
};

// ---- EJ -----------------------------------------------------------------------------------------

struct xy_range {
    int first = 0, count = 0;
    double first_x = 0, last_x = 0, step = 0;
};

// The points written and their abscissa in Hz. The zoom region may name points beyond the real
// part (the zoom layout counts the imaginary half too): it is held within the slice.
xy_range xydata_range(const cdff_header& h) {
    const int p = h.points[0];
    xy_range r;
    int last = p - 1;
    if (h.domain[0] != 0) {
        if (show.display_layout == 3) {
            r.first = std::clamp(std::min(show.zoom_x0, show.zoom_x1), 0, p - 1);
            last = std::clamp(std::max(show.zoom_x0, show.zoom_x1), 0, p - 1);
        }
        r.first_x = jcamp_point_hz(h, r.first);
        r.last_x = jcamp_point_hz(h, last);
    } else {
        const double half = h.acquisition_mode[0] != 0 ? h.sweep_width[0] / 2.0 : h.sweep_width[0];
        r.first_x = h.offset[0] + half;
        r.last_x = h.offset[0] - half;
    }
    r.count = last - r.first + 1;
    r.step = r.count > 1 ? (r.first_x - r.last_x) / (r.count - 1) : 0.0;
    return r;
}

// The frequency of 0 ppm to write as ##$SF: the observe frequency as "%f" writes it less the
// offset, so that a reader that takes the carrier's offset as their difference gets it back.
double written_reference(const cdff_header& h) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(h.frequency[0]));
    return h.frequency[0] > 0 ? std::strtod(text, nullptr) - h.offset[0] / 1.0e6 : 0.0;
}

bool write_xydata_labels(std::FILE* file, const cdff_header& h, const xy_range& r,
                         const jcamp_factor& factor) {
    line_builder line;
    auto put = [&](auto... args) {
        line.format(args...);
        return line.write(file);
    };
    const bool has_spectrometer = h.spectrometer[0] != '\0';
    // The observe frequency is the carrier; ##$SF, as the spectrometers write it, the frequency of
    // 0 ppm that the abscissa in Hz is divided by.
    const double reference = written_reference(h);
    return put("##TITLE=%.*s", static_cast<int>(strnlen(h.comment, sizeof h.comment)), h.comment) &&
           put("##JCAMP-DX= 5  $$Exported KAVO Data File") &&
           put("##DATA TYPE= %s", jcamp_data_type(h.domain[0])) && put("##DATA Class= XYDATA") &&
           put("##ORIGIN= KAVO EXPORT") &&
           put("##OWNER=%.*s", static_cast<int>(strnlen(h.user, sizeof h.user)), h.user) &&
           (has_spectrometer
                ? put("##SPECTROMETER/DATA SYSTEM=%.*s",
                      static_cast<int>(strnlen(h.spectrometer, sizeof h.spectrometer)), h.spectrometer)
                : put("##SPECTROMETER/DATA SYSTEM= KAVO EXPORT")) &&
           put("##INSTRUMENTAL PARAMETERS= 1H") && put("##.OBSERVE FREQUENCY= %f", h.frequency[0]) &&
           put("##$SF= %.9f", reference) &&
           put("##.OBSERVE NUCLEUS= %.*s", static_cast<int>(strnlen(h.nucleus[0], sizeof h.nucleus[0])),
               h.nucleus[0]) &&
           put("##NPOINTS= %d", r.count) && put("##XUNITS= HZ") && put("##YUNITS= ARBITRARY UNITS") &&
           put("##FIRSTX= %-10.4f", r.first_x) && put("##LASTX= %-10.4f", r.last_x) &&
           put("##XFACTOR= 1.0") && put("##YFACTOR= %s", factor.text) &&
           put("##FIRSTY= %s", factor.decimals(show.cvNMRdata[r.first].real()).c_str()) &&
           put("##MAXY= %s", factor.decimals(show.data_max).c_str()) &&
           put("##MINY= %s", factor.decimals(show.data_min).c_str()) && put("##XYDATA= (X++(Y..Y))");
}

bool write_xydata_lines(std::FILE* file, const xy_range& r, const jcamp_factor& factor) {
    line_builder line;
    for (int k = 0; k < r.count; k += VALUES_PER_LINE) {
        line.format(" %-.4f", r.first_x - k * r.step);
        for (int i = k; i < std::min(k + VALUES_PER_LINE, r.count); ++i)
            line.integer(factor.integer(show.cvNMRdata[r.first + i].real()));
        if (!line.write(file)) return false;
    }
    return put_line(file, "##END= ");
}

// ---- E6 -----------------------------------------------------------------------------------------

// The slices of the current plane in turn. At level 0 they are read from File A, except the one
// that was current, whose unsaved state is taken as it was; a slice of another length than the
// header announced is refused. Above level 0 they are the rows in memory.
class plane_slices {
   public:
    plane_slices(const data_set_kept& kept, int points) : kept_(kept), points_(points) {}
    // Slice s, or null after a message.
    const fcomplex* row(int s) const {
        if (headerA.points[1] < 2 || s == kept_.slice()) return kept_.current();
        if (get_arrayed_level() != LEVEL_NONE) return arrayed_slice(s);
        if (!Set_sliceA(s)) return nullptr;
        if (headerA.points[0] != points_) {
            warn_length(s);
            return nullptr;
        }
        return show.cvNMRdata;
    }

   private:
    void warn_length(int s) const {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Slice %d of File A has %d points, the data set in memory %d.\nSave the data set "
                      "before it is exported.",
                      s + 1, headerA.points[0], points_);
        warning_box(message_buffer);
    }
    const data_set_kept& kept_;
    int points_;
};

// The extremes of both parts over the slices of the plane, which the header's Y factors are taken
// from (the display keeps only the real ones, and only while it shows the set). False when a
// slice cannot be read.
bool find_plane_extremes(int slices, int points, jcamp_extremes& x) {
    data_set_kept kept;
    if (!kept.held()) return false;
    const plane_slices plane(kept, points);
    float low[2] = {0, 0}, high[2] = {0, 0};
    bool ok = true;
    for (int s = 0; ok && s < slices; ++s) {
        const fcomplex* v = plane.row(s);
        ok = v != nullptr;
        for (int i = 0; ok && i < points; ++i)
            for (int part = 0; part < 2; ++part) {
                const float value = part ? v[i].imag() : v[i].real();
                low[part] = s == 0 && i == 0 ? value : std::min(low[part], value);
                high[part] = s == 0 && i == 0 ? value : std::max(high[part], value);
            }
    }
    kept.restore();
    if (ok) x = {low[0], high[0], low[1], high[1]};
    return ok;
}

// One page: its comment, number and table line, then the values of one part, six a line, in units
// of the part's Y factor.
struct page_format {
    bool spectrum;
    double first, step, dwell;
    bool floats;
    double real_factor, imaginary_factor;
    double x(int i) const { return spectrum ? first - i * step : i * dwell; }
};

bool write_page(std::FILE* file, const page_format& f, const fcomplex* v, int points, bool real, int slice,
                int page) {
    line_builder line;
    line.format("$$ %s data points for slice %d", real ? "Real" : "Imaginary", slice + 1);
    if (!line.write(file)) return false;
    line.format("##PAGE= N=%d", page);
    if (!line.write(file)) return false;
    line.format("##DATA TABLE=(X++(%s..%s)),XYDATA", real ? "R" : "I", real ? "R" : "I");
    if (!line.write(file)) return false;
    const double factor = real ? f.real_factor : f.imaginary_factor;
    for (int i = 0; i < points; i += VALUES_PER_LINE) {
        line.format(" %f ", f.x(i));
        for (int k = i; k < std::min(i + VALUES_PER_LINE, points); ++k) {
            const double value = (real ? v[k].real() : v[k].imag()) / factor;
            if (f.floats)
                line.format(" %f", value);
            else
                line.integer(jcamp_integer(value));
        }
        if (!line.write(file)) return false;
    }
    return true;
}

// The factors are those the header's ##FACTOR line gives for the same extremes.
page_format page_format_of(const cdff_header& h, bool floats, const jcamp_extremes& x) {
    page_format f{h.domain[0] != 0,
                  0,
                  0,
                  jcamp_dwell(h),
                  floats,
                  jcamp_y_factor(x.real_low, x.real_high).value,
                  jcamp_y_factor(x.imaginary_low, x.imaginary_high).value};
    double last = 0;
    jcamp_abscissa_limits(h, f.first, last);
    f.step = h.points[0] > 1 ? (f.first - last) / (h.points[0] - 1) : 0.0;
    return f;
}

bool write_pages(std::FILE* file, const plane_slices& plane, const page_format& f, int points, int slices) {
    for (int s = 0; s < slices; ++s) {
        const fcomplex* v = plane.row(s);
        if (!v || !write_page(file, f, v, points, true, s, 2 * s + 1) ||
            !write_page(file, f, v, points, false, s, 2 * s + 2))
            return false;
    }
    return true;
}

}  // namespace

outcome export_jcamp_xydata(HWND window) {
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("EJ: there is no data set to export.", told_by::status);
    if (!(headerA.frequency[0] > 0.0f)) return refuse_with_box(NO_FREQUENCY);
    find_data_min_max();  // the display's extremes, which a headless run has not worked out
    c_numeric_scope numbers;
    const xy_range range = xydata_range(headerA);
    const jcamp_factor factor = jcamp_y_factor(show.data_min, show.data_max);
    export_target target(window);
    std::FILE* file = target.open();
    if (!file) return target.why();
    if (!write_xydata_labels(file, headerA, range, factor) || !write_xydata_lines(file, range, factor))
        return export_target::not_written(window, file);
    return target.commit();
}

int write_jcamp_pages(HWND, std::FILE* file, int16_t float_values, const jcamp_extremes& extremes) {
    if (!show.cvNMRdata) return 0;
    c_numeric_scope numbers;
    const int points = headerA.points[0], slices = std::max(headerA.points[1], 1);
    const page_format format = page_format_of(headerA, float_values != 0, extremes);
    const char* data_type = jcamp_data_type(headerA.domain[0]);
    data_set_kept kept;
    if (!kept.held()) return 0;
    const bool ok = write_pages(file, plane_slices(kept, points), format, points, slices);
    kept.restore();
    line_builder line;
    line.format("##END NTUPLES=%s", data_type);
    return ok && line.write(file) && put_line(file, "##END= ") ? 1 : 0;
}

int write_binary_slices(HWND, std::FILE* file) {
    if (!show.cvNMRdata) return 0;
    const int points = headerA.points[0];
    const int slices = std::max(headerA.points[1], 1), planes = std::max(headerA.points[2], 1),
              cubes = std::max(headerA.points[3], 1);
    const int level = get_arrayed_level();
    // Level 0 reads the slices of the first plane and cube only: the others cannot be written.
    if (level == LEVEL_NONE && planes * cubes > 1) return 0;
    data_set_kept kept;
    if (!kept.held()) return 0;
    bool ok = true;
    for (int c = 0; ok && c < cubes; ++c) {
        for (int p = 0; ok && p < planes; ++p) {
            for (int s = 0; ok && s < slices; ++s) {
                cube_index = c;
                plane_index = p;
                const fcomplex* v = kept.current();
                if (level == LEVEL_PAIRWISE) {
                    // Both slices of the pair, as the header counts them.
                    v = cvmxPairs && cvmxPairs[s] ? cvmxPairs[s]->A : nullptr;
                    ok = v != nullptr && write_slice(file, v, points, 3) != 0;
                    v = ok ? cvmxPairs[s]->B : nullptr;
                } else if (level != LEVEL_NONE) {
                    v = arrayed_slice(s);
                } else if (c != kept.cube() || p != kept.plane() || s != kept.slice()) {
                    ok = Set_sliceA(s) && headerA.points[0] == points;
                    v = show.cvNMRdata;
                }
                ok = ok && v != nullptr;
                ok = ok && write_slice(file, v, points, 3) != 0;
            }
        }
    }
    kept.restore();
    return ok ? 1 : 0;
}

namespace {

// The text form: the header, whose Y factors come from the plane's extremes, and the pages. The
// pages hold the current plane only: the header counts that plane, not the planes and cubes a
// reader would look for in vain.
int write_text_form(HWND owner, std::FILE* file, int16_t compressed, const jcamp_extremes& extremes) {
    cdff_header plane = headerA;
    plane.points[2] = plane.points[3] = 1;
    if (!write_JCAMPDXB_header(owner, file, plane, compressed, 0, &extremes)) return 0;
    return write_jcamp_pages(owner, file, compressed, extremes);
}

int plane_slice_count() {
    return std::max(headerA.points[1], 1);
}

}  // namespace

int write_jcamp_file(HWND owner, std::FILE* file, int16_t compressed, int16_t native) {
    if (native)
        return write_JCAMPDXB_header(owner, file, headerA, compressed, 1) && write_binary_slices(owner, file);
    jcamp_extremes extremes;
    if (!show.cvNMRdata || !find_plane_extremes(plane_slice_count(), headerA.points[0], extremes)) return 0;
    return write_text_form(owner, file, compressed, extremes);
}

outcome export_jcamp_full(HWND window) {
    if (!(headerA.frequency[0] > 0.0f)) return refuse_with_box(NO_FREQUENCY);
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("E6: there is no data set to export.", told_by::status);
    // A page pair holds one complex slice; the second slice of every pair would be left out.
    if (get_arrayed_level() == LEVEL_PAIRWISE)
        return outcome::refused(
            "E6 writes one complex slice to each pair of pages: the pairs of slices of the pairwise "
            "arrayed level cannot be exported. Nothing was exported.",
            told_by::status);
    begin_wait_cursor();
    jcamp_extremes extremes;
    const bool read = find_plane_extremes(plane_slice_count(), headerA.points[0], extremes);
    export_target target(window);
    std::FILE* file = read ? target.open() : nullptr;
    outcome exported;
    if (!read) {
        exported = outcome::failed("E6: the slices of the data set could not be read.", told_by::status);
    } else if (!file) {
        exported = target.why();
    } else if (!write_text_form(window, file, 0, extremes)) {
        exported = export_target::not_written(window, file);
    } else {
        exported = target.commit();
    }
    end_wait_cursor();
    return exported;
}
