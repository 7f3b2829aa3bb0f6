#include "importlib/library_formats.h"

#include <strings.h>

#include "import/import_formats.h"

namespace {

// clang-format off
const library_format formats[] = {
    {1, "NTDEX", "of NT Dexter data type.", "NT Dexter", CODE_NTDEX, 0},
    {2, "NTTMON", "of NT TMON data type.", "NT TMON", CODE_NTTMON, 0},
    {3, "GN", "of GE 1280 GN data type.", "GE GN", CODE_GN, 0},
    {4, "QE", "of GE 1280 QE data type.", "GE QE", CODE_QE, 0},
    // The NicNet form of NT Dexter data: no translator and no detection leads to it yet.
    {5, nullptr, "of NT Dexter from NicNet data type.", "NT Dexter using NicNet", 0, 0},
    {6, nullptr, "of NT TMON from NicNet data type.", "NT TMON using NicNet", CODE_NTTMON_NICNET, 0},
    {7, nullptr, "of GE 1280 GN from NicNet data type.", "GE GN using NicNet", CODE_GN_NICNET, 0},
    {8, nullptr, "of GE 1280 QE from NicNet data type.", "GE QE using NicNet", CODE_QE_NICNET, 0},
    {9, "OMEGA_ONE_FILE", "of Raw GE Omega one File data type.", "GE Omega 1-file export", CODE_OMEGA_ONE_FILE, 0},
    {10, "OMEGA_TWO_FILE", "of GE Omega two file data type.", "GE Omega 2-file export", CODE_OMEGA_TWO_FILE, 0},
    {11, "BRUKERASPECT", "of Bruker Aspect data type.", "Bruker Aspect", CODE_BRUKERASPECT, 0},
    {12, "FELIXNEW", "of unknown data type.", "unknown", CODE_FELIXNEW, 0},
    {13, "ASC", "of ASC Data Pairs type.", "ASCII", CODE_ASC, 0},
    {14, "CDFFDOS", "of CDFF DOS type.", "CDFF DOS", CODE_CDFFDOS, 0},
    {15, "CDFFUNIX", "of CDFF UNIX type.", "CDFF Unix", CODE_CDFFUNIX, 0},
    {16, "JEOL", "of JEOL type.", "JEOL", CODE_JEOL, 0},
    // The JEOL generic-export family, under the library's own keyword and texts.
    {17, "JEOLDELTA", "of JEOL Delta type.", "JEOL Delta", CODE_JEOL_GENERIC, 0},
    {18, "ATI", "of ATI type.", "ATI", CODE_ATI, 0},
    {19, "BRUKERASPECTBS", "of Bruker Aspect Byte Swapped data type.", "Bruker Aspect Byte Swapped",
     CODE_BRUKERASPECTBS, 0},
    {20, "BRUKERETHERNET", "of Bruker Ethernet data type.", "Bruker Ethernet", CODE_BRUKERETHERNET, 0},
    {21, "SMIS", "of SMIS type.", "SMIS", CODE_SMIS, 0},
    {22, "VARUNIX", "of Varian UNIX data type.", "Varian Unix", CODE_VARUNIX, 0},
    {23, "BRUKERUNIX1", "of 1D Bruker UNIX data type.", "1D Bruker Unix", CODE_BRUKERUNIX1, 0},
    {24, "BRUKERUNIX2", "of 2D Bruker UNIX data type.", "2D Bruker Unix", CODE_BRUKERUNIX2, 0},
    {25, "BRUKERUNIXSGI1", "of 1D Bruker UNIX SGI data type.", "1D Bruker Unix SGI", CODE_BRUKERUNIXSGI1, 0},
    {26, "BRUKERUNIXSGI2", "of 2D Bruker UNIX SGI data type.", "2D Bruker Unix SGI", CODE_BRUKERUNIXSGI2, 0},
    {27, "BRUKERX32_1D", "of Bruker X32 1D data type.", "Bruker X32 1D", CODE_BRUKERX32_1D, 0},
    {28, "BRUKERX32_2D", "of Bruker X32 2D data type.", "Bruker X32 2D", CODE_BRUKERX32_2D, 0},
    {29, "BRUKNET", "of Bruker Aspect BrukNet data type.", "Bruker Aspect BrukNet", CODE_BRUKNET, 0},
    {30, "PCT", "of Process Control Technology data type.", "Process Control Technology", CODE_PCT, 0},
    {31, "FXQ", "of JEOL FXQ data type.", "JEOL FXQ", CODE_FXQ, 0},
    {32, "ANALOGIC", "of Analogic data type.", "Analogic", CODE_ANALOGIC, 0},
    {33, "LYBRICS", "of LYBRICS data type.", "Lybrics", CODE_LYBRICS, 0},
    {35, "CHEMAGNETICS2", "of Chemagnetics data Type 2.", "Chemagnetics Type 2", CODE_CHEMAGNETICS2, 0},
    {36, "CHEMAGNETICS3", "of Chemagnetics data Type 3.", "Chemagnetics Type 3", CODE_CHEMAGNETICS3, 0},
    {37, "GALACTIC", "of Galactic Industries SPC data type.", "Galactic Industries SPC", CODE_GALACTIC, 0},
    {38, "IRIS_FELIX", "of IRIS FELIX data type.", "Iris Felix", CODE_IRIS_FELIX, 0},
    {39, "CDFFINT", "of Integer CDFF data type.", "CDFF integer", CODE_CDFFINT, 0},
    {40, "MACFID1", "of MacFID type.", "MacFID type 1", CODE_MACFID1, 0},
    {41, "MACFID2", "of MacFID type.", "MacFID type 2", CODE_MACFID2, 0},
    {42, "MACNMR1", "of MacNMR type.", "MacNMR type 1", CODE_MACNMR1, 0},
    {43, "MACNMR2", "of MacNMR type.", "MacNMR type 2", CODE_MACNMR2, 0},
    {44, "GEMS", "of GE Medical System type.", "GE Medical Systems", CODE_GEMS, 0},
    {45, "FLXAII", "of AII Felix type.", "AII Felix", CODE_FLXAII, 0},
    {46, "NMRI", "of NMRi type.", "NMRi", CODE_NMRI, 0},
    {47, "PHILIP_MR", "of Philips MR type.", "Philips MR", CODE_PHILIP_MR, 0},
    {48, "JEOL_LAMBDA", "of JEOL Lambda type.", "JEOL Lambda", CODE_JEOL_LAMBDA, 0},
    {49, "WINNMR1DOF", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old", CODE_WINNMR1DOF, 0},
    {50, "WINNMR1DOS", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old", CODE_WINNMR1DOS, 0},
    {51, "WINNMR2DOF", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old", CODE_WINNMR2DOF, 0},
    {52, "WINNMR2DOS", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old", CODE_WINNMR2DOS, 0},
    {53, "WINNMR1DNF", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new", CODE_WINNMR1DNF, 0},
    {54, "WINNMR1DNS", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new", CODE_WINNMR1DNS, 0},
    {55, "WINNMR2DNF", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new", CODE_WINNMR2DNF, 0},
    {56, "WINNMR2DNS", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new", CODE_WINNMR2DNS, 0},
    {57, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs", CODE_WINNMR_AQS_FID, 0},
    {58, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs", CODE_WINNMR_AQS_1R, 0},
    {59, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs", CODE_WINNMR_AQS_1I, 0},
    {60, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs", CODE_WINNMR_AQS_SER, 0},
    {61, "WINNMR1D97", "of unknown data type.", "unknown", CODE_WINNMR1D97, 0},
    {62, "WINNMR2D97", "of unknown data type.", "unknown", CODE_WINNMR2D97, 0},
    {63, nullptr, "of unknown data type.", "unknown", CODE_ASPECT_32BIT, 0},
    {64, nullptr, "of Bruker Unix conversion type 1R.", "Bruker Unix 1R", CODE_BRUKERUNIX_1R, 0},
    {65, "JEOL_ALS", "of JEOL ALS type.", "JEOL ALS", CODE_JEOL_ALS, 0},
    {66, "JEOL_ALPHA", "of JEOL Alpha type.", "JEOL Alpha", CODE_JEOL_ALPHA, 0},
    {67, "JCAMP", "of JCAMP type.", "JCAMP", CODE_JCAMP, 0},
    // Both kinds of experiment come back as one code.
    {68, "XWINNMR", "of Xwin NMR type.", "Bruker XWinNMR", CODE_XWINNMR, CODE_TOPSPIN},
    {69, nullptr, "of TecMag NTNMR type.", "Tecmag NT-NMR", CODE_NTNMR, 0},
};
// clang-format on

}  // namespace

std::span<const library_format> library_formats() {
    return formats;
}

const library_format* find_library_format(int code) {
    for (const auto& f : formats)
        if (f.code == code) return &f;
    return nullptr;
}

int16_t library_keyword_code(const char* keyword) {
    if (!keyword || !*keyword) return 0;
    for (const auto& f : formats)
        if (f.keyword && strcasecmp(f.keyword, keyword) == 0) return f.code;
    return 0;
}

int16_t import_code_of(int library_code) {
    const library_format* f = find_library_format(library_code);
    return f ? f->import_code : 0;
}

int16_t library_code_of(int import_code) {
    if (import_code <= 0) return 0;
    for (const auto& f : formats)
        if (f.import_code == import_code || f.also_import_code == import_code) return f.code;
    return 0;
}

bool is_library_native_copy(int code, bool swap_request) {
    return code == LIBRARY_FELIXNEW || code == LIBRARY_CDFFUNIX || code == LIBRARY_CDFFINT ||
           (code == LIBRARY_CDFFDOS && swap_request);
}
