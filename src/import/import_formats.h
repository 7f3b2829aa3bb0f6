// The import formats: every format code with the keyword that names it (none for formats reached
// only by detection), the ending of the driver's start message and the data-system text that the
// native file carries in its ##SPECTROMETER/DATA SYSTEM line.
#pragma once

#include <cstdint>
#include <span>

#include "data/cdff_header.h"  // PATH_SIZE

// Sizes of the caller's buffers: the paths (any path the program stores, PATH_SIZE) and the
// message buffer (the longest text holds a full path with words around it; a very long path is
// shown cut there).
constexpr int IMPORT_PATH_SIZE = PATH_SIZE;
constexpr int IMPORT_MESSAGE_SIZE = 640;

struct import_format {
    int16_t code;
    const char* keyword;  // null: reached only by detection
    const char* message_ending;
    const char* data_system;
};

// Codes the driver itself handles: native files converted rather than translated.
enum : int16_t {
    CODE_FELIXNEW = 12,
    CODE_CDFFDOS = 14,
    CODE_CDFFUNIX = 15,
    CODE_CDFFINT = 39,
};

std::span<const import_format> import_formats();
// The row of `code`, or null.
const import_format* find_import_format(int code);
// The code whose keyword equals `keyword` in any letter case, or 0.
int16_t keyword_code(const char* keyword);
// True for the codes that take the native road (12, 15, 39; 14 only with the swap request).
bool is_native_code(int code, bool swap_request);
