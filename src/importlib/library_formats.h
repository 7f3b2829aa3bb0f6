// The import library's format codes: the number a host gets back for each format, its keyword,
// the ending of the start message, the data-system text of the native file, and the import code
// of the translators that serve it. The library's numbers are its callers' contract and differ
// from the import codes (import/import_formats.h) from 63 on; each code's record gives its library
// number (import/format_record.h), and these read them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct library_format {
    int16_t code;
    const char* keyword;  // null: reached only by detection
    const char* message_ending;
    const char* data_system;
    int16_t import_code;       // the translators' code; 0 when no translator serves it
    int16_t also_import_code;  // a second translator code that comes back as this one, or 0
};

// The library's codes that name a native file of ours: the driver copies it rather than
// translating it.
enum : int16_t {
    LIBRARY_FELIXNEW = 12,
    LIBRARY_CDFFDOS = 14,
    LIBRARY_CDFFUNIX = 15,
    LIBRARY_CDFFINT = 39,
};

// The library's rows, by rising code, from the registered formats (import/format_list.h).
std::vector<library_format> library_formats();
// The row of a library code, or none.
std::optional<library_format> find_library_format(int code);
// The library code of `keyword` in any letter case, or 0 (also for "SR0" and "SR1").
int16_t library_keyword_code(const char* keyword);
// The translators' code of a library code (0 when none serves it), and the library code that a
// translator's code comes back as (0 when the library has none for it).
int16_t import_code_of(int library_code);
int16_t library_code_of(int import_code);
