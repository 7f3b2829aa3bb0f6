#include "import/import_formats.h"

#include <strings.h>

namespace {

const import_format formats[] = {
    {1, "NTDEX", "of NT Dexter data type.", "NT Dexter"},
    {2, "NTTMON", "of NT TMON data type.", "NT TMON"},
    {3, "GN", "of GE 1280 GN data type.", "GE GN"},
    {4, "QE", "of GE 1280 QE data type.", "GE QE"},
    {6, nullptr, "of NT TMON from NicNet data type.", "NT TMON using NicNet"},
    {7, nullptr, "of GE 1280 GN from NicNet data type.", "GE GN using NicNet"},
    {8, nullptr, "of GE 1280 QE from NicNet data type.", "GE QE using NicNet"},
    {9, "OMEGA_ONE_FILE", "of Raw GE Omega one File data type.", "GE Omega 1-file export"},
    {10, "OMEGA_TWO_FILE", "of GE Omega two file data type.", "GE Omega 2-file export"},
    {11, "BRUKERASPECT", "of Bruker Aspect data type.", "Bruker Aspect"},
    {12, "FELIXNEW", "of unknown data type.", "unknown"},
    {13, "ASC", "of ASC Data Pairs type.", "ASCII"},
    {14, "CDFFDOS", "of CDFF DOS type.", "CDFF DOS"},
    {15, "CDFFUNIX", "of CDFF UNIX type.", "CDFF Unix"},
    {16, "JEOL", "of JEOL type.", "JEOL"},
    {17, "JEOL_GENERIC", "of JEOL Generic type.", "JEOL Generic Export"},
    {18, "ATI", "of ATI type.", "ATI"},
    {19, "BRUKERASPECTBS", "of Bruker Aspect Byte Swapped data type.", "Bruker Aspect Byte Swapped"},
    {20, "BRUKERETHERNET", "of Bruker Ethernet data type.", "Bruker Ethernet"},
    {21, "SMIS", "of SMIS type.", "SMIS"},
    {22, "VARUNIX", "of Varian UNIX data type.", "Varian Unix"},
    {23, "BRUKERUNIX1", "of 1D Bruker UNIX data type.", "1D Bruker Unix"},
    {24, "BRUKERUNIX2", "of 2D Bruker UNIX data type.", "2D Bruker Unix"},
    {25, "BRUKERUNIXSGI1", "of 1D Bruker UNIX SGI data type.", "1D Bruker Unix SGI"},
    {26, "BRUKERUNIXSGI2", "of 2D Bruker UNIX SGI data type.", "2D Bruker Unix SGI"},
    {27, "BRUKERX32_1D", "of Bruker X32 1D data type.", "Bruker X32 1D"},
    {28, "BRUKERX32_2D", "of Bruker X32 2D data type.", "Bruker X32 2D"},
    {29, "BRUKNET", "of Bruker Aspect BrukNet data type.", "Bruker Aspect BrukNet"},
    {30, "PCT", "of Process Control Technology data type.", "Process Control Technology"},
    {31, "FXQ", "of JEOL FXQ data type.", "JEOL FXQ"},
    {32, "ANALOGIC", "of Analogic data type.", "Analogic"},
    {33, "LYBRICS", "of LYBRICS data type.", "Lybrics"},
    {35, "CHEMAGNETICS2", "of Chemagnetics data Type 2.", "Chemagnetics Type 2"},
    {36, "CHEMAGNETICS3", "of Chemagnetics data Type 3.", "Chemagnetics Type 3"},
    {37, "GALACTIC", "of Galactic Industries SPC data type.", "Galactic Industries SPC"},
    {38, "IRIS_FELIX", "of IRIS FELIX data type.", "Iris Felix"},
    {39, "CDFFINT", "of Integer CDFF data type.", "CDFF integer"},
    {40, "MACFID1", "of MacFID type.", "MacFID type 1"},
    {41, "MACFID2", "of MacFID type.", "MacFID type 2"},
    {42, "MACNMR1", "of MacNMR type.", "MacNMR type 1"},
    {43, "MACNMR2", "of MacNMR type.", "MacNMR type 2"},
    {44, "GEMS", "of GE Medical System type.", "GE Medical Systems"},
    {45, "FLXAII", "of AII Felix type.", "AII Felix"},
    {46, "NMRI", "of NMRi type.", "NMRi"},
    {47, "PHILIP_MR", "of Philips MR type.", "Philips MR"},
    {48, "JEOL_LAMBDA", "of JEOL Lambda type.", "JEOL Lambda"},
    {49, "WINNMR1DOF", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old"},
    {50, "WINNMR1DOS", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old"},
    {51, "WINNMR2DOF", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old"},
    {52, "WINNMR2DOS", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old"},
    {53, "WINNMR1DNF", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new"},
    {54, "WINNMR1DNS", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new"},
    {55, "WINNMR2DNF", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new"},
    {56, "WINNMR2DNS", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new"},
    {57, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {58, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {59, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {60, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {61, "WINNMR1D97", "of unknown data type.", "unknown"},
    {62, "WINNMR2D97", "of unknown data type.", "unknown"},
    {63, "WINNMRFQS", "of Bruker WinNMR conversion type *.FQS.", "Bruker WinNMR .fqs"},
    {64, nullptr, "of unknown data type.", "unknown"},
    {65, nullptr, "of Bruker Unix conversion type 1R.", "Bruker Unix 1R"},
    {66, "JEOL_ALS", "of JEOL ALS type.", "JEOL ALS"},
    {67, "JEOL_ALPHA", "of JEOL Alpha type.", "JEOL Alpha"},
    {68, "JEOL_DELTA", "of JEOL Delta type.", "JEOL Delta"},
    {69, "JCAMP", "of JCAMP type.", "JCAMP"},
    {70, "XWINNMR", "of Xwin NMR type.", "Bruker XWinNMR"},
    {71, "TOPSPIN", "of TopSpin NMR type.", "Bruker XWinNMR"},
    {72, nullptr, "of TecMag NTNMR type.", "Tecmag NT-NMR"},
    {73, "AZARA", "of Azara Unix conversion type.", "Azara Unix Real Import"},
    {74, "ELCINT", "of Elcint conversion type.", "Elcint Import"},
    {75, "PHILIPS2", "of Philips Spectroscopy data - Type II.", "Philips-2 Import"},
    {76, "SIEMENS", "of Siemens Spectroscopy data.", "Siemens Import"},
    {77, nullptr, "of GE MEDI MRi Spectroscopy data.", "GE MEDI Import"},
    {78, "HITACHI", "of Hitachi R-1500 Spectroscopy data.", "Hitachi R-1500 Import"},
    {79, "ARC_NEMA_IMAGE", "of ARC-NEMA image file.", "ARC-NEMA image Import"},
    {80, "BRUKERUNIX3", "of 3D Bruker UNIX data type.", "3D Bruker Unix"},
    {81, "DDF_RAW", "of DDF_RAW CSI file.", "DDF_RAW CSI Import"},
    {82, "GAML", "of GAML XML data.", "GAML XML"},
    {83, "SIEMENS_RDA", "of Siemens RDA data.", "Siemens RDA Import"},
};

}  // namespace

std::span<const import_format> import_formats() {
    return formats;
}

const import_format* find_import_format(int code) {
    for (const auto& f : formats)
        if (f.code == code) return &f;
    return nullptr;
}

int16_t keyword_code(const char* keyword) {
    if (!keyword || !*keyword) return 0;
    for (const auto& f : formats)
        if (f.keyword && strcasecmp(f.keyword, keyword) == 0) return f.code;
    return 0;
}

bool is_native_code(int code, bool swap_request) {
    return code == CODE_FELIXNEW || code == CODE_CDFFUNIX || code == CODE_CDFFINT ||
           (code == CODE_CDFFDOS && swap_request);
}
