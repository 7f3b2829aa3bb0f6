// Writer of the type-3 header. Line order and texts are fixed: readers of other programs and
// our own reader depend on them. Every line goes through write_text (CR, LF and bytes 32-126).
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "data/c_locale.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/jcampdxb.h"
#include "data/jcampdxb_lines.h"
#include "data/list_sections.h"
#include "data/process_type.h"
#include "data/text_util.h"
#include "data/units.h"

float real_factor = 1.0f;
float imag_factor = 1.0f;

namespace {

// A text field as "%.*s" arguments: never read beyond its capacity.
#define FIELD(f) static_cast<int>(strnlen((f), sizeof(f))), (f)

const char* acquisition_text(int mode) {
    switch (mode) {
        case 0:
            return "SINGLE";
        case 2:
            return "SEQUENTIAL";
        default:
            return "SIMULTANEOUS";
    }
}

// The frequency as written in "##$FREQUENCY": MHz, positive, never 0.
double written_frequency(float f) {
    if (f > 1000000.0f) return f / 1000000.0;
    if (f < 0.0f) return std::fabs(f);
    return f == 0.0f ? 1.0f : f;
}

double written_sweep_width(float sw) {
    if (sw < 0.0f) return std::fabs(sw);
    return sw == 0.0f ? 1.0f : sw;
}

// A sweep width or frequency as written: six decimals, as every reader of the header expects,
// unless they would keep fewer than three of its digits (a value above 0 but below 0.001 would
// read back as 0.000000, or a tenth of itself): such a value is written with nine significant
// digits.
struct axis_text {
    char text[40];
    explicit axis_text(double v) {
        const bool small = v != 0.0 && std::fabs(v) < 0.001;
        std::snprintf(text, sizeof text, small ? "%.9g" : "%f", v);
    }
};

void normalise_record(cdff_header& h) {
    for (auto& axis : h.axis_type)
        if (axis < 0 || axis > 4) axis = 3;
    h.validate_process_type();
}

bool write_identity(jcamp_line_writer& out, const cdff_header& h, bool native, const char* data_type) {
    const char* origin = native ? " KAVO NATIVE (RI)" : " KAVO FULL (RI) EXPORT";
    bool has_spectrometer = strnlen(h.spectrometer, sizeof h.spectrometer) != 0;
    return out.put("##TITLE=%.*s", FIELD(h.comment)) &&
           (native ? out.put("%s", JCAMPDXB_MARKER)
                   : out.put("##JCAMP-DX= 5.0  $$Exported KAVO Data File")) &&
           out.put("##DATA TYPE= %s", data_type) && out.put("##DATA Class= NTUPLES") &&
           out.put("##ORIGIN=%s", native ? " KAVO NATIVE (RI)" : " KAVO FULL (RI) EXPORT") &&
           out.put("##OWNER=%.*s", FIELD(h.user)) &&
           (has_spectrometer ? out.put("##SPECTROMETER/DATA SYSTEM=%.*s", FIELD(h.spectrometer))
                             : out.put("##SPECTROMETER/DATA SYSTEM=%s", origin)) &&
           out.put("##INSTRUMENTAL PARAMETERS=%.*s", FIELD(h.nucleus[0])) &&
           out.put("##.OBSERVE FREQUENCY= %s", axis_text(h.frequency[0]).text) &&
           out.put("##.OBSERVE NUCLEUS= %.*s", FIELD(h.nucleus[0])) && out.put("##.DELAY= %f", h.delay) &&
           out.put("##.ACQUISITION MODE= %s", acquisition_text(h.acquisition_mode[0])) &&
           out.put("##.AVERAGES= %d", h.averages);
}

// The frequency of 0 ppm to write as ##$SF: the observe frequency as "%f" writes it less the
// offset, so that a reader that takes the carrier's offset as their difference gets it back.
double written_reference(const cdff_header& h) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(h.frequency[0]));
    return h.frequency[0] > 0 ? std::strtod(text, nullptr) - h.offset[0] / 1.0e6 : 0.0;
}

// The block that only the full export carries, in the layout other programs expect.
bool write_export_block(jcamp_line_writer& out, const cdff_header& h) {
    auto four = [&](const char* key, const float* v) {
        return out.put("##$%s= %f  %f  %f  %f", key, v[0], v[1], v[2], v[3]);
    };
    return out.put("$$ Start of Bruker specific JCAMP parameters") &&
           out.put("##$SW_h= %s", axis_text(h.sweep_width[0]).text) &&
           out.put("##$SW_h_2D= %s", axis_text(h.sweep_width[1]).text) && out.put("##$O1= %f", h.offset[0]) &&
           out.put("##$O2= %f", h.offset[1]) && out.put("##$SF= %.9f", written_reference(h)) &&
           four("TOTAL_A", h.phase_A) && four("TOTAL_B", h.phase_B) && four("TOTAL_C", h.phase_C) &&
           four("TOTAL_LB", h.total_lb) && out.put("##$TD= %d", h.td[0]) &&
           out.put("##$NPOINTS_2D= %d", h.td[1]) && out.put("##$SFO2= %s", axis_text(h.frequency[1]).text) &&
           out.put("$$ End of Bruker specific JCAMP parameters");
}

bool write_description(jcamp_line_writer& out, const cdff_header& h) {
    return out.put("$$ KAVO specific parameters") && out.put("##$KAVO_VERSION=%d", h.writer_version) &&
           out.put("##$AXIS_TYPE=%d, %d, %d, %d", h.axis_type[0], h.axis_type[1], h.axis_type[2],
                   h.axis_type[3]) &&
           out.put("##$AQ_mod=%d, %d, %d, %d", h.acquisition_mode[0], h.acquisition_mode[1],
                   h.acquisition_mode[2], h.acquisition_mode[3]) &&
           out.put("##$DATE=%.*s", FIELD(h.date)) && out.put("##$USER=%.*s", FIELD(h.user)) &&
           out.put("##$UID=%.*s", FIELD(h.uid)) &&
           out.put("##$HZPERMM=%f, %f, %f", h.hz_per_mm[0], h.hz_per_mm[1], h.hz_per_mm[2]) &&
           out.put("##$NAME1=%.*s", FIELD(h.name1)) && out.put("##$NAME2=%.*s", FIELD(h.name2)) &&
           out.put("##$NAME3=%.*s", FIELD(h.name3)) && out.put("##$FORMULA=%.*s", FIELD(h.formula)) &&
           out.put("##$Nucleus1=%.*s", FIELD(h.nucleus[0])) &&
           out.put("##$Nucleus2=%.*s", FIELD(h.nucleus[1])) &&
           out.put("##$Nucleus3=%.*s", FIELD(h.nucleus[2])) &&
           out.put("##$Nucleus4=%.*s", FIELD(h.nucleus[3])) && out.put("##$PATH=%.*s", FIELD(h.path)) &&
           out.put("##$DECIM=%d", h.decimation);
}

bool write_sizes(jcamp_line_writer& out, const cdff_header& h) {
    double f[4], sw[4];
    for (int d = 0; d < 4; ++d) {
        f[d] = written_frequency(h.frequency[d]);
        sw[d] = written_sweep_width(h.sweep_width[d]);
    }
    return out.put("##$DOMAIN=%d, %d, %d, %d", h.domain[0], h.domain[1], h.domain[2], h.domain[3]) &&
           out.put("##$ACQ_ORDER=%d, %d, %d, %d", h.acq_order[1], h.acq_order[2], h.acq_order[3],
                   h.acq_order[4]) &&
           out.put("##$DSPFVS=%d", h.dsp_firmware) && out.put("##$GRPDLY=%d", h.group_delay) &&
           out.put("##$POINTS=%d, %d, %d, %d", h.points[0], h.points[1], h.points[2], h.points[3]) &&
           (h.td[0] < 2 || out.put("##$TD= %d", h.td[0])) && out.put("##$NPOINTS_2D= %d", h.td[1]) &&
           out.put("##$FREQUENCY=%s, %s, %s, %s", axis_text(f[0]).text, axis_text(f[1]).text,
                   axis_text(f[2]).text, axis_text(f[3]).text) &&
           out.put("##$SWEEP_WIDTH=%s, %s, %s, %s", axis_text(sw[0]).text, axis_text(sw[1]).text,
                   axis_text(sw[2]).text, axis_text(sw[3]).text) &&
           out.put("##$FREQ_OFFSET=%f, %f, %f, %f", h.offset[0], h.offset[1], h.offset[2], h.offset[3]);
}

bool write_acquisition(jcamp_line_writer& out, const cdff_header& h) {
    auto four = [&](const char* key, const float* v) {
        return out.put("##$%s= %f, %f, %f, %f", key, v[0], v[1], v[2], v[3]);
    };
    if (!(out.put("##$FREQ_TMS=%.7f", h.freq_tms) && out.put("##$CHI=%.6f", h.chi) &&
          out.put("##$PULPROG=%.*s", FIELD(h.pulse_program)) &&
          out.put("##$SOLVENT=%.*s", FIELD(h.solvent)) &&
          out.put("##$PROCESSTYPE=%.*s", FIELD(h.process_type)) &&
          out.put("##$PULSE_LENGTH= %f", h.pulse_length) && out.put("##$PULSE_ANGLE= %f", h.pulse_angle) &&
          four("TOTAL_A", h.phase_A) && four("TOTAL_B", h.phase_B) && four("TOTAL_LB", h.total_lb) &&
          out.put("##$TEMPERATURE= %f", h.temperature) && out.put("##$CHANGER_SLOT= %d", h.changer_slot) &&
          out.put("##$D1_LIST")))
        return false;
    for (int row = 0; row < D1_LIST_SIZE; row += 8) {
        const float* v = h.d1_list + row;
        if (!out.put("%f, %f, %f, %f, %f, %f, %f, %f", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))
            return false;
    }
    return true;
}

// Each owner writes its own list; their results do not decide the header's.
void write_sections(std::FILE* file) {
    auto write_list = [file](list_kind kind) {
        if (!leaving_sections_out() && list_section_has_content(kind, LIST_FORM_HEADER))
            write_list_section(file, kind, LIST_FORM_HEADER);
    };
    write_list(list_kind::peak_list);
    write_list(list_kind::integrals);
    write_list(list_kind::meta_objects);
    if (get_command_log_file()) write_cmd_log_section(file);
    write_list(list_kind::notes);
    write_list(list_kind::inserts);
    if (get_save_with_buffers() && saved_buffers_present()) write_saved_buffer_keywords(file);
}

// Every point the slices hold: all four dimensions, and a pairwise set's pairs twice.
long long native_point_count(const cdff_header& h) {
    long long total = process_type_level(h.process_type) == LEVEL_PAIRWISE ? 2 : 1;
    for (int32_t p : h.points) total *= p;
    return total;
}

// Smallest and largest imaginary value over the slices of the current level (the current plane
// and cube at levels 3 and 4).
void imaginary_extremes_over_slices(int points, float& low, float& high) {
    low = high = 0.0f;
    bool any = false;
    auto scan = [&](const fcomplex* v) {
        for (int i = 0; v && i < points; ++i) {
            float im = v[i].imag();
            if (!any || im < low) low = im;
            if (!any || im > high) high = im;
            any = true;
        }
    };
    fcomplex** rows = nullptr;
    switch (get_arrayed_level()) {
        case LEVEL_PAIRWISE:
            for (cvpair** p = cvmxPairs; p && *p; ++p) {
                scan((*p)->A);
                scan((*p)->B);
            }
            return;
        case LEVEL_3D:
            rows = cvmx3D ? cvmx3D[plane_index] : nullptr;
            break;
        case LEVEL_4D:
            rows = (cvmx4D && cvmx4D[cube_index]) ? cvmx4D[cube_index][plane_index] : nullptr;
            break;
        default:
            rows = cvmxSlices;
            break;
    }
    for (fcomplex** r = rows; r && *r; ++r) scan(*r);
}

// The extremes of the display: of the current slice, or with more than one slice the real ones
// over all slices and the imaginary ones worked out over the slices held (no display value exists
// for them).
jcamp_extremes display_extremes(const cdff_header& h) {
    jcamp_extremes x{show.data_min, show.data_max, show.imag_min, show.imag_max};
    if (h.points[1] >= 2) {
        x.real_low = show.slices_min;
        x.real_high = show.slices_max;
        imaginary_extremes_over_slices(h.points[0], x.imaginary_low, x.imaginary_high);
    }
    return x;
}

// The end of the text form: first and last points, extremes and the Y factors, the values as the
// pages write them.
bool write_text_end(jcamp_line_writer& out, const cdff_header& h, double first, double last,
                    const jcamp_extremes& x) {
    int p = h.points[0];
    fcomplex p0{}, pl{};
    if (show.cvNMRdata && p > 0) {
        p0 = show.cvNMRdata[0];
        pl = show.cvNMRdata[p - 1];
    }
    const jcamp_factor re = jcamp_y_factor(x.real_low, x.real_high);
    const jcamp_factor im = jcamp_y_factor(x.imaginary_low, x.imaginary_high);
    real_factor = static_cast<float>(re.value);
    imag_factor = static_cast<float>(im.value);
    return out.put("##FIRST= %-10.4f,  %s,  %s", first, re.decimals(p0.real()).c_str(),
                   im.decimals(p0.imag()).c_str()) &&
           out.put("##LAST= %-10.4f,  %s,  %s", last, re.decimals(pl.real()).c_str(),
                   im.decimals(pl.imag()).c_str()) &&
           out.put("##MIN= %-10.3f,  %s,  %s", first, re.decimals(x.real_low).c_str(),
                   im.decimals(x.imaginary_low).c_str()) &&
           out.put("##MAX= %-10.3f,  %s,  %s", last, re.decimals(x.real_high).c_str(),
                   im.decimals(x.imaginary_high).c_str()) &&
           out.put("##FACTOR= 1.0,  %s,  %s", re.text, im.text);
}

}  // namespace

int32_t jcamp_integer(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::lround(value));
}

jcamp_factor jcamp_y_factor(double low, double high) {
    jcamp_factor f;
    const double largest = std::fmax(std::fabs(low), std::fabs(high));
    if (largest > 0.0 && std::isfinite(largest))
        f.exponent = static_cast<int>(std::floor(std::log10(largest))) - (JCAMP_Y_DIGITS - 1);
    // Six places either way read as plain decimals; beyond them the exponent form keeps the text
    // short and exact.
    if (f.exponent < -6 || f.exponent > 6)
        std::snprintf(f.text, sizeof f.text, "1E%+03d", f.exponent);
    else
        std::snprintf(f.text, sizeof f.text, "%.*f", std::max(-f.exponent, 0), std::pow(10.0, f.exponent));
    f.value = std::strtod(f.text, nullptr);
    return f;
}

int32_t jcamp_factor::integer(double v) const {
    return jcamp_integer(v / value);
}

std::string jcamp_factor::decimals(double v) const {
    const int32_t n = integer(v);
    std::string digits = std::to_string(n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
    if (exponent >= 0) {
        if (n != 0) digits.append(static_cast<size_t>(exponent), '0');
    } else {
        const size_t places = static_cast<size_t>(-exponent);
        if (digits.size() <= places) digits = std::string(places + 1 - digits.size(), '0') + digits;
        const size_t whole = digits.size() - places;
        digits = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return n < 0 ? "-" + digits : digits;
}

const char* jcamp_data_type(int domain) {
    switch (domain) {
        case 0:
            return "NMR FID";
        case 2:
            return "NMR TPPI";
        default:
            return "NMR SPECTRUM";
    }
}

double jcamp_dwell(const cdff_header& h) {
    const double asw = h.sweep_width[0] == 0.0f ? 1.0 : std::fabs(static_cast<double>(h.sweep_width[0]));
    return h.acquisition_mode[0] == 0 ? 1.0 / (2.0 * asw) : 1.0 / asw;
}

// The frequency of a point; 0 without a spectrometer frequency, as the axis has no shifts then.
double jcamp_point_hz(const cdff_header& h, int point) {
    if (!(h.frequency[0] > 0.0f)) return 0.0;
    return static_cast<float>(point_to_hz_d(point, h.sweep_width[0], h.points[0], h.offset[0]));
}

void jcamp_abscissa_limits(const cdff_header& h, double& first, double& last) {
    if (h.domain[0] != 0) {
        first = jcamp_point_hz(h, 0);
        last = jcamp_point_hz(h, h.points[0] - 1);
        return;
    }
    first = 0.0;
    last = h.points[0] * jcamp_dwell(h);
}

int write_JCAMPDXB_header(HWND, std::FILE* file, cdff_header& header, int16_t compressed, int16_t native,
                          const jcamp_extremes* extremes) {
    if (!file) return 0;
    c_numeric_scope numbers;
    normalise_record(header);
    const cdff_header& h = header;
    double first = 0.0, last = 0.0;
    jcamp_abscissa_limits(h, first, last);
    const char* data_type = jcamp_data_type(h.domain[0]);
    jcamp_line_writer out(file);
    if (!write_identity(out, h, native != 0, data_type)) return 0;
    if (!native && !write_export_block(out, h)) return 0;
    if (!write_description(out, h) || !write_sizes(out, h) || !write_acquisition(out, h)) return 0;
    write_sections(file);
    if (!write_jcamp_ntuples(out, h, compressed != 0, data_type)) return 0;
    if (native) return write_jcamp_binary_end(file, out, native_point_count(h)) ? 1 : 0;
    return write_text_end(out, h, first, last, extremes ? *extremes : display_extremes(h)) ? 1 : 0;
}
