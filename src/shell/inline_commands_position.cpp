// Moving through the data set: the next slice (IA), the current slice (SL), plane (Plane) and the
// three indexes at once (SETX, SETY, SETZ, XYZ), and the diagonal band of ZeroDiagonal.
#include <algorithm>
#include <climits>
#include <cstring>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "processing/su.h"
#include "processing/zeroing.h"
#include "shell/acquisition_commands.h"
#include "shell/acquisition_dialog.h"
#include "shell/inline_commands.h"
#include "shell/inline_commands_internal.h"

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

outcome warn(const char* text) {
    return outcome::failed(text, told_by::box);
}

// SETX, SETY, SETZ: the index of one dimension, then the slice is made current again.
struct index_setter {
    const char* command;
    int* index;
    int dimension;
    const char* usage;
    const char* failure;
};

outcome set_index(HWND window, const index_setter& setter) {
    const char* word = next_word();
    if (is_question(word)) return reply("%s", setter.usage);
    if (!word) return refuse_reply("%s", setter.usage);
    int n = 0;
    if (const outcome read = integer_word(setter.command, word, INT_MIN, INT_MAX, &n); !read) return read;
    if (const outcome more = no_word_left(setter.command, SEPARATORS); !more) return more;
    *setter.index = index_within(n, setter.dimension);
    if (!Set_sliceA(slice_index)) return warn(setter.failure);
    return redraw(window);
}

}  // namespace

outcome next_slice_command(HWND, const char*) {
    const int level = get_arrayed_level();
    if (level > LEVEL_PAIRWISE) {
        return refuse_level("IA not supported in Arrayed mode level %d", level);
    }
    if (slice_index + 1 < headerA.points[1]) {
        ++slice_index;
        // At level 0 only the index moves: the next file opened in a link reads this slice.
        if (level != LEVEL_NONE) Set_sliceA(slice_index);
    }
    return outcome::done();
}

namespace {

enum SL_sub_word_code { SL_ZERO };

constexpr sub_word SL_SUB_WORDS[] = {
    {{"-z"}, SL_ZERO, sub_word_takes::numbers, "1"},
};

enum plane_sub_word_code { PLANE_NEXT, PLANE_LAST };

constexpr sub_word PLANE_SUB_WORDS[] = {
    {{"+", "next"}, PLANE_NEXT, sub_word_takes::nothing, ""},
    {{"-", "last"}, PLANE_LAST, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> slice_sub_words() {
    return SL_SUB_WORDS;
}

outcome slice_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) {
        select_acq_SL();
        return acquisition_box_outcome(window, "SL: the acquisition dialog was closed.");
    }
    // The sub-words of SL are compared with their case.
    if (const sub_word* s = find_sub_word(SL_SUB_WORDS, word); s && std::strcmp(word, s->names[0]) == 0) {
        const std::string label = sub_word_label("SL", *s);
        const char* number = next_word();
        if (!number) return refuse_reply("   Usage: SL -z <slice>");
        int n = 0;
        if (const outcome read = integer_word(label.c_str(), number, INT_MIN, INT_MAX, &n); !read)
            return read;
        if (const outcome more = no_word_left(label.c_str(), SEPARATORS); !more) return more;
        return zero_slice(n);
    }
    int n = 0;
    if (const outcome read = integer_word("SL", word, INT_MIN, INT_MAX, &n); !read) return read;
    if (const outcome more = no_word_left("SL", SEPARATORS); !more) return more;
    const int before = slice_index;
    slice_index = index_within(n, 2);
    if (!Set_sliceA(slice_index)) {
        slice_index = before;
        return warn("Slice not found");
    }
    return redraw(window);
}

outcome plane_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) {
        select_acq_Plane();
        return acquisition_box_outcome(window, "Plane: the acquisition dialog was closed.");
    }
    int n;  // the plane, 1-based
    if (const sub_word* s = find_sub_word(PLANE_SUB_WORDS, word)) {
        if (const outcome more = no_word_after("Plane", *s, SEPARATORS); !more) return more;
        n = s->code == PLANE_NEXT ? plane_index + 2 : plane_index;
    } else {
        if (const outcome read = integer_word("Plane", word, INT_MIN, INT_MAX, &n); !read) return read;
        if (const outcome read = no_word_left("Plane", SEPARATORS); !read) return read;
    }
    plane_index = index_within(n, 3);
    return redraw(window);
}

std::span<const sub_word> plane_sub_words() {
    return PLANE_SUB_WORDS;
}

outcome set_x_command(HWND window, const char*) {
    return set_index(window, {"SETX", &slice_index, 2, "   Usage:  SetX [X index value]",
                              "Setting X index value failed."});
}

outcome set_y_command(HWND window, const char*) {
    return set_index(
        window, {"SETY", &cube_index, 4, "   Usage:  SetY [Y index value]", "Setting Y index value failed."});
}

outcome set_z_command(HWND window, const char*) {
    return set_index(window, {"SETZ", &plane_index, 3, "   Usage:  SetZ [Z index value]",
                              "Setting Z index value failed."});
}

outcome xyz_command(HWND window, const char*) {
    const char* x = next_word();
    const char* z = x && !is_question(x) ? next_word() : nullptr;
    const char* y = z ? next_word() : nullptr;
    constexpr const char* usage = "   Usage:  XZY [X or slice] [Z or plane] [Y position]";
    if (is_question(x)) return reply("%s", usage);
    if (!y) return refuse_reply("%s", usage);
    int xyz[3] = {};
    const char* words[3] = {x, z, y};
    for (int i = 0; i < 3; ++i)
        if (const outcome read = integer_word("XZY", words[i], INT_MIN, INT_MAX, &xyz[i]); !read) return read;
    if (const outcome more = no_word_left("XZY", SEPARATORS); !more) return more;
    slice_index = index_within(xyz[0], 2);
    plane_index = index_within(xyz[1], 3);
    cube_index = index_within(xyz[2], 4);
    if (!Set_sliceA(slice_index)) return warn("Setting XYZ value failed.");
    return redraw(window);
}

outcome zero_diagonal_command(HWND window, const char*) {
    const char* first = next_word();
    if (!first) return refuse_reply("   Usage -- ZeroDiagonal [+ points] [- points]");
    // Neither side reaches further than the points of a slice.
    const long points = std::max<long>(headerA.points[0], 0);
    int above = 0;
    if (const outcome read = integer_word("ZeroDiagonal", first, 0, points, &above); !read) return read;
    const char* second = next_word();
    int below = above;
    if (second) {
        if (const outcome read = integer_word("ZeroDiagonal", second, 0, points, &below); !read) return read;
    }
    if (const outcome read = no_word_left("ZeroDiagonal", SEPARATORS); !read) return read;
    if (const outcome zeroed = zero_diagonal(above, below); !zeroed) return zeroed;
    return redraw(window);
}
