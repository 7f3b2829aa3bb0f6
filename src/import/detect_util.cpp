/*
 * Tests an input by its name, its companion files and its first word; by_extension chains the
 * three and stops at the first that rules the format out.
 */
#include "import/detect_util.h"

#include <strings.h>

#include <cstdio>

#include "data/file.h"
#include "import/import_probe.h"

namespace {

constexpr uint32_t NATIVE_KEY = CDFF_KEY_WORD;

}  // namespace

bool named(const std::string& text, const char* name) {
    return strcasecmp(text.c_str(), name) == 0;
}

bool companion_opens(const detect_context& c, const std::string& name, const char* mode) {
    std::FILE* f = open_companion(c.folder, name, mode);
    if (f) std::fclose(f);
    return f != nullptr;
}

bool starts_with_native_key(const detect_context& c) {
    auto key = c.probe->word_at(0);
    return key && *key == NATIVE_KEY;
}

bool power_of_two(int64_t n) {
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, 12 & 11 leaves 8. 1, 0 and negatives are
    // refused first.
    return n > 1 && (n & (n - 1)) == 0;
}

int16_t by_extension(detect_context& c, const char* ext, const char* companion_ext, int16_t code) {
    if (!named(c.ext, ext)) return 0;
    // A null companion_ext skips this check.
    if (companion_ext && !companion_opens(c, c.name + companion_ext)) return 0;
    return starts_with_native_key(c) ? DETECT_NATIVE_KEY : code;
}
