// Moving through the data set: the next slice (IA), the current slice (SL), plane (Plane) and the
// three indexes at once (SETX, SETY, SETZ, XYZ), and the diagonal band of ZeroDiagonal.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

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

outcome warn(const char* text) {
    return outcome::failed(text, told_by::box);
}

// SETX, SETY, SETZ: the number of one dimension, then the slice there is made current.
struct index_setter {
    const char* command;
    long slice_choice::*number;
    const char* usage;
    const char* failure;
};

outcome set_index(HWND window, const index_setter& setter) {
    const char* word = next_word();
    if (const sub_word* q = question_word(word)) return answer_question(setter.command, *q, setter.usage);
    if (!word) return refuse_reply("%s", setter.usage);
    int n = 0;
    if (const outcome read = integer_word(setter.command, word, INT_MIN, INT_MAX, &n); !read) return read;
    if (const outcome more = no_word_left(setter.command, SEPARATORS); !more) return more;
    slice_choice choice = current_slice_choice();
    choice.*setter.number = n;
    if (const outcome selected = select_slice(setter.command, choice, setter.failure); !selected)
        return selected;
    return redraw(window);
}

}  // namespace

outcome next_slice_command(HWND, const char*) {
    const int level = get_arrayed_level();
    if (level > LEVEL_PAIRWISE) {
        return refuse_level("IA not supported in Arrayed mode level %d", level);
    }
    if (slice_index + 1 < headerA.points[1]) {
        // At level 0 the next slice is read from File A: the slice in view is always the one the
        // indexes name, and a writer puts it back there.
        if (level == LEVEL_NONE) {
            if (!Set_sliceA(slice_index + 1)) return warn("IA: the next slice could not be read.");
        } else {
            ++slice_index;
            Set_sliceA(slice_index);
        }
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
    slice_choice choice = current_slice_choice();
    choice.slice = n;
    if (const outcome selected = select_slice("SL", choice, "Slice not found"); !selected) return selected;
    return redraw(window);
}

outcome plane_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) {
        select_acq_Plane();
        return acquisition_box_outcome(window, "Plane: the acquisition dialog was closed.");
    }
    slice_choice choice = current_slice_choice();
    if (const sub_word* s = find_sub_word(PLANE_SUB_WORDS, word)) {
        if (const outcome more = no_word_after("Plane", *s, SEPARATORS); !more) return more;
        // A step stops at the first and the last plane.
        choice.plane = std::clamp<long>(choice.plane + (s->code == PLANE_NEXT ? 1 : -1), 1,
                                        std::max(headerA.points[2], 1));
    } else {
        int n = 0;
        if (const outcome read = integer_word("Plane", word, INT_MIN, INT_MAX, &n); !read) return read;
        if (const outcome read = no_word_left("Plane", SEPARATORS); !read) return read;
        choice.plane = n;
    }
    // The plane in view already: nothing is read again, so unsaved changes to the slice stay.
    if (choice.plane == plane_index + 1L && choice.plane <= std::max(headerA.points[2], 1))
        return redraw(window);
    // The slice of the plane asked is made current (read from File A at level 0).
    if (const outcome selected = select_slice("Plane", choice, "Setting the plane failed."); !selected)
        return selected;
    return redraw(window);
}

std::span<const sub_word> plane_sub_words() {
    return PLANE_SUB_WORDS;
}

outcome set_x_command(HWND window, const char*) {
    return set_index(window, {"SETX", &slice_choice::slice, "   Usage:  SetX [X index value]",
                              "Setting X index value failed."});
}

outcome set_y_command(HWND window, const char*) {
    return set_index(window, {"SETY", &slice_choice::cube, "   Usage:  SetY [Y index value]",
                              "Setting Y index value failed."});
}

outcome set_z_command(HWND window, const char*) {
    return set_index(window, {"SETZ", &slice_choice::plane, "   Usage:  SetZ [Z index value]",
                              "Setting Z index value failed."});
}

outcome xyz_command(HWND window, const char* word) {
    // The refusals name the command as the user typed it (XYZ or XZY).
    const std::string name =
        word && (strcasecmp(word, "XYZ") == 0 || strcasecmp(word, "XZY") == 0) ? word : "XYZ";
    const char* x = next_word();
    const std::string usage = "   Usage:  " + name + " [X or slice] [Z or plane] [Y position]";
    if (const sub_word* q = question_word(x)) return answer_question(name.c_str(), *q, usage.c_str());
    const char* z = x ? next_word() : nullptr;
    const char* y = z ? next_word() : nullptr;
    if (!y) return refuse_reply("%s", usage.c_str());
    int xyz[3] = {};
    const char* words[3] = {x, z, y};
    for (int i = 0; i < 3; ++i)
        if (const outcome read = integer_word(name.c_str(), words[i], INT_MIN, INT_MAX, &xyz[i]); !read)
            return read;
    if (const outcome more = no_word_left(name.c_str(), SEPARATORS); !more) return more;
    if (const outcome selected =
            select_slice(name.c_str(), {xyz[0], xyz[1], xyz[2]}, "Setting XYZ value failed.");
        !selected)
        return selected;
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
