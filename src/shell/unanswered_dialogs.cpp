/*
 * Holds at most one cancelled outcome for the run: the first report fills the slot, and later ones
 * are dropped until a take or forget empties it.
 */
#include "shell/unanswered_dialogs.h"

#include <optional>

namespace {

std::optional<outcome> unanswered;

}  // namespace

void dialog_unanswered(const std::string& what) {
    if (unanswered) return;
    const std::string chooser = "chooser ";
    // "chooser Open" becomes "the Open chooser".
    const std::string name =
        what.rfind(chooser, 0) == 0 ? "the " + what.substr(chooser.size()) + " chooser" : "the " + what;
    unanswered = outcome::cancelled(
        "Nobody can answer " + name + " in a batch run: the command was cancelled.", told_by::status);
}

void forget_unanswered_dialog() {
    unanswered.reset();
}

outcome take_unanswered_dialog() {
    const outcome o = unanswered.value_or(outcome::done());
    unanswered.reset();
    return o;
}
