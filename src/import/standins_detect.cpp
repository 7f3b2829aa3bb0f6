// Weak stand-ins; see standins_detect.h.
#include "import/standins_detect.h"

__attribute__((weak)) int quick_display_filled = 0;
