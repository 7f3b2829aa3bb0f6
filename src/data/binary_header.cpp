// Binary headers of types 1 (1032 bytes, two dimensions) and 2 (4104 bytes, four dimensions),
// the classification of a file before it is opened, and the typed value readers and writers.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "data/byte_order.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/file_stepping.h"
#include "data/jcampdxb.h"
#include "data/services.h"
#include "data/tailer.h"
#include "data/version.h"

namespace {

// The larger type sets the image size: 4104 / 4 = 1026 words. Type 1 uses only the first 258 of
// them (1032 bytes).
constexpr int MAX_HEADER_WORDS = TYPE2_HEADER_BYTES / 4;
constexpr int SHORT_HEADER_WORDS = 256;  // a header length below this has no dimension 2 or texts
// Groups 1 to 4 fill words 96-135, 136-175, 176-215 and 216-255. The type-1 texts start at word
// 204, inside group 3, so type 1 has room for two groups only; the type-2 texts start right after
// group 4.
constexpr int GROUP_BASE = 96;
constexpr int GROUP_WORDS = 40;
// The list grows upwards from here and must end before GROUP_BASE, which leaves it at most 76
// words.
constexpr int D1_LIST_WORD = 20;
constexpr int VERSION_WORD = 6;

// Where the texts and single values lie, and how long each text may be when written.
struct text_layout {
    // Word indexes into the image, not byte offsets. The type-1 comment starts at word 236, byte
    // 944, and its 88 bytes end exactly at 1032, the size of that header, so no type-1 text can
    // grow without moving others.
    int temperature, pulse_program, pulse_length, delay, averages, user, date, comment;
    int date_bytes, comment_bytes;
    int comment_written;  // characters of the comment a writer stores
};
// Type 1 stores no more of the comment than its reader keeps, so a saved title reads back whole.
constexpr text_layout type1_layout = {204, 205, 215, 216, 217, 218, 228, 236, 32, 88, 83};
constexpr text_layout type2_layout = {256, 260, 257, 258, 259, 290, 300, 310, 40, 128, 127};
constexpr int NAME_BYTES = 40;  // pulse program and user, both types
// Readers of both types keep at most these many characters.
constexpr int READ_DATE_MAX = 31;
// The reader adds a zero byte, so the comment field of cdff_header needs at least 84 bytes and the
// date field at least 32.
constexpr int READ_COMMENT_MAX = 83;

// A header image: words in machine order.
struct header_image {
    // Starts all zero: put_text relies on this for its padding and its closing zero byte, and
    // words that no writer sets go to the file as 0.
    uint32_t w[MAX_HEADER_WORDS] = {};

    int32_t get_int(int i) const { return static_cast<int32_t>(w[i]); }
    // The bits are copied rather than read through a cast pointer, which the aliasing rules of C++
    // do not allow.
    float get_float(int i) const {
        float f;
        std::memcpy(&f, &w[i], sizeof f);
        return f;
    }
    void put_int(int i, int32_t v) { w[i] = static_cast<uint32_t>(v); }
    void put_float(int i, float v) { std::memcpy(&w[i], &v, sizeof v); }

    // Copies at most `area` - 1 (and at most `max`) characters of `text` into the area at word i
    // (zero-padded).
    void put_text(int i, int area, const char* text, int max = INT_MAX) {
        // At most area - 1 characters leave a zero byte at the end of the area. For the type-1
        // comment the limit is min(87, 83) = 83, for the type-2 comment min(127, 127) = 127.
        size_t n = strnlen(text, static_cast<size_t>(std::min(area - 1, max)));
        std::memcpy(reinterpret_cast<char*>(w) + 4 * i, text, n);
    }
    // At most `max` characters from the area at word i, stopping at a zero byte.
    void get_text(int i, int area, int max, char* out) const {
        const char* src = reinterpret_cast<const char*>(w) + 4 * i;
        // The area need not hold a zero byte: the count stops at the smaller of `area` and `max`,
        // so the next field is not read. `out` needs room for that many characters and one more.
        size_t n = strnlen(src, static_cast<size_t>(area < max ? area : max));
        std::memcpy(out, src, n);
        out[n] = '\0';
    }
};

int group_base(int dimension) {
    return GROUP_BASE + GROUP_WORDS * (dimension - 1);
}

// `d` is 1-based. The per-dimension arrays are indexed by d - 1, but acq_order by d itself. The
// decimation and firmware words are repeated in every group written, though get_group takes them
// from group 1 alone.
void put_group(header_image& img, const cdff_header& h, int d) {
    const int b = group_base(d), i = d - 1;
    img.put_int(b + 0, h.points[i]);
    img.put_int(b + 1, h.acquisition_mode[i]);
    img.put_int(b + 2, h.domain[i]);
    img.put_int(b + 3, h.axis_type[i]);
    img.put_int(b + 4, h.decimation);
    img.put_int(b + 5, h.dsp_firmware);
    const int order = h.acq_order[d];
    // An order outside 1 to 4 is replaced by the dimension's own number, so 0 or 7 in dimension 2
    // is stored as 2. get_group applies the same rule when reading.
    img.put_int(b + 6, (order >= 1 && order <= 4) ? order : d);
    img.put_float(b + 16, h.sweep_width[i]);
    img.put_float(b + 17, h.frequency[i]);
    img.put_float(b + 18, h.offset[i]);
    img.put_int(b + 19, h.group_word19[i]);
    img.put_int(b + 20, h.group_word20[i]);
    img.put_float(b + 21, h.phase_A[i]);
    img.put_float(b + 22, h.phase_B[i]);
    img.put_float(b + 23, h.total_lb[i]);
}

// Dimension 1 or 2 from its group. Dimension 1 forces its domain to 0 or 1 and carries the
// decimation and firmware words; dimension 2 keeps its domain as stored and has at least 1 point.
void get_group(const header_image& img, cdff_header& h, int d) {
    const int b = group_base(d), i = d - 1;
    h.points[i] = img.get_int(b + 0);
    if (d > 1 && h.points[i] < 1) h.points[i] = 1;
    h.acquisition_mode[i] = static_cast<int16_t>(img.w[b + 1] & 0xFFFF);
    const int32_t domain = img.get_int(b + 2);
    // A stored domain of 2 becomes 0 in dimension 1 but stays 2 in dimension 2.
    h.domain[i] = (d == 1) ? (domain == 1 ? 1 : 0) : static_cast<int16_t>(domain);
    const int32_t order = img.get_int(b + 6);
    h.acq_order[d] = (order >= 1 && order <= 4) ? order : d;
    // The stored axis type counts only while get_axis_from_header() says so; otherwise the default
    // replaces it.
    h.axis_type[i] = static_cast<int16_t>(get_axis_from_header() ? img.get_int(b + 3) : get_default_axis());
    if (d == 1) {
        h.decimation = img.get_int(b + 4);
        h.dsp_firmware = img.get_int(b + 5);
    }
    h.sweep_width[i] = img.get_float(b + 16);
    h.frequency[i] = img.get_float(b + 17);
    h.offset[i] = img.get_float(b + 18);
    h.group_word19[i] = img.get_int(b + 19);
    h.group_word20[i] = img.get_int(b + 20);
    h.phase_A[i] = img.get_float(b + 21);
    h.phase_B[i] = img.get_float(b + 22);
    h.total_lb[i] = img.get_float(b + 23);
    // The acquisition time has no word in the group. It is derived here, once the point count and
    // the other values of the dimension are in place.
    h.acq_time[i] = static_cast<float>(h.points[i] * h.get_dwell_time(d));
}

// Dimension 2 of a header too short to hold its group.
void set_missing_dimension2(cdff_header& h) {
    h.points[1] = 1;
    h.domain[1] = 0;
    h.axis_type[1] = static_cast<int16_t>(get_default_axis());
    // -1 stands for a value the header did not give; set_missing_texts uses the same mark for
    // pulse length, delay and averages.
    h.sweep_width[1] = h.frequency[1] = h.offset[1] = -1.0f;
    h.group_word19[1] = h.group_word20[1] = 0;
    h.phase_A[1] = h.phase_B[1] = h.total_lb[1] = 0.0f;
}

void put_texts(header_image& img, const cdff_header& h, const text_layout& at) {
    img.put_float(at.temperature, h.temperature);
    img.put_text(at.pulse_program, NAME_BYTES, h.pulse_program);
    img.put_float(at.pulse_length, h.pulse_length);
    img.put_float(at.delay, h.delay);
    img.put_int(at.averages, h.averages);
    img.put_text(at.user, NAME_BYTES, h.user);
    img.put_text(at.date, at.date_bytes, h.date);
    img.put_text(at.comment, at.comment_bytes, h.comment, at.comment_written);
}

void get_texts(const header_image& img, cdff_header& h, const text_layout& at) {
    h.temperature = img.get_float(at.temperature);
    img.get_text(at.pulse_program, NAME_BYTES, NAME_BYTES - 1, h.pulse_program);
    h.pulse_length = img.get_float(at.pulse_length);
    h.delay = img.get_float(at.delay);
    h.averages = img.get_int(at.averages);
    img.get_text(at.user, NAME_BYTES, NAME_BYTES - 1, h.user);
    img.get_text(at.date, at.date_bytes, READ_DATE_MAX, h.date);
    img.get_text(at.comment, at.comment_bytes, READ_COMMENT_MAX, h.comment);
}

void set_missing_texts(cdff_header& h) {
    h.pulse_program[0] = h.user[0] = h.date[0] = '\0';
    h.pulse_length = h.delay = -1.0f;
    h.averages = -1;
    std::strcpy(h.comment, "Read in a short header file (<256 words).");
}

// The highest dimension with more than one point decides, even if a lower one has a single point:
// points 512, 1, 8, 1 give 3 with `max` 4, but 1 with `max` 2.
int count_dimensions(const cdff_header& h, int max) {
    for (int d = max; d >= 2; --d)
        if (h.points[d - 1] > 1) return d;
    return 1;
}

// Builds the whole header in memory and writes it with one call at the stream's current position;
// write_header rewinds first. 1 when every byte was accepted by the stream, else 0.
int write_binary_header(std::FILE* stream, const cdff_header& h, int type) {
    const bool two = type == 2;
    header_image img;
    img.put_int(0, CDFF_KEY_WORD);
    // The length word is two words less than what is written (1026 or 258). For type 1 it equals
    // SHORT_HEADER_WORDS, which is just enough for the reader to take dimension 2 and the texts.
    img.put_int(1, two ? 1024 : 256);
    img.put_int(2, count_dimensions(h, two ? 4 : 2));
    // IsFileCDFF tells its results 1 and 2 apart by this word; 0 gives 1.
    img.put_int(3, 0);
    img.put_int(4, type);
    img.put_int(5, h.header_word5);
    img.put_int(VERSION_WORD, get_version_number());
    img.put_int(8, h.tailer_flag);
    for (int k = 0; k < D1_LIST_SIZE; ++k) img.put_float(D1_LIST_WORD + k, h.d1_list[k]);
    for (int d = 1; d <= (two ? 4 : 2); ++d) put_group(img, h, d);
    put_texts(img, h, two ? type2_layout : type1_layout);
    const size_t bytes = two ? TYPE2_HEADER_BYTES : TYPE1_HEADER_BYTES;
    return std::fwrite(img.w, 1, bytes, stream) == bytes ? 1 : 0;
}

// The steps both readers share; `type` 1 or 2 chooses size, default type and text layout.
int read_binary_header(std::FILE* stream, cdff_header& h, int type) {
    const bool two = type == 2;
    const size_t bytes = two ? TYPE2_HEADER_BYTES : TYPE1_HEADER_BYTES;
    header_image img;
    // The full size of the type must be there, even for a header whose length word says it is
    // short. On failure `h` has not been touched yet.
    if (seek_to(stream, 0) != 0 || std::fread(img.w, 1, bytes, stream) != bytes) return 0;

    h.user[0] = '\0';
    for (auto& n : h.nucleus) n[0] = '\0';
    // Defaults for what the groups may not fill. One point makes a dimension count as absent in
    // count_dimensions, and each acquisition order starts as the dimension's own number.
    for (int i = 0; i < MAX_DIMENSIONS; ++i) {
        h.points[i] = h.td[i] = 1;
        h.phase_A[i] = h.phase_B[i] = h.phase_C[i] = 0.0f;
        h.acq_order[i + 1] = i + 1;
    }
    h.decimation = 0;

    h.header_length = img.get_int(1);
    h.dimensions = img.get_int(2);
    h.variant_word = img.get_int(3);
    const int32_t stored_type = img.get_int(4);
    // The type stored in the file wins over the caller's when it is 1 or 2, but the size read and
    // the text layout still follow the caller's `type`.
    h.hdr_type = (stored_type == 1 || stored_type == 2) ? stored_type : type;
    h.header_word5 = img.get_int(5);
    h.writer_version = img.get_int(VERSION_WORD);
    h.tailer_flag = img.get_int(8);
    // The flag is 1 from here on in either case; what the file held only decides whether the
    // information fields are reset.
    if (h.tailer_flag != 1) {
        h.tailer_flag = 1;
        reset_information_fields();
    }
    for (int k = 0; k < D1_LIST_SIZE; ++k) h.d1_list[k] = img.get_float(D1_LIST_WORD + k);

    get_group(img, h, 1);
    const bool full = h.header_length >= SHORT_HEADER_WORDS;
    if (full) {
        get_group(img, h, 2);
        get_texts(img, h, two ? type2_layout : type1_layout);
    } else {
        set_missing_dimension2(h);
        set_missing_texts(h);
    }
    if (two) h.solvent[0] = '\0';
    return 1;
}

}  // namespace

// `path` must not be null, as it is appended to a std::string. The text for `reason`, the code
// open_for_reading gave, ends the message.
std::string file_not_found_text(const char* path, int reason) {
    return std::string("File [ ") + path +
           " ] not found.\nIn module FILE function IsFileCDFF\nSpelled correctly?\nPath correct?\nDoes the "
           "file "
           "exist?\n" +
           refusal_text(reason);
}

// Compares the first word of a file as read, without swapping. 1 for this machine's order, 2 for
// the reversed one; both also set the global native order that read_long, read_float and
// read_double follow. For any other word the result is 0 and that order stays as it was.
int test_key_word(int32_t word) {
    if (word == CDFF_KEY_WORD) {
        set_native_order(1);
        return 1;
    }
    if (word == CDFF_SWAPPED_KEY) {
        set_native_order(0);
        return 2;
    }
    return 0;
}

// Returns -1 when the file cannot be opened, 0 when it is not recognised, 3 for a reversed key
// word, and 1 or 2 for a key word in machine order. A JCAMPDXB file also gives 1. Every recognised
// file changes the native order as a side effect.
int IsFileCDFF(HWND, const char* path) {
    int reason = 0;
    std::FILE* stream = open_for_reading(path, &reason);
    if (!stream) {
        // No box while a link runs or names are being stepped through; the caller then has only
        // the -1 to go by.
        if (!link_running && get_name_step_count() == 0) {
            message_beep(0);
            warning_box(file_not_found_text(path, reason).c_str());
        }
        return -1;
    }
    int result = 0;
    int32_t words[4];
    if (JCAMPDXB_test(stream)) {
        set_native_order(1);
        result = 1;
    } else if (seek_to(stream, 0) == 0 && std::fread(words, sizeof words, 1, stream) == 1) {
        if (words[0] == CDFF_SWAPPED_KEY) {
            set_native_order(0);
            result = 3;
        } else if (words[0] == CDFF_KEY_WORD) {
            set_native_order(1);
            result = words[3] == 0 ? 1 : 2;
        }
    }
    std::fclose(stream);
    return result;
}

// Returns 3 for a JCAMPDXB file, the stored type for a binary header, or 0 after a warning box.
// The stream is back at its start on each path.
int get_file_header_type(std::FILE* stream) {
    if (JCAMPDXB_test(stream)) {
        const int order = get_output_byte_order();
        // Output orders 2 and 3 are those reverse_on_write reverses, so values are read back in
        // the order the current setting would write them.
        set_native_order((order == 2 || order == 3) ? 0 : 1);
        std::rewind(stream);
        return 3;
    }
    int32_t words[5];
    std::rewind(stream);
    const bool read = std::fread(words, sizeof words, 1, stream) == 1;
    std::rewind(stream);
    // A file shorter than the five words (20 bytes) gets the same message as one with a wrong key
    // word. The short-circuit keeps test_key_word from looking at words that were not read.
    if (!read || test_key_word(words[0]) == 0) {
        message_beep(0);
        warning_box(
            "Wrong key word found for file!\nIt is not a PC based CDFF file.\n"
            "Try a File / Import / Auto Detect\non this file.");
        return 0;
    }
    // A type word outside 1 to 3 is taken as type 1.
    return (words[4] >= 1 && words[4] <= 3) ? words[4] : 1;
}

int read_header_type1(std::FILE* stream, cdff_header& header) {
    return read_binary_header(stream, header, 1);
}
int read_header_type2(std::FILE* stream, cdff_header& header) {
    return read_binary_header(stream, header, 2);
}
int write_header_type1(std::FILE* stream, const cdff_header& header) {
    return write_binary_header(stream, header, 1);
}
int write_header_type2(std::FILE* stream, const cdff_header& header) {
    return write_binary_header(stream, header, 2);
}

// Writes over the start of the stream. A `type` outside 1 to 3 means the current setting, and
// whatever is then neither 1 nor 2 is written as JCAMPDXB.
int write_header(HWND window, std::FILE* stream, cdff_header& header, int type) {
    std::rewind(stream);
    if (type < 1 || type > 3) type = get_header_type();
    if (type == 1) return write_header_type1(stream, header);
    if (type == 2) return write_header_type2(stream, header);
    return write_JCAMPDXB_header(window, stream, header, 1, 1);
}

// ---- typed values ----

namespace {
bool reverse_on_read() {
    return get_native_order() == 0;
}
bool reverse_on_write() {
    const int order = get_output_byte_order();
    return order == 2 || order == 3;
}
uint32_t output_word(uint32_t word) {
    return reverse_on_write() ? __builtin_bswap32(word) : word;
}
}  // namespace

// Like the other two readers, returns 0 and leaves *value unchanged when the stream ends or fails
// before the whole value is read.
int read_long(std::FILE* stream, int32_t* value) {
    int32_t v;
    if (std::fread(&v, sizeof v, 1, stream) != 1) return 0;
    *value = reverse_on_read() ? swap_long(v) : v;
    return 1;
}

int read_float(std::FILE* stream, float* value) {
    // The bits stay in an integer until their order is right: a reversed pattern may be a NaN,
    // which a copy as float could alter.
    uint32_t w;
    if (std::fread(&w, sizeof w, 1, stream) != 1) return 0;
    if (reverse_on_read())
        *value = swap_float(w);
    else
        std::memcpy(value, &w, sizeof w);
    return 1;
}

int read_double(std::FILE* stream, double* value) {
    // The two halves are kept in file order; reversing a double must also exchange them, so
    // swap_double gets both.
    uint32_t w[2];
    if (std::fread(w, sizeof w, 1, stream) != 1) return 0;
    if (reverse_on_read())
        *value = swap_double(w[0], w[1]);
    else
        std::memcpy(value, w, sizeof w);
    return 1;
}

namespace {
uint32_t float_word(float value) {
    uint32_t w;
    std::memcpy(&w, &value, sizeof w);
    return w;
}
// The stream and handle overloads share output_word, so both kinds of output follow the same byte
// order setting.
int put_word(std::FILE* stream, uint32_t word) {
    const uint32_t w = output_word(word);
    return std::fwrite(&w, sizeof w, 1, stream) == 1 ? 1 : 0;
}
int put_word(int handle, uint32_t word) {
    const uint32_t w = output_word(word);
    return write_bytes(handle, &w, sizeof w);
}
}  // namespace

int write_long(std::FILE* stream, int32_t value) {
    return put_word(stream, static_cast<uint32_t>(value));
}
int write_float(std::FILE* stream, float value) {
    return put_word(stream, float_word(value));
}
int write_long_handle(int handle, int32_t value) {
    return put_word(handle, static_cast<uint32_t>(value));
}
int write_float_handle(int handle, float value) {
    return put_word(handle, float_word(value));
}

// Reads on until all `n` bytes are there, as one read may give fewer: of 1000 bytes a first read
// of 600 leaves 400 for the next. Returns 0 on an error or when the file ends early, with the
// buffer then partly filled. With `n` 0 or less it returns 1 and reads nothing.
int read_bytes(int handle, void* buffer, long n) {
    char* p = static_cast<char*>(buffer);
    while (n > 0) {
        const ssize_t got = ::read(handle, p, static_cast<size_t>(n));
        // A signal that arrives before any byte was moved is not a failure; the same call is made
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return 0;
        p += got;
        n -= got;
    }
    return 1;
}

// On failure the bytes already accepted stay in the file. Since main ignores SIGXFSZ, passing the
// file size limit arrives here as a failed write and gives 0.
int write_bytes(int handle, const void* buffer, long n) {
    const char* p = static_cast<const char*>(buffer);
    while (n > 0) {
        const ssize_t put = ::write(handle, p, static_cast<size_t>(n));
        if (put < 0 && errno == EINTR) continue;
        // A write that accepts nothing counts as a failure too; otherwise the loop could go round
        // without end.
        if (put <= 0) return 0;
        p += put;
        n -= put;
    }
    return 1;
}
