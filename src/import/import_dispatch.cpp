#include "import/import_dispatch.h"

#include <cstring>
#include <span>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "import/acr_nema.h"
#include "import/analogic.h"
#include "import/ascii_import.h"
#include "import/azara.h"
#include "import/bruker_aspect.h"
#include "import/bruker_unix.h"
#include "import/bruker_x32.h"
#include "import/bruker_xwin.h"
#include "import/chemagnetics.h"
#include "import/ddf_raw.h"
#include "import/elscint.h"
#include "import/felix.h"
#include "import/galactic.h"
#include "import/gaml.h"
#include "import/ge_medi.h"
#include "import/ge_medical.h"
#include "import/ge_omega.h"
#include "import/hitachi.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/jcamp.h"
#include "import/jeol_delta.h"
#include "import/jeol_gx.h"
#include "import/jeol_older.h"
#include "import/lybrics.h"
#include "import/macfid.h"
#include "import/nicolet.h"
#include "import/nmri.h"
#include "import/pct.h"
#include "import/philips2.h"
#include "import/siemens.h"
#include "import/siemens_rda.h"
#include "import/smis.h"
#include "import/tecmag.h"
#include "import/varian.h"
#include "import/winnmr.h"
#include "import/word_readers.h"

namespace {

// Format codes and their translators; every translator family adds its row here.
// clang-format off
constexpr translator_entry translators[] = {
    {CODE_ASC, CODE_ASC, translate_asc},
    {CODE_ATI, CODE_ATI, translate_ati},
    {CODE_BRUKERUNIX1, CODE_BRUKERUNIXSGI2, translate_bruker_unix},
    {CODE_BRUKERX32_1D, CODE_BRUKERX32_2D, translate_bruker_x32},
    {CODE_BRUKERUNIX_1R, CODE_BRUKERUNIX_1R, translate_bruker_1r},
    {CODE_WINNMR1DOF, CODE_WINNMR_AQS_SER, translate_winnmr},
    {CODE_WINNMRFQS, CODE_WINNMRFQS, translate_winnmr},
    {CODE_JCAMP, CODE_JCAMP, translate_jcamp},
    {CODE_XWINNMR, CODE_TOPSPIN, translate_xwin},
    {CODE_BRUKERUNIX3, CODE_BRUKERUNIX3, translate_bruker_unix},
    {CODE_VARUNIX, CODE_VARUNIX, translate_varian},
    {CODE_CHEMAGNETICS2, CODE_CHEMAGNETICS2, translate_chemagnetics2},
    {CODE_CHEMAGNETICS3, CODE_CHEMAGNETICS3, translate_chemagnetics3},
    {CODE_JEOL_DELTA, CODE_JEOL_DELTA, translate_jeol_delta},
    {CODE_GALACTIC, CODE_GALACTIC, translate_galactic},
    {CODE_GAML, CODE_GAML, translate_gaml},
    {CODE_JEOL_LAMBDA, CODE_JEOL_LAMBDA, translate_jeol_lambda},
    {CODE_JEOL_ALS, CODE_JEOL_ALS, translate_jeol_als},
    {CODE_JEOL_ALPHA, CODE_JEOL_ALPHA, translate_jeol_alpha},
    {CODE_FXQ, CODE_FXQ, translate_fxq},
    {CODE_FLXAII, CODE_FLXAII, translate_aii_felix},
    {CODE_IRIS_FELIX, CODE_IRIS_FELIX, translate_iris_felix},
    {CODE_AZARA, CODE_AZARA, translate_azara},
    {CODE_NMRI, CODE_NMRI, translate_nmri},
    {CODE_ANALOGIC, CODE_ANALOGIC, translate_analogic},
    {CODE_LYBRICS, CODE_LYBRICS, translate_lybrics},
    {CODE_PCT, CODE_PCT, translate_pct},
    {CODE_SMIS, CODE_SMIS, translate_smis},
    {CODE_HITACHI, CODE_HITACHI, translate_hitachi},
    {CODE_SIEMENS, CODE_SIEMENS, translate_siemens},
    {CODE_GEMEDI, CODE_GEMEDI, translate_ge_medi},
    {CODE_SIEMENS_RDA, CODE_SIEMENS_RDA, translate_siemens_rda},
    {CODE_ARC_NEMA_IMAGE, CODE_ARC_NEMA_IMAGE, translate_acr_nema_image},
    {CODE_PHILIP_MR, CODE_PHILIP_MR, translate_philips_mr},
    {CODE_ELCINT, CODE_ELCINT, translate_elscint},
    {CODE_GEMS, CODE_GEMS, translate_ge_medical},
    {CODE_PHILIPS2, CODE_PHILIPS2, translate_philips2},
    {CODE_DDF_RAW, CODE_DDF_RAW, translate_ddf_raw},
    {CODE_JEOL, CODE_JEOL, translate_jeol_gx},
    {CODE_JEOL_GENERIC, CODE_JEOL_GENERIC, translate_jeol_generic},
    {CODE_BRUKERASPECT, CODE_BRUKERASPECT, translate_aspect},
    {CODE_BRUKERASPECTBS, CODE_BRUKERASPECTBS, translate_aspect_swapped},
    {CODE_BRUKERETHERNET, CODE_BRUKERETHERNET, translate_aspect_ethernet},
    {CODE_BRUKNET, CODE_BRUKNET, translate_bruknet},
    {CODE_ASPECT_32BIT, CODE_ASPECT_32BIT, translate_aspect_32bit},
    {CODE_NTDEX, CODE_QE, translate_nicolet},
    {CODE_NTTMON_NICNET, CODE_QE_NICNET, translate_nicolet},
    {CODE_OMEGA_ONE_FILE, CODE_OMEGA_ONE_FILE, translate_omega_one_file},
    {CODE_OMEGA_TWO_FILE, CODE_OMEGA_TWO_FILE, translate_omega_two_file},
    {CODE_NTNMR, CODE_NTNMR, translate_tecmag},
    {CODE_MACFID1, CODE_MACNMR2, translate_macfid},
};
// clang-format on

// Codes that name data nothing can be translated into: refused with a text rather than written
// as an empty data set.
struct refusal {
    int16_t first_code, last_code;
    const char* text;  // into the message buffer; %s is the input's file name
    bool box;          // also shown at once
};
constexpr refusal refusals[] = {
    {CODE_WINNMR2DOS, CODE_WINNMR2DOS, "SMX files not supported", true},
    {CODE_WINNMR_AQS_1I, CODE_WINNMR_AQS_SER,
     "Bruker WinNMR .AQS data without a .FID or .1R file cannot be translated: %s", false},
    {CODE_WINNMR1D97, CODE_WINNMR2D97, "Bruker WinNMR 97 data cannot be translated: %s", false},
};

// Data sets kept in folders are written under a name taken from the path.
enum class output_name { folder_above = 1, input_itself = 0 };
struct renaming {
    int16_t first_code, last_code;
    output_name rule;
};
constexpr renaming renamings[] = {
    // Varian: the folder holding fid; Chemagnetics: the folder holding data.
    {CODE_VARUNIX, CODE_VARUNIX, output_name::folder_above},
    {CODE_CHEMAGNETICS2, CODE_CHEMAGNETICS3, output_name::folder_above},
    // WinNMR: the data file's own name.
    {CODE_WINNMR1DOF, CODE_WINNMR_AQS_SER, output_name::input_itself},
    {CODE_WINNMRFQS, CODE_WINNMRFQS, output_name::input_itself},
};

// How a companion's file name is formed.
enum class named { fixed, after_input, omega_header, bruknet_data };
// What a missing companion's text names: its path, or the input's name without extension.
enum class names { path, input };
struct companion_rule {
    named how = named::fixed;
    const char* name = nullptr;  // the fixed name, or what follows the input's name
    const char* mode = "rb";
    const char* missing = nullptr;  // null: optional; "": required, failing without a text
    names says = names::path;
};
struct companion_row {
    int16_t first_code, last_code;
    companion_rule files[MAX_FORMAT_COMPANIONS];
    bool close_input = false;  // the format reads its companions only
};

constexpr const char* NO_FILE_POINTER = "Unable to open file pointer for %s.";
constexpr companion_rule fixed(const char* name, const char* missing = NO_FILE_POINTER) {
    return {named::fixed, name, "rb", missing, names::path};
}
constexpr companion_rule optional_file(const char* name) {
    return {named::fixed, name, "rb", nullptr, names::path};
}
constexpr companion_rule after(const char* ext, const char* missing = nullptr) {
    return {named::after_input, ext, "rb", missing, names::input};
}
constexpr companion_rule none{named::fixed, nullptr};

constexpr const char* PAR = "Could not open %s.PAR";
constexpr const char* DIS = "Could not open %s.DIS";
constexpr const char* AQS = "Could not open %s.AQS";
constexpr const char* FID = "Could not open %s.FID";
constexpr const char* SER = "Could not open %s.SER";
constexpr const char* ONE_R = "Could not open %s.1r";
constexpr const char* ONE_I = "Could not open %s.1i";
constexpr companion_rule omega_header{named::omega_header, nullptr, "r",
                                      "Could not open %s.hed (or .h), the header of GE Omega two-file data.",
                                      names::input};
constexpr companion_rule bruknet_data{named::bruknet_data, nullptr, "rb",
                                      "File error for BrukNet data file (Missing]", names::path};

// Companion files per format. WinNMR rows hold the parameter file, the title file and the two
// data files in this order.
// clang-format off
constexpr companion_row companion_rows[] = {
    {CODE_OMEGA_TWO_FILE, CODE_OMEGA_TWO_FILE, {omega_header}},
    {CODE_VARUNIX, CODE_VARUNIX, {fixed("procpar"), optional_file("text")}},
    {CODE_BRUKNET, CODE_BRUKNET, {bruknet_data}},
    {CODE_ANALOGIC, CODE_ANALOGIC, {after(".ANM")}},
    {CODE_CHEMAGNETICS2, CODE_CHEMAGNETICS2, {fixed("pb")}},
    {CODE_CHEMAGNETICS3, CODE_CHEMAGNETICS3, {fixed("proc"), fixed("acq"), optional_file("acq_2")}},
    {CODE_WINNMR1DOF, CODE_WINNMR1DOF,
        {after(".PAR", PAR), none,          after(".FID", FID),   none},                 true},
    {CODE_WINNMR1DOS, CODE_WINNMR1DOS,
        {after(".PAR", PAR), none,          after(".1R", ONE_R),  after(".1I", ONE_I)},  true},
    {CODE_WINNMR2DOF, CODE_WINNMR2DOF,
        {after(".PAR", PAR), none,          after(".SER", SER),   none},                 true},
    {CODE_WINNMR1DNF, CODE_WINNMR1DNF,
        {after(".DIS", DIS), after(".TIT"), after(".FID", FID),   none},                 true},
    {CODE_WINNMR1DNS, CODE_WINNMR1DNS,
        {after(".DIS", DIS), after(".TIT"), after(".1R", ONE_R),  after(".1I", ONE_I)},  true},
    {CODE_WINNMR2DNF, CODE_WINNMR2DNF,
        {after(".DIS", DIS), after(".TIT"), after(".SER", SER),   none},                 true},
    {CODE_WINNMR2DNS, CODE_WINNMR2DNS,
        {after(".DIS", DIS), after(".TIT"), after(".rr", "Could not open %s.rr"), none}, true},
    {CODE_WINNMR_AQS_FID, CODE_WINNMR_AQS_FID,
        {after(".AQS", AQS), none,          after(".FID", FID),   none},                 true},
    {CODE_WINNMR_AQS_1R, CODE_WINNMR_AQS_1R,
        {after(".AQS", AQS), none,          after(".1R", "Could not open %s.1R"), none}, true},
    {CODE_WINNMRFQS, CODE_WINNMRFQS,
        {after(".AQS"),      after(".FQS"), after(".1R"),         after(".1I")},         true},
};
// clang-format on

test_format seam;

template <typename Row>
const Row* row_of(std::span<const Row> rows, int code) {
    for (const auto& row : rows)
        if (code >= row.first_code && code <= row.last_code) return &row;
    return nullptr;
}

bool in_seam(int code) {
    return seam.translate && code >= seam.code && code <= (seam.last_code ? seam.last_code : seam.code);
}

translate_fn translator_of(int code) {
    if (in_seam(code)) return seam.translate;
    const translator_entry* entry = row_of<translator_entry>(translators, code);
    return entry ? entry->translate : nullptr;
}

void set_message(import_job& job, const char* format, const std::string& text) {
    std::snprintf(job.message, IMPORT_MESSAGE_SIZE, format, text.c_str());
}

// The file name a companion is looked for under, or empty when there is none to look for.
std::string companion_name(const import_job& job, const companion_rule& params) {
    switch (params.how) {
        case named::fixed:
            return params.name;
        case named::after_input:
            return job.name + params.name;
        case named::bruknet_data:  // XYSAMPLE.FID gives SAMPLE.FID+
            return job.name.substr(std::min<size_t>(2, job.name.size())) + job.ext + "+";
        case named::omega_header:
            break;
    }
    return {};
}

// The Omega header companion: the one the detection found, else name.hed, else name.h.
std::string omega_header_path(const import_job& job) {
    if (!job.companion.empty()) return job.companion;
    for (const char* ext : {".hed", ".h"}) {
        std::string found = find_companion(job.folder, job.name + ext);
        if (!found.empty()) return found;
    }
    return {};
}

// Opens one companion; false after writing its text when a required one is missing.
bool open_format_file(import_job& job, const companion_rule& params, std::FILE*& file) {
    std::string path = params.how == named::omega_header
                           ? omega_header_path(job)
                           : find_companion(job.folder, companion_name(job, params));
    file = path.empty() ? nullptr : std::fopen(path.c_str(), params.mode);
    if (file) {
        job.companions.push_back(file);
        return true;
    }
    if (!params.missing) return true;
    if (*params.missing)
        set_message(job, params.missing,
                    params.says == names::input ? job.name : job.folder + companion_name(job, params));
    return false;
}

bool open_format_files(import_job& job) {
    const companion_row* row = row_of<companion_row>(companion_rows, job.code);
    if (!row) return true;
    for (int i = 0; i < MAX_FORMAT_COMPANIONS; ++i)
        if (row->files[i].name || row->files[i].how != named::fixed)
            if (!open_format_file(job, row->files[i], job.format_files[i])) return false;
    if (row->close_input) job.close_input();
    return true;
}

bool give_new_name(import_job& job) {
    const renaming* rule = row_of<renaming>(renamings, job.code);
    return !rule || rename_output_after_folder(job, static_cast<int>(rule->rule));
}

bool refused(import_job& job) {
    const refusal* r = row_of<refusal>(refusals, job.code);
    if (!r) return false;
    std::string file = job.name + job.ext;
    set_message(job, r->text, file);
    if (r->box) warning_box(job.message);
    return true;
}

// A file named by the keyword BRUKERASPECT is translated as the form its word 0 names; a word that
// names none of them is read as the single-file 32-bit copy, and the code stays BRUKERASPECT.
int16_t stages_of(import_job& job) {
    if (job.code != CODE_BRUKERASPECT || !job.probe) return job.code;
    int16_t form = aspect_magic_code(*job.probe);
    if (form == 0) return CODE_ASPECT_32BIT;
    return job.code = form;
}

}  // namespace

void set_test_format(test_format format) {
    seam = format;
}

bool format_available(int code) {
    return is_native_code(code, true) || translator_of(code) != nullptr;
}

std::FILE* import_job::open_companion(const std::string& file_name, const char* mode) {
    std::FILE* f = ::open_companion(folder, file_name, mode);
    if (f) companions.push_back(f);
    return f;
}

void import_job::close_input() {
    if (input) std::fclose(input);
    input = nullptr;
    probe = nullptr;
}

void hand_over_input(import_job& job, const detect_context& context, import_probe& probe,
                     const import_scratch_files& scratch) {
    job.probe = &probe;
    job.path = context.path;
    job.folder = context.folder;
    job.name = context.name;
    job.ext = context.ext;
    job.companion = context.companion;
    job.temp1 = scratch.temp1();
    job.temp2 = scratch.temp2();
    job.scratch = scratch.scratch();
}

bool rename_output(import_job& job, const std::string& file_name) {
    std::string target = folder_of(job.out_path) + file_name;
    if (target.size() >= IMPORT_PATH_SIZE) return false;
    std::memcpy(job.out_path, target.c_str(), target.size() + 1);
    return true;
}

bool rename_output_after_folder(import_job& job, int levels) {
    std::vector<char> path(job.path.begin(), job.path.end());
    path.push_back('\0');
    if (levels > 0 && !cut_path_levels(path.data(), levels)) return false;
    std::vector<char> name(path.size()), ext(path.size());
    split_full_path(path.data(), nullptr, name.data(), ext.data());
    return rename_output(job, std::string("$") + name.data() + ext.data());
}

int run_translator(import_job& job) {
    if (refused(job)) return 0;
    translate_fn translate = translator_of(stages_of(job));
    if (!translate) {
        warning_box("No translator for this data type is available.");
        return 0;
    }
    if (!give_new_name(job) || !open_format_files(job)) return 0;
    return translate(job);
}
