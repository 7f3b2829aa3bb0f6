#include "data/outcome.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The notes of the running command.
std::optional<outcome> refusal_note;
std::optional<outcome> ending_note;
std::optional<outcome> warning;
std::string done_status;

// `text` on one line without the blanks around it.
std::string one_line(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
}

}  // namespace

outcome::outcome(ending end, const std::string& text, told_by how)
    : end_(end), how_(how), text_(text), reason_(one_line(text)) {}

outcome outcome::replied() {
    outcome o;
    o.replied_ = true;
    return o;
}

outcome outcome::done_reporting(const std::string& status, bool replied) {
    outcome o;
    o.replied_ = replied;
    o.text_ = status;
    return o;
}

outcome outcome::refused(const std::string& text, told_by how) {
    return {ending::refused, text, how};
}

outcome outcome::failed(const std::string& text, told_by how) {
    return {ending::failed, text, how};
}

outcome outcome::cancelled(const std::string& text, told_by how) {
    return {ending::cancelled, text, how};
}

outcome outcome::with_reason(const std::string& reason) const {
    outcome o = *this;
    o.reason_ = one_line(reason);
    return o;
}

void note_refusal(const outcome& o) {
    if (!o.ok()) refusal_note = o;
}

void note_warning_box(const char* text) {
    if (warning || !text) return;
    warning = outcome::failed(text, told_by::box).as_shown();
}

void note_ending(const outcome& o) {
    if (!ending_note && !o.ok()) ending_note = o;
}

outcome take_noted_ending() {
    const outcome o = ending_note.value_or(outcome::done());
    ending_note.reset();
    return o;
}

outcome noted_outcome(int result, const std::string& why_not) {
    if (ending_note) return *ending_note;
    if (result != 0) return outcome::done_reporting(done_status, result == 2);
    return refusal_note ? *refusal_note : warning ? *warning : outcome::failed(why_not, told_by::status);
}

outcome outcome_of_result(int result, const std::string& why_not) {
    const outcome o = noted_outcome(result, why_not);
    clear_outcome_notes();
    return o;
}

outcome helper_outcome(int result, const char* why) {
    if (result != 0) return result == 2 ? outcome::replied() : outcome::done();
    const outcome noted = noted_outcome(0, why ? why : "");
    // The notes explain this 0 only; the command that gives it keeps no note for the next.
    clear_outcome_notes();
    return noted;
}

bool refusal_noted() {
    return refusal_note || ending_note;
}

void clear_outcome_notes() {
    refusal_note.reset();
    ending_note.reset();
    warning.reset();
    done_status.clear();
}

void note_done_status(const std::string& text) {
    done_status = text;
}

void reset_outcome_state() {
    clear_outcome_notes();
}
