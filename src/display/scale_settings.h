// The factor by which AC changes the vertical scale while a macro or link runs.
#pragma once

#include "display/state.h"

// AC_factor (display/state.h) is 0.8 at start.
