// Routines on zero-terminated 8-bit texts that every subsystem uses: the text-line readers,
// blank and quote trimming, the text writer of the header and export writers, and the Yes/No
// question. They work on caller-owned arrays and report failure by their result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "data/state.h"
#include "platform/window_handle.h"

// What an empty line reads as, so that configuration and macro readers take it for a comment.
inline constexpr char BLANK_LINE_TEXT[] = ";blank line";

// The line readers take a buffer of at least n + 1 and at least 12 characters.
//
// Reads one line of at most n characters: keeps the bytes 32 to 126 and tab, drops every other
// byte, ends at CR, LF, CR LF, LF CR or NUL (a run of NULs is one line end). A longer line comes
// back in pieces of n characters. An empty line reads as ";blank line". Null at end of file
// (also for a last line made only of dropped bytes) and for a null stream. Allocates nothing.
char* read_file_line(char* buffer, int n, FILE* stream);
// Reads lines as read_file_line does from blocks of its own (64 KB a read), for a reader of many
// lines: the printable runs of a line are copied whole instead of byte by byte. Nothing else may
// read the stream while the reader lives; at its end the stream is set back to the first byte not
// handed out. Allocates its block once.
class block_line_reader {
   public:
    explicit block_line_reader(FILE* stream, size_t block_size = size_t{1} << 16);
    ~block_line_reader();
    block_line_reader(const block_line_reader&) = delete;
    block_line_reader& operator=(const block_line_reader&) = delete;
    // As read_file_line; returns the characters stored (0 for an empty line, which reads as
    // ";blank line"), or -1 at end of file and for a null stream.
    int read(char* buffer, int n);
    // The bytes read ahead and not yet handed out, as they stand in the file, followed by a zero
    // byte; a new block when none is left, empty at the end of the file. A caller may take a line
    // from them itself and pass over its bytes (`pass`, at most ahead's size): `read` goes on
    // after them.
    std::string_view ahead();
    void pass(size_t n) { next_ += n; }

   private:
    int get() { return next_ < end_ ? static_cast<unsigned char>(*next_++) : refill(); }
    void unget() { --next_; }
    int take_run(char* out, int room);
    int refill();
    bool fill();
    FILE* stream_;
    size_t size_;
    char* block_;
    const char* next_;
    const char* end_;
};

// As read_file_line, returning the length of the text stored (11 for ";blank line"), or -1 at
// end of file, for a null stream and when the end of the file ended the line (the text read is
// then stored all the same).
int read_text_line(char* buffer, int n, FILE* stream);
// As read_file_line, and every CR, LF and NUL after a line shorter than n - 1 characters is
// passed over too, so empty lines are not returned.
char* read_line_skip_empty(char* buffer, int n, FILE* stream);
// Reads a line from a file descriptor one byte at a time: keeps the bytes 32 to 126, ends at CR
// or LF or after n characters, then passes over further CR and LF while the characters and line
// ends together stay below n. An empty line gives "". Null at end of file and on a read error.
char* read_handle_line(char* buffer, int n, int handle);
// Reads a line (n characters) into buffer and splits it: the first word (leading separators
// skipped) into key, everything after the separator that ended it, unchanged, into rest. 0 at
// end of file or when the line holds no word; key and rest hold at least n + 1 characters.
int read_key_and_rest(FILE* stream, int n, const char* separators, char* buffer, char* key, char* rest);
// Copies text up to its first CR, LF or NUL (at most n characters) into line and the text after
// that line end (CR LF is one line end) into rest; an empty first line gives " ". When the text
// had no line end, or the line was cut at n, rest is emptied. Null for a null or empty text.
// rest may be the text itself.
char* split_first_line(const char* text, char* line, char* rest, int n);

// Removes leading blanks (" " only). Keeps at most 2048 characters, with a warning box when a
// limit was reached or memory was short.
void remove_leading_spaces(char* text);
// Removes trailing blanks; a text made only of blanks keeps one.
void trim_trailing_spaces(char* text);
// Removes every byte outside 32 to 126.
void keep_printable(char* text);
// The text without apostrophes and double quotes, in result_text_buffer.
char* strip_quotes(const char* text);
void backslash_to_slash(char* text);
// Puts count blanks before every character, writing at most 255 characters (text must hold
// 256). Uses message_buffer as scratch.
void spread_text(char* text, int count);
// 1 when needle occurs in text regardless of case; 0 when either is empty or needle is longer.
int contains_nocase(const char* needle, const char* text);

// Writes CR, LF and the bytes 32 to 126 of text and drops every other byte. 1 when everything
// went out, 0 as soon as one byte could not be written.
int16_t write_text(FILE* stream, const char* text);

// A Yes/No question box owned by window; returns ID_YES (6) or ID_NO (7).
int ask_yes_no(HWND window, const char* caption, const char* question);
