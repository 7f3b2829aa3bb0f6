/*
 * Thin layer between the inline commands and the tokenizer, the sub-word tables and the reply
 * services. Words come from one running token stream, so each read moves the line on and the order
 * of calls matters. Replies are formatted in message_buffer and overwrite what it held.
 */
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/reply.h"
#include "data/services.h"
#include "shell/inline_commands_internal.h"
#include "shell/key_dispatch.h"

namespace inline_words {

const char* next_word(const char* separators) {
    return next_command_token(separators);
}

namespace {

constexpr sub_word QUESTION_SUB_WORDS[] = {
    {{"?", "/?"}, 0, sub_word_takes::nothing, ""},
};

}  // namespace

const sub_word* question_word(const char* word) {
    return find_sub_word(QUESTION_SUB_WORDS, word);
}

outcome answer_question(const char* command, const sub_word& question, const char* usage,
                        const char* separators) {
    if (const outcome more = no_word_after(command, question, separators); !more) return more;
    // Passed through %s so that a percent sign in the usage text is printed, not read as a
    // conversion.
    return reply("%s", usage);
}

outcome reply(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, args);
    va_end(args);
    // The :: picks the global reply; without it the call would find this function again and
    // recurse.
    return ::reply(static_cast<const char*>(message_buffer));
}

outcome replace_line(const char* format, double value) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, value);
    put_command_line(message_buffer);
    return outcome::done();
}

outcome refuse_level(const char* format, int level) {
    return refuse_with_box(formatted_text(format, level).c_str());
}

outcome redraw(HWND window) {
    redraw_after_command(window);
    return outcome::done();
}

std::span<fcomplex> current_slice() {
    // A negative count must stop here: cast to size_t it would become a huge length.
    if (!show.cvNMRdata || headerA.points[0] <= 0) return {};
    return {show.cvNMRdata, static_cast<size_t>(headerA.points[0])};
}

}  // namespace inline_words

std::span<const sub_word> question_sub_words() {
    return inline_words::QUESTION_SUB_WORDS;
}
