// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"
