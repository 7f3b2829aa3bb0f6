// Foreign enhanced metafiles made in memory for the benchmarks that decode and play them: a
// 2048 x 2048 bitmap of one-pixel runs stretched over the picture, 1,000 spectrum traces of 16,000
// points (polylines), one trace of 2,000,000 lines and 70,000 pens each drawing one line, all in a
// picture of 1200 x 800 pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace kavo_bench {

// Builds enhanced metafiles byte by byte, without a graphics library. A builder function creates
// an emf_bytes with the expected size of its records, appends records and fills their fields at
// offsets from the returned start. Fields left unwritten stay zero, since the buffer grows
// zero-filled. finish must come last and only once: it appends the end record, stores the totals
// in the header and returns a copy.
class emf_bytes {
   public:
    emf_bytes(int width, int height, std::size_t records_size) {
        // records_size covers the caller's records alone; the header and the end record are added
        // here.
        bytes_.reserve(88 + records_size + 20);
        bytes_.resize(88);
        put(0, 1);  // the header
        put(4, 88);
        put(16, std::uint32_t(width - 1));
        put(20, std::uint32_t(height - 1));
        // At 96 pixels an inch, 1200 pixels give 1200 * 2540 / 96 = 31750.
        put(32, std::uint32_t(width * 2540 / 96));  // the frame, hundredths of a millimetre
        put(36, std::uint32_t(height * 2540 / 96));
        put(40, 0x464D4520);
        put(44, 0x10000);
        put(72, 1024);
        put(76, 768);
        put(80, 271);
        put(84, 203);
    }
    std::size_t record(std::uint32_t type, std::size_t size) {
        // An offset, unlike a pointer, stays valid when a later resize moves the buffer.
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        put(at, type);
        put(at + 4, std::uint32_t(size));
        ++records_;
        return at;
    }
    void put(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = std::uint8_t(v >> (8 * i));
    }
    void put16(std::size_t at, std::uint16_t v) {
        bytes_[at] = std::uint8_t(v);
        bytes_[at + 1] = std::uint8_t(v >> 8);
    }
    std::vector<std::uint8_t> finish() {
        const std::size_t at = record(14, 20);
        put(at + 16, 20);
        // Taken after the end record so that both totals include it.
        put(48, std::uint32_t(bytes_.size()));
        put(52, std::uint32_t(records_));
        put(56, 2);
        return bytes_;
    }

   private:
    std::vector<std::uint8_t> bytes_;
    // Starts at 1 for the header, which the constructor writes without record().
    std::size_t records_ = 1;
};

constexpr int W = 1200, H = 800;

// A spectrum-like trace: a few broad peaks over noise of some pixels, point i of n.
inline int trace(int i, int n, int shift) {
    const double x = double(i) / n;
    const double peaks =
        300 * std::exp(-std::pow((x - 0.3) * 40, 2)) + 500 * std::exp(-std::pow((x - 0.7) * 80, 2));
    // A smaller y is higher: the baseline is 750, and the peak at x = 0.7 reaches 250, less 0 to 6
    // of noise. The product is 64-bit because 2,000,000 * 7919 overflows a 32-bit int.
    return int(H - 50 - peaks - double((std::int64_t(i) * 7919 + shift) % 7));
}

inline std::vector<std::uint8_t> stretched_bitmap() {
    constexpr int side = 2048;
    emf_bytes f(W, H, 120 + std::size_t(side) * side * 3);
    // A row of 6144 bytes is already a multiple of four, so it needs no padding.
    const std::size_t stride = side * 3, bits = stride * side;
    const std::size_t at = f.record(81, 80 + 40 + bits);
    f.put(at + 24, 0);
    f.put(at + 28, 0);
    f.put(at + 40, side);
    f.put(at + 44, side);
    f.put(at + 48, 80);
    f.put(at + 52, 40);
    f.put(at + 56, 120);
    f.put(at + 60, std::uint32_t(bits));
    f.put(at + 68, 0x00CC0020);
    f.put(at + 72, W);
    f.put(at + 76, H);
    f.put(at + 80, 40);
    f.put(at + 84, side);
    f.put(at + 88, side);
    f.put16(at + 92, 1);
    f.put16(at + 94, 24);
    std::vector<std::uint8_t> image = f.finish();
    // The pixels go into the returned copy; finish only appends, so the offset still holds.
    for (std::size_t i = 0; i < bits; ++i) image[at + 120 + i] = std::uint8_t(i * 37 % 251);
    return image;
}

inline std::vector<std::uint8_t> long_polylines() {
    constexpr int lines = 1000, points = 16000;
    emf_bytes f(W, H, std::size_t(lines) * (28 + 4 * points));
    for (int l = 0; l < lines; ++l) {
        const std::size_t at = f.record(87, 28 + 4 * points);
        f.put(at + 24, points);
        for (int i = 0; i < points; ++i) {
            f.put16(at + 28 + 4 * i, std::uint16_t(i * W / points));
            f.put16(at + 30 + 4 * i, std::uint16_t(trace(i, points, l)));
        }
    }
    return f.finish();
}

inline std::vector<std::uint8_t> many_lines() {
    emf_bytes f(W, H, 2000000 * 16);
    for (int i = 0; i < 2000000; ++i) {
        const std::size_t at = f.record(54, 16);
        // Near the end i * W approaches 2.4 billion, more than a 32-bit int holds.
        f.put(at + 8, std::uint32_t(std::int64_t(i) * W / 2000000));
        f.put(at + 12, std::uint32_t(trace(i, 2000000, 0)));
    }
    return f.finish();
}

inline std::vector<std::uint8_t> many_pens() {
    emf_bytes f(W, H, 70000 * 56);
    for (int i = 0; i < 70000; ++i) {
        std::size_t at = f.record(38, 28);
        f.put(at + 8, 1);
        f.put(at + 16, 1);
        // The value changes each round, so no two pens are alike.
        f.put(at + 24, std::uint32_t(i));
        at = f.record(37, 12);
        f.put(at + 8, 1);
        at = f.record(54, 16);
        f.put(at + 8, std::uint32_t(i * 13 % W));
        f.put(at + 12, std::uint32_t(i * 7 % H));
    }
    return f.finish();
}

}  // namespace kavo_bench
