#include "import/import_util.h"

#include <bit>
#include <cfloat>
#include <cmath>

int point_to_frequency(int i, int n, float centre, float width, float* result) {
    if (n == 1) return 0;
    float half = static_cast<float>(n) / 2.0f;
    *result = centre - ((half + 0.5f) - static_cast<float>(i)) * width / static_cast<float>(n - 1);
    return 1;
}

int16_t big_endian_16(const unsigned char* b) {
    return static_cast<int16_t>(static_cast<uint16_t>((b[0] << 8) | b[1]));
}

int32_t big_endian_32(const unsigned char* b) {
    return static_cast<int32_t>((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3]);
}

namespace {

uint32_t word_at(const unsigned char* b, bool big_endian) {
    return big_endian ? static_cast<uint32_t>(big_endian_32(b))
                      : (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
}

}  // namespace

void decode_samples(const unsigned char* bytes, size_t count, sample_kind kind, bool big_endian, float* values) {
    switch (kind) {
        case sample_kind::int16:
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* b = bytes + 2 * i;
                const unsigned char pair[2] = {big_endian ? b[0] : b[1], big_endian ? b[1] : b[0]};
                values[i] = static_cast<float>(big_endian_16(pair));
            }
            break;
        case sample_kind::int32:
            for (size_t i = 0; i < count; ++i)
                values[i] = static_cast<float>(static_cast<int32_t>(word_at(bytes + 4 * i, big_endian)));
            break;
        case sample_kind::float32:
            for (size_t i = 0; i < count; ++i) {
                const float v = std::bit_cast<float>(word_at(bytes + 4 * i, big_endian));
                values[i] = std::isfinite(v) ? v : std::isnan(v) ? 0.0f : std::copysign(FLT_MAX, v);
            }
            break;
    }
}
