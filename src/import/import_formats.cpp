/*
 * Looks up import formats by walking the codes of every registered record, so a format is known
 * here as soon as its record is in format_records. Code 0 marks entries that only the library has,
 * and none of the lookups returns them.
 */
#include "import/import_formats.h"

#include <strings.h>

#include <algorithm>

#include "import/format_list.h"

std::vector<import_format> import_formats() {
    std::vector<import_format> formats;
    for (const format_record* record : format_records())
        for (const import_format& f : record->codes())
            if (f.code != 0) formats.push_back(f);
    std::sort(formats.begin(), formats.end(),
              [](const import_format& a, const import_format& b) { return a.code < b.code; });
    return formats;
}

const import_format* find_import_format(int code) {
    if (code <= 0) return nullptr;
    for (const format_record* record : format_records())
        for (const import_format& f : record->codes())
            if (f.code == code) return &f;
    return nullptr;
}

// The result 0 means no match, so entries with code 0 are skipped, as are those without a keyword,
// which strcasecmp could not take.
int16_t keyword_code(const char* keyword) {
    if (!keyword || !*keyword) return 0;
    for (const format_record* record : format_records())
        for (const import_format& f : record->codes())
            if (f.code != 0 && f.keyword && strcasecmp(f.keyword, keyword) == 0) return f.code;
    return 0;
}

bool is_native_code(int code, bool swap_request) {
    return code == CODE_FELIXNEW || code == CODE_CDFFUNIX || code == CODE_CDFFINT ||
           (code == CODE_CDFFDOS && swap_request);
}
