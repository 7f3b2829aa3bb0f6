/*
 * Runs three display and data commands: choosing the sign of the contours drawn, scaling the
 * display by a typed factor, and reinterpreting the stored data words. The contour commands all
 * end in set_sign, which stores the sign and redraws. The two dialogs write their choice into the
 * globals AC_factor_box and CX_mode while they are open; OK then applies the factor to
 * show.vscale, or lets do_CX pass each word of show.cvNMRdata through convert_word in place.
 * CX_mode outlives the dialog, and a macro or link runs with whatever mode was set last.
 */
#include "shell/contour_scale_convert.h"

#include <cstdio>
#include <cstring>

#include "data/byte_order.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "display/ip_levels.h"
#include "processing/reorder.h"
#include "resources/scaling_dialogs.h"
#include "shell/dialog_values.h"

float AC_factor_box = 1.0f;
int16_t CX_mode = CX_SWAP_BYTES;

namespace {

// ---- Contour sign -----------------------------------------------------------------------------------

// Each sub-word's code is its sign.
constexpr sub_word SIGN_WORDS[] = {
    {{"+", "positive"}, 1, sub_word_takes::nothing, ""},
    {{"-", "negative"}, -1, sub_word_takes::nothing, ""},
    {{"0", "b", "both"}, 0, sub_word_takes::nothing, ""},
};

// The sign is stored before the redraw is asked for, so that the redraw already uses it.
outcome set_sign(HWND window, int sign) {
    set_contour_sign(sign);
    redraw_after_command(window);
    return outcome::done();
}

// ---- CX ---------------------------------------------------------------------------------------------

constexpr int CX_BUTTONS[] = {CX_SWAP_FLOATS, CX_INTEGER_TO_FLOAT, CX_SWAPPED_INTEGER};
// The mode as it was when the dialog opened, put back by Cancel.
int16_t kept_CX_mode = CX_SWAP_BYTES;

// The word as `mode` reads it. The words are moved as bits, never as floats, so that byte-reversed
// patterns (NaNs and denormals among them) come back unchanged when reversed again.
uint32_t convert_word(uint32_t word, int mode) {
    // Used by the two integer modes only, whose numeric result is then copied back as bits. In
    // mode 1 the word 0x00000001 is the integer 1 and becomes 1.0f, stored as 0x3F800000; in mode
    // 2 the word 0x01000000 gives the same result. Integers beyond 24 significant bits are
    // rounded, so 16777217 becomes 16777216.
    float value;
    switch (mode) {
        case CX_SWAP_BYTES:
            return static_cast<uint32_t>(swap_long(static_cast<int32_t>(word)));
        case CX_INTEGERS:
            value = static_cast<float>(static_cast<int32_t>(word));
            break;
        case CX_SWAPPED_INTEGERS:
            value = static_cast<float>(swap_long(static_cast<int32_t>(word)));
            break;
        // A mode outside 0 to 2, which set_CX_mode does not filter out, leaves the word as it is.
        default:
            return word;
    }
    std::memcpy(&word, &value, sizeof word);
    return word;
}

}  // namespace

outcome do_contour(HWND window, const char*) {
    // The sub-word comes from the command tokenizer, not from the function's own text parameter,
    // which is unused.
    const char* word = next_command_token(" ,\r\n");
    if (!word) {
        return refuse_reply("%s", "   Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>");
    }
    const sub_word* s = find_sub_word(SIGN_WORDS, word);
    if (!s) return refuse_reply("   Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>");
    // Checked before set_sign, so a surplus word leaves the sign unchanged.
    if (const outcome more = no_word_after("contour", *s, " ,\r\n"); !more) return more;
    return set_sign(window, s->code);
}

std::span<const sub_word> contour_sub_words() {
    return SIGN_WORDS;
}

outcome contour_plus(HWND window, const char*) {
    return set_sign(window, 1);
}
outcome contour_minus(HWND window, const char*) {
    return set_sign(window, -1);
}
outcome contour_both(HWND window, const char*) {
    return set_sign(window, 0);
}

void AC_Box_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT: {
            // Each opening starts again from 1, so OK without an edit leaves the scale alone and
            // an earlier factor is not applied twice.
            AC_factor_box = 1.0f;
            char text[32];
            std::snprintf(text, sizeof text, "%7.3f", static_cast<double>(AC_factor_box));
            set_dialog_text(dialog, AC_FACTOR_FIELD, text);
            set_dialog_focus(dialog, AC_FACTOR_FIELD, true);
            break;
        }
        case DIALOG_EDIT_CHANGED:
            // The factor follows every edit of the field, so OK uses the last value read and does
            // not read the field again.
            if (event.id == AC_FACTOR_FIELD) AC_factor_box = dialog_float(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The factor is relative to the present scale: 1.5 with a typed 2 becomes 3.
                show.vscale *= AC_factor_box;
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

int open_AC_Box(HWND window) {
    // Any dialog result other than 1 counts as not accepted.
    return run_dialog(window, AC_BOX, AC_Box_proc) == 1 ? 1 : 0;
}

void set_CX_mode(int mode) {
    CX_mode = static_cast<int16_t>(mode);
}

void CX_Setup_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            // Taken before any button can be pressed, because a press writes straight into
            // CX_mode.
            kept_CX_mode = CX_mode;
            check_dialog_button(dialog, CX_mode == CX_INTEGERS           ? CX_INTEGER_TO_FLOAT
                                        : CX_mode == CX_SWAPPED_INTEGERS ? CX_SWAPPED_INTEGER
                                                                         : CX_SWAP_FLOATS);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                CX_mode = kept_CX_mode;
                end_dialog(dialog, 0);
            } else {
                // Turns the pressed button into its mode number; an id that is not in the table
                // changes nothing.
                for (int mode = 0; mode < 3; ++mode)
                    if (CX_BUTTONS[mode] == event.id) {
                        CX_mode = static_cast<int16_t>(mode);
                        check_dialog_button(dialog, event.id, true);
                    }
            }
            break;
        default:
            break;
    }
}

int CX_Setup_dialog(HWND window) {
    return run_dialog(window, CX_SETUP, CX_Setup_proc);
}

outcome do_CX(HWND window) {
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("CX: there is no data set to convert.", told_by::status);
    // The test for a macro or link comes first, so that the dialog is not opened while one runs.
    if (!is_macro_or_link_running() && CX_Setup_dialog(window) != 1)
        return outcome::cancelled("CX: the data were not converted.");
    const long n = headerA.points[0];
    // An integer read as a float is always a finite number; a byte-reversed float need not be, and
    // the data that BS refuses to reverse CX refuses too.
    if (CX_mode == CX_SWAP_BYTES)
        if (const outcome kept =
                refuse_finiteness_change(byte_reversal_changes_finiteness(show.cvNMRdata, n), "CX");
            !kept)
            return kept;
    // Real and imaginary parts alike: 2 words a point.
    auto* bytes = reinterpret_cast<unsigned char*>(show.cvNMRdata);
    // A point is two 4-byte floats, so 1024 points make 2048 words at byte offsets 0 to 8188. Each
    // word is replaced where it stands; a second run in mode 0 restores the original bytes.
    for (long i = 0; i < 2 * n; ++i) {
        uint32_t word;
        // Copying through bytes avoids reading float storage through an integer pointer, which the
        // aliasing rules forbid.
        std::memcpy(&word, bytes + 4 * i, sizeof word);
        word = convert_word(word, CX_mode);
        std::memcpy(bytes + 4 * i, &word, sizeof word);
    }
    return outcome::done();
}

outcome CX_action(HWND window, const char*, int) {
    return do_CX(window);
}

// The kept mode is reset too, so that both copies agree.
void reset_contour_scale_convert() {
    AC_factor_box = 1.0f;
    CX_mode = kept_CX_mode = CX_SWAP_BYTES;
}
