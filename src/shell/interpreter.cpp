#include "shell/interpreter.h"

#include <cctype>
#include <cstring>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/command_line.h"
#include "data/services.h"
#include "data/undo.h"
#include "platform/messages.h"
#include "shell/command_outcome.h"
#include "shell/command_table.h"

namespace {

// The command word ends at these; its further words are read with the handler's own set.
constexpr const char* COMMAND_WORD_SEPARATORS = " \r\n=";
// Offset of the text after the prompt.
constexpr size_t AFTER_PROMPT = 1;

// "^" and a character: that character as a control key (^Z is 26, ^Q is 17), handled after the
// interpreter has returned, exactly as if Ctrl and the letter had been pressed.
outcome control_key_form(HWND window, const char* text) {
    const int letter = std::toupper(static_cast<unsigned char>(text[1]));
    post_message(window, MSG_CHAR, static_cast<msg_wparam>(letter - 64), 0);
    redraw_after_command(window);
    return outcome::done();
}

outcome not_a_command() {
    return outcome::refused(NOT_A_VALID_COMMAND, told_by::status);
}

// No word matched: the first two characters of the text as typed decide. The line that is logged
// and kept then holds only the prompt and the two characters.
outcome two_character_command(HWND window, const char* text, const char* word) {
    if (text[0] == '\0' || text[1] == '\0') return not_a_command();
    const command_entry* pair = find_command_pair(text);
    if (!pair) return not_a_command();
    command_line[AFTER_PROMPT + 2] = '\0';
    return run_command_entry(window, *pair, word);
}

}  // namespace

outcome interpret_command(HWND window) {
    // Every line handed over advances the undo ring, before it is looked at.
    if (get_undo()) save_undo(window);
    command_logged = 0;

    const char* line = get_command_line();
    if (strnlen(line, 2) < 2) return not_a_command();
    // The working copy the tokenizer splits; the command's words point into it until it returns.
    char text[COMMAND_LINE_SIZE];
    const size_t n = strnlen(line + AFTER_PROMPT, sizeof text - 1);
    std::memcpy(text, line + AFTER_PROMPT, n);
    text[n] = '\0';
    const char typed[3] = {text[0], text[1], '\0'};  // the text holds at least one character

    set_command_tokens(text);
    const char* word = next_command_token(COMMAND_WORD_SEPARATORS);
    if (!word) return not_a_command();
    set_running_command_word(word);
    if (typed[0] == '^' && typed[1] != '\0') return control_key_form(window, typed);

    if (const command_entry* entry = find_command_word(word)) return run_command_entry(window, *entry, word);
    return two_character_command(window, typed, word);
}
