#include "data/text_util.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "data/memory.h"
#include "data/services.h"
#include "data/text_line_letters.h"

char result_text_buffer[RESULT_TEXT_SIZE];

namespace {

constexpr int CUT = -2;  // the line was cut at n characters; its next byte was pushed back

bool is_kept_in_line(int c) {
    return (c >= 32 && c <= 126) || c == '\t';
}
// As is_kept_in_line, and the bytes 128 to 255: the letters of UTF-8 (or Latin-1) text.
bool is_kept_with_letters(int c) {
    return is_kept_in_line(c) || (c >= 128 && c <= 255);
}
bool is_line_end(int c) {
    return c == '\r' || c == '\n' || c == 0;
}

// The bytes of a stream one at a time; it has no runs to hand out.
struct stream_bytes {
    FILE* stream;
    int get() { return getc_unlocked(stream); }
    void unget(int c) { ungetc(c, stream); }
    static int take_run(char*, int) { return 0; }
};

// Passes over what belongs to the line end `c` and puts back the first byte of the next line.
template <class Source>
void consume_line_end(Source& source, int c, int stored, int n) {
    if (c == '\r' || c == '\n') {
        const int partner = (c == '\r') ? '\n' : '\r';
        const int d = source.get();
        if (d != partner && d != EOF) source.unget(d);
    } else if (c == 0) {
        for (int counted = stored + 1; counted < n; ++counted) {
            const int d = source.get();
            if (d == EOF) break;
            if (d != 0) {
                source.unget(d);
                break;
            }
        }
    }
}

// Reads one line into buffer; returns the number of characters stored, or -1 at end of file.
// ended_by_eof tells whether the end of the file ended the line. A source may hand out a run of
// printable bytes at once (take_run), as many as the byte-by-byte loop would have stored.
template <class Source, bool (*kept)(int) = is_kept_in_line>
int split_line(Source& source, char* buffer, int n, bool* ended_by_eof) {
    if (ended_by_eof) *ended_by_eof = true;
    if (!buffer) return -1;
    if (n < 1) n = 1;  // a line must take at least one byte, or a caller would never get past it
    int c = source.get();
    if (c == EOF) return -1;
    int stored = 0;
    for (;;) {
        if (is_line_end(c)) break;
        if (stored >= n) {
            // The byte after an over-long piece starts the next piece.
            source.unget(c);
            c = CUT;
            break;
        }
        if (kept(c)) buffer[stored++] = static_cast<char>(c);
        stored += source.take_run(buffer + stored, n - stored);
        c = source.get();
        if (c == EOF) {
            if (stored == 0) return -1;  // a last line of dropped bytes only is no line
            break;
        }
    }
    if (ended_by_eof) *ended_by_eof = (c == EOF);
    buffer[stored] = '\0';
    if (stored == 0) std::memcpy(buffer, BLANK_LINE_TEXT, sizeof BLANK_LINE_TEXT);
    consume_line_end(source, c, stored, n);
    return stored;
}

int read_line_counted(char* buffer, int n, FILE* stream, bool* ended_by_eof = nullptr) {
    if (!stream) {
        if (ended_by_eof) *ended_by_eof = true;
        return -1;
    }
    stream_bytes source{stream};
    return split_line(source, buffer, n, ended_by_eof);
}

// The bytes of `w` outside 32 to 126, each marked by its high bit. Borrows and carries run from
// the lower bytes up, so the lowest mark is always a true one (a higher one may be false).
uint64_t unprintable_marks(uint64_t w) {
    constexpr uint64_t ONES = 0x0101010101010101u, HIGH = 0x8080808080808080u;
    const uint64_t below_32 = (w - 32 * ONES) & ~w;
    const uint64_t above_126 = (w + ONES) | w;
    return (below_32 | above_126) & HIGH;
}

// Bytes the block keeps beyond its end, so that eight may be looked at from any byte of it.
constexpr size_t WORD_SPARE = 8;

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

char* read_file_line(char* buffer, int n, FILE* stream) {
    return read_line_counted(buffer, n, stream) < 0 ? nullptr : buffer;
}

char* read_file_line_with_letters(char* buffer, int n, FILE* stream) {
    if (!stream) return nullptr;
    stream_bytes source{stream};
    return split_line<stream_bytes, is_kept_with_letters>(source, buffer, n, nullptr) < 0 ? nullptr : buffer;
}

int read_text_line(char* buffer, int n, FILE* stream) {
    bool ended_by_eof = true;
    if (read_line_counted(buffer, n, stream, &ended_by_eof) < 0 || ended_by_eof) return -1;
    return static_cast<int>(std::strlen(buffer));
}

char* read_line_skip_empty(char* buffer, int n, FILE* stream) {
    const int stored = read_line_counted(buffer, n, stream);
    if (stored < 0) return nullptr;
    if (stored < n - 1) {
        for (;;) {
            const int c = getc_unlocked(stream);
            if (c == EOF) break;
            if (!is_line_end(c)) {
                ungetc(c, stream);
                break;
            }
        }
    }
    return buffer;
}

block_line_reader::block_line_reader(FILE* stream, size_t block_size)
    : stream_(stream),
      size_(block_size < 1 ? 1 : block_size),
      block_(new char[size_ + WORD_SPARE]()),
      next_(block_),
      end_(block_) {}

block_line_reader::~block_line_reader() {
    // The bytes read ahead go back to the stream.
    if (stream_ && end_ > next_) std::fseek(stream_, -static_cast<long>(end_ - next_), SEEK_CUR);
    delete[] block_;
}

bool block_line_reader::fill() {
    const size_t got = stream_ ? std::fread(block_, 1, size_, stream_) : 0;
    next_ = block_;
    end_ = block_ + got;
    block_[got] = '\0';
    return got > 0;
}

int block_line_reader::refill() {
    return fill() ? static_cast<unsigned char>(*next_++) : EOF;
}

std::string_view block_line_reader::ahead() {
    if (next_ == end_ && !fill()) return {};
    return {next_, static_cast<size_t>(end_ - next_)};
}

int block_line_reader::take_run(char* out, int room) {
    const char* p = next_;
    const char* const limit = p + std::min<ptrdiff_t>(room, end_ - p);
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time, the first in the lowest place: the run stops at the lowest mark.
        while (p < limit) {
            uint64_t w = 0;
            std::memcpy(&w, p, 8);
            const uint64_t marks = unprintable_marks(w);
            const ptrdiff_t left = limit - p;
            const ptrdiff_t take = std::min<ptrdiff_t>(marks ? std::countr_zero(marks) / 8 : 8, left);
            if (left >= 8)
                std::memcpy(out, &w, 8);
            else
                std::memcpy(out, p, static_cast<size_t>(take));
            p += take;
            out += take;
            if (take < 8) break;
        }
    } else {
        for (; p < limit && *p >= 32 && *p <= 126; ++p) *out++ = *p;
    }
    const int taken = static_cast<int>(p - next_);
    next_ = p;
    return taken;
}

int block_line_reader::read(char* buffer, int n) {
    if (!stream_) return -1;
    // The splitter's view of this reader.
    struct source {
        block_line_reader& reader;
        int get() { return reader.get(); }
        void unget(int) { reader.unget(); }
        int take_run(char* out, int room) { return reader.take_run(out, room); }
    } bytes{*this};
    return split_line(bytes, buffer, n, nullptr);
}

char* read_handle_line(char* buffer, int n, int handle) {
    if (!buffer || handle < 0) return nullptr;
    if (n < 1) n = 1;  // as in read_line_counted: every call must take at least one byte
    int stored = 0;
    int ends = 0;
    unsigned char c = 0;
    while (stored < n) {
        if (read(handle, &c, 1) != 1) return nullptr;
        if (c == '\r' || c == '\n') {
            ends = 1;
            break;
        }
        if (c >= 32 && c <= 126) buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    if (ends == 0) return buffer;
    while (stored + ends < n) {
        if (read(handle, &c, 1) != 1) break;
        if (c != '\r' && c != '\n') {
            lseek(handle, -1, SEEK_CUR);
            break;
        }
        ++ends;
    }
    return buffer;
}

int read_key_and_rest(FILE* stream, int n, const char* separators, char* buffer, char* key, char* rest) {
    if (!read_file_line(buffer, n, stream)) return 0;
    const char* word = buffer + std::strspn(buffer, separators);
    const size_t length = std::strcspn(word, separators);
    std::memcpy(key, word, length);
    key[length] = '\0';
    rest[0] = '\0';
    if (length == 0) return 0;
    if (word[length] != '\0') std::strcpy(rest, word + length + 1);
    return 1;
}

char* split_first_line(const char* text, char* line, char* rest, int n) {
    if (!text) return nullptr;
    int length = 0;
    while (length < n && !is_line_end(static_cast<unsigned char>(text[length]))) ++length;
    const char end = text[length];
    if (length == 0 && end == '\0') {
        line[0] = '\0';
        rest[0] = '\0';
        return nullptr;
    }
    std::memmove(line, text, length);
    line[length] = '\0';
    if (end != '\r' && end != '\n') {  // no line end, or the line is longer than n
        rest[0] = '\0';
        return line;
    }
    if (length == 0) std::strcpy(line, " ");
    const char* next = text + length + ((end == '\r' && text[length + 1] == '\n') ? 2 : 1);
    std::memmove(rest, next, std::strlen(next) + 1);
    return line;
}

void remove_leading_spaces(char* text) {
    constexpr int LIMIT = 2048;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(alloc_mem(length + 4));
    if (!copy) {
        warning_box("memory allocation failure in remove_leading_spaces() ");
        return;
    }
    std::memcpy(copy, text, length + 1);
    int blanks = 0;
    while (blanks < LIMIT && copy[blanks] == ' ') ++blanks;
    if (blanks == LIMIT) warning_box("i reached limit in remove_leading_spaces() ");
    int kept = 0;
    while (kept < LIMIT && copy[blanks + kept] != '\0') {
        text[kept] = copy[blanks + kept];
        ++kept;
    }
    if (kept == LIMIT) warning_box("k reached limit in remove_leading_spaces() ");
    text[kept] = '\0';
    free_mem(copy);
}

void trim_trailing_spaces(char* text) {
    size_t length = std::strlen(text);
    while (length > 1 && text[length - 1] == ' ') --length;
    text[length] = '\0';
}

void keep_printable(char* text) {
    char* out = text;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c <= 126) *out++ = *p;
    }
    *out = '\0';
}

char* strip_quotes(const char* text) {
    int out = 0;
    for (const char* p = text ? text : ""; *p && out < RESULT_TEXT_SIZE - 1; ++p) {
        if (*p != '\'' && *p != '"') result_text_buffer[out++] = *p;
    }
    result_text_buffer[out] = '\0';
    return result_text_buffer;
}

void backslash_to_slash(char* text) {
    for (char* p = text; *p; ++p) {
        if (*p == '\\') *p = '/';
    }
}

void spread_text(char* text, int count) {
    constexpr int LIMIT = 255;
    std::strncpy(message_buffer, text, MESSAGE_BUFFER_SIZE - 1);
    message_buffer[MESSAGE_BUFFER_SIZE - 1] = '\0';
    int written = 0;
    for (const char* p = message_buffer; *p && written < LIMIT; ++p) {
        for (int k = 0; k < count && written < LIMIT; ++k) text[written++] = ' ';
        if (written < LIMIT) text[written++] = *p;
    }
    text[written] = '\0';
}

int contains_nocase(const char* needle, const char* text) {
    if (!needle || !text) return 0;
    const size_t n = std::strlen(needle);
    const size_t t = std::strlen(text);
    if (n == 0 || t == 0 || n > t) return 0;
    for (size_t start = 0; start + n <= t; ++start) {
        size_t k = 0;
        while (k < n && ascii_lower(text[start + k]) == ascii_lower(needle[k])) ++k;
        if (k == n) return 1;
    }
    return 0;
}

int16_t write_text(FILE* stream, const char* text) {
    if (!stream) return 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c != '\r' && c != '\n' && (c < 32 || c > 126)) continue;
        if (putc(c, stream) == EOF) return 0;
    }
    return 1;
}

int ask_yes_no(HWND window, const char* caption, const char* question) {
    return message_box(window, question, caption, MB_YES_NO | MB_ICON_QUESTION);
}
