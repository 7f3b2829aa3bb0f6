// The import formats: every format code with the keyword that names it (none for formats reached
// only by detection), the ending of the driver's start message and the data-system text that the
// native file carries in its ##SPECTROMETER/DATA SYSTEM line. Each format gives its codes in its
// registration record (import/format_record.h); these look them up.
#pragma once

#include <cstdint>
#include <vector>

#include "data/cdff_header.h"  // PATH_SIZE

// Sizes of the caller's buffers: the paths (any path the program stores, PATH_SIZE) and the
// message buffer (the longest text holds a full path with words around it; a very long path is
// shown cut there).
constexpr int IMPORT_PATH_SIZE = PATH_SIZE;
constexpr int IMPORT_MESSAGE_SIZE = 640;

struct import_job;
struct format_files;

// The output's name: as the caller gave it, or "$" and the name of the folder holding the input,
// or of the input itself (data sets kept in folders).
enum class output_name { as_given = -1, input_itself = 0, folder_above = 1 };

// A code that names data nothing can be translated into: refused with a text rather than written
// as an empty data set.
struct format_refusal {
    const char* text;  // into the message buffer; %s is the input's file name
    bool box;          // also shown at once
};

// Keyword and texts under which the import library knows a code, where they differ.
struct library_names {
    const char* keyword;
    const char* message_ending;
    const char* data_system;
};

// One code of a format, as its registration record (import/format_record.h) gives it.
struct import_format {
    int16_t code = 0;               // the import code; 0 for a code that only the library has
    const char* keyword = nullptr;  // null: reached only by detection
    const char* message_ending = "";
    const char* data_system = "";
    int16_t library_code = 0;  // the number the import library gives it; 0: the library lacks it
    // The translator: reads the parameters into `job.header` and the samples into the scratch
    // files; nonzero on success. Null: refused, or converted as a native file.
    int (*translate)(import_job& job) = nullptr;
    const format_files* files = nullptr;  // the companions the dispatch opens for it
    output_name output = output_name::as_given;
    const format_refusal* refusal = nullptr;
    // The code the data themselves name, translated in its place (before the companions open).
    int16_t (*translated_as)(import_job& job) = nullptr;
    const library_names* library = nullptr;  // null: the library uses the names above
};

// The format codes: the 16-bit number that chooses a format and that an import returns. Each is
// named after its keyword; a code that only detection reaches is named after what it holds. The
// numbers never change; the import library numbers some formats otherwise and maps its codes to
// these (importlib/library_formats.h). FELIXNEW, CDFFDOS, CDFFUNIX and CDFFINT are native files
// that the driver converts rather than translates.
enum import_code : int16_t {
    CODE_NTDEX = 1,
    CODE_NTTMON = 2,
    CODE_GN = 3,
    CODE_QE = 4,
    CODE_NTTMON_NICNET = 6,  // detection only
    CODE_GN_NICNET = 7,      // detection only
    CODE_QE_NICNET = 8,      // detection only
    CODE_OMEGA_ONE_FILE = 9,
    CODE_OMEGA_TWO_FILE = 10,
    CODE_BRUKERASPECT = 11,
    CODE_FELIXNEW = 12,
    CODE_ASC = 13,
    CODE_CDFFDOS = 14,
    CODE_CDFFUNIX = 15,
    CODE_JEOL = 16,
    CODE_JEOL_GENERIC = 17,
    CODE_ATI = 18,
    CODE_BRUKERASPECTBS = 19,
    CODE_BRUKERETHERNET = 20,
    CODE_SMIS = 21,
    CODE_VARUNIX = 22,
    CODE_BRUKERUNIX1 = 23,
    CODE_BRUKERUNIX2 = 24,
    CODE_BRUKERUNIXSGI1 = 25,
    CODE_BRUKERUNIXSGI2 = 26,
    CODE_BRUKERX32_1D = 27,
    CODE_BRUKERX32_2D = 28,
    CODE_BRUKNET = 29,
    CODE_PCT = 30,
    CODE_FXQ = 31,
    CODE_ANALOGIC = 32,
    CODE_LYBRICS = 33,
    CODE_CHEMAGNETICS2 = 35,
    CODE_CHEMAGNETICS3 = 36,
    CODE_GALACTIC = 37,
    CODE_IRIS_FELIX = 38,
    CODE_CDFFINT = 39,
    CODE_MACFID1 = 40,
    CODE_MACFID2 = 41,
    CODE_MACNMR1 = 42,
    CODE_MACNMR2 = 43,
    CODE_GEMS = 44,
    CODE_FLXAII = 45,
    CODE_NMRI = 46,
    CODE_PHILIP_MR = 47,
    CODE_JEOL_LAMBDA = 48,
    CODE_WINNMR1DOF = 49,
    CODE_WINNMR1DOS = 50,
    CODE_WINNMR2DOF = 51,
    CODE_WINNMR2DOS = 52,
    CODE_WINNMR1DNF = 53,
    CODE_WINNMR1DNS = 54,
    CODE_WINNMR2DNF = 55,
    CODE_WINNMR2DNS = 56,
    CODE_WINNMR_AQS_FID = 57,  // detection only
    CODE_WINNMR_AQS_1R = 58,   // detection only
    CODE_WINNMR_AQS_1I = 59,   // detection only
    CODE_WINNMR_AQS_SER = 60,  // detection only
    CODE_WINNMR1D97 = 61,
    CODE_WINNMR2D97 = 62,
    CODE_WINNMRFQS = 63,
    CODE_ASPECT_32BIT = 64,   // detection only
    CODE_BRUKERUNIX_1R = 65,  // detection only
    CODE_JEOL_ALS = 66,
    CODE_JEOL_ALPHA = 67,
    CODE_JEOL_DELTA = 68,
    CODE_JCAMP = 69,
    CODE_XWINNMR = 70,
    CODE_TOPSPIN = 71,
    CODE_NTNMR = 72,  // detection only
    CODE_AZARA = 73,
    CODE_ELCINT = 74,
    CODE_PHILIPS2 = 75,
    CODE_SIEMENS = 76,
    CODE_GEMEDI = 77,  // detection only
    CODE_HITACHI = 78,
    CODE_ARC_NEMA_IMAGE = 79,
    CODE_BRUKERUNIX3 = 80,
    CODE_DDF_RAW = 81,
    CODE_GAML = 82,
    CODE_SIEMENS_RDA = 83,
};

// The program's codes of every registered format, by rising code.
std::vector<import_format> import_formats();
// The row of `code`, or null.
const import_format* find_import_format(int code);
// The code whose keyword equals `keyword` in any letter case, or 0.
int16_t keyword_code(const char* keyword);
// True for the codes that take the native road (FELIXNEW, CDFFUNIX, CDFFINT; CDFFDOS only with the
// swap request).
bool is_native_code(int code, bool swap_request);
