// A command's answer on the command line: the text after the typed line, and the command done with
// its reply left visible (outcome::replied). Refusals that answer there are refuse_reply
// (data/services.h).
#pragma once

#include "data/outcome.h"

[[nodiscard]] outcome reply(const char* text);
