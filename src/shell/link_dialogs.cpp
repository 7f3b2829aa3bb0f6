/*
 * Runs three dialogs that write each edit straight into the live settings and keep a copy from
 * their opening, so that Cancel can put it back. For the link dialog, a selector raises a focus
 * flag, the opening handler uses it up, and an Execute button only records a link number. That
 * link starts after run_dialog has returned, so the choice passes through link_to_run, not through
 * the dialog's result. The level and colour dialogs share one runner, which hands them the level
 * count through the event's parameter.
 */
#include "shell/link_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/numbered_forms.h"
#include "data/services.h"
#include "display/ip_levels.h"
#include "resources/link_dialogs.h"
#include "shell/dialog_values.h"
#include "shell/links.h"

int16_t link_to_run = -1;

namespace {

// ---- LinkBox ----------------------------------------------------------------------------------------

int32_t pending_focus[LINK_COUNT] = {};  // by link number

// A link field keeps at most this many characters of what is typed.
constexpr int LINK_FIELD_CHARS = 79;

struct link_copies {
    char strings[LINK_COUNT][LINK_STRING_SIZE];
    int limit;
};
// Filled when the dialog opens and read when it is cancelled; these are separate calls of the
// procedure, so the copy cannot be a local.
link_copies kept_links;

void open_links(HWND dialog) {
    link_to_run = -1;
    check_dialog_button(dialog, LINK_EXECUTE_NONE, true);
    for (int n = 0; n < LINK_COUNT; ++n) set_dialog_text(dialog, link_field_id(n), link_strings[n]);
    set_dialog_integer(dialog, LINK_LIMIT_FIELD, get_link_limit());
    std::memcpy(kept_links.strings, link_strings, sizeof kept_links.strings);
    kept_links.limit = get_link_limit();
    // The default focus, which stands unless a selector's flag moves it below.
    set_dialog_focus(dialog, link_field_id(1), true);
    // L1 ... L9, then L0; the last one set wins.
    for (int k = 1; k <= LINK_COUNT; ++k) {
        // With ten links k = 10 gives 0, so link 0 is looked at last: with flags 3 and 0 both
        // raised, field 0 ends up focused.
        const int n = k % LINK_COUNT;
        if (!pending_focus[n]) continue;
        set_dialog_focus(dialog, link_field_id(n), true);
        // Used up here, or the next opening would focus this field again.
        pending_focus[n] = 0;
    }
}

// The link number of a field or an Execute button, else -1.
int link_of(int id, int (*id_of)(int)) {
    for (int n = 0; n < LINK_COUNT; ++n)
        if (id_of(n) == id) return n;
    // Not 0, which is a link number of its own.
    return -1;
}

void edit_link(HWND dialog, int id) {
    if (id == LINK_LIMIT_FIELD) {
        // set_link_limit turns a negative number into 0, which lets a link repeat without limit.
        set_link_limit(dialog_integer(dialog, id));
        return;
    }
    const int n = link_of(id, link_field_id);
    if (n < 0) return;
    char text[LINK_FIELD_CHARS + 1] = "";
    get_dialog_text(dialog, id, text, sizeof text);
    // The text goes through "%s" so that a percent sign typed into a link is copied as it stands.
    std::snprintf(link_strings[n], LINK_STRING_SIZE, "%s", text);
}

// OK has nothing to store, since edit_link has already done it. An Execute button leaves the
// dialog open, so the choice can still be changed, and the last one made counts.
void click_link(HWND dialog, int id) {
    if (id == DIALOG_ID_OK) {
        end_dialog(dialog, 0);
    } else if (id == DIALOG_ID_CANCEL) {
        std::memcpy(link_strings, kept_links.strings, sizeof kept_links.strings);
        set_link_limit(kept_links.limit);
        // Without this a link chosen before Cancel would still be started by run_link_string.
        link_to_run = -1;
        end_dialog(dialog, 0);
    } else if (id == LINK_EXECUTE_NONE) {
        link_to_run = -1;
        check_dialog_button(dialog, id, true);
    } else if (const int n = link_of(id, link_execute_id); n >= 0) {
        link_to_run = static_cast<int16_t>(n);
        check_dialog_button(dialog, id, true);
    }
}

// Indexed by link number, so L0 must stay first.
constexpr void (*LINK_SELECTORS[LINK_COUNT])() = {
    select_link_L0, select_link_L1, select_link_L2, select_link_L3, select_link_L4,
    select_link_L5, select_link_L6, select_link_L7, select_link_L8, select_link_L9};

// ---- LvlArray and ColorArray ------------------------------------------------------------------------

constexpr int MOST_LEVELS = 11;  // levels 1 ... 10 are shown

// Every level 1 ... 10 is kept, shown or not: a row beyond the level count can still be typed
// into, and Cancel puts that level back too.
struct level_copies {
    // Indexed by the level number itself; element 0 is unused.
    float multiplier[MOST_LEVELS];
    int color[MOST_LEVELS][3][2];  // [level][component - 1][0 positive, 1 negative]
};
level_copies kept_levels;

// Levels 1 ... count - 1 are shown.
int shown_level_count(int count) {
    // A count of 6 shows levels 1 to 5; a count of 20 is cut to 11 and shows 1 to 10.
    return count > MOST_LEVELS ? MOST_LEVELS : count;
}

// Field ids of level n (1-10) and of component c of level n's colours, or 0.
int level_at(int id) {
    for (int n = 1; n < MOST_LEVELS; ++n)
        if (level_field_id(n) == id) return n;
    return 0;
}
// A negative colour is told by the level's sign: component 2 of level 3's negative side gives 2
// and -3. The outputs are written only on a match.
bool color_at(int id, int* component, int* level) {
    for (int n = 1; n < MOST_LEVELS; ++n)
        for (int c = 1; c <= 3; ++c)
            for (bool negative : {false, true})
                if (color_field_id(c, n, negative) == id) {
                    *component = c;
                    *level = negative ? -n : n;
                    return true;
                }
    return false;
}

void open_levels(HWND dialog, int count) {
    const int shown = shown_level_count(count);
    for (int n = 1; n < MOST_LEVELS; ++n) {
        // Kept before the test that skips hidden levels, because restore_levels writes back all
        // ten.
        kept_levels.multiplier[n] = get_contour_level(n);
        if (n >= shown) continue;
        char text[64];
        // The field shows three decimals, but Cancel restores the unrounded copy: 2.34567 shows as
        // 2.346.
        std::snprintf(text, sizeof text, "%9.3f", static_cast<double>(kept_levels.multiplier[n]));
        set_dialog_text(dialog, level_field_id(n), text);
    }
    set_dialog_focus(dialog, level_field_id(1), true);
}

void open_colors(HWND dialog, int count) {
    const int shown = shown_level_count(count);
    for (int n = 1; n < MOST_LEVELS; ++n)
        for (int c = 1; c <= 3; ++c)
            for (int side = 0; side < 2; ++side) {
                // The getter takes the level first, whereas set_level_color takes the component
                // first.
                const int value = get_level_color(side ? -n : n, c);
                kept_levels.color[n][c - 1][side] = value;
                if (n < shown) set_dialog_integer(dialog, color_field_id(c, n, side == 1), value);
            }
    set_dialog_focus(dialog, color_field_id(1, 1, false), true);
}

void restore_levels() {
    for (int n = 1; n < MOST_LEVELS; ++n) set_contour_level(n, kept_levels.multiplier[n]);
}

void restore_colors() {
    for (int n = 1; n < MOST_LEVELS; ++n)
        for (int c = 1; c <= 3; ++c)
            for (int side = 0; side < 2; ++side)
                set_level_color(c, side ? -n : n, kept_levels.color[n][c - 1][side]);
}

}  // namespace

// The selectors only raise a flag, so they must run before the dialog opens; open_links reads it.
void select_link_L1() {
    pending_focus[1] = 1;
}
void select_link_L2() {
    pending_focus[2] = 1;
}
void select_link_L3() {
    pending_focus[3] = 1;
}
void select_link_L4() {
    pending_focus[4] = 1;
}
void select_link_L5() {
    pending_focus[5] = 1;
}
void select_link_L6() {
    pending_focus[6] = 1;
}
void select_link_L7() {
    pending_focus[7] = 1;
}
void select_link_L8() {
    pending_focus[8] = 1;
}
void select_link_L9() {
    pending_focus[9] = 1;
}
void select_link_L0() {
    pending_focus[0] = 1;
}

int run_link_string() {
    if (link_to_run < 0 || link_to_run >= LINK_COUNT) return 1;
    // start_link copies the text into its own buffer, so later edits of the stored string do not
    // reach the running link.
    start_link(link_strings[link_to_run]);
    return 0;
}

void LinkBox_proc(HWND dialog, const dialog_event& event) {
    if (event.kind == DIALOG_INIT) open_links(dialog);
    if (event.kind == DIALOG_EDIT_CHANGED) edit_link(dialog, event.id);
    if (event.kind == DIALOG_COMMAND) click_link(dialog, event.id);
}

void LvlArray_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            open_levels(dialog, *static_cast<const int*>(event.param));
            break;
        case DIALOG_EDIT_CHANGED:
            // Level 0 has no field, so 0 can mean that the edit belongs to no level.
            if (const int n = level_at(event.id)) set_contour_level(n, dialog_float(dialog, event.id));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
            if (event.id == DIALOG_ID_CANCEL) {
                // Edits are already live, so cancelling has to write the old values back.
                restore_levels();
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

void ColorArray_proc(HWND dialog, const dialog_event& event) {
    int component = 0, level = 0;
    switch (event.kind) {
        case DIALOG_INIT:
            open_colors(dialog, *static_cast<const int*>(event.param));
            break;
        case DIALOG_EDIT_CHANGED:
            if (color_at(event.id, &component, &level))
                set_level_color(component, level, dialog_integer(dialog, event.id));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
            if (event.id == DIALOG_ID_CANCEL) {
                restore_colors();
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

outcome link_box_action(HWND window, const char*, int n) {
    // Checked first, as n indexes the selector table below.
    if (n < 0 || n >= LINK_COUNT) return outcome::failed("There is no link " + std::to_string(n) + ".");
    row_at<LINK_SELECTORS>(size_t(n))();
    run_dialog(window, LINK_BOX, LinkBox_proc);
    // A link started draws as it runs; else the window is drawn again.
    if (run_link_string()) redraw_after_command(window);
    return outcome::done();
}

namespace {

// LV and CR: OK keeps the values, Cancel restores them; both are done.
outcome level_dialog(HWND window, const dialog_template& box, dialog_proc proc, const char* why) {
    // A local is enough: the procedures read it through the pointer while run_dialog is still
    // running.
    int count = get_color_level_count();
    // Only a negative result is a failure; 0 (Cancel) and 1 (OK) both count as done.
    if (run_dialog(window, box, proc, &count) < 0) return outcome::failed(why);
    return outcome::done();
}

}  // namespace

outcome level_array_action(HWND window, const char*, int) {
    return level_dialog(window, LEVEL_ARRAY_BOX, LvlArray_proc,
                        "LV: the contour level dialog could not be shown.");
}

outcome color_array_action(HWND window, const char*, int) {
    return level_dialog(window, COLOR_ARRAY_BOX, ColorArray_proc,
                        "CR: the level colour dialog could not be shown.");
}

// The link strings and the limit are left alone here; reset_link_state clears those. The kept
// copies need no reset, since each opening fills them anew.
void reset_link_dialogs() {
    for (int32_t& flag : pending_focus) flag = 0;
    link_to_run = -1;
}
