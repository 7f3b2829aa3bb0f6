// How a command handler reads its words. The interpreter splits the command line in place and
// leaves one tokenizer position behind the command word; every handler reads its further words
// from there, each with its own separator set.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// A command handler: the main window and the command word as typed; it returns its outcome.
using command_handler = outcome (*)(HWND window, const char* word);

// Starts tokenizing `text` (which is split in place and must outlive the command).
void set_command_tokens(char* text);
// The next word up to one of `separators`, or null when none is left.
char* next_command_token(const char* separators);
// Whether the next word (up to ARG_SEPARATORS) asks for the usage, "?" or "/?"; nothing is taken.
bool usage_word_next();

// The separator set most handlers use: blank, comma, tab, CR, LF.
inline constexpr const char* ARG_SEPARATORS = " ,\t\r\n";

// Whether a command word is `keyword`, in any letter case (a missing word is none).
bool is_word(const char* word, const char* keyword);
// 1 to 4 for the words "1D" to "4D" (any case), else 0.
int dimension_word(const char* word);

// ---- Number words ----------------------------------------------------------------------------------
// A word that stands for a number is read whole. A word that is no number ("abc", "2x"), that is
// not finite ("nan", "inf") or that lies outside low..high is refused: the reason, which names
// `command`, is the command's reply and the refusal returned (refuse_reply of data/services.h), and
// *value is left as it was. A missing word is refused as missing. Done when the word was read.
outcome number_word(const char* command, const char* word, double low, double high, double* value);
outcome number_word(const char* command, const char* word, double low, double high, float* value);
// The same for a whole number ("2.5" is refused too).
outcome integer_word(const char* command, const char* word, long low, long high, long* value);
outcome integer_word(const char* command, const char* word, long low, long high, int* value);
// Refuses `command` when the line holds a further word (read with `separators`): done when none is
// left.
outcome no_word_left(const char* command, const char* separators = ARG_SEPARATORS);
// Refuses `command` for the further `word` it takes no more of: the refusal, the command's outcome.
[[nodiscard]] outcome refuse_extra_word(const char* command, const char* word);
