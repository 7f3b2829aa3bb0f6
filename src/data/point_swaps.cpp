/*
 * Swaps in place; a null v or n <= 0 changes nothing.
 */
#include "data/point_swaps.h"

void swap_re_im(fcomplex* v, long n) {
    if (!v) return;
    for (long i = 0; i < n; ++i) v[i] = fcomplex(v[i].imag(), v[i].real());
}
