// The base64 coder (the RFC 4648 alphabet with "=" padding): the BASE64 command, which codes a
// whole file to or from base64 text, and the decoder of a number of 32-bit words that the GAML
// import reads straight from its open XML file.
//
// Encoded text comes in lines of 72 characters ending in CR LF. Decoding skips blanks, tabs, line
// ends and every other byte up to 32 wherever they stand, stops after the first group holding
// padding, and refuses a character outside the alphabet (or padding in a group's first two
// places); text that ends inside a group of four fails.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Results of the decoder.
enum : int {
    BASE64_DONE = 1,
    BASE64_ENDS_IN_GROUP = -2,  // the text ends after one to three characters of a group
    BASE64_INVALID = -3,        // a character outside the alphabet
    BASE64_WRITE_FAILED = -4,   // the output could not be written
};

// One coding of one input into one output; the streams stay the caller's. The input is read in
// blocks of 256 bytes; after decoding, the input stands right after the last character consumed,
// so that a caller can go on reading the same stream from there.
class base64_coder {
   public:
    base64_coder(std::FILE* input, std::FILE* output);
    virtual ~base64_coder() = default;
    base64_coder(const base64_coder&) = delete;
    base64_coder& operator=(const base64_coder&) = delete;

    // The whole input as base64 text and a final CR LF (an empty input gives just CR LF); 1, or 0
    // when the output could not be written.
    int encode_all();
    // The whole base64 text of the input as bytes: one of the results above.
    int decode_all();
    // At most as many groups as `n` 32-bit words need (ceil(4n / 3)); 1 also when they are read.
    int decode_words(int64_t n);

   private:
    static constexpr int BUFFER_SIZE = 256;
    static constexpr int LINE_LENGTH = 72;
    static constexpr int OUT_SIZE = 4096;

    int fill_buffer();
    int next_byte();
    int next_char();
    void put_char(char c);
    bool flush_output();
    void build_decode_table();
    int decode_groups(int64_t limit);
    void give_back_unread();

    std::FILE* input_;
    std::FILE* output_;
    std::array<unsigned char, BUFFER_SIZE> buffer_{};
    int count_ = 0;
    int position_ = BUFFER_SIZE;
    bool at_end_ = false;
    int column_ = 0;
    std::array<unsigned char, 256> table_{};
    std::array<char, OUT_SIZE> out_{};
    int out_count_ = 0;
    bool write_failed_ = false;
};

// Mode 0 encodes the whole input, mode 1 decodes it. 1 on success, else 0.
int base64_file(int mode, std::FILE* input, std::FILE* output);
// Decodes the base64 text at the input's position into `n` 32-bit words (4n bytes) of the
// output. 1 when the decoder ended well, else 0.
int base64_decode_words(int64_t n, std::FILE* input, std::FILE* output);

// BASE64 -e|-d File_In File_Out: done when the file was coded; refused with the usage as a reply;
// failed after a warning when a file could not be opened or the text could not be decoded. The
// output is written beside its target and put in place only when complete.
outcome do_base64(HWND window, const char* word);
std::span<const sub_word> base64_sub_words();
