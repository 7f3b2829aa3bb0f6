// Bruker XWinNMR and TopSpin data sets.
//
// Layout: <data set>/<experiment>/fid or ser beside acqus (acqu), acqu2s (acqu2) for 2D, and
// pdata/<processing>/1r + 1i or 2rr beside procs (proc), proc2s (proc2) and title. The
// instrument numbers its experiment and processing folders, but the parameter files, not the
// folders' names, say whose set it is: a copy under any name reads the same. Every file is found
// in any letter case.
// Samples: 32-bit integers, little-endian when BYTORDA (raw) or BYTORDP (processed) is 0, else
// big-endian; raw files hold (real, imaginary) pairs, rows padded to 1024 bytes where the file's
// size shows it; DTYPA 2 raw files hold 64-bit floats. 1r and 1i hold one part each (a 1r whose
// 1i was deleted is read with the imaginary part 0); 2rr the real part only, in submatrices of
// XDIM points when procs/proc2s give them. Imaginary parts are written negated.
// The test data are built by tests/import/test_bruker_xwin.cpp in a temporary folder.
#include "import/bruker_xwin.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "data/header_values.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/bruker_raw_2d.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"

namespace fs = std::filesystem;

namespace {

// The files of one translation, closed when it ends.
struct xwin_files {
    bruker_file acqus, acqu2s, procs, proc2s, title, data, imaginary;
    void close_all() {
        for (bruker_file* f : {&acqus, &acqu2s, &procs, &proc2s, &title, &data, &imaginary}) f->close();
    }
};

// What the parameter files say about the sample words.
// The byte order is BYTORDA, then BYTORDP for processed data.
struct xwin_words : bruker_acquisition_words {
    int32_t xdim[2] = {};  // submatrix sizes of a 2rr file
    std::string si[2];     // ##$SI of procs and proc2s as written
    // ##$SFO1, ##$BF1 (MHz) and ##$O1 (Hz) of acqus and acqu2s as written (the header keeps floats,
    // too coarse near 500 MHz for the carrier's distance from 0 ppm): the carrier, the basic
    // frequency and the carrier's distance from it; NaN where not given.
    double carrier[2] = {NAN, NAN}, bf1[2] = {NAN, NAN}, o1[2] = {NAN, NAN};
};

constexpr const char* DATA_ROUTINE = "XWIN_Data";

std::string full_path(const char* path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

std::string name_without_extension(const std::string& file_name) {
    size_t dot = file_name.rfind('.');
    return (dot == std::string::npos || dot == 0) ? file_name : file_name.substr(0, dot);
}

int version_of(const std::string& folder, const char* file_name) {
    bruker_file f(bruker_path::open(folder, file_name));
    return f ? XWIN_version(f.get()) : 0;
}

// The first of `names` found in `folder`, opened for reading.
std::FILE* open_first(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::FILE* f = bruker_path::open(folder, name)) return f;
    return nullptr;
}

std::FILE* open_first_of(std::initializer_list<std::string> folders,
                         std::initializer_list<const char*> names) {
    for (const std::string& folder : folders)
        if (std::FILE* f = open_first(folder, names)) return f;
    return nullptr;
}

}  // namespace

int XWIN_version(std::FILE* file) {
    bruker_param_reader reader(file, BRUKER_LINE);
    if (!reader.first()) return 0;
    const std::vector<std::string> tokens = reader.tokens();
    auto token = [&](size_t i) { return i < tokens.size() ? tokens[i] : std::string(); };
    if (token(0) != "##TITLE" || token(1) != "Parameter") return 0;
    if (strcasecmp(token(2).c_str(), "list") == 0) return 1;
    if (token(2) != "file") return 0;
    const std::string a = token(3), b = token(4);
    if (a == "Version" && b.size() >= 3 && b.substr(0, b.size() - 3) == "xwin-nmr") return 1;
    if (a == "XWIN-NMR" && b == "Version") return 1;
    // TopSpin 3 and later write their version number straight after the name ("TopSpin 3.5 pl 2");
    // their data are TopSpin data all the same, not the older Unix layout, whose reader leaves the
    // spectrum mirrored.
    if (strcasecmp(a.c_str(), "TOPSPIN") == 0 &&
        (b == "Version" || std::isdigit(static_cast<unsigned char>(b[0]))))
        return 2;
    return 0;
}

int XWIN_test(const char* path, xwin_set* found) {
    const std::string full = full_path(path);
    const std::string folder = folder_of(full);
    std::string name = name_without_extension(full.substr(folder.size()));
    const bool raw = strcasecmp(name.c_str(), "ser") == 0 || strcasecmp(name.c_str(), "fid") == 0;
    const bool processed_1d = strcasecmp(name.c_str(), "1r") == 0 || strcasecmp(name.c_str(), "1i") == 0;
    const bool processed_2d = strcasecmp(name.c_str(), "2rr") == 0;
    if (!raw && !processed_1d && !processed_2d) return 0;

    // The parameter files decide, whatever the folders are called: data sets are copied and
    // deposited under names such as "hsqc" as often as under their experiment numbers.
    const std::string own_folder = bruker_path::last_name(folder);
    if (own_folder.empty()) return 0;
    xwin_set set;
    int version = 0;
    if (raw) {
        set.two_d = strcasecmp(name.c_str(), "ser") == 0;
        // A ser of three dimensions is read by the Unix-layout reader, which reads its planes.
        if (set.two_d && !bruker_path::find(folder, "acqu3s").empty()) return 0;
        set.experiment = own_folder;
        version = version_of(folder, "acqus");
    } else {
        set.processed = true;
        set.two_d = processed_2d;
        set.processing = "." + own_folder;
        const std::string experiment_folder = bruker_path::cut(full, 3);
        if (experiment_folder.empty()) return 0;
        set.experiment = bruker_path::last_name(experiment_folder);
        if (processed_1d)
            version = version_of(experiment_folder, "acqus");
        else if (!bruker_path::find(folder, "proc2s").empty())
            version = version_of(folder, "procs");
    }
    if (version && found) *found = set;
    return version;
}

int16_t detect_xwin(detect_context& c) {
    switch (XWIN_test(c.path.c_str())) {
        case 1:
            return CODE_XWINNMR;
        case 2:
            return CODE_TOPSPIN;
        default:
            return 0;
    }
}

namespace {

// ---- Opening the data set -------------------------------------------------------------------

bool open_processed(const std::string& path, const xwin_set& set, xwin_files& files) {
    const std::string data = folder_of(path);
    const std::string experiment = bruker_path::cut(path, 3);
    if (experiment.empty()) return false;
    files.acqus = open_first_of({data, experiment}, {"acqus", "acqu"});
    if (!files.acqus) {
        warning_box("Failed to find a \"acqu\" or \"acqus\" ");
        return false;
    }
    if (set.two_d) {
        files.acqu2s = open_first_of({data, experiment}, {"acqu2s", "acqu2"});
        if (!files.acqu2s) {
            warning_box("Failed to find a \"acqu2\" or \"acqu2s\" ");
            return false;
        }
    }
    files.procs = open_first(data, {"procs", "proc"});
    if (!files.procs) warning_box("Failed to find a \"proc\" or \"procs\"\nWill try to continue. ");
    if (set.two_d) {
        files.proc2s = open_first(data, {"proc2s", "proc2"});
        if (!files.proc2s) warning_box("Failed to find a \"proc2\" or \"proc2s\"\nWill try to continue. ");
    }
    files.title = bruker_path::open(data, "title");
    if (!files.title) warning_box("Failed to find a \"TITLE\"\nWill try to continue. ");
    if (set.two_d) {
        files.data = bruker_path::open(data, "2rr");
        return bool(files.data);
    }
    files.imaginary = bruker_path::open(data, "1i");
    files.data = bruker_path::open(data, "1r");
    if (!files.data) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "Failed to find the \"1r\" of the processed spectrum in\n%s\n\nError in XWIN_Parm Module",
            data.c_str());
        warning_box(message_buffer);
        return false;
    }
    // A spectrum whose imaginary part was deleted is still the whole real spectrum.
    if (!files.imaginary) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "There is no \"1i\" beside the \"1r\" in\n%s\nThe imaginary part is read as 0: "
                      "the spectrum can not be phased.",
                      data.c_str());
        warning_box(message_buffer);
    }
    return true;
}

bool open_raw(const std::string& path, const xwin_set& set, xwin_files& files) {
    const std::string data = folder_of(path);
    if (bruker_path::cut(path, 2).empty()) return false;
    files.acqus = open_first(data, {"acqus", "acqu"});
    if (!files.acqus) {
        warning_box("Failed to find a \"acqu\" or \"acqus\" ");
        return false;
    }
    if (set.two_d) {
        files.acqu2s = open_first(data, {"acqu2s", "acqu2"});
        if (!files.acqu2s) {
            warning_box("Failed to find a \"acqu2\" or \"acqu2s\" ");
            return false;
        }
    }
    files.procs = open_first(data, {"pdata/1/procs", "pdata/1/proc"});
    if (set.two_d) files.proc2s = open_first(data, {"pdata/1/proc2s", "pdata/1/proc2"});
    files.title = bruker_path::open(data, "pdata/1/title");
    files.data = bruker_path::open(data, set.two_d ? "ser" : "fid");
    return bool(files.data);
}

// "$" + data set name + "_" + experiment + processing suffix, in the output's folder.
bool name_output(import_job& job, const xwin_set& set) {
    const std::string data_set = bruker_path::cut(job.path, set.processed ? 4 : 2);
    if (data_set.empty()) return false;
    std::string name = name_without_extension(bruker_path::last_name(data_set));
    return rename_output(job, "$" + name + "_" + set.experiment + set.processing);
}

int XWIN_Parm(import_job& job, const xwin_set& set, xwin_files& files) {
    bool opened = set.processed ? open_processed(job.path, set, files) : open_raw(job.path, set, files);
    if (opened && name_output(job, set)) return 1;
    files.close_all();
    return 0;
}

}  // namespace

namespace {

// ---- Parameter files ------------------------------------------------------------------------

// Dimension 1 from acqus; 0 when the file has no first line.
int XWIN_acqus(std::FILE* file, cdff_header& h, xwin_words& words, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LINE);
    if (!r.first()) return 0;
    set_acquisition_defaults(h);
    bool dated = false;
    bruker_nucleus nucleus;
    std::optional<std::string> sw_h, sw_ppm;  // ##$SW_h and ##$SW as written, where given
    do {
        const std::string& key = r.key();
        if (key == "$$") {
            if (dated) continue;
            // The text after the blank that follows "$$".
            const char* rest = r.line() + std::strspn(r.line(), " \t");
            rest += 2;
            if (*rest) ++rest;
            copy_text(h.date, TEXT_SIZE, rest, 24);
            dated = true;
        } else if (key == "##$DATE") {
            if (dated) continue;
            copy_text(h.date, TEXT_SIZE, bruker_date_text(r.number(), true), 24);
            dated = true;
        } else if (key == "##$SW") {
            sw_ppm = r.text();
        } else if (key == "##$SW_h") {
            sw_h = r.text();
        } else if (key == "##$SOLVENT") {
            take_solvent(r, h);
        } else if (key == "##$BF1") {
            words.bf1[0] = r.number();
        } else if (key == "##$O1" || key == "##$SFO1") {
            (key == "##$O1" ? words.o1[0] : words.carrier[0]) = r.number();
            take_acquisition_key(r, h, words, nan_values);
        } else if (!nucleus.take(r)) {
            take_acquisition_key(r, h, words, nan_values);
        }
    } while (r.next());
    nucleus.store(h, 1);
    // Whichever of the lines came first.
    settle_direct_width(h, words, sw_h, sw_ppm, true, nan_values);
    return 1;
}

void XWIN_acqu2s(std::FILE* file, cdff_header& h, xwin_words& words, bool dump, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LINE);
    if (!r.first()) return;
    h.acquisition_mode[1] = 1;
    bruker_nucleus nucleus;
    bruker_indirect_width width;
    bool hertz = false, ppm = false;
    do {
        const std::string& key = r.key();
        if (key == "##$TD")
            h.points[1] = r.integer();
        else if (key == "##$SFO1") {
            h.frequency[1] = to_float(words.carrier[1] = r.number(), nan_values);
            width.take(key, r.number());
        } else if (key == "##$SW_h" || key == "##$SW") {
            width.take(key, r.number());
            (key == "##$SW" ? ppm : hertz) = true;
        } else if (key == "##$BF1")
            words.bf1[1] = r.number();
        else if (key == "##$O1")
            words.o1[1] = r.number();
        else
            nucleus.take(r);
    } while (r.next());
    nucleus.store(h, 2);
    // SW_h in Hz where given, else SW in ppm times the frequency, whatever the order of the lines.
    if (hertz || ppm)
        h.sweep_width[1] =
            to_float(hertz ? width.sw_h
                           : width.sw_ppm * (width.frequency > 0 ? width.frequency : double(h.frequency[1])),
                     nan_values);
    h.sweep_width[1] = width.settle(h.sweep_width[1], 2, dump, nan_values);
}

// The title of a raw data set's procs: from the first "<" to the next ">", over several lines
// when the ">" is missing, each line break giving "; ".
void raw_title(bruker_param_reader& r, cdff_header& h) {
    const char* open = std::strchr(r.line(), '<');
    if (!open) return;
    std::string text;
    std::string piece = open + 1;
    for (;;) {
        size_t close = piece.find('>');
        text += piece.substr(0, close);
        if (close != std::string::npos || text.size() >= 127 || !r.next()) break;
        text += "; ";
        piece = r.line();
    }
    copy_text(h.comment, TEXT_SIZE, text, 127);
}

// What the processing parameters of a raw data set say of the frequency of 0 ppm: ##$SF (MHz) and
// ##$SR (Hz, SF less the basic frequency); NaN where not given.
struct raw_reference {
    double sf = NAN, sr = NAN;
};

// Whether `mhz` lies within 1000 ppm of `basic`: a reference frequency of this nucleus, not one
// of processing parameters left from another acquisition.
bool near_basic(double mhz, double basic) {
    return std::isfinite(mhz) && mhz > 0 && std::fabs(mhz - basic) <= 1e-3 * basic;
}

// The axis of raw dimension `d` by the acquisition's own reference, as the vendor's processed
// axis shows it: 0 ppm at ##$SF of the processing parameters where it belongs to this
// acquisition, else at BF1 + SR (BF1 from SFO1 - O1 where acqus gives no BF1); the carrier SFO1
// lies the offset above it. A carrier that is no frequency of that nucleus leaves the offset as
// ##$O1 gave it.
void place_raw_carrier(cdff_header& h, int d, const xwin_words& words, const raw_reference& ref,
                       int64_t& nan_values) {
    // The carrier as written, where it is the frequency the header keeps (settle_axis may have
    // replaced one that is none).
    const double written = words.carrier[d];
    const double carrier = std::fabs(written - h.frequency[d]) <= 1e-4 * written ? written : h.frequency[d];
    if (!(carrier > 0) || !std::isfinite(carrier)) return;
    const double o1 = std::isfinite(words.o1[d]) ? words.o1[d] : 0.0;
    const double basic = words.bf1[d] > 0 ? words.bf1[d] : carrier - o1 / 1000000.0;
    if (!near_basic(carrier, basic)) return;
    const double zero =
        near_basic(ref.sf, basic) ? ref.sf : basic + (std::isfinite(ref.sr) ? ref.sr / 1000000.0 : 0.0);
    if (!near_basic(zero, basic)) return;
    h.offset[d] = to_float((carrier - zero) * 1000000.0, nan_values);
}

// SF and SR (and, in procs, the title) of a raw data set: dimension `d` (0 or 1).
void XWIN_procs(std::FILE* file, cdff_header& h, int d, raw_reference& ref) {
    bruker_param_reader r(file, BRUKER_LINE);
    if (!r.first()) return;
    do {
        if (r.key_is("##$SF"))
            ref.sf = r.number();
        else if (r.key_is("##$SR"))
            ref.sr = r.number();
        else if (d == 0 && r.key_is("##$TI"))
            raw_title(r, h);
    } while (r.next());
}

// The axis of a processed spectrum: dimension `d` (0 or 1).
void XWIN_procs_spectrum(std::FILE* file, cdff_header& h, int d, xwin_words& words, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LINE);
    if (!r.first()) return;
    double sf = 0.0, sw_p = 0.0, offset = 0.0;
    do {
        const std::string& key = r.key();
        std::string title;
        if (key == "##$SF")
            sf = r.number();
        else if (key == "##$SI")
            h.points[d] = r.integer(), words.si[d] = r.text().empty() ? "(nothing)" : r.text();
        else if (key == "##$SW_p")
            sw_p = r.number();
        else if (key == "##$LB")
            h.total_lb[d] = to_float(r.number(), nan_values);
        else if (key == "##$OFFSET")
            offset = r.number();
        else if (key == "##$XDIM")
            words.xdim[d] = r.integer();
        else if (d == 0 && key == "##$TI" && angle_text(r.line(), title))
            copy_text(h.comment, TEXT_SIZE, title, 127);
    } while (r.next());
    // SF is the frequency of 0 ppm; the carrier lies the offset's Hz above it, and the record
    // keeps the carrier's frequency, so that SF - offset / 1e6 gives SF back.
    const double carrier_hz = sf * offset - sw_p / 2.0;
    h.frequency[d] =
        to_float(axis_value_usable(axis_field::frequency, sf) ? sf + carrier_hz / 1000000.0 : sf, nan_values);
    h.sweep_width[d] = to_float(sw_p, nan_values);
    h.offset[d] = to_float(carrier_hz, nan_values);
}

// The title file, byte by byte: CR and LF each give ", ", printable bytes are kept.
void XWIN_title(std::FILE* file, cdff_header& h) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    std::string text;
    int c;
    while (text.size() < 127 && (c = std::fgetc(file)) != EOF && c != 0 && c != 255) {
        if (c == '\r' || c == '\n')
            text += ", ";
        else if (c >= 32 && c <= 126)
            text += static_cast<char>(c);
    }
    copy_text(h.comment, TEXT_SIZE, text, 127);
}

int64_t size_of(std::FILE* file) {
    return std::max<int64_t>(file_length(file), 0);
}

// What acqus says checked before anything depends on it: the byte order, the points (for raw
// data), and the axis of raw data, which the processing parameters build on.
bool settle_acqus(cdff_header& h, const xwin_set& set, xwin_files& files, xwin_words& words,
                  const std::string& data_path, int64_t& nan_values) {
    if (!settle_byte_order(words, "acqus")) return false;
    if (!settle_points(h, words, size_of(files.data.get()), !set.processed, "acqus", data_path)) return false;
    if (!set.processed && set.two_d && !settle_row_points(h, words, "acqus")) return false;
    if (!set.processed) settle_axis(h, words, "acqus", nan_values);
    return true;
}

int XWIN_read_params(cdff_header& h, const xwin_set& set, xwin_files& files, xwin_words& words,
                     const std::string& data_path, bool dump, int64_t& nan_values) {
    if (!XWIN_acqus(files.acqus.get(), h, words, nan_values)) return 0;
    if (!settle_acqus(h, set, files, words, data_path, nan_values)) return 0;
    if (set.two_d) {
        XWIN_acqu2s(files.acqu2s.get(), h, words, dump, nan_values);
        bruker_take_indirect_scheme(h, files.acqu2s.get(), files.proc2s.get());
    }
    if (set.two_d && !set.processed && files.acqu2s &&
        !settle_rows(h.points[1], "acqu2s", size_of(files.data.get()),
                     int64_t{std::max(h.points[0], 0)} * 2 * (words.doubles ? 8 : 4), data_path,
                     files.acqu2s.get()))
        return 0;
    if (set.two_d)
        bruker_take_row_delays(set.processed ? bruker_path::cut(data_path, 3) : folder_of(data_path), h,
                               nan_values);
    h.domain[0] = h.domain[1] = set.processed ? 1 : 0;
    if (set.processed) {
        if (files.procs) XWIN_procs_spectrum(files.procs.get(), h, 0, words, nan_values);
        if (set.two_d && files.proc2s) XWIN_procs_spectrum(files.proc2s.get(), h, 1, words, nan_values);
        if (!settle_processed_words(files.procs.get(), "procs", words.byte_order)) return 0;
        if (!settle_processed_points(h, 0, words.si[0], "procs") ||
            (set.two_d && !settle_processed_points(h, 1, words.si[1], "proc2s")))
            return 0;
    } else {
        raw_reference reference[2];
        if (files.procs) XWIN_procs(files.procs.get(), h, 0, reference[0]);
        if (set.two_d && files.proc2s) XWIN_procs(files.proc2s.get(), h, 1, reference[1]);
        for (int d = 0; d < (set.two_d ? 2 : 1); ++d)
            place_raw_carrier(h, d, words, reference[d], nan_values);
    }
    if (files.title) {
        XWIN_title(files.title.get(), h);
        files.title.close();
    }
    return 1;
}

// ---- Samples --------------------------------------------------------------------------------

int raw_data(xwin_files& files, cdff_header& h, const xwin_words& words, std::FILE* t1, std::FILE* t2,
             import_sample_rows* held, const std::string& data_path, int64_t& nan_values) {
    const int64_t size = size_of(files.data.get());
    bruker_word_format format{words.byte_order != 0, false, words.doubles};
    const int64_t rows = int64_t{std::max(h.points[1], 1)} * std::max(h.points[2], 1);
    if (!settle_word_size(words, size, rows, data_path)) return 0;
    bruker_raw_layout layout;
    layout.fit(size, h.points[0], h.points[1], h.points[2], format.word_bytes());
    if (!import_size_fits(h)) return 0;
    bruker_note_beyond_rows(layout, int64_t{std::max(h.points[1], 1)} * std::max(h.points[2], 1), size, words,
                            data_path);
    bruker_sample_reader reader(files.data.get(), size, format, nan_values);
    return bruker_write_ser_rows(reader, layout, h, h.points[1], t1, t2, held, DATA_ROUTINE);
}

// The values of a processed file must all be there.
bool holds(std::FILE* file, int64_t values) {
    return check_extent(size_of(file), 0, values, 4, DATA_ROUTINE) != 0;
}

int processed_1d_data(xwin_files& files, const cdff_header& h, const xwin_words& words, std::FILE* t1,
                      std::FILE* t2, int64_t& nan_values) {
    const int32_t n = h.points[0];
    const int64_t rows = std::max(h.points[1], 1);
    if (n <= 0) return 1;
    std::FILE* const imaginary_file = files.imaginary.get();
    if (!holds(files.data.get(), n * rows) || (imaginary_file && !holds(imaginary_file, n * rows))) return 0;
    bruker_word_format format{words.byte_order != 0, false, false};
    bruker_sample_reader real(files.data.get(), size_of(files.data.get()), format, nan_values);
    std::optional<bruker_sample_reader> imaginary;
    if (imaginary_file) imaginary.emplace(imaginary_file, size_of(imaginary_file), format, nan_values);
    std::vector<float> re(n), im(n, 0.0f);
    for (int64_t r = 0; r < rows; ++r) {
        real.read(r * n * 4, n, re.data());
        if (imaginary) imaginary->read(r * n * 4, n, im.data(), -1.0f, -1.0f);
        if (!bruker_write_floats(t1, re.data(), n, DATA_ROUTINE) ||
            !bruker_write_floats(t2, im.data(), n, DATA_ROUTINE))
            return 0;
    }
    return 1;
}

// A 2rr file: rows of the real part, stored whole or as submatrices of xdim[0] x xdim[1].
int processed_2d_data(xwin_files& files, const cdff_header& h, const xwin_words& words, std::FILE* t1,
                      std::FILE* t2, int64_t& nan_values) {
    const int32_t n = h.points[0];
    const int32_t rows = std::max(h.points[1], 1);
    if (n <= 0) return 1;
    if (!holds(files.data.get(), int64_t{n} * rows)) return 0;
    int32_t across = words.xdim[0], down = words.xdim[1];
    bool tiled = across > 0 && down > 0 && n % across == 0 && rows % down == 0 && (across < n || down < rows);
    if (!tiled) across = n, down = 1;
    bruker_sample_reader reader(files.data.get(), size_of(files.data.get()),
                                {words.byte_order != 0, false, false}, nan_values);
    std::vector<float> block(static_cast<size_t>(n) * down), row(n), zeros(n, 0.0f);
    const int64_t tile = int64_t{across} * down;
    for (int32_t first = 0; first < rows; first += down) {
        reader.read(int64_t{first} * n * 4, int64_t{n} * down, block.data());
        for (int32_t j = 0; j < down; ++j) {
            for (int32_t c = 0; c < n; ++c)
                row[c] = block[(c / across) * tile + int64_t{j} * across + c % across];
            if (!bruker_write_floats(t1, row.data(), n, DATA_ROUTINE) ||
                !bruker_write_floats(t2, zeros.data(), n, DATA_ROUTINE))
                return 0;
        }
    }
    return 1;
}

int XWIN_Data(std::FILE* t1, std::FILE* t2, import_sample_rows* held, cdff_header& h, const xwin_set& set,
              xwin_files& files, const xwin_words& words, const std::string& data_path, int64_t& nan_values) {
    if (!bruker_rewind_all(files.data.get(), t1, t2, DATA_ROUTINE)) return 0;
    if (set.processed && !import_size_fits(h)) return 0;
    if (set.processed) {
        // A processed file holding more than its SI describe is read as they say, and named.
        std::string counts = "##$SI= " + words.si[0] + " in procs";
        if (set.two_d) counts += " x ##$SI= " + words.si[1] + " in proc2s";
        note_bytes_beyond_counts(data_path, counts,
                                 int64_t{std::max(h.points[0], 0)} * std::max(h.points[1], 1) * 4,
                                 size_of(files.data.get()));
    }
    int ok = !set.processed ? raw_data(files, h, words, t1, t2, held, data_path, nan_values)
             : set.two_d    ? processed_2d_data(files, h, words, t1, t2, nan_values)
                            : processed_1d_data(files, h, words, t1, t2, nan_values);
    files.close_all();
    return ok;
}

}  // namespace

int translate_xwin(import_job& job) {
    // The path says what the data set is, whether the format was detected or named.
    xwin_set set;
    if (!XWIN_test(job.path.c_str(), &set)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nis not a file of an XWinNMR or TopSpin data set.\n\nError in XWIN_test Module",
                      job.path.c_str());
        warning_box(message_buffer);
        return 0;
    }
    xwin_files files;
    xwin_words words;
    if (!XWIN_Parm(job, set, files)) return 0;
    job.frame.second_dimension_acquired = set.two_d;
    if (!XWIN_read_params(*job.header, set, files, words, job.path, job.frame.header_dump,
                          job.frame.nan_values))
        return 0;
    return XWIN_Data(job.temp1, job.temp2, job.rows, *job.header, set, files, words, job.path,
                     job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format bruker_xwin_codes[] = {
    {.code = CODE_XWINNMR,
     .keyword = "XWINNMR",
     .message_ending = "of Xwin NMR type.",
     .data_system = "Bruker XWinNMR",
     .library_code = 68,
     .translate = translate_xwin},
    {.code = CODE_TOPSPIN,
     .keyword = "TOPSPIN",
     .message_ending = "of TopSpin NMR type.",
     .data_system = "Bruker XWinNMR",
     .library_code = 68,
     .translate = translate_xwin},
};

constexpr detect_entry bruker_xwin_detection[] = {
    {detect_stage::path, detect_place::xwin_parameters, "XWinNMR or TopSpin parameter files", detect_xwin,
     step_while_unset | step_final, "XWinNMR or TopSpin parameter files beside the data"},
};

}  // namespace

extern constinit const format_record bruker_xwin_format{
    "Bruker XWinNMR and TopSpin", kept_rows<bruker_xwin_codes>, kept_rows<bruker_xwin_detection>};
