// See pending.h.
#include "import/pending.h"

#include "data/pending.h"

// ---- Macro statements and the command table -------------------------------------------------------
int increment_export_filename() {
    return not_available_yet("Export file");
}
