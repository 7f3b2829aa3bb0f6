// The thin forms of the outcome notes (command_outcome.h) that shell commands use; they reach only
// the data layer, so a command that notes why it refused reaches none of the shell above it.
#include "shell/command_outcome.h"

void keep_failure_status(const char* text) {
    note_refusal(outcome::failed(text ? text : "", told_by::status).as_shown());
}

void keep_refusal_reply(const char* text) {
    note_refusal(outcome::refused(text ? text : "", told_by::reply).as_shown());
}

void fail_running_command(const char* text) {
    note_ending(outcome::cancelled(text ? text : "", told_by::status));
}

std::string take_command_failure() {
    return take_noted_ending().reason();
}
