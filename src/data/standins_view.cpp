// Weak stand-ins; see standins_view.h.
#include "data/standins_view.h"

namespace {
int fixed_scale = 0;
}  // namespace

__attribute__((weak)) int is_fixed_scale() {
    return fixed_scale;
}
// Changes the flag alone; it stays 1, however often this is called, until clear_fixed_scale.
__attribute__((weak)) void set_fixed_scale() {
    fixed_scale = 1;
}
__attribute__((weak)) void clear_fixed_scale() {
    fixed_scale = 0;
}
