// Moving through the data set: the next slice (IA), the current slice (SL), plane (Plane) and the
// three indexes at once (SETX, SETY, SETZ, XYZ), and the diagonal band of ZeroDiagonal.
#include <algorithm>
#include <climits>
#include <cstring>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "processing/su.h"
#include "processing/zeroing.h"
#include "shell/acquisition_dialog.h"
#include "shell/inline_commands.h"
#include "shell/inline_commands_internal.h"
#include "shell/pending.h"

using namespace inline_words;

namespace {

// Index n - 1 kept within the points of a dimension (dimension 2 to 4; 1-based like the user's
// numbers). A dimension without points still holds index 0.
int index_within(int n, int dimension) {
    const long last = headerA.points[dimension - 1] - 1;
    long index = static_cast<long>(n) - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    return static_cast<int>(index);
}

int warn(const char* text) {
    warning_box(text);
    return 0;
}

// SETX, SETY, SETZ: the index of one dimension, then the slice is made current again.
struct index_setter {
    const char* command;
    int* index;
    int dimension;
    const char* usage;
    const char* failure;
};

// A 1-based index word: any whole number, held within the dimension by index_within.
bool index_word(const char* command, const char* word, int* n) {
    return static_cast<bool>(integer_word(command, word, INT_MIN, INT_MAX, n));
}

int set_index(HWND window, const index_setter& setter) {
    const char* word = next_word();
    if (is_question(word)) return reply("%s", setter.usage);
    if (!word) return refuse_reply("%s", setter.usage);
    int n = 0;
    if (!index_word(setter.command, word, &n) || !no_word_left(setter.command, SEPARATORS)) return 0;
    *setter.index = index_within(n, setter.dimension);
    if (!Set_sliceA(slice_index)) return warn(setter.failure);
    return redraw(window);
}

}  // namespace

int next_slice_command(HWND, const char*) {
    const int level = get_arrayed_level();
    if (level > LEVEL_PAIRWISE) {
        return refuse_level("IA not supported in Arrayed mode level %d", level);
    }
    if (slice_index + 1 < headerA.points[1]) {
        ++slice_index;
        // At level 0 only the index moves: the next file opened in a link reads this slice.
        if (level != LEVEL_NONE) Set_sliceA(slice_index);
    }
    return 1;
}

int slice_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) {
        select_acq_SL();
        return AcquisitionBox_open(window);
    }
    if (std::strcmp(word, "-z") == 0) {
        const char* number = next_word();
        return number ? zero_slice(read_int(number)) : 0;
    }
    const int before = slice_index;
    slice_index = index_within(read_int(word), 2);
    if (!Set_sliceA(slice_index)) {
        slice_index = before;
        return warn("Slice not found");
    }
    return redraw(window);
}

int plane_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) {
        select_acq_Plane();
        return AcquisitionBox_open(window);
    }
    int n;  // the plane, 1-based
    if (std::strcmp(word, "+") == 0 || is_word(word, "next"))
        n = plane_index + 2;
    else if (std::strcmp(word, "-") == 0 || is_word(word, "last"))
        n = plane_index;
    else if (!index_word("Plane", word, &n))
        return 0;
    if (!no_word_left("Plane", SEPARATORS)) return 0;
    plane_index = index_within(n, 3);
    return redraw(window);
}

int set_x_command(HWND window, const char*) {
    return set_index(window, {"SETX", &slice_index, 2, "   Usage:  SetX [X index value]",
                              "Setting X index value failed."});
}

int set_y_command(HWND window, const char*) {
    return set_index(
        window, {"SETY", &cube_index, 4, "   Usage:  SetY [Y index value]", "Setting Y index value failed."});
}

int set_z_command(HWND window, const char*) {
    return set_index(window, {"SETZ", &plane_index, 3, "   Usage:  SetZ [Z index value]",
                              "Setting Z index value failed."});
}

int xyz_command(HWND window, const char*) {
    const char* x = next_word();
    const char* z = x && !is_question(x) ? next_word() : nullptr;
    const char* y = z ? next_word() : nullptr;
    if (!y) return reply("   Usage:  XZY [X or slice] [Z or plane] [Y position]");
    slice_index = index_within(read_int(x), 2);
    plane_index = index_within(read_int(z), 3);
    cube_index = index_within(read_int(y), 4);
    if (!Set_sliceA(slice_index)) return warn("Setting XYZ value failed.");
    return redraw(window);
}

int zero_diagonal_command(HWND window, const char*) {
    const char* first = next_word();
    if (!first) return refuse_reply("   Usage -- ZeroDiagonal [+ points] [- points]");
    // Neither side reaches further than the points of a slice.
    const long points = std::max<long>(headerA.points[0], 0);
    int above = 0;
    if (!integer_word("ZeroDiagonal", first, 0, points, &above)) return 0;
    const char* second = next_word();
    int below = above;
    if (second && !integer_word("ZeroDiagonal", second, 0, points, &below)) return 0;
    if (!no_word_left("ZeroDiagonal", SEPARATORS)) return 0;
    if (!zero_diagonal(above, below)) return 0;
    return redraw(window);
}
