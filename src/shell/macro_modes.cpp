/*
 * One stack of kept two-letter modes serves nested macros; a frame records its height at the
 * start, so entries above that mark belong to the running macro.
 */
#include "shell/macro_modes.h"

#include <vector>

#include "shell/key_dispatch.h"

namespace {

mode_frame modes;
std::vector<int> kept_modes;

}  // namespace

mode_frame start_mode_frame() {
    return {get_two_letter_mode(), kept_modes.size()};
}

const mode_frame& running_mode_frame() {
    return modes;
}

void set_running_mode_frame(const mode_frame& frame) {
    modes = frame;
}

void give_back_mode(const mode_frame& frame) {
    set_two_letter_mode(frame.found);
    if (kept_modes.size() > frame.kept) kept_modes.resize(frame.kept);
}

void forget_kept_modes() {
    kept_modes.clear();
}

void keep_two_letter_mode(int mode) {
    kept_modes.push_back(mode);
}

int take_kept_two_letter_mode() {
    // With modes.kept at 2 and two entries stacked, both belong to callers: the found mode returns
    // and the stack stays whole.
    if (kept_modes.size() <= modes.kept) return modes.found;
    const int mode = kept_modes.back();
    kept_modes.pop_back();
    return mode;
}

void reset_macro_modes() {
    modes = {};
    kept_modes.clear();
}
