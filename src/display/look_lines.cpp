/*
 * Formats an open file's bytes as the text of a dump page: a title, column headers, then one line
 * per ten bytes or per word. The painter takes the headers from index 0 until null and then calls
 * look_dump_line with rising line numbers, which picks a formatter by the layout. Nothing is kept
 * between calls: the look_page passed in carries the handle, the size and the page start.
 */
#include "display/look_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/byte_order.h"
#include "data/foreign_words.h"

namespace {

// A line is at most ~90 characters; the title may hold a whole path.
constexpr std::size_t LINE_SIZE = 160;

// Up to `count` bytes at `offset`, none past the size the file had when it was opened; the
// number read.
int read_bytes(const look_page& page, long long offset, unsigned char* bytes, int count) {
    if (page.handle < 0 || offset < 0 || offset >= page.size) return 0;
    // With a size of 25, a request for 10 bytes at offset 20 is cut to 5.
    const long long wanted = std::min<long long>(count, page.size - offset);
    // Reads at an absolute offset, so the handle's file position plays no part. An error (-1)
    // comes back as 0, the same as the end of the file.
    const ssize_t got =
        pread(page.handle, bytes, static_cast<std::size_t>(wanted), static_cast<off_t>(offset));
    return got > 0 ? static_cast<int>(got) : 0;
}

char shown_char(unsigned char c) {
    return c >= 32 && c <= 126 ? static_cast<char>(c) : '.';
}

// Cells past the end of the file are left blank, not dropped, so the text column stays aligned on
// a short last line. The buffer gets no terminating zero; the count n sets the string's length.
void binary_line(const look_page& page, long long offset, std::string& out) {
    unsigned char bytes[10];
    const int got = read_bytes(page, offset, bytes, 10);
    char line[LINE_SIZE];
    int n = std::snprintf(line, sizeof line, "%8lld ", offset);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 10; ++i) {
        const bool read = i < got;
        line[n++] = ' ';
        line[n++] = ' ';
        // High half first: 0x3F prints as 3F. The bytes must be unsigned, or values from 0x80 up
        // would give a negative index.
        line[n++] = read ? digits[bytes[i] >> 4] : ' ';
        line[n++] = read ? digits[bytes[i] & 15] : ' ';
    }
    line[n++] = ' ';
    line[n++] = ' ';
    line[n++] = ' ';
    for (int i = 0; i < 10; ++i) line[n++] = i < got ? shown_char(bytes[i]) : ' ';
    out.assign(line, static_cast<std::size_t>(n));
}

// A 32-bit word in the machine's order (CDFF) or byte-reversed (Unix, Macintosh).
bool word32_line(const look_page& page, long long word, std::string& out) {
    unsigned char bytes[4];
    // The first test keeps 4 * word from overflowing. A word cut off by the end counts as absent:
    // in a 10-byte file word 2 finds only 2 bytes, and the false returned ends the page.
    if (word > (INT64_MAX / 4) || read_bytes(page, 4 * word, bytes, 4) != 4) return false;
    uint32_t raw;
    std::memcpy(&raw, bytes, 4);
    int32_t value = static_cast<int32_t>(raw);
    float real;
    std::memcpy(&real, &raw, 4);
    if (page.layout != LOOK_CDFF) {
        // Both values are made from the untouched raw bits, while the text column keeps the file's
        // byte order. Unix bytes 00 00 00 2A show as 42, hex 2a and text "...*".
        value = swap_long(value);
        real = swap_float(raw);
    }
    const char text[5] = {shown_char(bytes[0]), shown_char(bytes[1]), shown_char(bytes[2]),
                          shown_char(bytes[3]), 0};
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, "% 6lld      % 11d      % 11.6e      %8x      %s", word, value,
                  double(real), static_cast<unsigned>(value), text);
    out = line;
    return true;
}

// A 20-bit (1280) or 24-bit (Aspect) word with the floating value of the pair it starts; past the
// end of the file only the word number.
void small_word_line(const look_page& page, long long word, std::string& out) {
    const bool aspect = page.layout == LOOK_ASPECT;
    const long long words = look_word_count(page.layout, page.size);
    char line[LINE_SIZE];
    // Tested before any read, so the word readers are not called for a word beyond the file's last
    // whole one.
    if (word >= words || page.handle < 0) {
        std::snprintf(line, sizeof line, aspect ? "%6lld" : "% 6lld", word);
        out = line;
        return;
    }
    const auto read = [&](long long n) {
        return aspect ? read_24bit(page.handle, long(n), 0) : read_20bit_packed(page.handle, long(n), 0);
    };
    const int32_t value = read(word);
    char real[32] = "           ";  // the last word starts no pair
    if (word + 1 < words) {
        const int32_t next = read(word + 1);
        std::snprintf(real, sizeof real, "% 11.6e",
                      aspect ? Aspect_float(value, next) : decode_1280_float(value, next));
    }
    char text[8];
    aspect ? Aspect_word_text(text, value) : NIC_word_text(text, value);
    std::snprintf(
        line, sizeof line,
        aspect ? "%6lld   % 11d   %s   %8x   %10o     %s" : "% 6lld   % 11d   %s   %8x   %10o     %s", word,
        value, real, static_cast<unsigned>(value), static_cast<unsigned>(value), text);
    out = line;
}

const char* const WORD_HEADER[] = {"DECIMAL         INTEGER              FLOAT           HEX      TEXT",
                                   "LOCATION          VALUE"};
const char* const SMALL_WORD_HEADER[] = {
    "DECIMAL      INTEGER           FLOAT        HEX       OCTAL     SixBit", "LOCATION       VALUE"};

}  // namespace

// Trailing bytes that fill no word are not counted: 13 bytes hold 4 Aspect words and 3 of 32 bits.
// For 1280 the doubling comes first, as 26 / 5 gives 5 words where 2 * (13 / 5) would give 4.
long long look_word_count(int layout, long long size) {
    switch (layout) {
        case LOOK_BINARY:
            return size;
        case LOOK_ASPECT:
            return size / 3;
        case LOOK_1280:
            return 2 * size / 5;
        default:
            return size / 4;
    }
}

std::string look_title(int layout, const char* name, const char* date, long long size) {
    // Indexed by layout - 1, so the order must follow the look_layout numbers.
    static const char* const NAMES[] = {"Binary", "CDFF", "Unix", "Macintosh", "1280", "Aspect"};
    const char* kind = layout >= LOOK_BINARY && layout <= LOOK_ASPECT ? NAMES[layout - 1] : NAMES[0];
    // The first pass only measures, so a long path is not cut; the second writes, its final zero
    // landing on the string's own terminator.
    const int n = std::snprintf(nullptr, 0, "%s Look at %s     %s     %lld bytes", kind, name, date, size);
    std::string title(static_cast<std::size_t>(n), '\0');
    std::snprintf(title.data(), title.size() + 1, "%s Look at %s     %s     %lld bytes", kind, name, date,
                  size);
    return title;
}

const char* look_header(int layout, int n) {
    if (layout == LOOK_BINARY || layout < LOOK_BINARY || layout > LOOK_ASPECT)
        return n == 0 ? "    Byte    0   1   2   3   4   5   6   7   8   9     Text" : nullptr;
    if (n < 0 || n > 1) return nullptr;
    return layout == LOOK_1280 || layout == LOOK_ASPECT ? SMALL_WORD_HEADER[n] : WORD_HEADER[n];
}

bool look_dump_line(const look_page& page, long long line, std::string& out) {
    switch (page.layout) {
        case LOOK_CDFF:
        case LOOK_UNIX:
        case LOOK_MACINTOSH:
            return word32_line(page, page.offset + line, out);
        case LOOK_1280:
        case LOOK_ASPECT:
            small_word_line(page, page.offset + line, out);
            return true;
        default:
            binary_line(page, page.offset + 10 * line, out);
            return true;
    }
}
