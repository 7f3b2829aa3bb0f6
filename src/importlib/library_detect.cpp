// The library's detection chain: the steps of the registered formats (import/format_list.h) that
// the library runs, by their places, with their answers turned into the library's codes. The
// records' flags give what differs from the program's chain: the formats the library does not know
// (GAML, the clinical formats, JEOL Delta, Azara, Hitachi, Philips type II), its own ser and WinNMR
// steps, and the Aspect word after the NicNet word, a code a later step may replace. A code the
// library has no number for is "not this one".
#include "importlib/library_detect.h"

#include <cstdio>
#include <span>

#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "importlib/library_formats.h"

namespace {

bool library_can_import(int code) {
    return format_available(import_code_of(code));
}

int16_t as_library_code(int import_code) {
    return library_code_of(import_code);
}

int go_on(detect_context& c, detect_stage stage) {
    return walk_detect_steps(library_detect_steps(stage), c, library_can_import, as_library_code) !=
           DETECT_FAILED;
}

}  // namespace

std::vector<detect_step> library_detect_steps(detect_stage stage) {
    return detect_steps(stage, detect_chain::library);
}

int library_detect_by_path(detect_context& c) {
    return go_on(c, detect_stage::path);
}

int library_detect_by_names(detect_context& c) {
    return go_on(c, detect_stage::names);
}

int library_detect_by_content(detect_context& c) {
    if (!go_on(c, detect_stage::content)) return 0;
    if (c.code > 0) return 1;
    std::snprintf(c.message, IMPORT_MESSAGE_SIZE,
                  "Unknown data source for %s\n Don't know what to do with it!!!\n", c.path.c_str());
    return 0;
}
