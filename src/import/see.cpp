// The raw binary reader. The file is read in blocks and converted by the sample decoder of the
// translators (import_util), so char, short, int, float and double values of either byte order
// take one road; a value that is not a number reads as 0 and one beyond the floats' range as the
// largest float. The new row is complete before the old data set is given up.
#include "import/see.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "import/import_probe.h"
#include "import/import_util.h"

int32_t SEE_bytes_to_skip = 0;
int SEE_word_type = SEE_FLOAT;
int SEE_complex = 1;
int SEE_big_endian = 0;
char SEE_path[PATH_SIZE] = {};

void reset_see_settings() {
    SEE_bytes_to_skip = 0;
    SEE_word_type = SEE_FLOAT;
    SEE_complex = 1;
    SEE_big_endian = 0;
    std::memset(SEE_path, 0, sizeof SEE_path);
}

namespace {

// Values converted per block read.
constexpr size_t BLOCK_VALUES = 1 << 16;

sample_kind kind_of(int word_type) {
    static constexpr sample_kind kinds[] = {sample_kind::int8, sample_kind::int16, sample_kind::int32,
                                            sample_kind::float32, sample_kind::float64};
    return kinds[std::clamp(word_type, 0, 4)];
}

outcome warn(const char* format, const char* path) {
    return fail_with_box(formatted_text(format, path).c_str());
}

// Reads `values` numbers from the stream's position into the row: all real parts, or real and
// imaginary parts in turn. False when the file gives fewer bytes than asked. Values that are not
// numbers read as 0 and are added to `nan_values`.
bool read_values(std::FILE* file, sample_kind kind, bool big_endian, bool pairs, fcomplex* row,
                 int64_t values, int64_t& nan_values) {
    const size_t width = static_cast<size_t>(sample_bytes(kind));
    const size_t block = std::min<size_t>(BLOCK_VALUES, static_cast<size_t>(values));
    std::vector<unsigned char> bytes(block * width);
    std::vector<float> converted(pairs ? 0 : block);
    float* out = reinterpret_cast<float*>(row);  // complex points are (real, imaginary) floats
    for (int64_t done = 0; done < values;) {
        size_t n = std::min<size_t>(block, static_cast<size_t>(values - done));
        if (std::fread(bytes.data(), width, n, file) != n) return false;
        if (pairs) {
            decode_samples(bytes.data(), n, kind, big_endian, out + done, nan_values);
        } else {
            decode_samples(bytes.data(), n, kind, big_endian, converted.data(), nan_values);
            for (size_t i = 0; i < n; ++i) out[2 * (done + static_cast<int64_t>(i))] = converted[i];
        }
        done += static_cast<int64_t>(n);
    }
    return true;
}

}  // namespace

outcome read_raw_file(HWND, int32_t bytes_to_skip, int word_type, int complex_pairs, int big_endian,
                      const char* path) {
    int reason = 0;
    std::FILE* file = open_for_reading(path, &reason);
    if (!file) return warn("Could not open file:\n%s", path);
    const int64_t size = file_length(file);
    if (bytes_to_skip < 0 || bytes_to_skip > size) {
        std::fclose(file);
        return fail_with_box(
            formatted_text("Bytes to skip (%d) lie outside the file of %lld bytes:\n%s\nFile not read.",
                           bytes_to_skip, static_cast<long long>(size), path)
                .c_str());
    }
    const sample_kind kind = kind_of(word_type);
    const int64_t point_bytes = sample_bytes(kind) * (complex_pairs ? 2 : 1);
    const int64_t n = (size - bytes_to_skip) / point_bytes;
    if (n < 1) {
        std::fclose(file);
        return warn("No whole value follows the bytes skipped in\n%s\nFile not read.", path);
    }
    const int32_t points[4] = {static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)), 1, 1, 1};
    if (const outcome fits = n > INT32_MAX ? outcome::failed("") : data_set_fits(points, 1, "File not read.");
        !fits) {
        std::fclose(file);
        if (fits.shown()) return fits;
        return fail_with_box(formatted_text("%s holds more values than a data set may have.", path).c_str());
    }
    fcomplex** table = alloc_cvmx(1, n);
    if (!table) {
        std::fclose(file);
        return fail_with_box("Memory allocation failure for read_raw_file in see");
    }
    int64_t nan_values = 0;  // the raw reader reads them as 0 without a word, as it always has
    const bool read = std::fseek(file, bytes_to_skip, SEEK_SET) == 0 &&
                      read_values(file, kind, big_endian != 0, complex_pairs != 0, table[0],
                                  complex_pairs ? 2 * n : n, nan_values);
    std::fclose(file);
    if (!read) {
        free_cvmx(table);
        return warn("Could not read file:\n%s\nFile not read.", path);
    }
    install_single_row(table, points[0]);
    data_modified = 1;
    return outcome::done();
}

// ---- The command --------------------------------------------------------------------------------

namespace {

constexpr const char* SEPARATORS = " \r\n";

outcome reply(HWND window, const char* text) {
    const outcome said = ::reply(text);
    redraw_after_command(window);
    return said;
}

int word_type_of(const char* word) {
    static const char* const names[] = {"char", "short", "int", "float", "double"};
    for (int t = 0; t < 5; ++t)
        if (is_word(word, names[t])) return t;
    return -1;
}

// A choice of two words: 1 for `one`, 0 for `zero`, -1 for neither.
int choice(const char* word, const char* one, const char* zero) {
    return is_word(word, one) ? 1 : is_word(word, zero) ? 0 : -1;
}

// The bytes to skip (`first`), the four settings and the file name as typed: done with them all
// stored, else refused for the first word at fault with nothing stored.
outcome take_words(const char* first) {
    long skip = 0;
    if (const outcome read = integer_word("SEE", first, 0, INT32_MAX, &skip); !read) return read;
    const char* word = next_command_token(SEPARATORS);
    if (!word) return refuse_reply("%s", "  Usage [Bytes2Skip] [WordType] [Complex] [Endian] [FileName]");
    const int type = word_type_of(word);
    if (type < 0) return refuse_reply("%s", "  Wrong WordType - Use char / short / int / float / double");
    word = next_command_token(SEPARATORS);
    if (!word) return refuse_reply("%s", "  no Complex definition - Use real / complex");
    const int pairs = choice(word, "complex", "real");
    if (pairs < 0) return refuse_reply("%s", "  incorrect Complex definition - Use real / complex");
    word = next_command_token(SEPARATORS);
    if (!word) return refuse_reply("%s", "  no Endian definition - Use big / little");
    const int big = choice(word, "big", "little");
    if (big < 0) return refuse_reply("%s", "  incorrect Endian definition - Use big / little");
    const char* name = next_command_token(SEPARATORS);
    if (!name) return refuse_reply("%s", "  No filename found.");
    if (const outcome more = no_word_left("SEE", SEPARATORS); !more) return more;
    char path[PATH_SIZE];
    if (const outcome composed = command_file_path(path, name); !composed) return composed;
    SEE_bytes_to_skip = static_cast<int32_t>(skip);
    SEE_word_type = type;
    SEE_complex = pairs;
    SEE_big_endian = big;
    std::snprintf(SEE_path, sizeof SEE_path, "%s", path);
    return outcome::done();
}

// The file and then the settings, asked for; replied when either was not given (in a batch run
// nobody answers them, which stops the run).
outcome ask(HWND window, see_dialog_fn dialog) {
    char title[PATH_SIZE] = {};
    if (!open_file_dialog(window, SEE_path, title)) {
        const std::string text = std::string(" Common Dialog failed to open File: ") + SEE_path;
        return reply(window, text.c_str());
    }
    if (!dialog || !dialog(window)) return reply(window, "  Failed Dialog Routine in SEE");
    return outcome::done();
}

}  // namespace

outcome do_SEE(HWND window, const char*, see_dialog_fn dialog) {
    const char* first = next_command_token(SEPARATORS);
    if (const outcome given = first ? take_words(first) : ask(window, dialog);
        !given || given.replied_in_line())
        return given;
    begin_wait_cursor();
    const outcome read =
        read_raw_file(window, SEE_bytes_to_skip, SEE_word_type, SEE_complex, SEE_big_endian, SEE_path);
    end_wait_cursor();
    redraw_after_command(window);
    if (read) headerA.axis_type[0] = 1;
    return read;
}
