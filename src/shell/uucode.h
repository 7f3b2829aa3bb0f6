// uuencode (UU) and uudecode: a file turned into printable lines and back. A name without a
// folder is taken in the program folder.
//
// Encoded form: "begin <mode in octal> <name>", then lines of a length character (bytes + 32)
// and four characters (6 bits + 32 each) for every three bytes (45 bytes a line), a last line of
// length 0 (a blank), and "end". Lines end with LF. A backquote reads as a blank (0).
#pragma once

#include <cstdio>

#include "data/outcome.h"
#include "platform/window_handle.h"

// uuencode FileIn FileOut; uudecode FileIn FileOut. 1, or 2 with a reply.
outcome do_uuencode(HWND window, const char* word);
outcome do_uudecode(HWND window, const char* word);

// The body coders on open streams. Encoding ends after the line of length 0. Decoding stops at
// the line of length 0 (1) or at the end of the input before it (0); a line shorter than its
// length character claims is decoded as far as it goes.
void uu_encode_body(std::FILE* in, std::FILE* out);
int uu_decode_body(std::FILE* in, std::FILE* out);
