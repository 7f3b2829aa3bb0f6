// JCAMP-DX import: the ordinates. Each data line is an abscissa followed by ordinates, plain
// numbers (AFFN) or compressed text (ASDF): SQZ characters "@", "A"-"I", "a"-"i" give a value's
// sign and first digit, DIF characters "%", "J"-"R", "j"-"r" a difference to the last value, DUP
// characters "S"-"Z", "s" a repeat count of the token before. A line that follows one ending in
// DIF form repeats the last ordinate first (the check value), which is dropped. "$$" starts a
// comment. Values go to the scratch files as 32-bit floats, real parts to temp file 1.
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/import_files.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/jcamp.h"

namespace {

constexpr const char* DATA_ROUTINE = "JCAMP_Data";
constexpr int DATA_LINE_LIMIT = 4096;
constexpr int TOKEN_LIMIT = 150;
// The most values one scratch file may take: the complex points a native file can hold.
constexpr int64_t MAX_VALUES = INT32_MAX / 8;
// The file-size bound of a table (size_bound).
constexpr int64_t POINTS_PER_BYTE = 64;
constexpr int64_t LEAST_BOUND = int64_t{1} << 20;

void data_warning(const char* text) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in %s Module", text, DATA_ROUTINE);
    warning_box(message_buffer);
}

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// What ends a data line: the zero after a line read, or the line end where the line stands in
// the file.
bool ends_line(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}

bool equal_nocase(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The next token of `rest` split at `separators`; empty when none is left.
std::string_view next_token(std::string_view& rest, const char* separators) {
    const size_t start = rest.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const size_t end = std::min(rest.find_first_of(separators), rest.size());
    std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end);
    return token;
}

// The number that strtod reads at the start of [first, last), which ends at a separator or at the
// end of the line. The common forms (digits, a point, a minus sign, an exponent) are read without
// the C library's locale and character classes; the rest (a plus sign, hexadecimal, infinities,
// values out of range) go to strtod itself, so every text gives strtod's value.
double plain_number(const char* first, const char* last) {
    const char* digits = first + (first < last && *first == '-');
    if (digits < last && (is_digit_char(*digits) || *digits == '.')) {
        double v = 0;
        const auto [end, error] = std::from_chars(first, last, v);
        if (error == std::errc() && std::isfinite(v) && (end == last || (*end != 'x' && *end != 'X')))
            return v;
    }
    return std::strtod(first, nullptr);
}

// A repeat count from its digits, held below any count that could be written.
int64_t repeat_count(const char* digits) {
    int64_t n = 0;
    for (const char* p = digits; is_digit_char(*p); ++p)
        n = std::min<int64_t>(n * 10 + (*p - '0'), MAX_VALUES + 1);
    return n;
}

// The size of the file open as `input`, as the system gives it; 0 when it does not.
int64_t file_bytes(std::FILE* input) {
    struct stat info {};
    return fstat(fileno(input), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// The most values a table of a file of `bytes` may expand to, whatever its labels declare: plain
// and DIF values take a byte or more each, and a DUP count packs a flat run tightly, but not
// megapoints into a few bytes. At least a megapoint, at most what a data set takes.
int64_t size_bound(int64_t bytes) {
    return std::min(std::max(LEAST_BOUND, std::max<int64_t>(bytes, 0) * POINTS_PER_BYTE), MAX_VALUES);
}

// Floats to one scratch file, in blocks, counted and held to the file's bound. Values that are not
// numbers are written as 0 and added to `nan_values`. Or, given a row (write_into), into the real
// parts of the row's points in place of the file.
class value_writer {
   public:
    value_writer(std::FILE* file, int64_t& nan_values, int64_t input_bytes)
        : file_(file), nan_values_(nan_values), input_bytes_(input_bytes), limit_(size_bound(input_bytes)) {}
    bool put(float v) {
        if (written_ + used_ >= limit_) return too_many();
        buffer_[used_++] = v;
        return used_ < BLOCK || flush();
    }
    bool put_value(double v) { return put(to_float(v, nan_values_)); }
    // The values times `factor`, each as to_float gives it; none when they do not all fit.
    bool put_scaled(const double* values, int n, double factor) {
        if (!has_room(n)) return false;
        while (n > 0) {
            const int take = std::min(n, BLOCK - used_);
            float* out = buffer_ + used_;
            for (int i = 0; i < take; ++i) {
                const double v = factor * values[i];
                // to_float keeps a value within the float range as the cast does.
                out[i] = std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : to_float(v, nan_values_);
            }
            used_ += take;
            values += take;
            n -= take;
            if (used_ == BLOCK && !flush()) return false;
        }
        return true;
    }
    // Room for n more values; a warning when there is none.
    bool has_room(int64_t n) { return n <= limit_ - written_ - used_ || too_many(); }
    bool flush() {
        if (row_ && written_ + used_ > row_points_ && !spill_row()) return false;
        if (row_) {
            fcomplex* to = row_ + written_;
            for (int i = 0; i < used_; ++i) to[i] = fcomplex(buffer_[i], 0.0f);
        } else if (!bruker_write_floats(file_, buffer_, used_, DATA_ROUTINE)) {
            return false;
        }
        written_ += used_;
        used_ = 0;
        return true;
    }
    // From now on the values go into the real parts of `row`, the one row of `held`, each point
    // with an imaginary part of 0: the row the import hands over, made once, with no scratch file
    // between. A value past the row's end moves the values to the file, the row given back, and
    // the file takes the rest.
    void write_into(import_sample_rows& held, fcomplex* row, int64_t points) {
        held_ = &held;
        row_ = row;
        row_points_ = points;
    }
    // At the end of the table (after flush): true when the row holds it whole; otherwise a table
    // that ends short of the row goes to the file too (false after a warning when it could not).
    bool row_whole(bool& whole) {
        whole = row_ && written_ == row_points_;
        return whole || !row_ || spill_row();
    }

   private:
    // The values in the row so far to the file, the row given back.
    bool spill_row() {
        float piece[BLOCK];
        for (int64_t done = 0; done < written_;) {
            const int k = static_cast<int>(std::min<int64_t>(BLOCK, written_ - done));
            for (int i = 0; i < k; ++i) piece[i] = row_[done + i].real();
            if (!bruker_write_floats(file_, piece, k, DATA_ROUTINE)) return false;
            done += k;
        }
        row_ = nullptr;
        held_->release();
        return true;
    }
    bool too_many() {
        if (limit_ < MAX_VALUES)
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "A DUP count takes the JCAMP data past %lld points, more than a file of %lld bytes "
                          "can hold\n(compressed text packs at most %lld points a byte; %lld points are read "
                          "from a file of any size).\n\nError in %s Module",
                          static_cast<long long>(limit_), static_cast<long long>(input_bytes_),
                          static_cast<long long>(POINTS_PER_BYTE), static_cast<long long>(LEAST_BOUND),
                          DATA_ROUTINE);
        else
            std::snprintf(
                message_buffer, MESSAGE_BUFFER_SIZE,
                "The JCAMP data hold more points than a data set can take (%lld).\n\nError in %s Module",
                static_cast<long long>(MAX_VALUES), DATA_ROUTINE);
        warning_box(message_buffer);
        return false;
    }
    static constexpr int BLOCK = 1024;
    std::FILE* file_;
    int64_t& nan_values_;
    int64_t input_bytes_, limit_;
    float buffer_[BLOCK];
    int used_ = 0;
    int64_t written_ = 0;
    import_sample_rows* held_ = nullptr;
    fcomplex* row_ = nullptr;
    int64_t row_points_ = 0;
};

// Where a value goes: the real part (temp file 1, counted) or the imaginary part (temp file 2).
// A table of real values only leaves temp file 2 empty: the merge reads what it lacks as 0.
struct destination {
    value_writer* writer;
    int64_t* counter;
    double factor;
};

// A DUP count may take a table a little past the points its labels declare (a check value, a
// miscounted label), never far: a count of millions in a small file would fill gigabytes.
bool dup_within_declared(int64_t count, int64_t repeats, const jcamp_state& jcamp) {
    const int64_t declared = jcamp.declared_points;
    if (declared <= 0 || count + repeats <= 2 * declared + 16) return true;
    std::snprintf(
        message_buffer, MESSAGE_BUFFER_SIZE,
        "A DUP count takes the JCAMP data past the %lld points the file declares.\n\nError in %s Module",
        static_cast<long long>(declared), DATA_ROUTINE);
    warning_box(message_buffer);
    return false;
}

// Writes the point or points that a decoded token stands for; false after a warning.
bool JCAMP_put_value(int index, int64_t* counter, int16_t& last_was_dif, double factor, double value,
                     double& output, value_writer& out, const jcamp_state& jcamp) {
    if (index == 0 || (index == 1 && jcamp.dif_seen)) return true;  // abscissa, check value
    auto write = [&](int64_t times) {
        if (!out.has_room(times)) return false;
        for (int64_t i = 0; i < times; ++i) {
            if (last_was_dif) output += factor * value;
            if (!out.put_value(output)) return false;
        }
        if (counter) *counter += times;
        return true;
    };
    if (jcamp.dup_count) {
        if (!dup_within_declared(counter ? *counter : 0, jcamp.dup_count - 1, jcamp)) return false;
        const bool ok = write(jcamp.dup_count - 1);
        last_was_dif = 0;
        return ok;
    }
    if (jcamp.dif_flag) {
        last_was_dif = 1;
        return write(1);
    }
    last_was_dif = 0;
    output = factor * value;
    return write(1);
}

// Reads the lines of the ordinates.
class data_reader {
   public:
    data_reader(std::FILE* input, std::FILE* temp1, std::FILE* temp2, jcamp_state& jcamp, int64_t& nan_values)
        : jcamp_(jcamp),
          nan_values_(nan_values),
          lines_(input),
          real_(temp1, nan_values, file_bytes(input)),
          imaginary_(temp2, nan_values, file_bytes(input)) {}

    int read_table(cdff_header& h);
    int read_pages(cdff_header& h);
    bool flush() { return real_.flush() && imaginary_.flush(); }
    // A table of real values only goes into the row (value_writer::write_into).
    void read_into(import_sample_rows& held, fcomplex* row, int64_t points) {
        real_.write_into(held, row, points);
    }
    bool row_whole(bool& whole) { return real_.row_whole(whole); }

   private:
    enum class part { real, imaginary };

    bool next_line();
    int take_plain_ahead(part p);
    bool take_line(part p);
    int split_numbers(const char* text, const char* last, bool plain_only, const char** stop = nullptr);
    bool put_numbers(int count, const destination& to);
    bool take_compressed(const char* text, const destination& to);
    destination destination_of(part p);
    void start_page();
    void close_page(bool first_mark);
    bool no_points() const;
    bool take_block_factor(const char* line);
    void start_table(part kind);
    bool next_block();
    bool cut_short() const;

    jcamp_state& jcamp_;
    int64_t& nan_values_;
    block_line_reader lines_;
    value_writer real_, imaginary_;
    char line_[DATA_LINE_LIMIT + 1] = {};
    const char* line_end_ = line_;  // the zero that ends the line's text
    // The ordinates of a plain line (a number and a separator at least each).
    static constexpr int LINE_NUMBERS = DATA_LINE_LIMIT / 2 + 1;
    double numbers_[LINE_NUMBERS] = {};
    bool overlong_ = false;
    bool plain_table_ = false;  // (X++(Y..Y)): real values only, counted
    // Decoding across lines.
    double value_ = 0, previous_ = 0, output_ = 0;
    int16_t last_was_dif_ = 0;
    bool ended_dif_ = false;
    // Counts of pages and blocks.
    int64_t real_count_ = 0, imaginary_count_ = 0, point_count_ = 0;
    bool mark_met_ = false, end_met_ = false;
    int64_t pages_ = 1;
    // The first page whose count differs: the first table's count and this page's.
    struct {
        bool met = false;
        int64_t first = 0, real = 0, imaginary = 0;
    } uneven_;
    // The ##YFACTOR of the block of the next table, not yet taken.
    double block_factor_ = 1;
    bool block_factor_given_ = false;
};

// False at the end of the file. A line longer than the limit is read whole and marked.
bool data_reader::next_line() {
    const int stored = lines_.read(line_, DATA_LINE_LIMIT);
    if (stored < 0) return false;
    overlong_ = stored >= DATA_LINE_LIMIT;
    line_end_ = line_ + (stored > 0 ? stored : static_cast<int>(sizeof BLANK_LINE_TEXT) - 1);
    if (overlong_) {
        char rest[DATA_LINE_LIMIT + 1];
        while (lines_.read(rest, DATA_LINE_LIMIT) >= DATA_LINE_LIMIT) {
        }
    }
    return true;
}

destination data_reader::destination_of(part p) {
    if (plain_table_ || p == part::real) return {&real_, &real_count_, jcamp_.real_factor};
    return {&imaginary_, &imaginary_count_, jcamp_.imaginary_factor};
}

// The next line, when it is one of plain numbers and separators only that stands whole in the
// reader's block, read where it stands: as take_line would read it after next_line, without its
// copy. 1 when it was taken, 0 after a warning, -1 when it goes the common road (nothing of it
// was passed over): a line of any other character, one the reader would cut or pass in pieces,
// one whose line end's partner byte is not in the block yet.
int data_reader::take_plain_ahead(part p) {
    if (jcamp_.compressed) return -1;
    const std::string_view bytes = lines_.ahead();
    if (bytes.empty()) return -1;
    const char* stop = nullptr;
    const int count = split_numbers(bytes.data(), bytes.data() + bytes.size(), true, &stop);
    if (count < 0 || *stop == '\0') return -1;
    const auto length = static_cast<size_t>(stop - bytes.data());
    if (length + 1 >= bytes.size() || length >= DATA_LINE_LIMIT) return -1;
    const char partner = *stop == '\r' ? '\n' : '\r';
    lines_.pass(length + 1 + (stop[1] == partner ? 1 : 0));
    jcamp_.dif_seen = ended_dif_ ? 1 : 0;
    return put_numbers(count, destination_of(p)) ? 1 : 0;
}

// The values of one data line. Labels, comments and empty lines hold none and leave the decoding
// as it was. A line of plain numbers and separators only is read in one pass; every other line
// is judged whole first (comment, label, compressed form).
bool data_reader::take_line(part p) {
    if (!jcamp_.compressed && !overlong_) {
        const int count = split_numbers(line_, line_end_, true);
        if (count >= 0) {
            jcamp_.dif_seen = ended_dif_ ? 1 : 0;
            return put_numbers(count, destination_of(p));
        }
    }
    char* text = line_ + std::strspn(line_, " \t");
    if (char* comment = std::strstr(text, "$$")) *comment = '\0';
    if (*text == '\0' || std::strcmp(text, BLANK_LINE_TEXT) == 0 || std::strncmp(text, "##", 2) == 0)
        return true;
    if (overlong_) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "A JCAMP data line is longer than %d characters.\n\nError in %s Module",
                      DATA_LINE_LIMIT - 1, DATA_ROUTINE);
        warning_box(message_buffer);
        return false;
    }
    if (!jcamp_.compressed && JCAMP_is_compressed(text)) jcamp_.compressed = 1;
    jcamp_.dif_seen = ended_dif_ ? 1 : 0;
    const destination to = destination_of(p);
    return jcamp_.compressed ? take_compressed(text, to)
                             : put_numbers(split_numbers(text, line_end_, false), to);
}

// The numbers of a line split at separators, the abscissa (the first) passed over, into numbers_;
// their count. The line ends at its zero, CR or LF (`stop` takes where), and no number reaches
// past `last`. With `plain_only`, -1 for a line that needs judging whole: one without a number,
// one of more numbers than a line of the reader holds, or one with a character that
// JCAMP_is_compressed would not pass as plain or that may start a comment, label or empty-line
// text.
int data_reader::split_numbers(const char* text, const char* last, bool plain_only, const char** stop) {
    const char* p = text;
    int count = -1;
    for (;;) {
        while (is_separator(*p)) ++p;
        if (ends_line(*p)) {
            if (stop) *stop = p;
            return plain_only && count < 0 ? -1 : std::max(count, 0);
        }
        if (count >= LINE_NUMBERS) return plain_only ? -1 : count;
        const char* const token = p;
        // The common plain number: a digit or point, or a minus sign and one of them, first, read
        // to a separator or the line end. Read without its exponent: a number that has one takes
        // the character-by-character road below, which tells a plain exponent from a compressed
        // form. It is never infinite: a number beyond the range is an error of std::from_chars.
        if (plain_only && count >= 0) {
            const char* digits = p + (*p == '-');
            if (is_digit_char(*digits) || *digits == '.') {
                const auto [end, error] = std::from_chars(p, last, numbers_[count], std::chars_format::fixed);
                if (error == std::errc() && (is_separator(*end) || ends_line(*end))) {
                    p = end;
                    ++count;
                    continue;
                }
            }
        }
        if (!plain_only) {
            while (!ends_line(*p) && !is_separator(*p)) ++p;
        } else {
            // The rules of JCAMP_is_compressed: a sign only where a number starts, an exponent
            // letter only between a digit or point and a signed digit.
            for (bool number_started = false;; ++p) {
                const char c = *p;
                if (is_digit_char(c) || c == '.') {
                    number_started = true;
                } else if (c == '+' || c == '-') {
                    if (number_started) return -1;
                } else if ((c == 'E' || c == 'e') && number_started && (p[1] == '+' || p[1] == '-') &&
                           is_digit_char(p[2])) {
                    ++p;
                } else if (ends_line(c) || is_separator(c)) {
                    break;
                } else {
                    return -1;
                }
            }
        }
        if (count >= 0) numbers_[count] = plain_number(token, p);
        ++count;
    }
}

bool data_reader::put_numbers(int count, const destination& to) {
    if (!to.writer->put_scaled(numbers_, count, to.factor)) return false;
    *to.counter += count;
    if (count > 0) ended_dif_ = false;
    return true;
}

bool data_reader::take_compressed(const char* text, const destination& to) {
    int position = 0;
    for (int index = 0;; ++index) {
        const int got = JCAMP_decode_line(previous_, text, position, value_, jcamp_);
        if (got == 0) return true;
        if (got < 0) {
            std::snprintf(
                message_buffer, MESSAGE_BUFFER_SIZE,
                "The character '%c' of this JCAMP data line is no compressed form:\n%.80s\n\nError in %s "
                "Module",
                text[position], text, DATA_ROUTINE);
            warning_box(message_buffer);
            return false;
        }
        if (!JCAMP_put_value(index, to.counter, last_was_dif_, to.factor, value_, output_, *to.writer,
                             jcamp_))
            return false;
        if (index > 0 && !jcamp_.dup_count) ended_dif_ = jcamp_.dif_flag != 0;
    }
}

// A damaged table (a lost line, a miscoded DUP) reads as more or fewer points than its labels
// declare: the points read are kept, and the user is told.
void say_count_against_declared(int64_t count, int64_t declared) {
    if (declared <= 0 || count == declared) return;
    std::snprintf(
        message_buffer, MESSAGE_BUFFER_SIZE,
        "The JCAMP data hold %lld points where the file declares %lld: the %lld points read are kept.",
        static_cast<long long>(count), static_cast<long long>(declared), static_cast<long long>(count));
    warning_box(message_buffer);
}

bool data_reader::cut_short() const {
    data_warning("The JCAMP data end before their ##END line: the file is cut short.");
    return false;
}

int data_reader::read_table(cdff_header& h) {
    plain_table_ = true;
    for (;;) {
        // A line of plain numbers is no end of the table.
        const int plain = take_plain_ahead(part::real);
        if (plain >= 0) {
            if (plain == 0) return 0;
            continue;
        }
        if (!next_line()) return cut_short();
        const char* text = line_;
        while (*text == ' ') ++text;
        // The table ends at a line of nothing but "=" or at ##END (the label before its "="); a
        // line whose first character after them is no "#" is neither.
        const char* first = text;
        while (*first == '=') ++first;
        if (*first == '#' || *first == '\0') {
            std::string_view rest(text);
            std::string_view label = next_token(rest, "=");
            while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
            if (label.empty() || equal_nocase(label, "##END")) break;
            // A second table in the block would be read on as more points of the first.
            if (equal_nocase(label, "##XYDATA")) {
                std::string line = text;
                line.erase(line.find_last_not_of(" \t\r\n") + 1);
                data_warning(("The JCAMP data give a second table in one block (" + line +
                              "):\na block holds one table.\nImport refused.")
                                 .c_str());
                return 0;
            }
        }
        if (!take_line(part::real)) return 0;
    }
    if (real_count_ == 0) {
        data_warning("The JCAMP file holds no data points.");
        return 0;
    }
    say_count_against_declared(real_count_, jcamp_.declared_points);
    h.points[0] = static_cast<int32_t>(real_count_);
    h.points[1] = 1;
    return 1;
}

void data_reader::start_page() {
    jcamp_.dif_seen = 0;
    ended_dif_ = false;
    ++pages_;
}

// The values counted since the last mark must make a page as long as the first one: a real
// page, and an imaginary page when there is one. The first mark takes the length. The counts of
// the first page that differs are kept for the reason.
void data_reader::close_page(bool first_mark) {
    const int64_t before = point_count_;
    if (first_mark) {
        point_count_ = real_count_;
    } else if (real_count_ != 0 && real_count_ != point_count_) {
        point_count_ = 0;
    }
    if (imaginary_count_ != 0 && point_count_ != 0 && imaginary_count_ != point_count_) point_count_ = 0;
    if (point_count_ == 0 && !uneven_.met)
        uneven_ = {true, first_mark ? real_count_ : before, real_count_, imaginary_count_};
    real_count_ = imaginary_count_ = 0;
}

bool data_reader::no_points() const {
    if (!uneven_.met && !mark_met_ && !end_met_) {
        data_warning(
            "The JCAMP table ends after its first page: no second page or end line gives the length of "
            "its pages.");
    } else if (!uneven_.met) {
        data_warning("The JCAMP tables hold no data points.");
    } else if (uneven_.first == 0) {
        data_warning("The first JCAMP table holds no real values: the length of the tables is not known.");
    } else {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The JCAMP tables hold different numbers of points: the first real table holds %lld, "
                      "a page or block %lld real and %lld imaginary values.\n\nError in %s Module",
                      static_cast<long long>(uneven_.first), static_cast<long long>(uneven_.real),
                      static_cast<long long>(uneven_.imaginary), DATA_ROUTINE);
        warning_box(message_buffer);
    }
    return false;
}

// The part and table of an ##XYDATA= line of real or imaginary values: 1 real, 2 imaginary, 0 for
// any other line.
int xydata_table(const char* line) {
    std::string_view rest(line);
    if (!equal_nocase(next_token(rest, " =\r\n"), "##XYDATA")) return 0;
    const std::string_view table = next_token(rest, " =\r\n");
    return equal_nocase(table, "(X++(R..R))") ? 1 : equal_nocase(table, "(X++(I..I))") ? 2 : 0;
}

// A label among the blocks of a linked XYDATA file: ##YFACTOR gives the factor of the table that
// follows it. False for any other line.
bool data_reader::take_block_factor(const char* line) {
    std::string_view rest(line + std::strspn(line, " \t"));
    if (!equal_nocase(next_token(rest, "="), "##YFACTOR")) return false;
    std::string value(rest.substr(std::min(rest.size(), size_t{1})));  // after the "="
    value = value.substr(0, value.find("$$"));
    block_factor_ = whole_token_number(value);
    block_factor_given_ = true;
    return true;
}

// A table of the part `kind` starts: the factor its block gave, where one did, is its factor.
void data_reader::start_table(part kind) {
    start_page();
    if (!block_factor_given_) return;
    block_factor_given_ = false;
    float factor = to_float(block_factor_, nan_values_);
    JCAMP_settle_factor(factor, "##YFACTOR=");
    if (kind == part::real) {
        jcamp_.real_factor = factor;
    } else {
        // The writer's conjugation, which the labels gave the first table, holds for this one too.
        jcamp_.imaginary_factor = jcamp_.imaginary_factor < 0 ? -factor : factor;
    }
}

// Passes over lines to the next ##XYDATA block of real or imaginary values, taking its
// ##YFACTOR; false at the end of the file.
bool data_reader::next_block() {
    while (next_line()) {
        if (take_block_factor(line_)) continue;
        if (xydata_table(line_)) return true;
    }
    return false;
}

int data_reader::read_pages(cdff_header& h) {
    const bool blocks = jcamp_.data_form == 4 || jcamp_.data_form == 5;
    part kind = (jcamp_.data_form == 3 || jcamp_.data_form == 5) ? part::imaginary : part::real;
    bool classify = false;  // the line after a table line is data
    for (;;) {
        // A line of plain numbers is a data line.
        const int plain = take_plain_ahead(kind);
        if (plain >= 0) {
            if (plain == 0) return 0;
            classify = true;
            continue;
        }
        // Every proper end of the table leaves the loop below: the end of the file cuts it short.
        if (!next_line()) return cut_short();
        // In a linked XYDATA file the real and imaginary tables of a FID may stand in one block,
        // each after its own ##XYDATA= line and labels.
        if (blocks) {
            if (take_block_factor(line_)) continue;
            if (const int table = xydata_table(line_ + std::strspn(line_, " \t"))) {
                // A block holds one table of each part: a second one of the same part would be
                // read on as more points of the first.
                if ((table == 1) == (kind == part::real)) {
                    std::string text = line_ + std::strspn(line_, " \t");
                    text.erase(text.find_last_not_of(" \t\r\n") + 1);
                    data_warning(("The JCAMP data give a second table of " +
                                  std::string(table == 1 ? "real" : "imaginary") + " values in one block (" +
                                  text + "):\na block holds one table of each part.\nImport refused.")
                                     .c_str());
                    return 0;
                }
                kind = table == 1 ? part::real : part::imaginary;
                start_table(kind);
                classify = false;
                continue;
            }
        }
        if (!classify) {
            if (!take_line(kind)) return 0;
            classify = true;
            continue;
        }
        const int k = JCAMP_page(line_);
        if (k == JCAMP_COMMENT) continue;
        if (k == JCAMP_NONE) break;
        if (k == JCAMP_DATA_LINE) {
            if (!take_line(kind)) return 0;
        } else if (k == JCAMP_REAL_TABLE || k == JCAMP_IMAGINARY_TABLE) {
            // Pages come in pairs, the real page and then its imaginary one: a page of the other
            // part would be read into the wrong pair, leaving one part of a row zero.
            const bool real = k == JCAMP_REAL_TABLE;
            if (!blocks && jcamp_.data_form == 2 && real != (pages_ % 2 == 0)) {
                std::string text = line_ + std::strspn(line_, " \t");
                text.erase(text.find_last_not_of(" \t\r\n") + 1);
                data_warning(("The JCAMP page N=" + std::to_string(pages_ + 1) + " gives a table of " +
                              (real ? "real" : "imaginary") + " values (" + text +
                              "):\nthe pages alternate, each real page followed by its imaginary one.\n"
                              "Import refused.")
                                 .c_str());
                return 0;
            }
            kind = real ? part::real : part::imaginary;
            start_page();
            classify = false;
        } else if (k == JCAMP_PAGE_MARK) {
            close_page(!mark_met_);
            mark_met_ = true;
            kind = part::imaginary;  // until a table line says which part follows
        } else if (!blocks) {        // the end of the NTUPLES table: later blocks are not its pages
            if (mark_met_) close_page(false);
            break;
        } else {
            close_page(!end_met_);
            end_met_ = true;
            // ##BLOCKS counts the link block or only the blocks it links, as writers differ: the
            // blocks it may count are read, and a block that completes a real and imaginary pair
            // whatever it says.
            const bool pair_open = pages_ % 2 == 1;
            if (--jcamp_.block_count < 1 && !pair_open) break;
            if (!next_block()) {
                // A real table whose imaginary one never comes: its imaginary parts stay 0.
                if (pair_open && kind == part::real)
                    warning_box(
                        "The JCAMP data end after a table of real values with no table of imaginary "
                        "values to pair it: the imaginary parts are 0.");
                break;
            }
            kind = xydata_table(line_) == 1 ? part::real : part::imaginary;
            start_table(kind);
            classify = false;
        }
    }
    if (point_count_ == 0) return no_points();
    h.points[0] = static_cast<int32_t>(point_count_);
    h.points[1] = static_cast<int32_t>(std::min<int64_t>(pages_ / 2, INT32_MAX));
    return 1;
}

// Reads `n` floats at `offset` (what the file does not hold reads as 0), or writes them; false
// after a warning.
bool read_values(std::FILE* file, int64_t offset, float* values, int64_t n, const char* which) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        bruker_seek_warning(which, DATA_ROUTINE);
        return false;
    }
    const size_t got = std::fread(values, sizeof(float), static_cast<size_t>(n), file);
    std::fill(values + got, values + n, 0.0f);
    return true;
}

bool write_values(std::FILE* file, int64_t offset, const float* values, int64_t n, const char* which) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        bruker_seek_warning(which, DATA_ROUTINE);
        return false;
    }
    return bruker_write_floats(file, values, n, DATA_ROUTINE);
}

// Reverses the `n` floats of `file` at `offset` in place, a piece from each end at a time: memory
// stays at two pieces, whatever the length of the row.
bool reverse_values(std::FILE* file, int64_t offset, int64_t n, const char* which) {
    constexpr int64_t PIECE = int64_t{1} << 15;
    std::vector<float> low(static_cast<size_t>(std::min(PIECE, n / 2))), high(low.size());
    for (int64_t lo = 0, hi = n; hi - lo > 1;) {
        const int64_t k = std::min(PIECE, (hi - lo) / 2);
        constexpr int64_t F = sizeof(float);
        if (!read_values(file, offset + lo * F, low.data(), k, which) ||
            !read_values(file, offset + (hi - k) * F, high.data(), k, which))
            return false;
        std::reverse(low.begin(), low.begin() + k);
        std::reverse(high.begin(), high.begin() + k);
        if (!write_values(file, offset + lo * F, high.data(), k, which) ||
            !write_values(file, offset + (hi - k) * F, low.data(), k, which))
            return false;
        lo += k;
        hi -= k;
    }
    return true;
}

// Every row written with a rising abscissa is stored the other way round. A scratch file that
// holds no values (the imaginary part of a table of real values) stays empty: the merge reads what
// it lacks as 0.
bool reverse_rows(std::FILE* temp1, std::FILE* temp2, const cdff_header& h) {
    const int64_t n = h.points[0];
    const int64_t rows = std::max(h.points[1], 1);
    if (n < 2) return true;
    for (auto [file, which] :
         {std::pair{temp1, "in data temporary file 1.\n"}, std::pair{temp2, "in temporary file 2.\n"}}) {
        if (file_length(file) == 0) continue;
        for (int64_t r = 0; r < rows; ++r)
            if (!reverse_values(file, r * n * static_cast<int64_t>(sizeof(float)), n, which)) return false;
    }
    return true;
}

}  // namespace

void JCAMP_settle_factor(float& factor, const char* label) {
    if (std::isfinite(factor) && factor != 0) return;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "The file gives %s %g, which makes every ordinate %s:\nthe ordinates are read unscaled (a "
                  "factor of 1).",
                  label, static_cast<double>(factor), factor == 0 ? "0" : "no number");
    warning_box(message_buffer);
    factor = std::copysign(1.0f, factor);
}

int JCAMP_asdf_char(char c, char* token, int& length, jcamp_state& jcamp) {
    auto put = [&](char sign, int digit) {
        if (sign) token[length++] = sign;
        token[length++] = static_cast<char>('0' + digit);
        return 1;
    };
    if (c == '@') return put('+', 0);
    if (c >= 'A' && c <= 'I') return put('+', c - 'A' + 1);
    if (c >= 'a' && c <= 'i') return put('-', c - 'a' + 1);
    if (c == '%' || (c >= 'J' && c <= 'R') || (c >= 'j' && c <= 'r')) {
        jcamp.dif_flag = 1;
        if (c == '%') return put('+', 0);
        return c <= 'R' ? put('+', c - 'J' + 1) : put('-', c - 'j' + 1);
    }
    if ((c >= 'S' && c <= 'Z') || c == 's') {
        jcamp.dup_count = 1;
        return put(0, c == 's' ? 9 : c - 'S' + 1);
    }
    if (c == '+' || c == '-') {
        token[length++] = c;
        return 1;
    }
    return 0;
}

int JCAMP_decode_line(double& previous, const char* line, int& position, double& value, jcamp_state& jcamp) {
    char token[TOKEN_LIMIT + 1];
    int length = 0;
    jcamp.dup_count = 0;
    jcamp.dif_flag = 0;
    int p = position;
    while (is_separator(line[p])) ++p;
    position = p;
    const char first = line[p];
    if (first == '\0' || first == '\r' || first == '\n') return 0;
    if (!is_digit_char(first) && first != '.') {
        if (!JCAMP_asdf_char(first, token, length, jcamp)) return -1;
        ++p;
    }
    bool point = false;
    for (char c = line[p]; length < TOKEN_LIMIT; c = line[++p]) {
        if (c == '.' && !point && !jcamp.dup_count)
            point = true;
        else if (!is_digit_char(c))
            break;
        token[length++] = c;
    }
    token[length] = '\0';
    position = p;
    if (jcamp.dup_count) {
        jcamp.dup_count = repeat_count(token);
        return 1;
    }
    previous = value;
    // A leading plus sign is the one form of the token that plain_number leaves to strtod.
    const char* digits = token + (token[0] == '+');
    value = plain_number(digits, token + length);
    return 1;
}

int JCAMP_is_compressed(const char* line) {
    bool after_separator = true;
    for (int i = 0; line[i]; ++i) {
        const char c = line[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '=') {
            after_separator = true;
        } else if (c == '+' || c == '-') {
            if (i > 0 && !after_separator) return 1;
        } else if (c == '\r' || c == '\n' || c == '.' || is_digit_char(c)) {
            after_separator = false;
        } else if ((c == 'E' || c == 'e') && i > 0 && (is_digit_char(line[i - 1]) || line[i - 1] == '.') &&
                   (line[i + 1] == '+' || line[i + 1] == '-') && is_digit_char(line[i + 2])) {
            ++i;  // the exponent of a plain number such as 1.5E+03, and its sign
        } else {
            return 1;
        }
    }
    return 0;
}

int JCAMP_page(const char* line) {
    std::string_view rest(line + std::strspn(line, " \t"));
    if (rest.empty() || rest.substr(0, 2) == "$$" || rest == BLANK_LINE_TEXT) return JCAMP_COMMENT;
    const std::string_view first = next_token(rest, " =\r\n");
    if (first.empty()) return JCAMP_NONE;
    if (equal_nocase(first, "##PAGE")) return JCAMP_PAGE_MARK;
    if (equal_nocase(first, "##END")) return JCAMP_END_LINE;
    if (!equal_nocase(first, "##DATA")) return JCAMP_DATA_LINE;
    if (!equal_nocase(next_token(rest, " =\r\n"), "TABLE")) return JCAMP_NONE;
    const std::string_view table = next_token(rest, " =,\r\n");
    if (table.empty()) return JCAMP_NONE;
    if (equal_nocase(table, "(X++(R..R))")) return JCAMP_REAL_TABLE;
    if (equal_nocase(table, "(X++(I..I))")) return JCAMP_IMAGINARY_TABLE;
    return JCAMP_DATA_LINE;
}

int16_t JCAMP_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
                   cdff_header& h, jcamp_state& jcamp, int64_t& nan_values) {
    if (!bruker_rewind(temp1, "in data temporary file 1.\n", DATA_ROUTINE) ||
        !bruker_rewind(temp2, "in temporary file 2.\n", DATA_ROUTINE))
        return 0;
    // The pages of a table are as long as ##VAR_DIM (or ##$TD) gives.
    if (jcamp.data_class == 2 && jcamp.declared_points <= 0 && h.points[0] > 0)
        jcamp.declared_points = h.points[0];
    data_reader reader(input, temp1, temp2, jcamp, nan_values);
    // A single table of real values that declares its points goes straight into the row the data
    // set then holds, of that length; a table that reads otherwise goes on in the scratch file.
    fcomplex* row = nullptr;
    if (held && jcamp.data_form == 1 && jcamp.declared_points >= 2 &&
        jcamp.declared_points <= size_bound(file_bytes(input)) &&
        (row = held->add(static_cast<long>(jcamp.declared_points))))
        reader.read_into(*held, row, jcamp.declared_points);
    const int read = jcamp.data_form == 1 ? reader.read_table(h) : reader.read_pages(h);
    bool in_row = false;
    if (!read || !reader.flush() || !reader.row_whole(in_row)) return 0;
    if (in_row) {
        if (jcamp.reverse) std::reverse(row, row + jcamp.declared_points);
        return 1;
    }
    if (jcamp.reverse && !reverse_rows(temp1, temp2, h)) return 0;
    return 1;
}
