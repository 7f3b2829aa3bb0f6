// The factor by which AC changes the vertical scale while a macro or link runs.
#pragma once

extern float AC_factor;  // 0.8 at start
