/*
 * Sends a command's answer to the command line, then returns the replied outcome.
 */
#include "data/reply.h"

#include "data/services.h"

outcome reply(const char* text) {
    to_command_line(text);
    return outcome::replied();
}
