// The transform commands: FT with its argument forms, and CT, BT, RT, IT, HT.
#include <strings.h>

#include <cstdio>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "processing/group_delay.h"

namespace {

// Turns the words of a command line into one call of run_transform, which checks the data set,
// runs the chosen transform under the wait cursor and redraws the window on success. ft_command
// reads the sub-word and dispatches on it, while CT, BT, RT, IT and HT go straight to a fixed
// transform. Trailing words and illegal modes are refused before run_transform is reached, so a
// mistyped command changes no data. The steps share the global header headerA, whose acquisition
// mode selects the transform for a plain FT and is rewritten by the real and sequential ones.
constexpr const char* FT_USAGE = "  - USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]";

// Any d other than 1, 2 or 3 lands on dimension 4, so a caller must sort out 0 first, as
// ft_complex does.
outcome complex_ft_along(int d, int exchange_halves) {
    switch (d) {
        case 1:
            return complex_ft_1D(exchange_halves);
        case 2:
            return complex_ft_2D(exchange_halves);
        case 3:
            return complex_ft_3D(exchange_halves);
        default:
            return complex_ft_4D(exchange_halves);
    }
}

// The complex transform of a decay that may still carry the digital filter's delay. Data the
// transform refuses keep their delay.
outcome rotated_complex_ft(HWND window) {
    if (headerA.decimation > 0) {
        // The check has to precede the rotation: a refusal from complex_ft_1D itself would come
        // after the points had already moved.
        if (const outcome finite = dimension_1_stays_finite(); !finite) return finite;
        rotate_data(window, 1);
    }
    return complex_ft_1D(1);
}

// The header is touched only after success, so a refused set keeps its mode. Mode 0 becomes 1
// here, hence a second plain FT would take the complex path.
outcome real_ft() {
    if (const outcome done = do_real_ft(); !done) return done;
    headerA.domain[0] = 1;
    headerA.acquisition_mode[0] = 1;
    return outcome::done();
}

// Besides domain and mode, this clears both phases of dimension 1 and marks the data modified,
// again only once the transform is done.
outcome sequential_ft() {
    if (const outcome done = do_sequential_ft(); !done) return done;
    headerA.acquisition_mode[0] = 1;
    headerA.domain[0] = 1;
    headerA.phase_A[0] = 0;
    headerA.phase_B[0] = 0;
    data_modified = 1;
    return outcome::done();
}

// FT without a word: the transform the acquisition mode of dimension 1 calls for.
outcome ft_by_acquisition_mode(HWND window) {
    const int mode = headerA.acquisition_mode[0];
    // Only 0, 1 and 2 pass, which lets the selection below treat its last branch as mode 2.
    if (mode < 0 || mode > 2) {
        const std::string text = std::string("File ") + fileA_name +
                                 "\nhas domain = " + std::to_string(mode) +
                                 "\n\nThis is an illegal domain parameter value\nFT process aborted.";
        return refuse_with_box(text.c_str());
    }
    // Capturing by reference is sound because run_transform calls the function before it returns.
    return run_transform(window, "FT", [&] {
        return mode == 0 ? real_ft() : mode == 1 ? rotated_complex_ft(window) : sequential_ft();
    });
}

// FT complex [1D..4D]: without a dimension the delay is removed first.
outcome ft_complex(HWND window) {
    const char* word = next_command_token(ARG_SEPARATORS);
    // Only the form without a dimension rotates: "FT complex 1D" goes through complex_ft_along and
    // leaves a delay in place.
    if (!word) return run_transform(window, "FT", [&] { return rotated_complex_ft(window); });
    const int d = dimension_word(word);
    if (!d) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  - FT Complex command with illegal second argument of %s", word);
        // The text goes through "%s" so that a percent sign typed by the user is not read as a
        // format.
        return refuse_reply("%s", message_buffer);
    }
    if (const outcome more = no_word_left("FT complex"); !more) return more;
    return run_transform(window, "FT", [&] { return complex_ft_along(d, 1); });
}

// FT 2D..4D: only a dimension acquired as complex data.
outcome ft_dimension(HWND window, int d) {
    if (headerA.get_acquisition_mode(d) != 1) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "  - FT in Dimension %d must be COMPLEX", d);
        return refuse_reply("%s", message_buffer);
    }
    if (const outcome more = no_word_left("FT"); !more) return more;
    return run_transform(window, "FT", [&] { return complex_ft_along(d, 1); });
}

// Runs without removing a delay. With exchange_halves 0 the zero frequency stays at point 0; with
// 1 it moves to n/2, point 4 of 8.
outcome ft_complex_1D(HWND window, int exchange_halves) {
    return run_transform(window, "FT", [&] { return complex_ft_1D(exchange_halves); });
}

}  // namespace

namespace {

// The dimension words are their dimensions.
enum FT_sub_word_code {
    // ft_command passes the codes 2 to 4 on as dimension numbers, so they must keep these values.
    // The words after FT_4D count on from 5.
    FT_USAGE_WORD,
    FT_COMPLEX,
    FT_2D = 2,
    FT_3D = 3,
    FT_4D = 4,
    FT_COMPLEX_NOSORT,
    FT_COMPLEX_NOROTATE,
    FT_REAL,
    FT_SEQUENTIAL,
    FT_HILBERT,
    FT_INVERSE,
};

using enum sub_word_takes;
// An entry marked nothing has trailing words refused in ft_command; "complex" is marked words
// because ft_complex reads the rest itself.
constexpr sub_word FT_SUB_WORDS[] = {
    {{"?", "/?"}, FT_USAGE_WORD, nothing, ""},
    {{"complex"}, FT_COMPLEX, words, "1D"},
    {{"2D"}, FT_2D, nothing, ""},
    {{"3D"}, FT_3D, nothing, ""},
    {{"4D"}, FT_4D, nothing, ""},
    {{"complex_nosort"}, FT_COMPLEX_NOSORT, nothing, ""},
    {{"complex_norotate"}, FT_COMPLEX_NOROTATE, nothing, ""},
    {{"real"}, FT_REAL, nothing, ""},
    {{"sequential"}, FT_SEQUENTIAL, nothing, ""},
    {{"hilbert"}, FT_HILBERT, nothing, ""},
    {{"inverse"}, FT_INVERSE, nothing, ""},
};

}  // namespace

std::span<const sub_word> ft_sub_words() {
    return FT_SUB_WORDS;
}

outcome ft_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    const sub_word* s = find_sub_word(FT_SUB_WORDS, word);
    if (s && s->takes == nothing)
        if (const outcome more = no_word_after("FT", *s); !more) return more;
    // Answered ahead of the data set test, so the usage can be read with nothing loaded.
    if (s && s->code == FT_USAGE_WORD) return reply(FT_USAGE);
    // Without a data set the transforms have nothing to change.
    if (!show.cvNMRdata) return refuse_reply("   FT: there is no data set to transform.");
    if (!word) return ft_by_acquisition_mode(window);
    if (!s) return refuse_reply("%s", FT_USAGE);
    switch (s->code) {
        case FT_COMPLEX:
            return ft_complex(window);
        case FT_2D:
        case FT_3D:
        case FT_4D:
            return ft_dimension(window, s->code);
        case FT_COMPLEX_NOSORT:
            return ft_complex_1D(window, 0);
        case FT_COMPLEX_NOROTATE:
            return ft_complex_1D(window, 1);
        case FT_REAL:
            return run_transform(window, "FT", real_ft);
        case FT_SEQUENTIAL:
            return run_transform(window, "FT", sequential_ft);
        case FT_HILBERT:
            return ht_command(window, word);
        case FT_INVERSE:
            return it_command(window, word);
    }
    // Reached only by a table entry whose code has no case above.
    return refuse_reply("%s", FT_USAGE);
}

outcome run_transform(HWND window, const char* command, const std::function<outcome()>& transform) {
    if (!show.cvNMRdata) return refuse_reply("   %s: there is no data set to transform.", command);
    // A NaN or an infinity would fill every point it is transformed with.
    if (const outcome finite = check_set_before_transform(command); !finite) return finite;
    outcome done;
    {
        // The inner block ends the wait cursor before the redraw or a failure return.
        wait_cursor_guard busy;
        done = transform();
    }
    // Runs after success and failure alike, so that the largest component found for this set is
    // not taken for later points.
    forget_checked_set();
    if (!done) return done;
    redraw_after_command(window);
    return done;
}

// Same transform as "FT complex_norotate": halves exchanged, delay not removed, acquisition mode
// not consulted.
outcome ct_command(HWND window, const char*) {
    return run_transform(window, "CT", [] { return complex_ft_1D(1); });
}

outcome bt_command(HWND window, const char*) {
    return run_transform(window, "BT", sequential_ft);
}

outcome rt_command(HWND window, const char*) {
    return run_transform(window, "RT", real_ft);
}

outcome it_command(HWND window, const char*) {
    return run_transform(window, "IT", do_inverse_ft);
}

outcome ht_command(HWND window, const char*) {
    return run_transform(window, "HT", [] {
        const outcome done = do_hilbert_ft();
        // The data are marked as a decay only when they were transformed.
        if (done) headerA.domain[0] = 0;
        return done;
    });
}
