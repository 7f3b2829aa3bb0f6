// Bruker Unix data sets.
//
// Layout: <data set>/<experiment>/fid or ser beside acqus (acqu), acqu2s and acqu3s for 2D and
// 3D, pdata/1/procs and proc2s; a 1r (with 1i) in pdata/<processing>/. acqus is looked for beside
// the data, above a "pdata" folder, and in the experiments 1 to 9 of the data set. Every file is
// found in any letter case.
// Parameter files: the Bruker text syntax, acquisition lines of up to 2047 characters, each file
// ending at "##END".
// Samples: 32-bit integers, little-endian unless BYTORDA (raw) or BYTORDP (1r, 1i) says
// otherwise; the SGI codes and ##ORIGIN= UXNMR/P mean 24-bit words in big-endian order; DTYPA 2
// means 64-bit floats. Raw rows are padded to 1024 bytes where the file's size shows it.
// Imaginary parts are written negated, as the XWinNMR reader writes them, and a 2D set takes its
// scheme (FnMODE, MC2), the sign of its rows and its delay list through the same functions
// (bruker_raw_2d.h): the same fid or ser gives the same set whichever road it comes by.
// Tests build their data sets with tests/import/test_bruker_unix.cpp.
#include "import/bruker_unix.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "data/services.h"
#include "import/bruker_raw_2d.h"
#include "import/bruker_x32.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"

namespace {

std::FILE* open_first(const std::string& folder, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::FILE* f = bruker_path::open(folder, name)) return f;
    return nullptr;
}

// Beside the data, above a "pdata" parent, then in the numbered experiments of the parent.
std::FILE* find_acquisition(const std::string& parent, const std::string& data, const char* file,
                            const char* old_file, int experiments) {
    if (std::FILE* f = open_first(data, {file, old_file})) return f;
    if (strcasecmp(bruker_path::last_name(parent).c_str(), "pdata") == 0) {
        std::string above = bruker_path::cut(parent, 1);
        if (!above.empty())
            if (std::FILE* f = open_first(above, {file, old_file})) return f;
    }
    for (int n = 1; n <= experiments; ++n) {
        std::string experiment = parent + std::to_string(n) + "/";
        if (std::FILE* f = open_first(experiment, {file, old_file})) return f;
    }
    return nullptr;
}

void set_message(import_job& job, const char* text) {
    std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s", text);
}

}  // namespace

int16_t BRUU_data_folder(std::string& path, std::string& data_folder) {
    std::string parent = bruker_path::cut(path, 2);
    if (parent.empty()) return 0;
    data_folder = folder_of(path);
    path = parent;
    return 1;
}

std::FILE* BRUU_find_acqus(const std::string& parent, const std::string& data) {
    return find_acquisition(parent, data, "acqus", "acqu", 9);
}
std::FILE* BRUU_find_acqu2s(const std::string& parent, const std::string& data) {
    return find_acquisition(parent, data, "acqu2s", "acqu2", 1);
}
std::FILE* BRUU_find_acqu3s(const std::string& parent, const std::string& data) {
    return find_acquisition(parent, data, "acqu3s", "acqu3", 1);
}
std::FILE* BRUU_find_procs(const std::string& data) {
    return open_first(data, {"procs", "pdata/procs"});
}

int BRUU_ser_test(HWND owner, const std::string& folder, int16_t& code) {
    bruker_file acqu2s(bruker_path::open(folder, "acqu2s"));
    if (!acqu2s) return 0;
    if (BRUX_Test(owner, acqu2s.get()))
        code = CODE_BRUKERX32_2D;
    else
        code = bruker_path::find(folder, "acqu3s").empty() ? CODE_BRUKERUNIX2 : CODE_BRUKERUNIX3;
    return 1;
}

int BRUU_acqus(HWND, std::FILE* file, cdff_header& h, bruu_words& words, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LONG_LINE);
    if (!r.first()) return 0;
    h.comment[0] = '\0';
    set_acquisition_defaults(h);
    std::optional<std::string> sw_h, sw_ppm;  // ##$SW_h and ##$SW as written, where given
    bruker_nucleus nucleus;
    do {
        const std::string& key = r.key();
        if (r.at_end_key()) break;
        if (key == "##ORIGIN") {
            words.sgi = strcasecmp(r.value().c_str(), "UXNMR/P") == 0 ? 1 : 0;
        } else if (key == "##$DATE") {
            copy_text(h.date, TEXT_SIZE, bruker_date_text(r.number(), true), 24);
        } else if (key == "##$SW_h") {
            sw_h = r.text();
        } else if (key == "##$SW") {
            sw_ppm = r.text();
        } else if (key == "##$O2") {
            h.offset[1] = to_float(r.number(), nan_values);
        } else if (key == "##$INSTRUM") {
            h.comment[0] = '\0';
            append_text(h.comment, TEXT_SIZE, r.value() + ", ");
        } else if (key == "##$SOLVENT") {
            take_solvent(r, h);
            append_text(h.comment, TEXT_SIZE, r.value() + ", ");
        } else if (!nucleus.take(r)) {
            take_acquisition_key(r, h, words, nan_values);
        }
    } while (r.next());
    nucleus.store(h, 1);
    settle_direct_width(h, words, sw_h, sw_ppm, false, nan_values);
    return 1;
}

namespace {

// The carrier of an indirect dimension as its acquisition file places it: SFO1 lies SFO1 - BF1
// above the basic frequency (O1 where the file gives no BF1), as the TopSpin road places it
// without processing parameters. Left as it is where neither is given or the carrier is no
// frequency of that nucleus (more than 1000 ppm from the basic frequency); the processing
// parameters' OFFSET, read later, places it where they are present.
void place_indirect_carrier(cdff_header& h, int d, double carrier, double bf1, double o1,
                            int64_t& nan_values) {
    if (!(carrier > 0) || !std::isfinite(carrier)) return;
    const double basic = bf1 > 0 && std::isfinite(bf1) ? bf1
                         : std::isfinite(o1)           ? carrier - o1 / 1000000.0
                                                       : NAN;
    if (!(basic > 0) || std::fabs(carrier - basic) > 1e-3 * basic) return;
    h.offset[d] = to_float((carrier - basic) * 1000000.0, nan_values);
}

// TD, SFO1, SW_h, the carrier and the nucleus of dimension `d` (index 1 or 2); ##$SW (ppm) times
// SFO1 where SW_h is stale.
int read_indirect(std::FILE* file, cdff_header& h, int d, bool dump, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LONG_LINE);
    if (!r.first()) return 0;
    if (d == 1)
        h.acquisition_mode[1] = h.acquisition_mode[2] = h.acquisition_mode[3] = 1;
    else
        h.acquisition_mode[2] = 1;
    bruker_indirect_width width;
    bruker_nucleus nucleus;
    double carrier = NAN, bf1 = NAN, o1 = NAN;  // ##$SFO1, ##$BF1 (MHz) and ##$O1 (Hz) as written
    do {
        if (r.at_end_key()) break;
        if (r.key_is("##$TD")) {
            h.points[d] = r.integer();
        } else if (r.key_is("##$BF1")) {
            bf1 = r.number();
        } else if (r.key_is("##$O1")) {
            o1 = r.number();
        } else if (r.key_is("##$SFO1")) {
            h.frequency[d] = to_float(carrier = r.number(), nan_values);
            width.take(r.key(), r.number());
        } else if (r.key_is("##$SW_h")) {
            h.sweep_width[d] = to_float(r.number(), nan_values);
            width.take(r.key(), r.number());
        } else if (r.key_is("##$SW")) {
            width.take(r.key(), r.number());
        } else {
            nucleus.take(r);
        }
    } while (r.next());
    nucleus.store(h, d + 1);
    h.sweep_width[d] = width.settle(h.sweep_width[d], d + 1, dump, nan_values);
    place_indirect_carrier(h, d, carrier, bf1, o1, nan_values);
    return 1;
}

}  // namespace

int BRUU_acqu2s(HWND, std::FILE* file, cdff_header& h, bool dump, int64_t& nan_values) {
    return read_indirect(file, h, 1, dump, nan_values);
}
int BRUU_acqu3s(HWND, std::FILE* file, cdff_header& h, bool dump, int64_t& nan_values) {
    return read_indirect(file, h, 2, dump, nan_values);
}

void BRUU_procs(HWND, std::FILE* file, cdff_header& h, int dimension, int64_t& nan_values) {
    const int d = dimension == 2 || dimension == 3 ? dimension - 1 : 0;
    bruker_param_reader r(file, BRUKER_LINE);
    if (!r.first()) return;
    do {
        std::string title;
        if (r.at_end_key()) break;
        if (r.key_is("##$OFFSET"))
            h.offset[d] =
                to_float(offset_for_first_ppm(r.number(), h.sweep_width[d], h.frequency[d]), nan_values);
        else if (r.key_is("##$TI") && angle_text(r.line(), title))
            copy_text(h.comment, TEXT_SIZE, title, 127);
    } while (r.next());
}

namespace {

// The bytes of one row of the ser file the acquisition parameters give.
int64_t row_bytes(const cdff_header& h, const bruu_words& words) {
    return int64_t{std::max(h.points[0], 0)} * 2 * words.format().word_bytes();
}

}  // namespace

int BRUUData(HWND, std::FILE* input, std::FILE* t1, std::FILE* t2, import_sample_rows* held, cdff_header& h,
             const bruu_words& words, const std::string& data_path, int64_t& nan_values) {
    if (!bruker_rewind_all(input, t1, t2, "BRUUData")) return 0;
    const int64_t size = std::max<int64_t>(file_length(input), 0);
    const bruker_word_format format = words.format();
    bruker_raw_layout layout;
    layout.fit(size, h.points[0], h.points[1], h.points[2], format.word_bytes());
    if (!import_size_fits(h)) return 0;
    bruker_sample_reader reader(input, size, format, nan_values);
    const int64_t rows = int64_t{std::max(h.points[1], 0)} * std::max(h.points[2], 1);
    bruker_note_beyond_rows(layout, rows, size, words, data_path);
    return bruker_write_ser_rows(reader, layout, h, rows, t1, t2, held, "BRUUData");
}

int16_t BRUU_1R_Data(HWND, std::FILE* real, std::FILE* imaginary, std::FILE* t1, std::FILE* t2,
                     cdff_header& h, const bruu_words& words, int64_t& nan_values) {
    const char* routine = "BRUU_1R_Data";
    if (!bruker_rewind(real, "in data input file 1.\n", routine) ||
        (imaginary && !bruker_rewind(imaginary, "in data input file 2.\n", routine)) ||
        !bruker_rewind(t1, "in data temporary file 1.\n", routine) ||
        !bruker_rewind(t2, "in temporary file 2.\n", routine))
        return 0;
    bruker_word_format format = words.format();
    format.doubles = false;
    const int64_t real_size = std::max<int64_t>(file_length(real), 0);
    // Every whole word of the 1r is a point; the 1i gives what it holds, the rest is 0.
    const int64_t count = std::min<int64_t>(real_size / 4, INT32_MAX);
    bruker_sample_reader re_reader(real, real_size, format, nan_values);
    bruker_sample_reader im_reader(imaginary, imaginary ? std::max<int64_t>(file_length(imaginary), 0) : 0,
                                   format, nan_values);
    constexpr int64_t BLOCK = 65536;
    std::vector<float> re(static_cast<size_t>(std::min(count, BLOCK))), im(re.size());
    for (int64_t done = 0; done < count; done += BLOCK) {
        const int64_t n = std::min(BLOCK, count - done);
        re_reader.read(done * 4, n, re.data());
        im_reader.read(done * 4, n, im.data());
        for (int64_t i = 0; i < n; ++i) im[static_cast<size_t>(i)] = -im[static_cast<size_t>(i)];
        if (!bruker_write_floats(t1, re.data(), n, routine) ||
            !bruker_write_floats(t2, im.data(), n, routine))
            return 0;
    }
    h.points[0] = static_cast<int32_t>(count);
    return 1;
}

int16_t detect_bruker_fid(detect_context& c) {
    if (strcasecmp(c.name.c_str(), "fid") != 0) return 0;
    bruker_file acqus(bruker_path::open(c.folder, "acqus"));
    if (!acqus) return 0;
    return BRUX_Test(c.owner, acqus.get()) ? CODE_BRUKERX32_1D : CODE_BRUKERUNIX1;
}

int16_t detect_bruker_1r(detect_context& c) {
    if (strcasecmp(c.name.c_str(), "1r") != 0) return 0;
    bool beside =
        !bruker_path::find(c.folder, "acqus").empty() || !bruker_path::find(c.folder, "procs").empty();
    if (!beside) return 0;
    return CODE_BRUKERUNIX_1R;
}

int16_t detect_bruker_ser(detect_context& c) {
    if (strcasecmp(c.name.c_str(), "ser") != 0) return 0;
    int16_t code = 0;
    return BRUU_ser_test(c.owner, c.folder, code) ? code : 0;
}

namespace {

// The experiment folder, the new output name and acqus, common to both roads.
struct bruu_start {
    std::string parent, data;
    bruker_file acqus;
};

bool start_road(import_job& job, bruu_start& s) {
    s.parent = job.path;
    if (!BRUU_data_folder(s.parent, s.data)) return false;
    if (!rename_output_after_folder(job, 2)) return false;
    s.acqus = BRUU_find_acqus(s.parent, s.data);
    if (!s.acqus) set_message(job, "File error for Bruker acqus (Missing]");
    return bool(s.acqus);
}

void procs_again(import_job& job, bruu_start& s) {
    s.acqus.close();
    bruker_file procs(BRUU_find_procs(s.data));
    if (procs) BRUU_procs(job.owner, procs.get(), *job.header, 1, job.frame.nan_values);
}

// BYTORDP of the procs beside a 1r, when it says, and its DTYPP checked.
bool processed_byte_order(const std::string& data, int16_t& byte_order) {
    bruker_file procs(BRUU_find_procs(data));
    return settle_processed_words(procs.get(), "procs", byte_order);
}

}  // namespace

namespace {

// A processed spectrum's file (1r, 2rr and their companions) holds no raw rows: read as a fid it
// would give a FID of half its points.
bool processed_file(const std::string& name) {
    for (const char* processed : {"1r", "1i", "2rr", "2ri", "2ir", "2ii", "3rrr"})
        if (strcasecmp(name.c_str(), processed) == 0) return true;
    return false;
}

}  // namespace

int translate_bruker_unix(import_job& job) {
    cdff_header& h = *job.header;
    bruu_words words;
    bruu_start s;
    if (const std::string name = bruker_path::last_name(job.path); processed_file(name)) {
        set_message(job, ("The file " + std::string(job.path) + " is a processed spectrum (" + name +
                          "), not a raw fid or ser: the raw Bruker Unix reader does not read it. Import it "
                          "without naming a type, as processed data.")
                             .c_str());
        return 0;
    }
    if (!start_road(job, s)) return 0;
    bruker_file acqu2s, acqu3s;
    if (job.code == CODE_BRUKERUNIX3) {
        acqu3s = BRUU_find_acqu3s(s.parent, s.data);
        if (!acqu3s) return set_message(job, "File error for Bruker acqu3s (Missing]"), 0;
    }
    if (job.code == CODE_BRUKERUNIX2 || job.code == CODE_BRUKERUNIXSGI2 || job.code == CODE_BRUKERUNIX3) {
        acqu2s = BRUU_find_acqu2s(s.parent, s.data);
        if (!acqu2s) return set_message(job, "File error for Bruker acqu2s (Missing]"), 0;
        job.frame.second_dimension_acquired = true;
    }
    if (!BRUU_acqus(job.owner, s.acqus.get(), h, words, job.frame.nan_values)) return 0;
    const int64_t data_bytes = job.probe ? job.probe->size() : 0;
    if (!settle_byte_order(words, "acqus") || !settle_points(h, words, data_bytes, true, "acqus", job.path))
        return 0;
    settle_axis(h, words, "acqus", job.frame.nan_values);
    h.domain[0] = 0;
    if (bruker_file procs{bruker_path::open(s.data, "pdata/1/procs")})
        BRUU_procs(job.owner, procs.get(), h, 1, job.frame.nan_values);
    if (acqu2s) {
        if (!BRUU_acqu2s(job.owner, acqu2s.get(), h, job.frame.header_dump, job.frame.nan_values) ||
            !settle_rows(h.points[1], "acqu2s", data_bytes, row_bytes(h, words), job.path, acqu2s.get()))
            return 0;
        if (bruker_file proc2s{bruker_path::open(s.data, "pdata/1/proc2s")})
            BRUU_procs(job.owner, proc2s.get(), h, 2, job.frame.nan_values);
        h.domain[1] = 0;
    }
    if (acqu3s) {
        if (!BRUU_acqu3s(job.owner, acqu3s.get(), h, job.frame.header_dump, job.frame.nan_values) ||
            !settle_rows(h.points[2], "acqu3s", data_bytes, row_bytes(h, words) * std::max(h.points[1], 1),
                         job.path, acqu3s.get()))
            return 0;
        if (bruker_file proc3s{bruker_path::open(s.data, "pdata/1/proc3s")})
            BRUU_procs(job.owner, proc3s.get(), h, 3, job.frame.nan_values);
    }
    if (acqu2s) {
        bruker_file proc2s{bruker_path::open(s.data, "pdata/1/proc2s")};
        bruker_take_indirect_scheme(h, acqu2s.get(), proc2s.get());
        bruker_take_row_delays(s.data, h, job.frame.nan_values);
    }
    words.sgi = (job.code == CODE_BRUKERUNIXSGI1 || job.code == CODE_BRUKERUNIXSGI2) ? 1 : 0;
    const int64_t rows = int64_t{std::max(h.points[1], 1)} * std::max(h.points[2], 1);
    if (!settle_word_size(words, data_bytes, rows, job.path)) return 0;
    if (!BRUUData(job.owner, job.input, job.temp1, job.temp2, job.rows, h, words, job.path,
                  job.frame.nan_values))
        return 0;
    procs_again(job, s);
    return 1;
}

int translate_bruker_1r(import_job& job) {
    cdff_header& h = *job.header;
    bruu_words words;
    bruu_start s;
    if (!start_road(job, s)) return 0;
    if (!BRUU_acqus(job.owner, s.acqus.get(), h, words, job.frame.nan_values)) return 0;
    if (!settle_byte_order(words, "acqus")) return 0;
    settle_axis(h, words, "acqus", job.frame.nan_values);
    h.domain[0] = h.domain[1] = 1;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.points[1] = 1;
    // The processed words follow the byte order of the processing, not of the acquisition.
    if (!processed_byte_order(s.data, words.byte_order)) return 0;
    bruker_file imaginary(bruker_path::open(s.data, "1i"));
    if (!BRUU_1R_Data(job.owner, job.input, imaginary.get(), job.temp1, job.temp2, h, words,
                      job.frame.nan_values))
        return 0;
    procs_again(job, s);
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// The library's ser beside acqu2s: X32 records make it Bruker X32 2D, anything else Bruker Unix 2D
// (the library has no three-dimensional form).
int16_t detect_bruker_ser_2d(detect_context& c) {
    if (strcasecmp(c.name.c_str(), "ser") != 0) return 0;
    std::FILE* acqu2s = open_companion(c.folder, "acqu2s", "rb");
    if (!acqu2s) return 0;
    const int16_t x32 = BRUX_Test(c.owner, acqu2s);
    std::fclose(acqu2s);
    return x32 ? CODE_BRUKERX32_2D : CODE_BRUKERUNIX2;
}

constexpr import_format bruker_unix_codes[] = {
    {.code = CODE_BRUKERUNIX1,
     .keyword = "BRUKERUNIX1",
     .message_ending = "of 1D Bruker UNIX data type.",
     .data_system = "1D Bruker Unix",
     .library_code = 23,
     .translate = translate_bruker_unix},
    {.code = CODE_BRUKERUNIX2,
     .keyword = "BRUKERUNIX2",
     .message_ending = "of 2D Bruker UNIX data type.",
     .data_system = "2D Bruker Unix",
     .library_code = 24,
     .translate = translate_bruker_unix},
    {.code = CODE_BRUKERUNIXSGI1,
     .keyword = "BRUKERUNIXSGI1",
     .message_ending = "of 1D Bruker UNIX SGI data type.",
     .data_system = "1D Bruker Unix SGI",
     .library_code = 25,
     .translate = translate_bruker_unix},
    {.code = CODE_BRUKERUNIXSGI2,
     .keyword = "BRUKERUNIXSGI2",
     .message_ending = "of 2D Bruker UNIX SGI data type.",
     .data_system = "2D Bruker Unix SGI",
     .library_code = 26,
     .translate = translate_bruker_unix},
    {.code = CODE_BRUKERUNIX_1R,
     .message_ending = "of Bruker Unix conversion type 1R.",
     .data_system = "Bruker Unix 1R",
     .library_code = 64,
     .translate = translate_bruker_1r},
    {.code = CODE_BRUKERUNIX3,
     .keyword = "BRUKERUNIX3",
     .message_ending = "of 3D Bruker UNIX data type.",
     .data_system = "3D Bruker Unix",
     .translate = translate_bruker_unix},
};

constexpr detect_entry bruker_unix_detection[] = {
    {detect_stage::names, detect_place::bruker_fid, "fid beside acqus: Bruker text or X32 parameters",
     detect_bruker_fid, step_while_unset | step_final,
     "fid beside acqus: Bruker X32 when its records say so, else Bruker Unix 1D"},
    {detect_stage::names, detect_place::bruker_1r, "1r beside acqus or procs", detect_bruker_1r,
     step_while_unset | step_final, "1r beside acqus or procs: processed Bruker Unix data"},
    {detect_stage::names, detect_place::bruker_ser, "ser beside acqu2s", detect_bruker_ser,
     step_while_unset | step_final | step_program_only},
    {detect_stage::names, detect_place::bruker_ser, "ser beside acqu2s: Bruker X32 or Bruker Unix 2D",
     detect_bruker_ser_2d, step_while_unset | step_final | step_library_only},
};

}  // namespace

extern constinit const format_record bruker_unix_format{"Bruker Unix", kept_rows<bruker_unix_codes>,
                                                        kept_rows<bruker_unix_detection>};
