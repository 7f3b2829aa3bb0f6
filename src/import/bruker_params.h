// What the Bruker translators share: the text parameter files (##$KEY= value lines, arrays on
// the following lines, texts in angle brackets, "$$" comments), the acquisition date, the data
// set folders and their files in any letter case, and the reader of sample words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "data/cdff_header.h"

class import_sample_rows;

// Line lengths of the parameter readers.
constexpr int BRUKER_LINE = 511;
constexpr int BRUKER_LONG_LINE = 2047;

// Reads a parameter file line by line. Each line is split at blank, "=", ",", tab, CR, LF, "<"
// and ">": the first token is the key, the next the value (so <13C> gives 13C and a text value
// is only its first word). A number is read from all that follows the key and its "=", so
// "1638,4" is no number rather than 1638. An empty line has the key ";blank".
class bruker_param_reader {
   public:
    bruker_param_reader(std::FILE* file, int line_limit = BRUKER_LINE);

    // Reads the next line; false at the end of the file (or for a null file).
    bool next();
    // Rewinds and reads the first line; false when there is none.
    bool first();

    const std::string& key() const { return key_; }
    const std::string& value() const { return value_; }
    // All that follows the key and its "=" up to the line end, trailing blanks removed.
    const std::string& text() const { return text_; }
    const char* line() const { return line_.data(); }
    // Every token of the line.
    std::vector<std::string> tokens() const;
    bool key_is(const char* key) const { return key_ == key; }
    bool key_is_nocase(const char* key) const;
    // "##END": the parsers of Bruker Unix files stop there.
    bool at_end_key() const { return key_ == "##END"; }

    // The value as a number: a header number is a whole token or nothing (header_number), so a
    // value that is not a plain decimal number ("nan", "50abc", "300,13", "0x10", nothing) is NaN,
    // for the output stage to name; one beyond the double range is held at its end.
    double number() const;
    // The same, truncated toward zero and held within the 32-bit range.
    int32_t integer() const { return to_int32(number()); }
    // For an array key (##$P= (0..63)): reads the next line and returns its second value (the
    // values stand between blanks), NaN when there is none.
    double second_value_of_next_line();

    // A whole token as number() reads it.
    static double held_number(const std::string& token);
    static int32_t to_int32(double value);

   private:
    void split();

    std::FILE* file_;
    int limit_;
    std::vector<char> line_;
    std::string key_, value_, text_;
};

// A float field from a header value of the file: values beyond the float range are held at its
// limits, and a value that is no number stays NaN, so that the output stage names it (a sweep
// width, frequency or offset) or makes it 0 and counts it with the file's other values that are
// not numbers. `nan_values` is that count's, for the translators that keep one of their own.
float to_float(double value, int64_t& nan_values);

// Appends `text` to the field `field` of `size` bytes; what does not fit is dropped.
void append_text(char* field, int size, const std::string& text);
// Copies `text` into `field`, cut to `max_chars` characters (and to the field).
void copy_text(char* field, int size, const std::string& text, int max_chars);

// The text between the first "<" and the last ">" of `line`, or false when there is no such
// pair or nothing between them.
bool angle_text(const char* line, std::string& text);

// The acquisition date: `seconds` since 1 January 1970 (0: now, when `zero_is_now`) as the UTC
// text "Www Mmm dd hh:mm:ss yyyy" (the day right-aligned in two places). A time that the
// calendar cannot hold, or a value that is no finite number, gives an empty text.
std::string bruker_date_text(double seconds, bool zero_is_now);
// Test seam for "now" (null: the system clock).
void set_bruker_clock(std::time_t (*now)());

// What an acquisition file says about the sample words, and the values that the checks after
// reading look at again, as written (empty: the key was not there).
struct bruker_acquisition_words {
    int16_t byte_order = 0;  // ##$BYTORDA (##$BYTORDP for processed data): 1, the words are big-endian
    bool doubles = false;    // ##$DTYPA= 2: 64-bit float samples
    std::string td, bytorda, dtypa, sfo1, sw;
    bool td_seen = false, bytorda_seen = false, dtypa_seen = false, sfo1_seen = false, sw_seen = false;
    const char* sw_key = "SW";  // the key the sweep width came from (SW in ppm, or SW_h in Hz)
    double sw_ppm = 0.0;        // ##$SW: the sweep width is this times the frequency

    // The width ##$SW gives in Hz: times ##$SFO1 as written where that is a frequency (the
    // header's float is too coarse for the product), else times `frequency`.
    double ppm_width(double frequency) const;
};

// The sweep width of dimension 1 once acqus is read, one rule on every road (as for the indirect
// dimensions): ##$SW_h where it and ##$SW x ##$SFO1 are both sweep widths and agree within 1 %,
// SW x SFO1 where they differ (the status bar names both), whichever the file gives where it gives
// only one; where one of the two is no sweep width, the road's own key (`ppm_first`: SW) stands,
// for settle_axis to name. `sw_h` and `sw_ppm` as written (none: not given); `w` keeps the key
// and the text the width came from.
void settle_direct_width(cdff_header& header, bruker_acquisition_words& w,
                         const std::optional<std::string>& sw_h, const std::optional<std::string>& sw_ppm,
                         bool ppm_first, int64_t& nan_values);

// ##$SOLVENT of an acquisition file: `solvent` := its value, at most 127 characters.
void take_solvent(const bruker_param_reader& reader, cdff_header& header);

// What an acquisition reader starts from: one point in every dimension, sequential acquisition,
// no filter (decimation, firmware and group delay 0) and no date, so that nothing of an earlier
// file stays behind.
void set_acquisition_defaults(cdff_header& header);

// The offset (Hz) that puts point 0 of a raw dimension of sweep width `sw` at procs OFFSET
// `first_ppm` while the frequency stays the carrier SFO1 `sf`, through the one ppm mapping
// (data/units.h): (first_ppm x sf - sw / 2) / (1 + first_ppm / 1e6).
double offset_for_first_ppm(double first_ppm, double sw, double sf);

// The keys that the acquisition readers of every text layout share: ##OWNER, the D and P arrays
// (D1 and P1), DECIM, DSPFVS, GRPDLY (rounded), BYTORDA, DTYPA, TD (kept for settle_points),
// AQ_mod (any case; outside 0..2 gives 1), NS, SFO1, O1 and PULPROG (appended). True when the line
// held one of them. Values that are not numbers are added to `nan_values` (as by to_float).
bool take_acquisition_key(bruker_param_reader& reader, cdff_header& header, bruker_acquisition_words& words,
                          int64_t& nan_values);

// The checks once an acquisition file has been read; `acqus` names it in the messages.
// The words that choose the decoding of the samples, where acqus gives them: ##$BYTORDA 0
// (little-endian) or 1 (big-endian) and ##$DTYPA 0 (32-bit integers) or 2 (64-bit floats), read
// whole (settle_decoding_word); `byte_order` and `doubles` := what they say. Any other value: a
// warning naming it, and false.
bool settle_byte_order(bruker_acquisition_words& words, const char* acqus);
// The same for the words of a procs file (`procs`, its text): ##$BYTORDP 0 or 1, `byte_order` :=
// it, and ##$DTYPP 0, the 32-bit integers that processed data are read as. A word procs does not
// give leaves `byte_order` as it is; the file not there at all, true.
bool settle_processed_words(std::FILE* procs, const char* name, int16_t& byte_order);
// Points of dimension 1 from TD: at most the words of a data file of `data_bytes` bytes, halved
// when `raw` (TD counts real and imaginary words). For raw data TD must be a whole number of at
// least 1 and the file must hold a point (else a warning naming `data_path`, and false); for
// processed data a TD that is not leaves the points as they are (procs gives them).
bool settle_points(cdff_header& header, const bruker_acquisition_words& words, int64_t data_bytes, bool raw,
                   const char* acqus, const std::string& data_path);
// The rows of a ser file must hold at least 2 points: else a warning naming TD of `acqus`, and
// false.
bool settle_row_points(const cdff_header& header, const bruker_acquisition_words& words, const char* acqus);
// The size SI of a processed spectrum (dimension `dimension`, as `si` was written in `procs`;
// empty when not given) must be at least 2 points: else a warning naming it, and false.
bool settle_processed_points(const cdff_header& header, int dimension, const std::string& si,
                             const char* procs);
// A data file of `data_bytes` bytes must hold one point (two words of `word_bytes`); else a
// warning naming `data_path`, and false.
bool settle_data_holds_point(int64_t data_bytes, int word_bytes, const std::string& data_path);
// The frequency (SFO1) and sweep width (SW or SW_h) of dimension 1, when the file gives them,
// must be finite numbers above 0; one that is not is replaced by 1.0 with a warning that names
// the value replaced. A value the file does not give stays unknown (-1).
void settle_axis(cdff_header& header, const bruker_acquisition_words& words, const char* acqus,
                 int64_t& nan_values);
// The sweep width of an indirect dimension from what its acquisition file gave: ##$SW_h (Hz) and
// ##$SW (ppm) times that dimension's ##$SFO1. The instrument often leaves SW_h stale, so where
// the two differ by more than 1 % the ppm value times the frequency holds, and with the header
// dump on "BRUKERHDR.TXT" (written anew) says so. `sw_h` and `sw_ppm` are negative when not given;
// returns the width to use, or `current` when neither settles it.
struct bruker_indirect_width {
    double sw_h = -1, sw_ppm = -1;
    double frequency = -1;  // ##$SFO1 as written (MHz)
    bool sw_h_seen = false;
    // Takes a ##$SW_h, ##$SW or ##$SFO1 line's number; other keys are passed over.
    void take(const std::string& key, double value) {
        if (key == "##$SW_h") sw_h = value, sw_h_seen = true;
        if (key == "##$SW") sw_ppm = value;
        if (key == "##$SFO1") frequency = value;
    }
    // The sweep width of dimension `dimension` (2 or 3) once every line is read: `current` where
    // ##$SW_h and ##$SW x ##$SFO1 agree within 1 %, SW x SFO1 where they differ or where SW_h
    // gives no sweep width (missing, not a number, not above 0: the instrument's own relation
    // stands in, and a warning names a SW_h that was given), else `current`, for the output stage
    // to settle. `dump`: the header dumps are on.
    float settle(float current, int dimension, bool dump, int64_t& nan_values) const;
};

// 64-bit words (DTYPA 2) must fit the data file: a file of `data_bytes` that holds the TD words
// of `rows` rows as 32-bit words but not as 64-bit ones holds integers, read as doubles they
// would be nonsense. False after a warning naming `data_path`.
bool settle_word_size(const bruker_acquisition_words& words, int64_t data_bytes, int64_t rows,
                      const std::string& data_path);

// The nucleus of an acquisition file: ##$NUCLEUS names it unless it says "off"; then ##$NUC1.
struct bruker_nucleus {
    std::string nucleus, nuc1;
    // Takes the key of `reader` when it is one of the two; true when it was.
    bool take(const bruker_param_reader& reader);
    // Stores the name found (when any) as the nucleus of `dimension` (1, 2 or 3).
    void store(cdff_header& header, int dimension) const;
};

// Paths of a data set. Folders end with a separator.
namespace bruker_path {
// The path without its last `levels` components (a trailing separator ends the last one), with a
// trailing separator; empty when the path has too few levels.
std::string cut(const std::string& path, int levels);
// The last component of a folder path (its trailing separator ignored).
std::string last_name(const std::string& folder);
// The path of `relative` ("pdata/1/procs") below `folder`, each component found in any letter
// case; empty when there is no such file.
std::string find(const std::string& folder, const std::string& relative);
// find, then opened for binary reading; null when missing.
std::FILE* open(const std::string& folder, const std::string& relative);
}  // namespace bruker_path

// An open parameter or data file, closed when it goes.
class bruker_file {
   public:
    bruker_file() = default;
    explicit bruker_file(std::FILE* f) : file_(f) {}
    ~bruker_file() { close(); }
    bruker_file(const bruker_file&) = delete;
    bruker_file& operator=(const bruker_file&) = delete;
    bruker_file& operator=(std::FILE* f) {
        close();
        file_ = f;
        return *this;
    }
    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    void close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

   private:
    std::FILE* file_ = nullptr;
};

// The words of a sample file.
struct bruker_word_format {
    bool reversed = false;  // the four bytes of each word are reversed (a big-endian file)
    bool sgi = false;       // 24-bit words of the SGI road: reversed, then sign-extended from bit 23
    bool doubles = false;   // 64-bit IEEE values (DTYPA 2) instead of 32-bit integers
    int word_bytes() const { return doubles ? 8 : 4; }
};

// One 32-bit word of a sample file as the format says.
float bruker_word_value(uint32_t word, const bruker_word_format& format);

// Reads sample words from a file block by block; what lies past the end of the file reads as
// 0.0, and nothing is read outside it. The buffers are allocated once per reader. Samples that are
// not numbers read as 0 and are added to `nan_values`.
class bruker_sample_reader {
   public:
    bruker_sample_reader(std::FILE* file, int64_t file_size, bruker_word_format format, int64_t& nan_values);
    // Reads `count` values from byte `offset` into `values`, those at even places of `values`
    // times `even` and those at odd places times `odd` (the signs of the parts of a pair). The
    // file is read a block at a time and the block kept, so rows read in order cost one read of
    // the file per block, not one each.
    void read(int64_t offset, int64_t count, float* values, float even = 1.0f, float odd = 1.0f);
    int word_bytes() const { return format_.word_bytes(); }
    // Whether the words are integers, whose values every float holds within its range.
    bool integer_words() const { return !format_.doubles; }
    // Reads `count` runs of `words` words, run r from byte `offset + r * stride`, straight into
    // runs[r] as the file holds them, for convert_in_place to turn into values: no block between
    // the file and the memory they go to. False, with nothing said of the runs, unless the words
    // are 32-bit (as the values are), every one lies inside the file and the system gives them
    // all; the caller then reads them with read(). At most MAX_RUNS runs at a time.
    static constexpr size_t MAX_RUNS = 256;
    bool read_words_into(int64_t offset, int64_t stride, float* const* runs, size_t count, int64_t words);
    // The `n` words read_words_into left at `values` become their values where they stand, as
    // read() gives them: those at even places times `even`, those at odd places times `odd`.
    void convert_in_place(float* values, int64_t n, float even = 1.0f, float odd = 1.0f) const;

    // Words read and written in blocks of at most this many.
    static constexpr int64_t BLOCK_WORDS = 1 << 16;

   private:
    // The block from byte `at`; false when not one word of it could be read.
    bool fill(int64_t at);
    void convert(const unsigned char* b, size_t n, float* values, float even, float odd);

    std::FILE* file_;
    int64_t size_;
    bruker_word_format format_;
    int64_t& nan_values_;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> gaps_;       // where read_words_into puts the bytes between runs
    int64_t block_at_ = 0, block_end_ = 0;  // the bytes of the file that bytes_ holds
};

// The rows (##$TD of acqu2s) or planes (of acqu3s) a ser file's parameters give, settled against
// those its `data_bytes` hold in `row_bytes` each (settle_count): a count of none (0, -1, a word
// that is no number) is refused while the file holds more than one, else named and 1 is used; the
// message names ##$TD as `parameter_file` (acqu2s or acqu3s), when given, writes it.
// False after the message.
bool settle_rows(int32_t& rows, const char* parameters, int64_t data_bytes, int64_t row_bytes,
                 const std::string& data_path, std::FILE* parameter_file = nullptr);
// The text of the value of `key` ("##$TD") in the parameter file, as written ("(nothing)" for no
// value); empty when the file does not give the key.
std::string bruker_key_text(std::FILE* file, const char* key);

// The raw-data layout of a fid or ser file: `points1` complex points a row, rows that start every
// `row_bytes` (a row is padded to the next 1024 bytes when the file's size shows that it is).
// The rows of dimensions 2 and 3 are cut to those that begin inside the file.
struct bruker_raw_layout {
    int64_t row_bytes = 0;
    int64_t first_byte = 0;  // where the first row begins
    // Takes the row length from points1 (rows padded to 1 KB where the file holds padded rows) and
    // cuts points3, then points2, to the rows that begin inside the file, saying so.
    void fit(int64_t file_size, int32_t points1, int32_t& points2, int32_t& points3, int word_bytes);
};

// Once `layout` fits the file (of `file_size` bytes) to the counts: a file holding more than its
// `rows` rows (each row's last 1,024-byte block allowed) is named on one line
// (note_bytes_beyond_counts), the counts as `words` and the rows give them.
void bruker_note_beyond_rows(const bruker_raw_layout& layout, int64_t rows, int64_t file_size,
                             const bruker_acquisition_words& words, const std::string& data_path);

// Writes the rows of an interleaved (real, imaginary) raw file to the scratch files: real parts
// to temp1, imaginary parts (negated when `negate_imaginary`) to temp2; or, given `held`, as
// complex rows into it. `rows` rows of `points1` points. With `negate_second_of_pairs` every
// second row (2k + 1) is negated whole: the sine rows of a States pair, so that the conjugate the
// import stores turns t1 as it turns t2. 1, or 0 after a warning naming `routine` when a scratch
// file cannot be written or a row cannot be had.
int bruker_write_raw_rows(bruker_sample_reader& reader, const bruker_raw_layout& layout, int32_t points1,
                          int64_t rows, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
                          bool negate_imaginary, const char* routine, bool negate_second_of_pairs = false);

// Writes `n` floats; on failure a warning "Failed trying to save the imported data" naming
// `routine`, and false.
bool bruker_write_floats(std::FILE* file, const float* values, int64_t n, const char* routine);

// The warning "Can't move file pointer to desired location\n" + `which` + "\nError in <routine>
// Module".
void bruker_seek_warning(const char* which, const char* routine);
// Rewinds a stream; on failure the warning above and false.
bool bruker_rewind(std::FILE* file, const char* which, const char* routine);
// Rewinds the input and the two scratch files of a data reader, with the warning of the first
// that fails ("in data input file.", "in data temporary file 1.", "in temporary file 2.").
bool bruker_rewind_all(std::FILE* input, std::FILE* temp1, std::FILE* temp2, const char* routine);
