#include "platform/vector_units.h"

namespace {
bool eight_allowed = true;

// Asked on first use, not at start-up.
bool processor_has_eight() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
}  // namespace

bool eight_float_lanes() {
    return eight_allowed && processor_has_eight();
}

void allow_eight_float_lanes(bool allowed) {
    eight_allowed = allowed;
}
