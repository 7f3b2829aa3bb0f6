// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"

// ---- File commands ----------------------------------------------------------------------------------
int delete_file_dialog(HWND, const char*) {
    return not_available_yet("Delete file");
}
