#include "platform/vector_units.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
bool eight_allowed = true;

// Whether the processor runs AVX2 instructions and the system saves the wide registers. Asked of
// the processor itself: the compiler's own probe is a constructor that runs (and writes a page) at
// every start, though the start-up runs none of the wide code.
bool ask_processor_for_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
    unsigned saved_low = 0, saved_high = 0;  // the register state the system saves (XCR0)
    __asm__("xgetbv" : "=a"(saved_low), "=d"(saved_high) : "c"(0));
    if ((saved_low & 6u) != 6u) return false;  // the SSE and AVX halves of the wide registers
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
#else
    return false;
#endif
}

// Asked on first use, not at start-up.
bool processor_has_eight() {
    static const bool has = ask_processor_for_avx2();
    return has;
}
}  // namespace

bool eight_float_lanes() {
    return eight_allowed && processor_has_eight();
}

void allow_eight_float_lanes(bool allowed) {
    eight_allowed = allowed;
}
