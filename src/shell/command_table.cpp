#include "shell/command_table.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/pending.h"
#include "data/services.h"

namespace {

unbuilt_hook unbuilt_answer;
std::span<const command_entry> probe_words;
// The word of the running command, and whether it met an operation that is not built.
std::string running_word;
std::string unavailable_word;

bool holds(const command_entry& entry, const char* word) {
    for (const char* w : entry.words)
        if (w && strcasecmp(w, word) == 0) return true;
    return false;
}

const command_entry* find_in(std::span<const command_entry> table, const char* word) {
    for (const command_entry& entry : table)
        if (holds(entry, word)) return &entry;
    return nullptr;
}

// The entry's result from what its action answered.
int by_rule(HWND window, entry_rule rule, int answer) {
    switch (rule) {
        case entry_rule::pass:
        case entry_rule::acquisition:
            return answer;
        case entry_rule::redraw:
        case entry_rule::processing:
            redraw_after_command(window);
            return 1;
        case entry_rule::modified:
            data_modified = 1;
            redraw_after_command(window);
            return 1;
        case entry_rule::checked:
        case entry_rule::checked_modified:
            if (!answer) return 0;
            if (rule == entry_rule::checked_modified) data_modified = 1;
            redraw_after_command(window);
            return 1;
        case entry_rule::flag:
            return answer ? 1 : 0;
        case entry_rule::plain:
            return 1;
        case entry_rule::link:
            return 1;
    }
    return 0;
}

// "<word> is not available yet" for the running command, its mark left for get_unavailable_command.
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

outcome run_command_entry(HWND window, const command_entry& entry, const char* word) {
    clear_unavailable_command();
    running_word = word ? word : "";
    if (entry.further == entry_words::no_words)
        if (const outcome more = no_word_left(running_word.c_str()); !more) return more;
    const std::string failed = running_word + " failed";
    outcome given;
    int answer = 0;
    if (const entry_action::outcome_form action = entry.action.gives_outcome()) {
        given = action(window, word, entry.argument);
        answer = given.result();
    } else {
        answer = unbuilt_operation(window, entry.operation, entry.argument);
    }
    if (unavailable_feature()) {
        clear_outcome_notes();
        return not_available();
    }
    if (!given.ok()) {
        // A dialog nobody could answer says more than the command's own failure.
        const outcome noted = take_noted_ending();
        clear_outcome_notes();
        return noted.ok() ? given : noted;
    }
    // A refusal the command explained stands, whatever the rule would make of its 0.
    if (answer == 0 && refusal_noted()) return outcome_of_result(0, failed);
    return outcome_of_result(by_rule(window, entry.rule, answer), failed);
}

int unbuilt_operation(HWND, const char* operation, int argument) {
    if (unbuilt_answer) return unbuilt_answer(operation, argument);
    return not_available_yet(running_word.c_str());
}

void set_unbuilt_operation_hook(unbuilt_hook hook) {
    unbuilt_answer = std::move(hook);
}

void set_probe_command_words(std::span<const command_entry> words) {
    probe_words = words;
}

// The word reported is the running command's, whatever feature the pending entry named.
const char* get_unavailable_command() {
    if (!unavailable_feature()) return nullptr;
    unavailable_word = running_word;
    return unavailable_word.c_str();
}

void clear_unavailable_command() {
    clear_unavailable_mark();
}

void set_running_command_word(const char* word) {
    running_word = word ? word : "";
}

void unavailable_command_text(char* out, int size) {
    if (!out || size <= 0) return;
    std::snprintf(out, static_cast<size_t>(size), "%s is not available yet", unavailable_word.c_str());
}
