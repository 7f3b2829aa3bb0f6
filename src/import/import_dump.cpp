// The byte table with which translators show a foreign header for diagnosis, and the writer of
// printable text used by the translators' listings.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "import/import_header.h"

namespace {

// The 8 bytes from `b` as a value of type T, little-endian or, with `swap`, big-endian.
template <typename T>
T value_of(const unsigned char* b, bool swap) {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = swap ? b[sizeof(T) - 1 - i] : b[i];
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

bool write_dump_line(std::FILE* dump, long offset, const unsigned char* b, bool swap) {
    auto c = static_cast<signed char>(b[0]);
    char shown[4] = "...";
    if (c >= 32 && c <= 126) std::snprintf(shown, sizeof shown, "'%c'", c);
    unsigned high = b[0] >> 4, low = b[0] & 15;
    char hex[4];
    std::snprintf(hex, sizeof hex, " %X%X", swap ? low : high, swap ? high : low);
    return std::fprintf(dump, "% 6ld  %s %s  % 8d    % 12d     % 12.6e    % 12.6e\r\n", offset, shown, hex,
                        value_of<int16_t>(b, swap), value_of<int32_t>(b, swap),
                        static_cast<double>(value_of<float>(b, swap)), value_of<double>(b, swap)) > 0;
}

}  // namespace

void dump_import_header(std::FILE* input, long count, const char* path, int16_t swap, int16_t enabled) {
    if (!enabled || !input) return;
    std::FILE* dump = std::fopen(path, "wb");
    if (!dump) return;
    std::fputs("Byte #  Char Hex     Short           Long              Float            Double\r\n", dump);
    unsigned char window[8];
    for (long r = 0; r < count - 7; ++r) {
        if (std::fseek(input, r, SEEK_SET) != 0) break;
        if (std::fread(window, 1, sizeof window, input) != sizeof window) break;
        if (!write_dump_line(dump, r, window, swap != 0)) break;
    }
    std::fclose(dump);
}

int write_printable(std::FILE* file, const char* text) {
    for (const char* p = text; *p; ++p) {
        auto c = static_cast<signed char>(*p);
        if (c != 13 && c != 10 && (c < 32 || c > 126)) continue;
        if (std::fputc(c, file) == EOF) return 0;
    }
    return 1;
}
