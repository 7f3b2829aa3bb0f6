#include "import/import_formats.h"

#include <strings.h>

namespace {

const import_format formats[] = {
    {CODE_NTDEX, "NTDEX", "of NT Dexter data type.", "NT Dexter"},
    {CODE_NTTMON, "NTTMON", "of NT TMON data type.", "NT TMON"},
    {CODE_GN, "GN", "of GE 1280 GN data type.", "GE GN"},
    {CODE_QE, "QE", "of GE 1280 QE data type.", "GE QE"},
    {CODE_NTTMON_NICNET, nullptr, "of NT TMON from NicNet data type.", "NT TMON using NicNet"},
    {CODE_GN_NICNET, nullptr, "of GE 1280 GN from NicNet data type.", "GE GN using NicNet"},
    {CODE_QE_NICNET, nullptr, "of GE 1280 QE from NicNet data type.", "GE QE using NicNet"},
    {CODE_OMEGA_ONE_FILE, "OMEGA_ONE_FILE", "of Raw GE Omega one File data type.", "GE Omega 1-file export"},
    {CODE_OMEGA_TWO_FILE, "OMEGA_TWO_FILE", "of GE Omega two file data type.", "GE Omega 2-file export"},
    {CODE_BRUKERASPECT, "BRUKERASPECT", "of Bruker Aspect data type.", "Bruker Aspect"},
    {CODE_FELIXNEW, "FELIXNEW", "of unknown data type.", "unknown"},
    {CODE_ASC, "ASC", "of ASC Data Pairs type.", "ASCII"},
    {CODE_CDFFDOS, "CDFFDOS", "of CDFF DOS type.", "CDFF DOS"},
    {CODE_CDFFUNIX, "CDFFUNIX", "of CDFF UNIX type.", "CDFF Unix"},
    {CODE_JEOL, "JEOL", "of JEOL type.", "JEOL"},
    {CODE_JEOL_GENERIC, "JEOL_GENERIC", "of JEOL Generic type.", "JEOL Generic Export"},
    {CODE_ATI, "ATI", "of ATI type.", "ATI"},
    {CODE_BRUKERASPECTBS, "BRUKERASPECTBS", "of Bruker Aspect Byte Swapped data type.",
     "Bruker Aspect Byte Swapped"},
    {CODE_BRUKERETHERNET, "BRUKERETHERNET", "of Bruker Ethernet data type.", "Bruker Ethernet"},
    {CODE_SMIS, "SMIS", "of SMIS type.", "SMIS"},
    {CODE_VARUNIX, "VARUNIX", "of Varian UNIX data type.", "Varian Unix"},
    {CODE_BRUKERUNIX1, "BRUKERUNIX1", "of 1D Bruker UNIX data type.", "1D Bruker Unix"},
    {CODE_BRUKERUNIX2, "BRUKERUNIX2", "of 2D Bruker UNIX data type.", "2D Bruker Unix"},
    {CODE_BRUKERUNIXSGI1, "BRUKERUNIXSGI1", "of 1D Bruker UNIX SGI data type.", "1D Bruker Unix SGI"},
    {CODE_BRUKERUNIXSGI2, "BRUKERUNIXSGI2", "of 2D Bruker UNIX SGI data type.", "2D Bruker Unix SGI"},
    {CODE_BRUKERX32_1D, "BRUKERX32_1D", "of Bruker X32 1D data type.", "Bruker X32 1D"},
    {CODE_BRUKERX32_2D, "BRUKERX32_2D", "of Bruker X32 2D data type.", "Bruker X32 2D"},
    {CODE_BRUKNET, "BRUKNET", "of Bruker Aspect BrukNet data type.", "Bruker Aspect BrukNet"},
    {CODE_PCT, "PCT", "of Process Control Technology data type.", "Process Control Technology"},
    {CODE_FXQ, "FXQ", "of JEOL FXQ data type.", "JEOL FXQ"},
    {CODE_ANALOGIC, "ANALOGIC", "of Analogic data type.", "Analogic"},
    {CODE_LYBRICS, "LYBRICS", "of LYBRICS data type.", "Lybrics"},
    {CODE_CHEMAGNETICS2, "CHEMAGNETICS2", "of Chemagnetics data Type 2.", "Chemagnetics Type 2"},
    {CODE_CHEMAGNETICS3, "CHEMAGNETICS3", "of Chemagnetics data Type 3.", "Chemagnetics Type 3"},
    {CODE_GALACTIC, "GALACTIC", "of Galactic Industries SPC data type.", "Galactic Industries SPC"},
    {CODE_IRIS_FELIX, "IRIS_FELIX", "of IRIS FELIX data type.", "Iris Felix"},
    {CODE_CDFFINT, "CDFFINT", "of Integer CDFF data type.", "CDFF integer"},
    {CODE_MACFID1, "MACFID1", "of MacFID type.", "MacFID type 1"},
    {CODE_MACFID2, "MACFID2", "of MacFID type.", "MacFID type 2"},
    {CODE_MACNMR1, "MACNMR1", "of MacNMR type.", "MacNMR type 1"},
    {CODE_MACNMR2, "MACNMR2", "of MacNMR type.", "MacNMR type 2"},
    {CODE_GEMS, "GEMS", "of GE Medical System type.", "GE Medical Systems"},
    {CODE_FLXAII, "FLXAII", "of AII Felix type.", "AII Felix"},
    {CODE_NMRI, "NMRI", "of NMRi type.", "NMRi"},
    {CODE_PHILIP_MR, "PHILIP_MR", "of Philips MR type.", "Philips MR"},
    {CODE_JEOL_LAMBDA, "JEOL_LAMBDA", "of JEOL Lambda type.", "JEOL Lambda"},
    {CODE_WINNMR1DOF, "WINNMR1DOF", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old"},
    {CODE_WINNMR1DOS, "WINNMR1DOS", "of Bruker WinNMR 1D old conversion type.", "Bruker WinNMR 1D old"},
    {CODE_WINNMR2DOF, "WINNMR2DOF", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old"},
    {CODE_WINNMR2DOS, "WINNMR2DOS", "of Bruker WinNMR 2D old conversion type.", "Bruker WinNMR 2D old"},
    {CODE_WINNMR1DNF, "WINNMR1DNF", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new"},
    {CODE_WINNMR1DNS, "WINNMR1DNS", "of Bruker WinNMR 1D new conversion type.", "Bruker WinNMR 1D new"},
    {CODE_WINNMR2DNF, "WINNMR2DNF", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new"},
    {CODE_WINNMR2DNS, "WINNMR2DNS", "of Bruker WinNMR 2D new conversion type.", "Bruker WinNMR 2D new"},
    {CODE_WINNMR_AQS_FID, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {CODE_WINNMR_AQS_1R, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {CODE_WINNMR_AQS_1I, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {CODE_WINNMR_AQS_SER, nullptr, "of Bruker WinNMR conversion type *.AQS.", "Bruker WinNMR .aqs"},
    {CODE_WINNMR1D97, "WINNMR1D97", "of unknown data type.", "unknown"},
    {CODE_WINNMR2D97, "WINNMR2D97", "of unknown data type.", "unknown"},
    {CODE_WINNMRFQS, "WINNMRFQS", "of Bruker WinNMR conversion type *.FQS.", "Bruker WinNMR .fqs"},
    {CODE_ASPECT_32BIT, nullptr, "of unknown data type.", "unknown"},
    {CODE_BRUKERUNIX_1R, nullptr, "of Bruker Unix conversion type 1R.", "Bruker Unix 1R"},
    {CODE_JEOL_ALS, "JEOL_ALS", "of JEOL ALS type.", "JEOL ALS"},
    {CODE_JEOL_ALPHA, "JEOL_ALPHA", "of JEOL Alpha type.", "JEOL Alpha"},
    {CODE_JEOL_DELTA, "JEOL_DELTA", "of JEOL Delta type.", "JEOL Delta"},
    {CODE_JCAMP, "JCAMP", "of JCAMP type.", "JCAMP"},
    {CODE_XWINNMR, "XWINNMR", "of Xwin NMR type.", "Bruker XWinNMR"},
    {CODE_TOPSPIN, "TOPSPIN", "of TopSpin NMR type.", "Bruker XWinNMR"},
    {CODE_NTNMR, nullptr, "of TecMag NTNMR type.", "Tecmag NT-NMR"},
    {CODE_AZARA, "AZARA", "of Azara Unix conversion type.", "Azara Unix Real Import"},
    {CODE_ELCINT, "ELCINT", "of Elcint conversion type.", "Elcint Import"},
    {CODE_PHILIPS2, "PHILIPS2", "of Philips Spectroscopy data - Type II.", "Philips-2 Import"},
    {CODE_SIEMENS, "SIEMENS", "of Siemens Spectroscopy data.", "Siemens Import"},
    {CODE_GEMEDI, nullptr, "of GE MEDI MRi Spectroscopy data.", "GE MEDI Import"},
    {CODE_HITACHI, "HITACHI", "of Hitachi R-1500 Spectroscopy data.", "Hitachi R-1500 Import"},
    {CODE_ARC_NEMA_IMAGE, "ARC_NEMA_IMAGE", "of ARC-NEMA image file.", "ARC-NEMA image Import"},
    {CODE_BRUKERUNIX3, "BRUKERUNIX3", "of 3D Bruker UNIX data type.", "3D Bruker Unix"},
    {CODE_DDF_RAW, "DDF_RAW", "of DDF_RAW CSI file.", "DDF_RAW CSI Import"},
    {CODE_GAML, "GAML", "of GAML XML data.", "GAML XML"},
    {CODE_SIEMENS_RDA, "SIEMENS_RDA", "of Siemens RDA data.", "Siemens RDA Import"},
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
