// What the inline commands share: reading their further words from the command tokenizer, the
// replies they put in the command line, the current slice as a range of points, and names typed on
// the command line put behind a folder.
#pragma once

#include <span>

#include "data/command_args.h"
#include "data/memory.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

namespace inline_words {

// The interpreter's own argument words end at these (ACQORDER also ends them at comma and tab).
inline constexpr const char* SEPARATORS = " \r\n";

// The next word, or null when the line has no more.
const char* next_word(const char* separators = SEPARATORS);
// The sub-word "?" (or "/?") a command answers with its usage; null for any other word.
const sub_word* question_word(const char* word);
// `usage` as the reply to "<command> ?" (`question` the sub-word read); refused when a word follows.
outcome answer_question(const char* command, const sub_word& question, const char* usage,
                        const char* separators = SEPARATORS);

// Appends the formatted reply to the command line: done, the reply visible.
outcome reply(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the command line by the value formatted (at most 79 characters): done.
outcome replace_line(const char* format, double value);
// Refuses an arrayed level: the warning formatted with the level, the refusal returned.
outcome refuse_level(const char* format, int level);
// Asks for the redraw after the command: done.
outcome redraw(HWND window);

// The points of the current slice (empty without data).
std::span<fcomplex> current_slice();

}  // namespace inline_words
