// Exchanges within the points of a vector that the processing edits and the import translators
// share.
#pragma once

#include "data/memory.h"

// Exchanges the real and the imaginary part of each of the n points of v.
void swap_re_im(fcomplex* v, long n);
