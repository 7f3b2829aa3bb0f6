// A format's registration record: everything the import and the import library know of one format
// family, kept at the end of its translator's file. Its codes (keyword, start text, data-system
// text, the library's number, the translator and what the dispatch does before it: the output's
// new name, the companion files, a refusal) and its detection steps, each with its place in the
// ordered chain. src/import/format_list.def lists every record, one line each; the program's
// import and the import library read the same list (format_list.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/numbered_forms.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"

// How a companion's file name is formed (a fixed name, the input's name and an ending, or the
// path a function of the format finds), and what a missing companion's text names: its path, or
// the input's name without extension.
enum class companion_named { fixed, after_input, found_by };
enum class companion_says { path, input };
struct companion_rule {
    companion_named how = companion_named::fixed;
    const char* name = nullptr;  // the fixed name, or what follows the input's name
    const char* mode = "rb";
    const char* missing = nullptr;  // null: optional; "": required, failing without a text
    companion_says says = companion_says::path;
    std::string (*find)(const import_job& job) = nullptr;  // found_by: the path, empty for none
};

namespace companion {
constexpr const char* NO_FILE_POINTER = "Unable to open file pointer for %s.";
// A file of a fixed name beside the input; required unless `missing` is null.
constexpr companion_rule fixed(const char* name, const char* missing = NO_FILE_POINTER) {
    return {companion_named::fixed, name, "rb", missing, companion_says::path};
}
constexpr companion_rule optional_file(const char* name) {
    return {companion_named::fixed, name, "rb", nullptr, companion_says::path};
}
// The input's name followed by `ext`; optional unless `missing` is given.
constexpr companion_rule after(const char* ext, const char* missing = nullptr) {
    return {companion_named::after_input, ext, "rb", missing, companion_says::input};
}
// The file that `find` gives; `says` decides what the text of a missing one names.
constexpr companion_rule found_by(std::string (*find)(const import_job&), const char* mode,
                                  const char* missing, companion_says says) {
    return {companion_named::found_by, nullptr, mode, missing, says, find};
}
constexpr companion_rule none{companion_named::fixed, nullptr};
}  // namespace companion

// The companions the dispatch opens for a code, in the order the translator finds them in
// `import_job::format_files`.
struct format_files {
    companion_rule files[MAX_FORMAT_COMPANIONS] = {};
    bool close_input = false;  // the format reads its companions only
};

// Which chains run a detection step and what its code does.
enum detect_flags : unsigned {
    step_while_unset = 1,  // skipped once a code is set
    step_final = 2,        // a code from it ends the stage; otherwise later steps may replace it
    step_program_only = 4,
    step_library_only = 8,
};

// One detection step: its stage and its place there (steps run by rising place; the places of one
// chain differ; import/detect_order.h lists them in order), what it recognises, the test and its
// flags. The test answers in import codes; the
// library's chain turns them into its own.
struct detect_entry {
    detect_stage stage;
    int place;
    const char* reason;
    int16_t (*run)(detect_context& context);
    unsigned flags = 0;
    const char* library_reason = nullptr;  // the library's words for it, where they differ
};

// A record's codes and detection steps are written as tables (constexpr) in the translator's file
// and given as kept_rows of them (data/numbered_forms.h): copied when first asked for, so that
// neither the program nor the import library holds their pointers for the loader to write at every
// start.
inline std::span<const detect_entry> no_detection() {
    return {};
}
struct format_record {
    const char* name;
    std::span<const import_format> (*codes)();
    std::span<const detect_entry> (*detection)() = no_detection;
};
