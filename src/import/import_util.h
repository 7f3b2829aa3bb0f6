// Helpers that the translators share beyond those of the data model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

struct cdff_header;

// The frequency of position i (a point, or a place between two) of n points whose centre is
// `centre` and whose span is `width`: centre - ((n / 2 + 0.5) - i) x width / (n - 1), n / 2 a
// real division, stored in `result` as a float. 0, leaving `result` alone, for n = 1.
int point_to_frequency(float i, int n, float centre, float width, float* result);

// The kinds of sample value a binary data file of a foreign system holds.
enum class sample_kind { int8, int16, int32, float32, float64 };

// Bytes of one value of `kind`.
constexpr int sample_bytes(sample_kind kind) {
    switch (kind) {
        case sample_kind::int8:
            return 1;
        case sample_kind::int16:
            return 2;
        case sample_kind::float64:
            return 8;
        default:
            return 4;
    }
}

// Converts `count` values of `kind` stored one after another in `bytes`, most significant byte
// first when `big_endian`, else least significant first, into floats (integers and doubles rounded
// to the nearest float). A value that is not a number reads as 0 and an infinite one, or a double
// beyond the range of floats, as the largest float of its sign, so no data set holds either. The
// values that were not numbers are added to `nan_values` (the translation's count,
// translation_frame::nan_values, which the output stage reports).
void decode_samples(const unsigned char* bytes, size_t count, sample_kind kind, bool big_endian,
                    float* values, int64_t& nan_values);

// A header value as a float that keeps what it is: NaN stays NaN, and a value beyond the float
// range becomes infinite of its sign, so that the output stage names it rather than a stand-in.
float header_float(double value);

// The text without the blanks (spaces only) at its two ends.
std::string blank_trimmed(const std::string& text);

// The 16- and 32-bit big-endian integers at `bytes`.
int16_t big_endian_16(const unsigned char* bytes);
int32_t big_endian_32(const unsigned char* bytes);

// A translator's refusal: "<path>\n<reason>\n\nError in <module> Module" in a warning, unless
// `reason` is empty (a warning has said it already). Returns 0.
int report_refusal(const std::string& path, const std::string& reason, const char* module);

// A header value the data set cannot use (missing, not a number, not above 0) that a translator
// replaces: a warning "<path>\ngives <value>:\n<instead> is used instead.", where `value` names it
// as the file gives it ("no dwell time (sRXSPEC.alDwellTime[0])", "the dwell value nan").
void report_value_replaced(const std::string& path, const std::string& value, const char* instead);

// A header word that chooses how the samples are decoded, read whole and checked against its set
// of values (header_choice, data/decimal_word.h): `word` as the file names it, `text` its value as
// the file gives it, `file` the file's name or path. True, `value` := the value, when it is one of
// `values`; else a warning "<word> <text> in <file>\nis not <what>.\nImport refused." (`what`
// says the set: "a byte order (0 little-endian, 1 big-endian)") and false, so that no value
// outside the set is read as a default. settle_decoding_number does the same for a value a binary
// header holds as a number.
bool settle_decoding_word(const std::string& word, const std::string& text, const std::string& file,
                          std::initializer_list<int> values, const char* what, int& value);
bool settle_decoding_number(const std::string& word, double number, const std::string& file,
                            std::initializer_list<int> values, const char* what, int& value);
// That warning for a decoding word of any form (a name: "STORAGE complex"), `shown` as the file
// gives it; false.
bool refuse_decoding_word(const std::string& word, const std::string& shown, const std::string& file,
                          const char* what);

// A count of rows, planes or cubes that the header gives as `count` under the name `what`
// ("dim1 = 0"): one below 1 is no count. When the file holds more than
// one of them (`held`), the import is refused, with a warning that names the value, since a count of 1 would
// drop the rest; else one stands in, and a warning names the value and the stand-in. A format whose files
// mark a set without rows by 0 (`zero_is_no_rows`) has that 0 taken as 1 without a word where the file holds
// no more than one row. True when the import goes on, with `count` at least 1.
bool settle_count(int32_t& count, const std::string& what, int64_t held, const std::string& path,
                  bool zero_is_no_rows = false);

// The check of a file against its counts, which every translator makes once it has read them:
// the samples the counts describe (`counts`, as the header gives them: "##$TD= 8 in acqus") take
// `described` bytes from where the samples begin, the format's own layout may add up to `padding`
// bytes after them (a Bruker row's last 1,024-byte block), and the file holds `held` bytes from
// there. A file holding more than both is kept as the counts say, and one line names it: "<path>
// holds <held> bytes, <n> more than <counts> describe(s); they are not read." A file holding
// fewer is the translator's own case (its refusal or its named truncation). True when the line
// was given.
bool note_bytes_beyond_counts(const std::string& path, const std::string& counts, int64_t described,
                              int64_t held, int64_t padding = 0);

// The same check in rows, for a count of rows, planes or cubes that the header gives as `count`
// under the name `what` ("dim1 = 1") where the file's samples fill `held` whole ones (counted to
// the end of the samples, nothing of another kind among them): more is named on one line,
// "<path> gives <what>, while the file holds <held> of them: the <n> more are not read.", and the
// count kept. True when the line was given.
bool note_rows_beyond_count(int32_t count, const std::string& what, int64_t held, const std::string& path);

// The whole rows of `row_bytes` that `data_bytes` of samples hold, for settle_count: 1 when a row's
// size is not known (no points, or none that fit), as no more than one row can be told apart.
int64_t rows_held(int64_t data_bytes, int64_t row_bytes);

// One line of an older text format, read so that nothing after its line end is taken: the line
// ends at CR (with the LF that follows it), LF or NUL, so binary data that follow the last text
// line are read from their first byte. Keeps the bytes 32 to 126 and tab, at most n of them
// (buffer holds n + 1); an empty line reads as ";blank line". Null at the end of the file before
// any byte.
char* read_exact_line(char* buffer, int n, std::FILE* file);

// The number a header token gives (header_number, data/decimal_word.h): a whole decimal token or
// NaN, so "50" followed by other bytes is not 50, nor "300,13" 300, nor "0x10" 16.
double whole_token_number(const std::string& token);
// The same, 0 when the token is no number or gives one no double holds; and the same truncated
// toward zero and held within the 32-bit range.
double token_number(const std::string& token);
int32_t token_integer(const std::string& token);

// Sets the header's comment to "<what> import of <path>", cut to 127 characters.
void import_of_comment(cdff_header& header, const char* what, const std::string& path);

// A spectrometer frequency in MHz as the native header takes it: a value beyond 1,000,000 in size is
// in Hz.
float frequency_in_mhz(double value);
