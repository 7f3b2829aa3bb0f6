/*
 * Derives the library's format table from the registered format records and answers lookups
 * between library codes, keywords and import codes. The table is built anew on each call: codes
 * sharing a library number are merged into one row, then the rows are sorted. The lookups by row
 * and keyword search that fresh table, while the two code conversions go straight to the records
 * and to find_import_format.
 */
#include "importlib/library_formats.h"

#include <strings.h>

#include <algorithm>

#include "import/format_list.h"
#include "import/import_formats.h"

namespace {

// The library's row of a format code.
library_format row_of(const import_format& f) {
    // The format's separate library names win; without them the import names serve for the row.
    const library_names names =
        f.library ? *f.library : library_names{f.keyword, f.message_ending, f.data_system};
    return {f.library_code, names.keyword, names.message_ending, names.data_system, f.code, 0};
}

}  // namespace

std::vector<library_format> library_formats() {
    // The first code of a library number gives its row; a second comes back as the same number.
    std::vector<library_format> rows;
    for (const format_record* record : format_records())
        for (const import_format& f : record->codes()) {
            if (f.library_code == 0) continue;
            auto same = std::find_if(rows.begin(), rows.end(),
                                     [&](const library_format& row) { return row.code == f.library_code; });
            // Only the first two import codes of a number are kept; a third would change nothing.
            if (same == rows.end())
                rows.push_back(row_of(f));
            else if (!same->also_import_code)
                same->also_import_code = f.code;
        }
    std::sort(rows.begin(), rows.end(),
              [](const library_format& a, const library_format& b) { return a.code < b.code; });
    return rows;
}

std::optional<library_format> find_library_format(int code) {
    for (const library_format& f : library_formats())
        if (f.code == code) return f;
    // The row is returned by value, since the table it came from is gone after the loop.
    return std::nullopt;
}

int16_t library_keyword_code(const char* keyword) {
    if (!keyword || !*keyword) return 0;
    for (const auto& f : library_formats())
        if (f.keyword && strcasecmp(f.keyword, keyword) == 0) return f.code;
    return 0;
}

int16_t import_code_of(int library_code) {
    if (library_code <= 0) return 0;
    // Takes the first match in record order, the same code that the merged row holds as
    // import_code.
    for (const format_record* record : format_records())
        for (const import_format& f : record->codes())
            if (f.library_code == library_code) return f.code;
    return 0;
}

int16_t library_code_of(int import_code) {
    const import_format* f = find_import_format(import_code);
    return f ? f->library_code : 0;
}
