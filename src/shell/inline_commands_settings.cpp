// Processing values given on the command line (LB, PA, PB, PhaseC, MH), the acquisition order,
// switches (clipboard text, expert mode) and the commands that wait or reply (Sleep, Stardate, MA,
// SN).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/view_range.h"
#include "display/calculator_display.h"
#include "display/geometry.h"
#include "display/peak_labels.h"
#include "platform/system.h"
#include "processing/phase.h"
#include "processing/signal_noise.h"
#include "processing/window.h"
#include "shell/command_table.h"
#include "shell/help.h"
#include "shell/inline_commands.h"
#include "shell/inline_commands_internal.h"
#include "shell/parameter_dialogs.h"
#include "shell/subroutines.h"

using namespace inline_words;

namespace {

struct processing_value {
    const char* name;  // the command, for its refusals
    void (*select)();  // the dialog field
    float (*get)();
    void (*set)(float);
};

// Without a word the value is chosen in the processing dialog, and the log gets the value as it
// then stands.
outcome choose_in_dialog(HWND window, const processing_value& value) {
    value.select();
    open_ProcessBox(window);
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value.get()));
    log_command(text);
    return redraw(window);
}

outcome processing_value_command(HWND window, const processing_value& value) {
    const char* word = next_word();
    if (!word) return choose_in_dialog(window, value);
    // Only a finite value of the float range: a phase or a broadening that is not would turn every
    // point it is applied to into NaN.
    float typed = 0.0f;
    if (const outcome read = number_word(value.name, word, -FLT_MAX, FLT_MAX, &typed); !read) return read;
    if (const outcome more = no_word_left(value.name, SEPARATORS); !more) return more;
    value.set(typed);
    return redraw(window);
}

float phase_A() {
    return static_cast<float>(get_default_phase().A);
}
float phase_B() {
    return static_cast<float>(get_default_phase().B);
}
float phase_C() {
    return static_cast<float>(get_default_phase().C);
}
float min_height() {
    return MH;
}
void set_min_height(float percent) {
    MH = percent;
}

// "-p on" / "-p off": peak picking with the minimum height; the height itself stays as it is.
outcome switch_peak_picking(HWND window, const sub_word& s) {
    const std::string label = sub_word_label("MH", s);
    const char* state = next_word();
    if (!is_word(state, "on") && !is_word(state, "off")) return refuse_reply("   Usage: MH -p <on / off>");
    if (const outcome more = no_word_left(label.c_str(), SEPARATORS); !more) return more;
    set_DO_PP_WITH_M(is_word(state, "on") ? 1 : 0);
    return redraw(window);
}

enum MH_sub_word_code { MH_PEAK_PICKING };

constexpr sub_word MH_SUB_WORDS[] = {
    {{"-p"}, MH_PEAK_PICKING, sub_word_takes::words, "on"},
};

enum clipboard_sub_word_code { CLIPBOARD_OFF, CLIPBOARD_ON };

constexpr sub_word CLIPBOARD_SUB_WORDS[] = {
    {{"off"}, CLIPBOARD_OFF, sub_word_takes::nothing, ""},
    {{"on"}, CLIPBOARD_ON, sub_word_takes::nothing, ""},
};

enum expert_mode_sub_word_code { EXPERT_OFF, EXPERT_ON };

constexpr sub_word EXPERT_MODE_SUB_WORDS[] = {
    {{"on"}, EXPERT_ON, sub_word_takes::nothing, ""},
    {{"off"}, EXPERT_OFF, sub_word_takes::nothing, ""},
};

// A height given in multiples of the noise level, as percent of the data's height. With no range
// (a flat slice, or extremes not worked out yet) the value is kept as given.
float noise_multiple_to_percent(float multiple) {
    const double range = static_cast<double>(show.data_max) - show.data_min;
    if (!(range > 0)) return multiple;
    const double percent = 100.0 * multiple * show.noise_level / range;
    return std::isfinite(percent) ? static_cast<float>(percent) : multiple;
}

outcome order_reply(const char* format) {
    const int32_t* order = headerA.acq_order;
    return reply(format, order[1], order[2], order[3], order[4]);
}

}  // namespace

outcome line_broadening_command(HWND window, const char*) {
    return processing_value_command(window, {"LB", select_proc_LB, get_LB, set_LB});
}
outcome phase_A_command(HWND window, const char*) {
    return processing_value_command(window, {"PA", select_proc_PA, phase_A, set_default_PA});
}
outcome phase_B_command(HWND window, const char*) {
    return processing_value_command(window, {"PB", select_proc_PB, phase_B, set_default_PB});
}
outcome phase_C_command(HWND window, const char*) {
    return processing_value_command(window, {"PhaseC", select_proc_PC, phase_C, set_default_PC});
}

outcome min_height_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) return choose_in_dialog(window, {"MH", select_proc_MH, min_height, set_min_height});
    if (const sub_word* s = find_sub_word(MH_SUB_WORDS, word)) return switch_peak_picking(window, *s);
    float typed = 0.0f;
    if (const outcome read = number_word("MH", word, -FLT_MAX, FLT_MAX, &typed); !read) return read;
    const char* unit = next_word();
    if (unit && !is_word(unit, "rms")) return refuse_extra_word("MH", unit);
    if (const outcome more = no_word_left("MH", SEPARATORS); !more) return more;
    MH = clamp_threshold_percent(typed);
    if (unit) {
        // The noise and the height of the slice as it stands: a batch run has drawn nothing.
        find_data_min_max();
        MH = noise_multiple_to_percent(MH);
    }
    return redraw(window);
}

outcome acq_order_command(HWND, const char*) {
    const char* word = next_word(ARG_SEPARATORS);
    if (!word) return order_reply(" - Dimensional Acquisition Order = %d, %d, %d, %d");
    // Only "?" asks here.
    if (const sub_word* q = question_word(word); q && std::strcmp(word, "?") == 0) {
        if (const outcome more = no_word_after("ACQORDER", *q, ARG_SEPARATORS); !more) return more;
        return order_reply(" - Dimensional Acquisition Order = %d, %d, %d, %d");
    }
    int32_t order[4];
    for (int i = 0; i < 4; ++i) {
        // The first dimension is the word read above; each further one is read in its turn, so that
        // a word after the fourth is left for the check of a word too many.
        if (i > 0) word = next_word(ARG_SEPARATORS);
        if (!word) return refuse_reply("   Usage - ACQORDER <four dimensions, each 1 to 4>");
        long typed = 0;
        if (const outcome read = integer_word("ACQORDER", word, LONG_MIN, LONG_MAX, &typed); !read)
            return read;
        order[i] = typed < 1 || typed > 4 ? 0 : int32_t(typed);
        if (order[i] < 1 || order[i] > 4)
            return refuse_reply("   ACQORDER %s: each dimension must be 1 to 4.", word);
        // An order names each dimension once: a repeated one leaves another without its place.
        for (int j = 0; j < i; ++j)
            if (order[j] == order[i])
                return refuse_reply("   ACQORDER %s: dimension %s is named twice; each of 1 to 4 comes once.",
                                    word, word);
    }
    if (const outcome more = no_word_left("ACQORDER", ARG_SEPARATORS); !more) return more;
    for (int i = 0; i < 4; ++i) headerA.acq_order[i + 1] = order[i];
    return order_reply(" - Dimensional Acquisition Order Reset to = %d, %d, %d, %d");
}

std::span<const sub_word> min_height_sub_words() {
    return MH_SUB_WORDS;
}

outcome clipboard_command(HWND window, const char*) {
    const char* word = next_word();
    const bool on = is_clipboard_text_on() != 0;
    if (!word) {
        if (on)
            clipboard_text_off(window);
        else
            clipboard_text_on(window);
        return redraw(window);
    }
    const sub_word* s = find_sub_word(CLIPBOARD_SUB_WORDS, word);
    if (!s) return refuse_reply("   Usage -- clipboard [CB] [on/off]");
    if (const outcome more = no_word_after("clipboard", *s, SEPARATORS); !more) return more;
    if (s->code == CLIPBOARD_OFF && on) clipboard_text_off(window);
    if (s->code == CLIPBOARD_ON && !on) clipboard_text_on(window);
    return redraw(window);
}

std::span<const sub_word> clipboard_sub_words() {
    return CLIPBOARD_SUB_WORDS;
}

outcome expert_mode_command(HWND, const char*) {
    const sub_word* s = find_sub_word(EXPERT_MODE_SUB_WORDS, next_word());
    if (!s) return refuse_reply("Usage - ExpertMode [On/Off]");
    if (const outcome more = no_word_after("ExpertMode", *s, SEPARATORS); !more) return more;
    set_expert_mode(s->code == EXPERT_ON ? 1 : 0);
    return outcome::done();
}

std::span<const sub_word> expert_mode_sub_words() {
    return EXPERT_MODE_SUB_WORDS;
}

// A negative time waits for nothing.
constexpr int MAX_SLEEP_MILLISECONDS = 3600 * 1000;

outcome sleep_command(HWND window, const char*) {
    const char* word = next_word();
    if (!word) return refuse_reply("Usage -- sleep [milliseconds]");
    // A time below zero is no wait at all: refused, as a slip of the keyboard.
    int milliseconds = 0;
    if (const outcome read = integer_word("Sleep", word, 0, INT_MAX, &milliseconds); !read) return read;
    if (const outcome more = no_word_left("Sleep", SEPARATORS); !more) return more;
    // A wait longer than an hour is a slip of the keyboard, not a pause: it would hold a batch run
    // for days.
    if (milliseconds > MAX_SLEEP_MILLISECONDS) {
        return refuse_with_box(formatted_text("Sleep %d: a wait of more than an hour (%d ms) is refused.",
                                              milliseconds, MAX_SLEEP_MILLISECONDS)
                                   .c_str());
    }
    sleep_milliseconds(milliseconds);
    message_beep(0);
    return redraw(window);
}

outcome stardate_command(HWND, const char*) {
    const utc_time now = current_utc_time();
    system_time t;
    t.year = static_cast<uint16_t>(now.year);
    t.month = static_cast<uint16_t>(now.month);
    t.day = static_cast<uint16_t>(now.day);
    t.hour = static_cast<uint16_t>(now.hour);
    t.minute = static_cast<uint16_t>(now.minute);
    t.second = static_cast<uint16_t>(now.second);
    return reply("   Stardate = %14.8f", get_stardate(t));
}

// The line gets a value only when there is one.
outcome calculator_command(HWND window, const char*) {
    const double value = show_calc_dialog(window);
    return replace_line(" = %f", value);
}

outcome signal_to_noise_command(HWND, const char*) {
    const double ratio = signal_to_noise(show.cvNMRdata, headerA.points[0]);
    return replace_line(" = %5.1f", ratio);
}
