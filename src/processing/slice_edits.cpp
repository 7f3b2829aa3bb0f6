/*
 * Changes the data set in memory across its slices: sign flips, a weighted addition of the two
 * sides of each slice, and the merging of two files into one table. The do_ handlers take a
 * sub-word from the command tokens, look it up in a table and refuse leftover words before the
 * worker runs, so a mistyped command changes no data. Workers report through an outcome, and the
 * handlers redraw only after success. The merge loads both files through the same globals, headerA
 * and cvmxSlices, so what it needs of the first file must be copied before the second is read.
 */
#include "processing/slice_edits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/array.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"

namespace {

// ---- invert -------------------------------------------------------------------------------------

enum class invert_kind { odd, even, real, imag };

struct invert_form {
    invert_kind kind;
    const char* refusal;  // levels 0 and 4
    const char* failure;  // the reply when the worker failed
};

// form_of indexes this table with the value of invert_kind, so the entries must keep the order of
// the enumerators: imag is 3 and picks the fourth entry.
constexpr invert_form INVERT_FORMS[] = {
    {invert_kind::odd, "Invert [odd] not supported in Arrayed Mode level %d",
     " - Failed odd slice inverting routine"},
    {invert_kind::even, "Invert [even] not supported in Arrayed Mode level %d",
     " - Failed even slice inverting routine"},
    {invert_kind::real, "Invert [real] not supported in Arrayed Mode level %d",
     " - Failed real part inverting routine"},
    {invert_kind::imag, "Invert [imag] not supported in Arrayed Mode level %d",
     " - Failed imaginary part inverting routine"},
};

// Each sub-word's code is its kind.
constexpr sub_word INVERT_SUB_WORDS[] = {
    {{"odd"}, int(invert_kind::odd), sub_word_takes::nothing, ""},
    {{"even"}, int(invert_kind::even), sub_word_takes::nothing, ""},
    {{"real"}, int(invert_kind::real), sub_word_takes::nothing, ""},
    {{"imag"}, int(invert_kind::imag), sub_word_takes::nothing, ""},
};

enum inadequate_sub_word_code { INADEQUATE_DIAGONAL };

constexpr sub_word INADEQUATE_SUB_WORDS[] = {
    {{"diagonal"}, INADEQUATE_DIAGONAL, sub_word_takes::nothing, ""},
};

const invert_form& form_of(invert_kind kind) {
    return INVERT_FORMS[static_cast<int>(kind)];
}

// Slices alternate only where there are two; at level 2 the pairs stand in for the slices.
bool needs_two_slices(invert_kind kind, int level) {
    if (kind == invert_kind::odd || kind == invert_kind::even) return level != LEVEL_PAIRWISE;
    // The imaginary part asks for two slices at level 3 only; the real part never does.
    return kind == invert_kind::imag && level == LEVEL_3D;
}

// Odd and even both reach the last branch, which negates the whole complex point; choosing the
// slices is left to the caller.
void negate(fcomplex* row, long n, invert_kind kind) {
    for (long i = 0; i < n; ++i) {
        if (kind == invert_kind::real)
            row[i].real(-row[i].real());
        else if (kind == invert_kind::imag)
            row[i].imag(-row[i].imag());
        else
            row[i] = -row[i];
    }
}

outcome invert(invert_kind kind) {
    const int level = get_arrayed_level();
    // The level is tested first because do_invert tells this refusal apart from the failures
    // below.
    if (level == LEVEL_NONE || level == LEVEL_4D) return refuse_level(form_of(kind).refusal, level);
    if (!show.cvNMRdata) return outcome::failed("invert: there is no data set.", told_by::status);
    if (needs_two_slices(kind, level) && shape_of(current_tables(), level).slices < 2)
        return outcome::failed("invert: the data set has one slice.", told_by::status);
    wait_cursor_guard busy;
    const long n = dimension_points(1);
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position& at) {
        // at.slice counts from 0 and the sub-words count from 1, so with five slices odd negates
        // 0, 2 and 4, and even negates 1 and 3.
        if (kind == invert_kind::odd && at.slice % 2 != 0) return;
        if (kind == invert_kind::even && at.slice % 2 == 0) return;
        negate(row, n, kind);
    });
    return outcome::done();
}

// ---- inadequate ---------------------------------------------------------------------------------

// The real parts of the slice added about point c (see slice_edits.h).
void add_about(fcomplex* row, long n, long long c) {
    // The walk ends before c - j reaches 0 or c + j reaches n, so point 0 is never changed: n = 8
    // and c = 4 give the pairs 4/4, 3/5, 2/6 and 1/7. A centre outside 1..n - 1 gives no steps at
    // all.
    for (long long j = 0; c - j > 0 && c + j < n; ++j) {
        // The value is worked out before either point is written, as both go into it: 2 on the
        // left and 4 on the right make (4 + 6) / 2 = 5 for both. At j = 0 the two are one point,
        // which is doubled.
        const float v = (row[c + j].real() + 3.0f * row[c - j].real()) / 2.0f;
        row[c - j].real(v);
        row[c + j].real(v);
    }
}

// ---- Interleave ---------------------------------------------------------------------------------

// Reads the file as File A and brings it to level 1 (every slice a row in memory); the failure
// when it could not be read or is not a 2D file, with a message.
outcome read_2D_file(HWND window, const char* path) {
    if (!FileRead(window, path))
        return outcome::failed(std::string("Interleave: ") + path + " could not be read.", told_by::status);
    remember_file_A_name(path);
    set_window_title(window, fileA_title);
    data_modified = 0;
    if (headerA.points[2] > 1 || headerA.points[3] > 1)
        return fail_with_box("Interleave is for 2D files only");
    if (get_arrayed_level() != LEVEL_COMPLEX && !enter_complex_arrayed(window))
        return outcome::failed("Interleave: the slices could not be brought into memory.", told_by::status);
    // A 1D file passes the test of the third and fourth dimensions above and is caught here.
    if (headerA.points[1] <= 1 || !cvmxSlices) return fail_with_box("Interleave is for 2D files only");
    return outcome::done();
}

// A copy of the rows of cvmxSlices, or null with the message.
fcomplex** copy_slices(long slices, long n) {
    fcomplex** copy = alloc_cvmx(slices, n);
    if (!copy) return nullptr;
    for (long k = 0; k < slices; ++k) std::memcpy(copy[k], cvmxSlices[k], sizeof(fcomplex) * n);
    return copy;
}

// On entry headerA and cvmxSlices belong to the second file, and `first` must have the same points
// and slices. `first` stays the caller's to free. The merged table is complete before the old one
// goes, so a failed allocation leaves the second file loaded.
outcome merge_slices(HWND window, fcomplex** first, const float* first_delays) {
    const long n = headerA.points[0], slices = headerA.points[1];
    fcomplex** merged = alloc_cvmx(2 * slices, n);
    if (!merged) return fail_with_box("Memory allocation failure for read_data_from_file in interleav.cpp");
    for (long k = 0; k < slices; ++k) {
        std::memcpy(merged[2 * k], first[k], sizeof(fcomplex) * n);
        std::memcpy(merged[2 * k + 1], cvmxSlices[k], sizeof(fcomplex) * n);
    }
    free_arrayed_data();
    cvmxSlices = merged;
    // Each row keeps the delay it had in its own file.
    const cdff_header second = headerA;
    // The second file's delays are read from the copy because headerA is the header being filled.
    // The count passed is that of one file, before points[1] is doubled.
    interleave_row_values(headerA, first_delays, second.d1_list, slices);
    headerA.points[1] = static_cast<int32_t>(2 * slices);
    // The current vector may have been a row of the table just freed, so it is pointed at row 0 of
    // the new one.
    slice_index = 0;
    show.cvNMRdata = merged[0];
    data_modified = 0;
    redraw_after_command(window);
    return outcome::done();
}

}  // namespace

outcome do_invert(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    const sub_word* s = find_sub_word(INVERT_SUB_WORDS, word);
    if (!s) {
        if (!word) return refuse_reply("%s", " - Usage: invert [odd]/[even]/[real]/[imag]");
        return refuse_reply(" - invert: \"%s\" is not odd, even, real or imag.", word);
    }
    if (const outcome more = no_word_after("invert", *s); !more) return more;
    const invert_form& form = form_of(invert_kind(s->code));
    if (const outcome inverted = invert(form.kind); !inverted) {
        // refuse_reply is called before the kind of failure is looked at, so it runs for a refused
        // level too; only the outcome returned differs.
        const outcome failed = refuse_reply("%s", form.failure);
        // A level the inversion does not serve was refused in its box first.
        return inverted.end() == ending::refused ? inverted : failed;
    }
    redraw_after_command(window);
    return outcome::done();
}

std::span<const sub_word> invert_sub_words() {
    return INVERT_SUB_WORDS;
}

outcome inadequate_diagonal() {
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX)
        return refuse_level("INADEQUATE command not supported in Arrayed Mode level %d", level);
    if (!cvmxSlices) return outcome::failed("inadequate: there are no slices in memory.", told_by::status);
    const long n = dimension_points(1);
    const long slices = shape_of(current_tables(), level).slices;
    const double per_point = headerA.sweep_width[0] / static_cast<double>(n);
    const double per_slice = headerA.sweep_width[1] / static_cast<double>(slices);
    wait_cursor_guard busy;
    for (long i = 0; i < slices; ++i) {
        // With 10 Hz per point, 100 Hz per slice, 8 slices and n = 100, slice 0 has the shift 4 *
        // 100 / 2 / 10 = 20 and the centre 30, slice 4 the centre 50, and slice 7 the shift -15
        // and the centre 65.
        const double shift = (static_cast<double>(slices / 2 - i) * per_slice / 2.0) / per_point;
        // A first sweep width of 0 makes the shift infinite or NaN, which must not reach the
        // integer cast. Past 2n the centre lies outside the slice, so nothing would be added
        // anyway.
        if (!std::isfinite(shift) || std::fabs(shift) > 2.0 * static_cast<double>(n)) continue;
        add_about(cvmxSlices[i], n, n / 2 - static_cast<long long>(std::trunc(shift)));
    }
    return outcome::done();
}

outcome do_inadequate(HWND window, const char*) {
    const sub_word* s = find_sub_word(INADEQUATE_SUB_WORDS, next_command_token(ARG_SEPARATORS));
    if (!s) return refuse_reply(" - Usage: inadequate [diagonal]");
    if (const outcome more = no_word_after("inadequate", *s); !more) return more;
    if (const outcome added = inadequate_diagonal(); !added) {
        const outcome failed = refuse_reply(" - Failed ADD about offset diagonal");
        // A level the addition does not serve was refused in its box first.
        return added.end() == ending::refused ? added : failed;
    }
    redraw_after_command(window);
    return outcome::done();
}

std::span<const sub_word> inadequate_sub_words() {
    return INADEQUATE_SUB_WORDS;
}

outcome interleave_2D_files(HWND window, const char* path1, const char* path2) {
    const int level = get_arrayed_level();
    // Tested before any file is read, so this refusal leaves the loaded data alone.
    if (level != LEVEL_COMPLEX)
        return refuse_level("Interleave not supported in Arrayed mode level %d", level);
    wait_cursor_guard busy;
    if (const outcome read = read_2D_file(window, path1); !read) return read;
    const long n = headerA.points[0], slices = headerA.points[1];
    // The second read replaces the rows and the header of File A, so both are copied first.
    fcomplex** first = copy_slices(slices, n);
    if (!first) return fail_with_box("Could not allocate memory for Interleaving File1!");
    const cdff_header first_header = headerA;
    outcome result = read_2D_file(window, path2);
    if (result) {
        // merge_slices copies n points per row from both tables and takes its counts from the
        // second header alone; a smaller first file would be read past its end.
        if (headerA.points[0] != n || headerA.points[1] != slices)
            result =
                fail_with_box("Interleave only works for data set with the same points in both dimensions.");
        else
            result = merge_slices(window, first, first_header.d1_list);
    }
    // The merge copies out of `first` without keeping it, so it is freed after success and failure
    // alike.
    free_cvmx(first);
    return result;
}
