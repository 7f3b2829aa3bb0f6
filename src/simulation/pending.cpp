// See pending.h.
#include "simulation/pending.h"
