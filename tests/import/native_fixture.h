// Builder of small native binary files (header types 1 and 2) for the import tests, in the
// machine's byte order or as a machine of the other byte order writes them: every number
// reversed, texts as they are.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kavo_test {

struct native_file {
    std::vector<uint32_t> words;
    std::vector<bool> is_text;  // words that hold text bytes
    std::string tailer;         // bytes after the rows

    // header_length 256 gives type 1 (a count word before every row), 1024 type 2.
    native_file(int header_length, int32_t points1, int32_t points2, int32_t integer_mark = 0)
        : words(header_length + 2, 0), is_text(header_length + 2, false) {
        words[0] = 0x04030201;
        words[1] = header_length;
        words[2] = points2 > 1 ? 2 : 1;
        words[3] = integer_mark;
        words[4] = header_length >= 1024 ? 2 : 1;
        words[6] = 20100128;  // the writer's date, as every native writer stores it
        words[96] = points1;
        words[136] = points2;
    }
    bool type1() const { return words[1] < 1024; }

    // Stores `text` in the comment area (type 1: words 236-257; type 2: words 310-341).
    void set_comment(const std::string& text) {
        size_t first = type1() ? 236 : 310, last = type1() ? 257 : 341;
        std::vector<char> area((last - first + 1) * 4, 0);
        std::memcpy(area.data(), text.data(), std::min(text.size(), area.size() - 1));
        for (size_t w = first; w <= last; ++w) {
            std::memcpy(&words[w], &area[(w - first) * 4], 4);
            is_text[w] = true;
        }
    }
    // Appends one row of raw sample words (twice the number of points).
    void add_row(const std::vector<uint32_t>& values) {
        if (type1()) push(static_cast<uint32_t>(values.size()), false);
        for (uint32_t v : values) push(v, false);
    }
    void add_float_row(const std::vector<float>& values) {
        std::vector<uint32_t> raw;
        for (float v : values) raw.push_back(std::bit_cast<uint32_t>(v));
        add_row(raw);
    }
    void add_int_row(const std::vector<int32_t>& values) {
        std::vector<uint32_t> raw;
        for (int32_t v : values) raw.push_back(static_cast<uint32_t>(v));
        add_row(raw);
    }

    // The file's bytes; `other_order` reverses the bytes of every number, as a machine of the
    // other byte order writes them.
    std::string bytes(bool other_order = false) const {
        std::string out;
        for (size_t i = 0; i < words.size(); ++i) {
            uint32_t w = (other_order && !is_text[i]) ? __builtin_bswap32(words[i]) : words[i];
            out.append(reinterpret_cast<const char*>(&w), 4);
        }
        return out + tailer;
    }

   private:
    void push(uint32_t w, bool text) {
        words.push_back(w);
        is_text.push_back(text);
    }
};

// The 32-bit words of a byte string (machine order); a trailing partial word is left out.
inline std::vector<uint32_t> words_of(const std::string& bytes) {
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

inline uint32_t float_word(float v) {
    return std::bit_cast<uint32_t>(v);
}

// The complex points of a file with a type-3 header: everything after the end mark (byte 26)
// that follows the "IEEE32L" of its binary line. Empty when there is no such header.
inline std::vector<std::complex<float>> type3_points(const std::string& file) {
    size_t marker = file.find("IEEE32L");
    size_t start = marker == std::string::npos ? std::string::npos : file.find('\x1A', marker);
    std::vector<std::complex<float>> points;
    if (start == std::string::npos) return points;
    points.resize((file.size() - start - 1) / sizeof(std::complex<float>));
    std::memcpy(points.data(), file.data() + start + 1, points.size() * sizeof(std::complex<float>));
    return points;
}

// Eight decaying rows of 256 complex points, each turned a little further in phase: a small 2D FID
// for the 2D macros.
inline std::string small_2d_fid_bytes() {
    native_file rows(256, 256, 8);
    for (int r = 0; r < 8; ++r) {
        std::vector<float> words;
        for (int k = 0; k < 256; ++k) {
            const double decay = std::exp(-k / 40.0);
            words.push_back(float(1000 * decay * std::cos(0.4 * k + 0.3 * r)));
            words.push_back(float(1000 * decay * std::sin(0.4 * k + 0.3 * r)));
        }
        rows.add_float_row(words);
    }
    return rows.bytes();
}

}  // namespace kavo_test
