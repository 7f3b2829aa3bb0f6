#include "processing/symmetrize.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "processing/transpose.h"

namespace {

outcome fail_path(const char* format, const char* path) {
    return fail_with_box(formatted_text(format, path).c_str());
}

// Rotates n points by `places` (any sign, any size): to the right when `right`, else to the left;
// a negative count turns the other way.
void rotate_by(fcomplex* v, long n, double places, bool right) {
    if (n < 2 || !std::isfinite(places)) return;
    long shift = static_cast<long>(std::fmod(std::trunc(places), static_cast<double>(n)));
    if (shift < 0) {
        shift = -shift;
        right = !right;
    }
    if (shift == 0) return;
    std::rotate(v, right ? v + n - shift : v + shift, v + n);
}

// The pair rule: of two mirror points the one whose real part is smaller in magnitude gives its
// real part to the other; on a tie `second` gives its real part to `first`.
inline void settle(fcomplex& first, fcomplex& second) {
    const float a = first.real();
    const float b = second.real();
    if (std::fabs(a) < std::fabs(b))
        second.real(a);
    else
        first.real(b);
}

// Reads the n slices of the n x n native file at `path` into the rows of `matrix`; failed after
// the message.
outcome read_square(const char* path, fcomplex** matrix, long n) {
    cdff_header record;
    std::FILE* stream = open_slices(path, record);
    if (!stream) {
        message_beep(0);
        return fail_path("Unable to open file %s", path);
    }
    outcome result =
        record.points[0] == n
            ? outcome::done()
            : outcome::failed("SY: File A does not hold the square data set in memory.", told_by::status);
    for (long i = 0; result && i < n; ++i) {
        if (!read_slice(stream, matrix[i], record)) {
            result = fail_with_box(formatted_text("Could not get slice number %ld", i + 1).c_str());
        }
    }
    std::fclose(stream);
    return result;
}

// The symmetrised file becomes File A.
outcome take_output_as_fileA(HWND window, const std::string& output) {
    remember_file_A_name(output.c_str());
    const same_set_reread same_set;  // the set symmetrised keeps its lists
    if (!FileRead(window, fileA_name))
        return outcome::failed("SY: the symmetrized file could not be read as File A.", told_by::status);
    set_window_title(window, fileA_title);
    return outcome::done();
}

const char* const FILE_C_NOT_CLOSED = "SY: File C could not be closed.";

// "SY.TMP" in the program's private temp folder (the system one before start-up has set it).
std::string scratch_file() {
    char folder[PATH_SIZE] = "";
    if (path_now(temp_file_path)[0] && split_path(temp_file_path, folder, nullptr, nullptr) && folder[0])
        return std::string(folder) + "SY.TMP";
    const char* tmp = std::getenv("TMPDIR");
    std::string path = (tmp && *tmp) ? tmp : "/tmp";
    if (path.back() != '/') path += '/';
    return path + "SY.TMP";
}

// The road for any size: the transpose of File A goes to "SY.TMP"; then row i of File A and
// row i of the transpose (column i of File A) give output row i, two vectors at a time. The
// output is the transpose of File A with symmetric real parts; on a tie the point of the higher
// slice wins.
outcome symmetrize_through_files(HWND window, const std::string& fileA, const std::string& output,
                                 const std::string& title) {
    const long n = headerA.points[0];
    const std::string scratch = scratch_file();
    std::remove(scratch.c_str());
    // Opening the scratch file as File C also ends whatever the matrix road had begun.
    if (!open_fileC(window, scratch.c_str()))
        return fail_with_file_box(window, "Could not open File: %s", title.c_str());
    if (const outcome transposed = TD_2D_file(window, fileA.c_str()); !transposed) {
        discard_fileC();
        std::remove(scratch.c_str());
        return transposed;
    }
    if (!close_fileC(window, -1)) {
        std::remove(scratch.c_str());
        return outcome::failed(FILE_C_NOT_CLOSED, told_by::status);
    }
    if (!open_fileC(window, output.c_str())) {
        const outcome failure = fail_with_file_box(window, "Could not open File: %s", title.c_str());
        std::remove(scratch.c_str());
        return failure;
    }
    cdff_header record_a;
    cdff_header record_t;
    std::FILE* a = open_slices(fileA.c_str(), record_a);
    std::FILE* t = a ? open_slices(scratch.c_str(), record_t) : nullptr;
    fcomplex* row = alloc_cvector(n);
    fcomplex* column = alloc_cvector(n);
    outcome result;
    if (!a || !t) {
        message_beep(0);
        result = fail_path("Unable to open file %s", a ? scratch.c_str() : fileA.c_str());
    } else if (!row || !column) {
        result = fail_with_box("Could not allocate memory SY operation!");
    }
    {
        for (long i = 0; result && i < n; ++i) {
            if (!read_slice(a, row, record_a)) {
                result = fail_with_box("Error getting bottom slice in SY function");
            } else if (!read_slice(t, column, record_t)) {
                result = fail_with_box("Error getting left slice in SY function");
            } else {
                // column[j] is point i of slice j, row[j] point j of slice i.
                for (long j = 0; j < n; ++j) {
                    const float from_j = column[j].real();
                    const float from_i = row[j].real();
                    const bool j_higher = j > i;
                    const float higher = j_higher ? from_j : from_i;
                    const float lower = j_higher ? from_i : from_j;
                    column[j].real(std::fabs(lower) < std::fabs(higher) ? lower : higher);
                }
                if (const outcome written = write_vector_to_fileC(column, n); !written) result = written;
            }
        }
    }
    if (a) std::fclose(a);
    if (t) std::fclose(t);
    free_cvector(&row);
    free_cvector(&column);
    std::remove(scratch.c_str());
    if (!result) {
        discard_fileC();  // the output is left as it was
        return result;
    }
    if (!close_fileC(window, -1)) return outcome::failed(FILE_C_NOT_CLOSED, told_by::status);
    return take_output_as_fileA(window, output);
}

// Level 0: one n x n matrix when memory allows, else through files.
outcome symmetrize_file(HWND window) {
    const long n = headerA.points[0];
    if (fileC_open) return fail_with_box("File C is already opened!\nClose it before doing SY.");
    if (const outcome go_on = may_drop_changes(window, "SY"); !go_on) return go_on;
    const std::string fileA = fileA_name;
    if (const outcome chosen = choose_fileC_output(window, fileA.c_str()); !chosen) return chosen;
    const std::string output = fileC_name;
    const std::string title = fileC_title;
    if (!open_fileC(window, output.c_str()))
        return fail_with_file_box(window, "Could not open File: %s", title.c_str());
    fcomplex** matrix = alloc_cvmx(n, n);
    if (matrix) {
        if (const outcome read = read_square(fileA.c_str(), matrix, n); !read) {
            free_cvmx(matrix);
            discard_fileC();  // the output is left as it was
            return read;
        }
        const int written = symmetrize_matrix_to_fileC(window, matrix, n);
        free_cvmx(matrix);
        if (!written) {
            discard_fileC();  // the output is left as it was
            return outcome::failed("SY: the symmetrized data set was not written.", told_by::status);
        }
        if (!close_fileC(window, -1)) return outcome::failed(FILE_C_NOT_CLOSED, told_by::status);
        return take_output_as_fileA(window, output);
    }
    return symmetrize_through_files(window, fileA, output, title);
}

}  // namespace

namespace {

enum TILT_sub_word_code { TILT_CLOCKWISE, TILT_COUNTER_CLOCKWISE };

constexpr sub_word TILT_SUB_WORDS[] = {
    {{"c"}, TILT_CLOCKWISE, sub_word_takes::numbers, "1"},
    {{"cc"}, TILT_COUNTER_CLOCKWISE, sub_word_takes::numbers, "1"},
};

}  // namespace

std::span<const sub_word> tilt_sub_words() {
    return TILT_SUB_WORDS;
}

void rotate_left_one(long n, fcomplex* vector) {
    if (n > 1 && vector) std::rotate(vector, vector + 1, vector + n);
}

void rotate_right_one(long n, fcomplex* vector) {
    if (n > 1 && vector) std::rotate(vector, vector + n - 1, vector + n);
}

int tilt_slices(int direction, double slope) {
    const long n = headerA.points[0];
    const long slices = headerA.points[1];
    if (!cvmxSlices) return 1;
    const long m = slices / 2;
    const bool right = direction == 1;
    for (long t = 1; m + t < slices; ++t) rotate_by(cvmxSlices[m + t], n, slope * double(t), right);
    for (long t = 1; m - t >= 0; ++t) rotate_by(cvmxSlices[m - t], n, slope * double(t), !right);
    return 1;
}

outcome tilt_command(HWND window, const char*) {
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX)
        return refuse_reply("  TILT command not supported in Arrayed mode level %d", level);
    if (headerA.points[1] < 2) return refuse_reply("   Not a 2D file.");
    // The ratio of the digital resolutions of dimensions 2 and 1.
    const float resolution1 = headerA.sweep_width[0] / float(headerA.points[0]);
    const float resolution2 = headerA.sweep_width[1] / float(headerA.points[1]);
    float s0 = resolution2 / resolution1;
    if (!std::isfinite(s0)) s0 = 0.0f;
    const char* separators = " ,\r\n";
    const char* first = next_command_token(separators);
    const char* second = first ? next_command_token(separators) : nullptr;
    double slope = s0;
    // The direction is "c" or "cc"; the slope, in places a slice, is any number a float holds.
    const sub_word* turn = find_sub_word(TILT_SUB_WORDS, first);
    if (second && !turn) return refuse_reply("   TILT: \"%.40s\" is not a direction (c or cc).", first);
    const std::string label = turn ? sub_word_label("TILT", *turn) : "TILT";
    const char* slope_word = second ? second : (turn ? nullptr : first);
    if (slope_word) {
        if (const outcome read = number_word(label.c_str(), slope_word, -FLT_MAX, FLT_MAX, &slope); !read)
            return read;
    }
    if (const outcome more = no_word_left(label.c_str(), separators); !more) return more;
    const int direction = turn && turn->code == TILT_CLOCKWISE ? 1 : 0;
    tilt_slices(direction, slope);
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

int symmetrize_in_memory() {
    const long n = headerA.points[0];
    for (long i = 0; i < n; ++i)
        for (long j = i + 1; j < n; ++j) settle(cvmxSlices[i][j], cvmxSlices[j][i]);
    data_modified = 1;
    return 1;
}

int symmetrize_matrix_to_fileC(HWND, fcomplex** matrix, long n) {
    for (long i = 0; i < n; ++i)
        for (long j = i + 1; j < n; ++j) settle(matrix[j][i], matrix[i][j]);
    for (long i = 0; i < n; ++i)
        if (!write_vector_to_fileC(matrix[i], n)) return 0;
    return 1;
}

int symmetrize_tilted() {
    const long n = headerA.points[0];
    const long m = headerA.points[1] / 2 - 1;
    for (long t = 0; t <= m; ++t) {
        fcomplex* earlier = cvmxSlices[m - t];
        fcomplex* later = cvmxSlices[m + 1 + t];
        for (long x = 0; x < n; ++x) settle(earlier[x], later[x]);
    }
    data_modified = 1;
    return 1;
}

outcome symmetrize_square(HWND window) {
    if (!fileA_name[0]) return fail_with_box("No file A.");
    if (headerA.points[1] < 2) return fail_with_box("Not a 2D file.");
    if (headerA.points[1] != headerA.points[0]) return fail_with_box("Not a Square 2D file.");
    const int level = get_arrayed_level();
    if (level == LEVEL_COMPLEX) {
        symmetrize_in_memory();
        return outcome::done();
    }
    if (level == LEVEL_NONE) {
        // The file's planes and cubes would be left out of the output.
        if (headerA.points[2] > 1 || headerA.points[3] > 1)
            return fail_with_box(
                "SY in a file symmetrizes 2D files only:\nthis one holds planes beyond its rows.");
        return symmetrize_file(window);
    }
    return fail_with_box(
        formatted_text("Symmetrization not supported in Arrayed mode level %d", level).c_str());
}

outcome symmetrize_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        outcome result;
        {
            wait_cursor_guard wait;
            result = symmetrize_square(window);
        }
        redraw_after_command(window);
        return result;
    }
    if (!is_word(word, "tilted")) return refuse_reply("   USAGE:  SY <tilted>");
    if (const outcome more = no_word_left("SY"); !more) return more;
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX)
        return refuse_reply("  [SY tilted]  command not supported in Arrayed mode level %d", level);
    if (headerA.points[1] <= 1) return refuse_reply("   Not a 2D file.");
    symmetrize_tilted();
    return outcome::done();
}
