/*
 * Codes a stream to base64 text or back through one coder object, and runs the command that does
 * this for named files. Input passes through a small read buffer and output gathers in a second
 * buffer that is written when full and once more at the end. The two directions share one lookup
 * table, which each fills for itself before its first group, so one object does one coding. A
 * failed write is remembered rather than acted on at once, and shows in the result of the final
 * flush.
 */
#include "import/base64.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/command_args.h"
#include "data/dataset.h"  // NO_OVERWRITE_MESSAGE
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/sub_words.h"

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Alphabet values run from 0 to 63, so this bit is never set in a valid table entry and one mask
// test finds a bad character.
constexpr unsigned char NOT_IN_ALPHABET = 0x80;
constexpr char PAD = '=';

}  // namespace

// ---- The coder ------------------------------------------------------------------------------------

base64_coder::base64_coder(std::FILE* input, std::FILE* output) : input_(input), output_(output) {}

// A read that yields nothing sets the end flag for good, whether the cause is the end of the file,
// a read error or a null input. After that next_byte returns -1 without reading again.
int base64_coder::fill_buffer() {
    count_ = input_ ? static_cast<int>(std::fread(buffer_.data(), 1, BUFFER_SIZE, input_)) : 0;
    position_ = 0;
    if (count_ == 0) at_end_ = true;
    return count_ > 0;
}

int base64_coder::next_byte() {
    if (position_ >= count_ && (at_end_ || !fill_buffer())) return -1;
    return buffer_[position_++];
}

// The -1 for the end of input must leave the loop too, hence the lower bound in the test.
int base64_coder::next_char() {
    int c;
    do c = next_byte();
    while (c >= 0 && c <= ' ');
    return c;
}

void base64_coder::put_char(char c) {
    auto emit = [this](char x) {
        out_[out_count_++] = x;
        if (out_count_ == OUT_SIZE) flush_output();
    };
    if (c == '\r' || c == '\n') {  // line ends are written as they are asked for
        emit(c);
        return;
    }
    // The break is written only when a further character arrives, so text of exactly 72 characters
    // (54 input bytes) gets no empty line before the closing CR LF from encode_all.
    if (column_ == LINE_LENGTH) {
        emit('\r');
        emit('\n');
        column_ = 0;
    }
    emit(c);
    ++column_;
}

// The count returns to 0 even after a failed write, so callers that ignore the result can go on
// filling the buffer without overrunning it. The failure flag is never cleared, so the last call
// reports an earlier failure.
bool base64_coder::flush_output() {
    if (out_count_ > 0 && (!output_ || std::fwrite(out_.data(), 1, static_cast<size_t>(out_count_),
                                                   output_) != static_cast<size_t>(out_count_)))
        write_failed_ = true;
    out_count_ = 0;
    return !write_failed_;
}

void base64_coder::build_decode_table() {
    table_.fill(NOT_IN_ALPHABET);
    for (int i = 0; i < 64; ++i)
        table_[static_cast<unsigned char>(ALPHABET[i])] = static_cast<unsigned char>(i);
    // Padding counts as zero bits here and so passes the mask test; decode_groups checks
    // separately that it does not stand in the first two places.
    table_[static_cast<unsigned char>(PAD)] = 0;
}

int base64_coder::encode_all() {
    // When encoding, the table runs the other way, from a 6-bit value to its character.
    for (int i = 0; i < 64; ++i) table_[i] = static_cast<unsigned char>(ALPHABET[i]);
    for (;;) {
        unsigned char group[3] = {};
        int got = 0;
        for (; got < 3; ++got) {
            const int c = next_byte();
            if (c < 0) break;
            group[got] = static_cast<unsigned char>(c);
        }
        if (got == 0) break;
        // Bytes missing from a short last group are zero. The single byte 77 gives the 6-bit
        // values 19 and 16, so "TQ" followed by two pads.
        const uint32_t bits = (uint32_t{group[0]} << 16) | (uint32_t{group[1]} << 8) | group[2];
        put_char(static_cast<char>(table_[(bits >> 18) & 63]));
        put_char(static_cast<char>(table_[(bits >> 12) & 63]));
        put_char(got > 1 ? static_cast<char>(table_[(bits >> 6) & 63]) : PAD);
        put_char(got > 2 ? static_cast<char>(table_[bits & 63]) : PAD);
        if (got < 3) break;
    }
    put_char('\r');
    put_char('\n');
    return flush_output() ? 1 : 0;
}

// Puts the input back to just after the last character taken from the buffer.
void base64_coder::give_back_unread() {
    // The stream is ahead of the decoder by the unread part of the buffer: with 256 bytes read and
    // 100 used, it moves back 156.
    if (input_ && position_ < count_) std::fseek(input_, -static_cast<long>(count_ - position_), SEEK_CUR);
    position_ = count_ = 0;
}

// A negative limit means no limit. Every way out of the loop passes through the give-back and the
// flush, so bytes decoded before an error are still written.
int base64_coder::decode_groups(int64_t limit) {
    build_decode_table();
    int result = BASE64_DONE;
    for (int64_t g = 0; limit < 0 || g < limit; ++g) {
        int c[4];
        int got = 0;
        for (; got < 4; ++got)
            if ((c[got] = next_char()) < 0) break;
        // Text that ends between groups is complete, so empty input succeeds with no output.
        if (got == 0) break;
        if (got < 4) {
            result = BASE64_ENDS_IN_GROUP;
            break;
        }
        unsigned char v[4];
        bool valid = c[0] != PAD && c[1] != PAD;
        // The first failure stops further lookups and leaves later values unset, so they may be
        // used only after the check below.
        for (int i = 0; i < 4; ++i) valid = valid && !((v[i] = table_[c[i]]) & NOT_IN_ALPHABET);
        if (!valid) {
            result = BASE64_INVALID;
            break;
        }
        // "TWFu" has the values 19, 22, 5 and 46, which join to the bytes 77, 97 and 110; the
        // casts drop the bits shifted above the low eight.
        const char bytes[3] = {static_cast<char>((v[0] << 2) | (v[1] >> 4)),
                               static_cast<char>((v[1] << 4) | (v[2] >> 2)),
                               static_cast<char>((v[2] << 6) | v[3])};
        const int n = c[2] == PAD ? 1 : c[3] == PAD ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            out_[out_count_++] = bytes[i];
            if (out_count_ == OUT_SIZE) flush_output();
        }
        if (n < 3) break;
    }
    give_back_unread();
    // An error in the text takes precedence over a failed write.
    if (!flush_output() && result == BASE64_DONE) result = BASE64_WRITE_FAILED;
    return result;
}

int base64_coder::decode_all() {
    return decode_groups(-1);
}

int base64_coder::decode_words(int64_t n) {
    // One word is 4 bytes and needs 2 groups; three words are 12 bytes and need 4. A count of zero
    // or less must become 0, since a negative limit would read to the end.
    return decode_groups(n > 0 ? (4 * n + 2) / 3 : 0);
}

// ---- The two callers' entries --------------------------------------------------------------------

namespace {

// The coder's own result: 1, or 0 / a negative decoder result.
int run_coder(int mode, std::FILE* input, std::FILE* output) {
    base64_coder coder(input, output);
    return mode == 0 ? coder.encode_all() : coder.decode_all();
}

}  // namespace

int base64_file(int mode, std::FILE* input, std::FILE* output) {
    return run_coder(mode, input, output) > 0 ? 1 : 0;
}

int base64_decode_words(int64_t n, std::FILE* input, std::FILE* output) {
    base64_coder coder(input, output);
    return coder.decode_words(n) > 0 ? 1 : 0;
}

// ---- The command -------------------------------------------------------------------------------

namespace {

constexpr const char* SEPARATORS = " \r\n";
constexpr const char* USAGE = "  Usage: base64 [ -e / -d ] < File_In > < File_Out >";
constexpr const char* USAGE_NAMES = "  Usage: base64  [ -e / -d ] < File_In > < File_Out >";

enum base64_sub_word_code { BASE64_ENCODE, BASE64_DECODE };

constexpr sub_word BASE64_SUB_WORDS[] = {
    {{"-e"}, BASE64_ENCODE, sub_word_takes::words, "set.dat set.b64"},
    {{"-d"}, BASE64_DECODE, sub_word_takes::words, "set.b64 set.out"},
};

outcome warn(const std::string& text) {
    return outcome::failed(formatted_text("%s", text.c_str()), told_by::box);
}

const char* decode_failure(int result) {
    switch (result) {
        case BASE64_ENDS_IN_GROUP:
            return "its base64 text ends inside a group of four characters";
        case BASE64_INVALID:
            return "it holds a character that base64 text does not use";
        default:
            return "the output could not be written";
    }
}

}  // namespace

std::span<const sub_word> base64_sub_words() {
    // The table has static storage, so the returned span stays valid.
    return BASE64_SUB_WORDS;
}

outcome do_base64(HWND, const char*) {
    const char* option = next_command_token(SEPARATORS);
    if (!option) return refuse_reply("%s", USAGE);
    const sub_word* s = find_sub_word(BASE64_SUB_WORDS, option);
    if (!s) return refuse_reply("%s", "  Invalid option use -e (encode) or -d (decode)");
    const bool encode = s->code == BASE64_ENCODE;
    const char* in_name = next_command_token(SEPARATORS);
    if (!in_name) return refuse_reply("%s", USAGE_NAMES);
    if (std::strlen(in_name) >= PATH_SIZE) return refuse_reply("%s", "  File_In name too long.");
    const std::string in_path = command_file_path(in_name);
    if (in_path.empty()) return refuse_reply("%s", "  File_In name too long.");
    const char* out_name = next_command_token(SEPARATORS);
    if (!out_name) return refuse_reply("%s", USAGE_NAMES);
    if (std::strlen(out_name) >= PATH_SIZE) return refuse_reply("%s", "  File_Out name too long.");
    // Surplus words are refused before either file is opened.
    if (const outcome more = no_word_after("BASE64", *s, SEPARATORS); !more) return more;
    const std::string out_path = command_file_path(out_name);
    if (out_path.empty()) return refuse_reply("%s", "  File_Out name too long.");

    int reason = 0;
    std::FILE* input = open_for_reading(in_path.c_str(), &reason);
    if (!input) return warn("Could not open file:\n" + in_path + "\n" + refusal_text(reason));
    replacing_file output(out_path.c_str(), user_file::base64);
    std::FILE* out = output.open();
    if (!out) {
        // The input is a plain stream with no owner to close it, so each path after its opening
        // must do so.
        std::fclose(input);
        if (output.error() == TARGET_KEPT) return warn(NO_OVERWRITE_MESSAGE);
        if (is_data_file_reason(output.error())) return refuse_with_box(refusal_text(output.error()).c_str());
        return warn("Unable to open file\n" + out_path + "\nfor writing!\n" + refusal_text(output.error()));
    }
    begin_wait_cursor();
    const int result = run_coder(encode ? 0 : 1, input, out);
    end_wait_cursor();
    std::fclose(input);
    // Encoding fails with 0 and decoding with a negative code, so this test covers both.
    if (result <= 0) {
        output.abandon();
        if (encode || result == BASE64_WRITE_FAILED)
            return warn("Unable to write " + out_path + "\n" + refusal_text(errno));
        return warn(in_path + " was not decoded: " + decode_failure(result) + ".\n" + out_path +
                    " was not written.");
    }
    if (!output.commit()) return warn("Unable to write " + out_path + "\n" + refusal_text(output.error()));
    return outcome::done();
}
