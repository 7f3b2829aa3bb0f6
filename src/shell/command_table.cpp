#include "shell/command_table.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "processing/data_walk.h"

namespace {

unbuilt_hook unbuilt_answer;
std::span<const command_entry> probe_words;
// The word of the running command, and whether it met an operation that is not built.
std::string running_word;

bool holds(const command_entry& entry, const char* word) {
    for (const char* w : entry.words)
        if (*w && strcasecmp(w, word) == 0) return true;
    return false;
}

const command_entry* find_in(std::span<const command_entry> table, const char* word) {
    for (const command_entry& entry : table)
        if (holds(entry, word)) return &entry;
    return nullptr;
}

// What the entry's rule adds to its action's success: the redraw, the modified mark. Only a pass
// entry (and a field of the acquisition dialog) keeps its reply standing on the command line.
outcome by_rule(HWND window, entry_rule rule, const outcome& done) {
    switch (rule) {
        case entry_rule::pass:
        case entry_rule::acquisition:
            return done;
        case entry_rule::modified:
        case entry_rule::checked_modified:
            data_modified = 1;
            redraw_after_command(window);
            break;
        case entry_rule::redraw:
        case entry_rule::processing:
        case entry_rule::checked:
            redraw_after_command(window);
            break;
        case entry_rule::flag:
        case entry_rule::plain:
        case entry_rule::link:
            break;
    }
    return outcome::done_reporting(done.text());
}

// "<word> is not available yet" for the running command.
outcome not_available() {
    char text[160];
    std::snprintf(text, sizeof text, "%s is not available yet", running_word.c_str());
    return outcome::failed(text, told_by::status);
}

}  // namespace

const command_entry* find_command_word(const char* word) {
    if (!word) return nullptr;
    if (const command_entry* entry = find_in(probe_words, word)) return entry;
    return find_table_word(word);
}

const command_entry* find_command_pair(const char* text) {
    if (!text || text[0] == '\0' || text[1] == '\0') return nullptr;
    const char pair[3] = {text[0], text[1], '\0'};
    return find_in(command_pairs(), pair);
}

namespace {

bool data_set_there() {
    return show.cvNMRdata && headerA.points[0] > 0;
}

// The guard of the needs the table states: a word that needs a data set is refused without one
// (its usage, "?", is still answered).
outcome needs_met(const command_entry& entry) {
    if ((entry.effects.needs & need_data) && !data_set_there() && !usage_word_next())
        return outcome::refused(running_word + ": there is no data set.", told_by::status);
    return outcome::done();
}

// Whether the check of the changes counts the points that are not finite numbers around the word.
bool counted_around(const command_entry& entry) {
    return (entry.effects.changes & change_points) && entry.effects.check == finite_check::whole_set;
}

// The check of the changes the table states: a word that changes points and ends done must leave no
// more points that are not finite numbers than the set held before it.
outcome changes_finite(const command_entry& entry, long nonfinite_before, const outcome& given) {
    if (!counted_around(entry) || !given.ok() || !data_set_there()) return given;
    const long after = nonfinite_points_in_set();
    if (after <= nonfinite_before) return given;
    return outcome::failed(
        formatted_text("%s: the result holds %ld points that are not finite numbers (NaN or "
                       "infinite).",
                       running_word.c_str(), after - nonfinite_before),
        told_by::status);
}

}  // namespace

outcome run_command_entry(HWND window, const command_entry& entry, const char* word) {
    running_word = word ? word : "";
    if (entry.further == entry_words::no_words)
        if (const outcome more = no_word_left(running_word.c_str()); !more) return more;
    if (const outcome met = needs_met(entry); !met) return met;
    const long nonfinite_before = counted_around(entry) && data_set_there() ? nonfinite_points_in_set() : 0;
    const outcome given =
        changes_finite(entry, nonfinite_before,
                       entry.action ? entry.action.run(window, word, entry.argument)
                                    : unbuilt_operation(window, entry.operation, entry.argument));
    if (!given.ok()) return given;
    return by_rule(window, entry.rule, given);
}

outcome unbuilt_operation(HWND, const char* operation, int argument) {
    if (unbuilt_answer) return unbuilt_answer(operation, argument);
    return not_available();
}

void set_unbuilt_operation_hook(unbuilt_hook hook) {
    unbuilt_answer = std::move(hook);
}

void set_probe_command_words(std::span<const command_entry> words) {
    probe_words = words;
}

void set_running_command_word(const char* word) {
    running_word = word ? word : "";
}
