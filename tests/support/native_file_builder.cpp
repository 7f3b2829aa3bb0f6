/*
 * Keeps a header as an array of 32-bit words and the slices as raw bytes, and joins the two only
 * when bytes or write is called. The setters return the builder so calls can be chained, and a
 * later one overwrites what an earlier one or the constructor put in the same word. Slices follow
 * the header in the order they were appended.
 */
#include "support/native_file_builder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kavo_test {

// The array is two words longer than the length stored in word 1: 258 against 256, or 1026 against
// 1024.
native_file_builder::native_file_builder(int type, int32_t points)
    : type_(type), header_(type == 1 ? 258 : 1026, 0u) {
    word(0, 0x04030201);
    word(1, type == 1 ? 256 : 1024);
    word(2, 1);
    word(4, type);
    word(8, 1);
    group(1, 0, points);
}

native_file_builder& native_file_builder::word(int index, int32_t value) {
    // at() throws for an index outside the header, so a wrong index cannot spill into the slices.
    header_.at(static_cast<size_t>(index)) = static_cast<uint32_t>(value);
    return *this;
}

native_file_builder& native_file_builder::word_float(int index, float value) {
    std::memcpy(&header_.at(static_cast<size_t>(index)), &value, sizeof value);
    return *this;
}

native_file_builder& native_file_builder::text(int index, const std::string& value) {
    auto* bytes = reinterpret_cast<char*>(header_.data());
    const size_t start = 4u * static_cast<size_t>(index);
    if (start + value.size() > header_.size() * 4) throw std::out_of_range("text beyond the header");
    std::memcpy(bytes + start, value.data(), value.size());
    return *this;
}

native_file_builder& native_file_builder::group(int dimension, int offset, int32_t value) {
    // Each dimension takes 40 words from word 96 on: dimension 2, offset 1 is word 137.
    return word(96 + 40 * (dimension - 1) + offset, value);
}

native_file_builder& native_file_builder::slice(const std::vector<std::complex<float>>& points) {
    if (type_ == 1) {
        // Counts floats, two to a point: 64 points give 128.
        const int32_t count = static_cast<int32_t>(points.size() * 2);
        data_.append(reinterpret_cast<const char*>(&count), sizeof count);
    }
    data_.append(reinterpret_cast<const char*>(points.data()), points.size() * sizeof points[0]);
    return *this;
}

native_file_builder& native_file_builder::numbered_slices(int count) {
    // Word 96 is the point count of dimension 1, so changing it first changes the slice length.
    const auto n = static_cast<int>(header_[96]);
    for (int s = 0; s < count; ++s) {
        std::vector<std::complex<float>> points(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) points[static_cast<size_t>(k)] = numbered(s, k);
        slice(points);
    }
    return *this;
}

std::string native_file_builder::bytes() const {
    std::string out(reinterpret_cast<const char*>(header_.data()), header_.size() * 4);
    return out + data_;
}

void native_file_builder::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    const std::string b = bytes();
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace kavo_test
