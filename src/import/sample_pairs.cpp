/*
 * Moves points from a binary input to the two scratch files in blocks: each block is read, decoded
 * into floats, split into two component arrays and then written, so memory use stays bounded by
 * the block size. Writing starts where the scratch files stand, so a caller that wants them filled
 * from the start calls rewind_scratch first.
 */
#include "import/sample_pairs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/byte_order.h"

namespace {

// Points decoded and written at a time.
constexpr int64_t BLOCK_POINTS = 16384;

int values_per_point(const pair_layout& layout) {
    return layout.one_value ? 1 : 2;
}

void decode(const unsigned char* bytes, size_t count, const pair_layout& layout, float* values,
            int64_t& nan_values) {
    // VAX words are decoded here one by one instead of by decode_samples, and this path leaves
    // nan_values unchanged.
    if (!layout.vax) {
        decode_samples(bytes, count, layout.kind, layout.big_endian, values, nan_values);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * i, sizeof word);
        values[i] = vax_float(word);
    }
}

}  // namespace

int point_bytes(const pair_layout& layout) {
    return values_per_point(layout) * sample_bytes(layout.kind);
}

bool rewind_scratch(std::FILE* temp1, std::FILE* temp2) {
    return std::fseek(temp1, 0, SEEK_SET) == 0 && std::fseek(temp2, 0, SEEK_SET) == 0;
}

int64_t copy_sample_points(std::FILE* input, int64_t file_size, int64_t offset, int64_t points,
                           const pair_layout& layout, std::FILE* temp1, std::FILE* temp2,
                           int64_t& nan_values) {
    const int per_point = values_per_point(layout);
    const int64_t bytes_per_point = point_bytes(layout);
    if (points <= 0 || offset < 0 || offset >= file_size) return 0;
    // Counts whole points only: with 8 bytes a point and offset 20, a file of 100 bytes holds 80 /
    // 8 = 10 points, and one of 99 bytes holds 9, the cut tenth being dropped.
    const int64_t held = std::min(points, (file_size - offset) / bytes_per_point);
    if (held <= 0) return 0;
    if (std::fseek(input, static_cast<long>(offset), SEEK_SET) != 0) return -1;
    const size_t block = static_cast<size_t>(std::min(held, BLOCK_POINTS));
    std::vector<unsigned char> bytes(block * static_cast<size_t>(bytes_per_point));
    std::vector<float> values(block * static_cast<size_t>(per_point)), first(block), second(block);
    for (int64_t done = 0; done < held;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(held - done, static_cast<int64_t>(block)));
        const size_t got = std::fread(bytes.data(), static_cast<size_t>(bytes_per_point), n, input);
        decode(bytes.data(), got * static_cast<size_t>(per_point), layout, values.data(), nan_values);
        for (size_t i = 0; i < got; ++i) {
            const float a = values[per_point * i];
            const float b = per_point == 2 ? values[per_point * i + 1] : 0.0f;
            // The sign change belongs to the stored second value and follows it through the swap:
            // the pair (3, 5) with both flags set gives -5 to temp file 1 and 3 to temp file 2.
            const float s = layout.negate_second ? -b : b;
            first[i] = layout.first_to_temp2 ? s : a;
            second[i] = layout.first_to_temp2 ? a : s;
        }
        if (std::fwrite(first.data(), sizeof(float), got, temp1) != got ||
            std::fwrite(second.data(), sizeof(float), got, temp2) != got)
            return -1;
        done += static_cast<int64_t>(got);
        if (got < n) return done;  // the file ended early after all
    }
    return held;
}
