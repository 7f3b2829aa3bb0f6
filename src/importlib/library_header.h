// The native header that the import library writes before the data of every file it translates:
// the type-3 text header (JCAMP-DX labels, then the binary data after a Ctrl-Z) with the labels a
// translation fills in and nothing of a processed data set.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "platform/window_handle.h"

// Writes the header of `header` at the start of `out`, ending with the pad line and the Ctrl-Z
// after which the data (8 x P1 x P2 bytes of little-endian float pairs) begin on a 4-byte
// boundary. Characters of the texts other than CR, LF and 32..126 are left out; unfilled values
// are printed as they stand (-1, -1.000000). 1 when everything was written, 0 at the first write
// that fails (what was written stays). `owner` is not used.
int16_t write_library_header(HWND owner, std::FILE* out, const cdff_header& header);
