/*
 * Answers a command that shows or sets one of four nucleus names in headerA. The words are taken
 * one at a time with next_command_token: first the index, then the name, then a check that nothing
 * follows. Each step can end the command with its own reply, so the header is changed only once
 * the whole line has been accepted. A shown or newly set name also goes to last_query_value
 * through remember.
 */
#include "shell/nucleus.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/reply.h"
#include "data/services.h"

char last_query_value[QUERY_VALUE_SIZE] = {};

namespace {

// An index may stand in square brackets: "NU [3] 13C" reads as "NU 3 13C".
constexpr const char* NUCLEUS_SEPARATORS = " []\r\n";

// A value longer than the buffer is cut to fit and still ends in a zero.
void remember(const char* value) {
    std::snprintf(last_query_value, sizeof last_query_value, "%s", value);
}

// The dimension a word names, read whole ("1e308" and "2x" name none); 0 when it names none.
int index_of(const char* word) {
    char* end = nullptr;
    const long n = std::strtol(word, &end, 10);
    // "3" gives 3, while "0" and "5" are out of range and give 0. A number too large for long is
    // clamped by strtol and fails the range test as well.
    return end != word && *end == '\0' && n >= 1 && n <= 4 ? static_cast<int>(n) : 0;
}

}  // namespace

outcome do_nucleus(HWND, const char*) {
    const char* word = next_command_token(NUCLEUS_SEPARATORS);
    if (!word) {
        remember(headerA.nucleus[0]);
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " - Current Nucleus[1] is:  %s",
                      headerA.nucleus[0]);
        return reply(message_buffer);
    }
    if (strcasecmp(word, "?") == 0 || strcasecmp(word, "/?") == 0)
        return reply("   Nucleus <WhichOne> [SetTo]");
    const int n = index_of(word);
    if (n == 0) return refuse_reply("   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.");

    char* name = next_command_token(NUCLEUS_SEPARATORS);
    if (!name) {
        remember(headerA.nucleus[n - 1]);
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " - Current Nucleus[%d] is: %s", n,
                      headerA.nucleus[n - 1]);
        return reply(message_buffer);
    }
    // Must come before the name is set, so that a line with a word too many leaves the header as
    // it was.
    if (const outcome more = no_word_left("Nucleus", NUCLEUS_SEPARATORS); !more) return more;
    set_nucleus_name(headerA, name, n);
    // Reads the name back from the header, so the kept value and the reply show what was stored
    // rather than what was typed.
    remember(headerA.nucleus[n - 1]);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "  - Nucleus[%d] set to: %s", n,
                  headerA.nucleus[n - 1]);
    return reply(message_buffer);
}
