/*
 * Defines the mutable scale factor, which starts at 0.8.
 */
#include "display/scale_settings.h"

float AC_factor = 0.8f;
