// Builds native data files of header types 1 and 2 word by word, including files the program's
// own writers would never make (short headers, odd flags, hostile counts).
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace kavo_test {

class native_file_builder {
   public:
    // A header of type 1 (256-word) or 2 (1024-word): key word, length, type, tailer flag 1, and
    // dimension 1 of `points` complex points; no slices yet.
    native_file_builder(int type, int32_t points);

    native_file_builder& word(int index, int32_t value);
    native_file_builder& word_float(int index, float value);
    // Text bytes at word `index` (no terminator added).
    native_file_builder& text(int index, const std::string& value);
    // Word `offset` of the group of dimension d (1..4).
    native_file_builder& group(int dimension, int offset, int32_t value);
    // Appends a slice; type-1 files get the count word first.
    native_file_builder& slice(const std::vector<std::complex<float>>& points);
    // Appends `count` slices whose point k of slice s is (s * 1000 + k, -(s * 1000 + k)).
    native_file_builder& numbered_slices(int count);

    std::string bytes() const;
    void write(const std::string& path) const;

    // The value `numbered_slices` puts at point k of slice s.
    static std::complex<float> numbered(int s, int k) {
        return {static_cast<float>(s * 1000 + k), -static_cast<float>(s * 1000 + k)};
    }

   private:
    int type_;
    std::vector<uint32_t> header_;
    std::string data_;
};

}  // namespace kavo_test
