// See pending.h.
#include "import/pending.h"

#include "data/pending.h"
