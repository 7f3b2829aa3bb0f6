// Entries of the import library that are not built yet. Each says "<feature> is not available
// yet" (data/pending.h) where the host sees it, in the message buffer, and fails. The module that
// builds an entry deletes it here.
#pragma once

#include <cstdio>

#include "import/import_detect.h"

// Copies a native file of ours (library codes 12, 14 with the swap request, 15 and 39) to the
// output, or for 14 without the swap request names the input itself as the result. 1 or 0.
int library_native_copy(detect_context& context, std::FILE* input, char* out_path, bool swap_request);
