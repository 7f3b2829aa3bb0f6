/*
 * Weighs a data set's point counts against a memory limit: data_set_bytes forms the product,
 * data_set_limit gives the bound, and data_set_fits compares the two and words the refusal. The
 * limit is worked out from the machine at each call unless set_data_set_limit has stored one.
 */
#include "data/size_guard.h"

#include <unistd.h>

#include <cstdio>
#include <limits>

#include "data/memory.h"
#include "data/services.h"

namespace {

int64_t limit_seam = 0;

// "512 MB", "8.0 GB": sizes as a user reads them.
void format_size(char* out, size_t size, int64_t bytes) {
    constexpr double MB = 1024.0 * 1024.0, GB = MB * 1024.0;
    if (bytes >= int64_t{1} << 30)
        std::snprintf(out, size, "%.1f GB", double(bytes) / GB);
    else
        std::snprintf(out, size, "%.0f MB", double(bytes) / MB + 0.5);
}

}  // namespace

int64_t data_set_limit() {
    if (limit_seam > 0) return limit_seam;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; then every size that can be counted passes.
    if (pages <= 0 || page <= 0) return std::numeric_limits<int64_t>::max();
    // Widened before multiplying: 4194304 pages of 4096 bytes are 16 GB, so the limit is 8 GB.
    return static_cast<int64_t>(pages) * page / 2;
}

void set_data_set_limit(int64_t bytes) {
    limit_seam = bytes > 0 ? bytes : 0;
}

int64_t data_set_bytes(const int32_t points[4], int copies) {
    int64_t bytes = static_cast<int64_t>(sizeof(fcomplex)) * copies;
    // The overflow check runs at each factor, so a wrapped product never reaches the caller; a
    // zero count gives 0 bytes, which fits.
    for (int d = 0; d < 4; ++d)
        if (points[d] < 0 || __builtin_mul_overflow(bytes, static_cast<int64_t>(points[d]), &bytes))
            return -1;
    return bytes;
}

outcome data_set_fits(const int32_t points[4], int copies, const char* closing) {
    const int64_t bytes = data_set_bytes(points, copies);
    const int64_t limit = data_set_limit();
    // The -1 of an uncountable size would pass the limit test alone, so the sign is tested too.
    if (bytes >= 0 && bytes <= limit) return outcome::done();
    char need[32], half[32];
    format_size(half, sizeof half, limit);
    if (bytes < 0)
        return fail_with_box(
            formatted_text("Data set too large: %d x %d x %d x %d points are more than can be counted.\n%s",
                           points[0], points[1], points[2], points[3], closing)
                .c_str());
    format_size(need, sizeof need, bytes);
    return fail_with_box(formatted_text("Data set too large: %d x %d x %d x %d points need %s;\n"
                                        "at most %s (half of the memory of this machine) may be used.\n%s",
                                        points[0], points[1], points[2], points[3], need, half, closing)
                             .c_str());
}
