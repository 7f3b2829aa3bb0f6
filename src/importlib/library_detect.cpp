// The library's detection chain. Its steps are the translators' own tests, as the program's chain
// runs them, with their answers turned into the library's codes; its order is the library's: the
// older instrument words (Nicolet, Aspect) after every header test, the GE Omega one-file test over
// any code found before it, and none of the formats the library does not know (GAML, the clinical
// formats, JEOL Delta, Azara, Hitachi). A code the library has no number for is "not this one".
#include "importlib/library_detect.h"

#include <strings.h>

#include <cstdio>
#include <span>

#include "import/acr_nema.h"
#include "import/analogic.h"
#include "import/ascii_import.h"
#include "import/bruker_unix.h"
#include "import/bruker_x32.h"
#include "import/bruker_xwin.h"
#include "import/felix.h"
#include "import/galactic.h"
#include "import/ge_medical.h"
#include "import/ge_omega.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/jcamp.h"
#include "import/jeol_older.h"
#include "import/lybrics.h"
#include "import/macfid.h"
#include "import/nmri.h"
#include "import/tecmag.h"
#include "import/winnmr.h"
#include "importlib/library_formats.h"

namespace {

// A step of the program's chain answering in the library's codes; refusals and the NT question
// pass through as they are.
template <int16_t (*step)(detect_context&)>
int16_t as_library(detect_context& c) {
    const int16_t answer = step(c);
    return answer > 0 ? library_code_of(answer) : answer;
}

// A ser beside acqu2s: X32 records make it Bruker X32 2D, anything else Bruker Unix 2D (the library
// has no three-dimensional form).
int16_t bruker_ser(detect_context& c) {
    if (strcasecmp(c.name.c_str(), "ser") != 0) return 0;
    std::FILE* acqu2s = open_companion(c.folder, "acqu2s", "rb");
    if (!acqu2s) return 0;
    const int16_t x32 = BRUX_Test(c.owner, acqu2s);
    std::fclose(acqu2s);
    return x32 ? CODE_BRUKERX32_2D : CODE_BRUKERUNIX2;
}

// WinNMR data beside their parameter files, as far as the library has codes for them (49 to 60).
int16_t winnmr(detect_context& c) {
    const int16_t code = detect_winnmr(c);
    return code >= CODE_WINNMR1DOF && code <= CODE_WINNMR_AQS_SER ? code : 0;
}

bool library_can_import(int code) {
    return format_available(import_code_of(code));
}

// The test on the path as given: a data file of an XWinNMR or TopSpin experiment.
constexpr detect_step path_chain[] = {
    {"XWinNMR or TopSpin parameter files beside the data", true, true, as_library<detect_xwin>},
};

// The names of the input and its companions, before the input is opened; the first code wins.
constexpr detect_step name_chain[] = {
    {"fid beside acqus: Bruker X32 when its records say so, else Bruker Unix 1D", true, true,
     as_library<detect_bruker_fid>},
    {"fid or phasefile beside procpar: Varian", true, true, as_library<detect_varian_procpar>},
    {"1r beside acqus or procs: processed Bruker Unix data", true, true, as_library<detect_bruker_1r>},
    {"ser beside acqu2s: Bruker X32 or Bruker Unix 2D", true, true, bruker_ser},
    {"WinNMR data beside their parameter files", true, true, winnmr},
    {"d beside pb, data beside proc and acq: Chemagnetics", true, true, as_library<detect_chemagnetics>},
};

// The content of the open input, in this order.
constexpr detect_step content_chain[] = {
    {"fid without extension and companions: Varian, unless it is a native file", false, true,
     as_library<detect_varian_fid>},
    {"Analogic header with its .ANM file", false, true, as_library<detect_analogic>},
    {"AII Felix header", false, true, as_library<detect_aii_felix>},
    {"ATI file", false, true, as_library<detect_ati>},
    {"JCAMP-DX labels", false, true, as_library<detect_jcamp>},
    {"GE Medical Systems header", false, true, as_library<detect_ge_medical>},
    // Weak tests: a later test that accepts the file takes it from them.
    {"MacFID or MacNMR header", false, false, as_library<detect_macfid>},
    {"Tecmag NT-NMR tag", false, false, as_library<detect_tecmag>},
    {"NMRi header", false, true, as_library<detect_nmri>},
    {"Philips MR header", false, true, as_library<detect_philips_mr>},
    {"JEOL Lambda header", false, true, as_library<detect_jeol_lambda>},
    {"JEOL ALS header", false, true, as_library<detect_jeol_als>},
    {"JEOL Alpha header", false, true, as_library<detect_jeol_alpha>},
    {"LYBRICS keys", false, true, as_library<detect_lybrics>},
    {"JEOL FXQ key", false, true, as_library<detect_fxq>},
    {"IRIS Felix mark", false, true, as_library<detect_iris_felix>},
    {".GXD beside .gxp: JEOL GX", false, true, as_library<detect_jeol_gxd>},
    {".BIN beside .hdr: JEOL generic export", false, true, as_library<detect_jeol_generic_bin>},
    {".MRD: SMIS", false, true, as_library<detect_smis_mrd>},
    {".PCT: Process Control Technology", false, true, as_library<detect_pct_file>},
    // The instrument words: a Nicolet or GE 1280 word takes the file over a weak code; the others
    // speak only when nothing has.
    {"Nicolet NT or GE 1280 header word", false, false, as_library<detect_nicolet_word>},
    {"the same words in a NicNet copy", true, false, as_library<detect_nicnet_word>},
    {"Bruker Aspect word 0", true, false, as_library<detect_aspect_magic>},
    {"native key word: reversed, integer or plain", true, false, as_library<detect_native_key>},
    {"GE Omega one-file export, over any code found so far", false, true, as_library<detect_omega_one_file>},
    {"GE Omega data beside a .hed or .h header", true, true, as_library<detect_omega_two_file>},
    {"Galactic SPC", true, true, as_library<detect_galactic>},
};

int go_on(detect_context& c, std::span<const detect_step> chain) {
    return walk_detect_steps(chain, c, library_can_import) != DETECT_FAILED;
}

}  // namespace

std::span<const detect_step> library_detect_steps(detect_stage stage) {
    switch (stage) {
        case detect_stage::path:
            return path_chain;
        case detect_stage::names:
            return name_chain;
        default:
            return content_chain;
    }
}

int library_detect_by_path(detect_context& c) {
    return go_on(c, path_chain);
}

int library_detect_by_names(detect_context& c) {
    return go_on(c, name_chain);
}

int library_detect_by_content(detect_context& c) {
    if (!go_on(c, content_chain)) return 0;
    if (c.code > 0) return 1;
    std::snprintf(c.message, IMPORT_MESSAGE_SIZE,
                  "Unknown data source for %s\n Don't know what to do with it!!!\n", c.path.c_str());
    return 0;
}
