// The format tables that the registered records make: the program's codes with their keywords and
// texts, and the import library's numbers (its callers' contract) with the translator codes behind
// them. A record that changed a number, a keyword or a text, or two records that claimed one code
// or one place in a chain, would change what a file is imported as.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "import/format_list.h"
#include "import/import_formats.h"
#include "importlib/library_formats.h"

namespace {

// One expected row of the program's table. Rows are matched with the result of import_formats() by
// position, not looked up by code, so a new format needs its row here at the same place as in that
// result.
struct program_row {
    // Given as a named constant, so the row ties a code to its texts and its place in the table.
    // The numbers written out as literals are those of the library's table further down.
    int16_t code;
    // Null when the format has no keyword, as with CODE_NTNMR; the table must then hold a null
    // pointer too, not an empty string.
    const char* keyword;
    // Each text starts with a lower-case "of" and ends with a period, and both count, because the
    // comparison is character for character. Texts need not be unique: CODE_WINNMR1DOF and
    // CODE_WINNMR1DOS share one.
    const char* message_ending;
    // Not a key either: CODE_XWINNMR and CODE_TOPSPIN both give "Bruker XWinNMR", so a code cannot
    // be found back from this text.
    const char* data_system;
};

// clang-format off
const program_row program_rows[] = {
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

// Each row holds the library number, keyword, message ending, data system, translator code and a
// second translator code, where 0 means none. The numbers are literals because callers depend on
// them. They rise from 1 to 69 with no row for 34, so a row's index is not its number less one
// throughout: index 32 holds 33, but index 33 holds 35. Closing that gap would renumber every
// later format.
const library_format library_rows[] = {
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

void expect_same_text(const char* found, const char* expected) {
    // A null expectation means that there must be no text at all: an empty string fails, since its
    // pointer is not null.
    if (!expected) {
        EXPECT_EQ(found, nullptr);
    } else {
        // Compares the characters, not the addresses, so equal texts stored in different places
        // pass. A null found here is reported as a failure and not read. Being an EXPECT, it lets
        // the caller go on to the other fields of the row.
        EXPECT_STREQ(found, expected);
    }
}

// Walks both tables in step, so the order of import_formats() is checked along with its contents:
// a record that moves makes the rows between its old and new places fail as well.
TEST(FormatTables, ProgramCodesKeepTheirKeywordsAndTexts) {
    const std::vector<import_format> formats = import_formats();
    // Has to be an ASSERT: the loop runs to formats.size() and indexes program_rows with the same
    // i, so a longer table would read past the end of the array. A missing or extra format stops
    // the test here, before a run of shifted rows is reported.
    ASSERT_EQ(formats.size(), std::size(program_rows));
    for (size_t i = 0; i < formats.size(); ++i) {
        const program_row& expected = program_rows[i];
        // Adds the expected code to every failure in this pass of the loop, including those raised
        // inside expect_same_text, whose own line would not tell which row was wrong.
        SCOPED_TRACE(expected.code);
        // If this fails together with the texts below it, the rows are probably out of step; if
        // only a text fails, that one record has changed.
        EXPECT_EQ(formats[i].code, expected.code);
        // The keyword goes through the helper because it may be null; the two texts below are
        // present in every expected row.
        expect_same_text(formats[i].keyword, expected.keyword);
        EXPECT_STREQ(formats[i].message_ending, expected.message_ending);
        EXPECT_STREQ(formats[i].data_system, expected.data_system);
        EXPECT_EQ(find_import_format(expected.code), find_import_format(formats[i].code));
    }
}

// Checks the stored rows first and then the three lookups built around them: number to translator
// code, translator code back to number, and keyword to number. The way back is not one to one,
// since 68 leads to CODE_XWINNMR while both CODE_XWINNMR and CODE_TOPSPIN lead to 68.
TEST(FormatTables, LibraryNumbersLeadToTheirTranslatorCodesAndBack) {
    const std::vector<library_format> rows = library_formats();
    // Guards the indexing of library_rows below, so it must end the test and not merely record a
    // failure.
    ASSERT_EQ(rows.size(), std::size(library_rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        const library_format& expected = library_rows[i];
        SCOPED_TRACE(expected.code);
        EXPECT_EQ(rows[i].code, expected.code);
        expect_same_text(rows[i].keyword, expected.keyword);
        EXPECT_STREQ(rows[i].message_ending, expected.message_ending);
        EXPECT_STREQ(rows[i].data_system, expected.data_system);
        // Zero is a valid expectation here: number 5 has texts but no translator code.
        EXPECT_EQ(rows[i].import_code, expected.import_code);
        // Set only in row 68, where it is CODE_TOPSPIN; each other row must hold 0, so a second
        // code added to a record by mistake shows up here.
        EXPECT_EQ(rows[i].also_import_code, expected.also_import_code);
        // Asks the lookup by number, where the lines above read the row itself. For 68 it must
        // give the first code, CODE_XWINNMR, and for 5 it must give 0 although that number has a
        // row.
        EXPECT_EQ(import_code_of(expected.code), expected.import_code);
        // Zero stands for no translator and is not a code to look up. Without this test, row 5
        // would demand that library_code_of(0) return 5.
        if (expected.import_code) {
            // The way back from a translator code. CODE_JEOL_GENERIC must give 17 even though the
            // library's keyword for it differs from the program's.
            EXPECT_EQ(library_code_of(expected.import_code), expected.code);
        }
        // The second code has to lead to the same number as the first: CODE_TOPSPIN gives 68, just
        // as CODE_XWINNMR does.
        if (expected.also_import_code) {
            EXPECT_EQ(library_code_of(expected.also_import_code), expected.code);
        }
        // Rows without a keyword, such as 5 to 8, can be reached by number only, so there is
        // nothing to look up and no null is passed on.
        if (expected.keyword) {
            EXPECT_EQ(library_keyword_code(expected.keyword), expected.code);
        }
    }
    // Program keywords the library does not take: formats it lacks, and names it gives otherwise.
    for (const char* keyword : {"JEOL_GENERIC", "TOPSPIN", "JEOL_DELTA", "GAML", "AZARA", "WINNMRFQS"}) {
        SCOPED_TRACE(keyword);
        // Zero is the answer for a keyword that is not taken, which works because no library
        // number is 0. A refused keyword does not mean a refused code: TOPSPIN and JEOL_GENERIC
        // have codes that lead to 68 and 17, whereas the other four formats have no row in the
        // library's table.
        EXPECT_EQ(library_keyword_code(keyword), 0);
    }
}

// Two records with one code would leave the second unreachable; two steps at one place in a chain
// would run in the order of the list's lines, which is meant to decide nothing.
TEST(FormatRecords, EachCodeHasOneRecordAndEachStepAPlaceOfItsOwn) {
    // Shared by all records, so a code repeated within one record fails just as one repeated
    // across two.
    std::set<int> codes;
    // Pairs each number with the record that claims it. The set merges equal pairs, so a number
    // given twice by one record leaves one entry, while two records claiming it leave two.
    std::set<std::pair<int, const format_record*>> library_numbers;
    // Index 0 is the program's chain and index 1 the library's. The key is the stage with the
    // place, so place 10 in two different stages is no clash, but twice in one stage is.
    std::set<std::pair<int, int>> places[2];
    for (const format_record* record : format_records()) {
        SCOPED_TRACE(record->name);
        for (const import_format& f : record->codes()) {
            // An entry may have no program code. Such zeros are left out, as a second one would
            // otherwise be reported as a duplicate.
            if (f.code) {
                // The second member of what insert returns is false when the value was already
                // there, so one call both records the code and tests it.
                EXPECT_TRUE(codes.insert(f.code).second) << "code " << f.code << " twice";
            }
            // One record may give two codes one library number (the library's row is the first).
            if (f.library_code) library_numbers.insert({f.library_code, record});
        }
        for (const detect_entry& step : record->detection()) {
            // Nests inside the trace of the record's name, so a failure names both the record and
            // the step.
            SCOPED_TRACE(step.reason);
            // An EXPECT, so that a step without a function is reported and its place is still
            // entered and checked below.
            EXPECT_NE(step.run, nullptr);
            const int stage = static_cast<int>(step.stage);
            // The two flags are tested separately, not as alternatives: a step with neither runs
            // in both chains and needs a free place in each. A program-only step and a
            // library-only step may therefore share one stage and place.
            if (!(step.flags & step_library_only)) {
                EXPECT_TRUE(places[0].insert({stage, step.place}).second) << "program place taken";
            }
            if (!(step.flags & step_program_only)) {
                EXPECT_TRUE(places[1].insert({stage, step.place}).second) << "library place taken";
            }
        }
    }
    // Can only be judged once every record has been read. Each pair left in library_numbers is one
    // record's claim, so a number met again here belongs to another record: 68 given by one record
    // for two codes passes, but 68 given by two records fails at the second.
    std::set<int> numbers;
    for (const auto& [number, record] : library_numbers) {
        EXPECT_TRUE(numbers.insert(number).second) << "library number " << number << " in two records";
    }
}

}  // namespace
