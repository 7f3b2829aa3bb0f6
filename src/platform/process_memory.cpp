#include "platform/process_memory.h"

#include <malloc.h>

namespace {
constexpr int ROW_FROM_HEAP_LIMIT = 32 << 20;  // the largest size the heap may serve
constexpr int KEPT_AT_TOP = 256 << 20;
}  // namespace

void keep_freed_memory() {
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, ROW_FROM_HEAP_LIMIT);
    mallopt(M_TRIM_THRESHOLD, KEPT_AT_TOP);
#endif
}
