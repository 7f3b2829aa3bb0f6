#include "import/import_detect.h"

#include <array>
#include <cstdio>
#include <span>

#include "data/file.h"
#include "import/bruker_unix.h"
#include "import/bruker_xwin.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"

namespace {

constexpr uint32_t NATIVE_KEY = CDFF_KEY_WORD;
constexpr uint32_t NATIVE_KEY_REVERSED = CDFF_SWAPPED_KEY;

// A native file reaching the chain: reversed words are converted, integer samples converted, and
// a plain native file is used as it stands.
int16_t native_key_words(detect_context& c) {
    auto key = c.probe->word_at(0);
    if (!key) return 0;
    if (*key == NATIVE_KEY_REVERSED) return CODE_CDFFUNIX;
    if (*key != NATIVE_KEY) return 0;
    auto mark = c.probe->word_at(3);
    return (mark && *mark == 0) ? CODE_CDFFDOS : CODE_CDFFINT;
}

// The test on the whole input path, before it is split.
constexpr detect_step path_test_chain[] = {
    // A Bruker data file whose parameter files name XWIN-NMR or TopSpin comes first.
    {"XWinNMR or TopSpin parameter files", true, true, detect_xwin},
};

// Tests on the names of the input and of its neighbours, before the input is opened.
constexpr detect_step name_chain[] = {
    // Bruker data files beside their parameter files: text (Bruker Unix) or X32 records.
    {"fid beside acqus", true, true, detect_bruker_fid},
    {"1r beside acqus or procs", true, true, detect_bruker_1r},
    {"ser beside acqu2s", true, true, detect_bruker_ser},
};

// Tests on the content, in this order; translators add their tests at their places.
constexpr detect_step content_chain[] = {
    // Native files of another byte order or number form; only when nothing else claimed the file.
    {"native key word", true, false, native_key_words},
};

int16_t walk(std::span<const detect_step> chain, detect_context& c) {
    for (const auto& step : chain) {
        if (step.only_while_unset && c.code != 0) continue;
        int16_t code = step.run(c);
        if (code == DETECT_FAILED) return c.code = DETECT_FAILED;
        if (code == 0) continue;
        c.code = code;
        if (step.ends_chain) break;
    }
    return c.code;
}

// The path stages stop at the first code.
int16_t walk_until_found(std::span<const detect_step> chain, detect_context& c) {
    for (const auto& step : chain) {
        if (c.code != 0) break;
        int16_t code = step.run(c);
        c.code = code;
        if (code == DETECT_FAILED) break;
    }
    return c.code;
}

}  // namespace

int16_t detect_by_path_test(detect_context& c) {
    return walk_until_found(path_test_chain, c);
}

int16_t detect_by_names(detect_context& c) {
    return walk_until_found(name_chain, c);
}

int16_t detect_by_content(detect_context& c) {
    if (walk(content_chain, c) != 0) return c.code;
    if (get_test_format().translate) return c.code = get_test_format().code;
    std::snprintf(c.message, IMPORT_MESSAGE_SIZE,
                  "Unknown data source for %s\n Don't know what to do with it!!!\n", c.path.c_str());
    return c.code = DETECT_FAILED;
}
