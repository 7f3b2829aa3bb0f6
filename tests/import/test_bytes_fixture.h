// Builders of the binary files of older instrument formats: values put at byte offsets of a
// header in either byte order, sample blocks, and an import fixture that says what the last
// warning was.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_bruker_fixture.h"

namespace kavo_test {

// A header of `size` zero bytes with values put at offsets.
class byte_image {
   public:
    explicit byte_image(size_t size, bool big_endian = false) : bytes_(size, '\0'), big_(big_endian) {}
    template <class T>
    byte_image& put(size_t at, T value) {
        std::string b(reinterpret_cast<const char*>(&value), sizeof value);
        if (big_) b.assign(b.rbegin(), b.rend());
        return raw(at, b);
    }
    byte_image& raw(size_t at, const std::string& b) {
        if (bytes_.size() < at + b.size()) bytes_.resize(at + b.size(), '\0');
        bytes_.replace(at, b.size(), b);
        return *this;
    }
    byte_image& text(size_t at, const std::string& t) { return raw(at, t); }
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
    bool big_;
};

// Values stored one after the other, as T, little-endian or (big_endian) reversed.
template <class T>
std::string stored(const std::vector<T>& values, bool big_endian = false) {
    std::string s;
    for (T v : values) {
        std::string b(reinterpret_cast<const char*>(&v), sizeof v);
        if (big_endian) b.assign(b.rbegin(), b.rend());
        s += b;
    }
    return s;
}

// A VAX F-floating word for a float, as its four bytes lie in a file.
inline std::string vax_bytes(float v) {
    uint32_t ieee = std::bit_cast<uint32_t>(v * 4.0f);
    const uint32_t word = (ieee << 16) | (ieee >> 16);
    return std::string(reinterpret_cast<const char*>(&word), 4);
}

// The whole of the file at `path`, byte for byte.
inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` with the line that starts with `key` given `value` instead ("##$BYTORDA= 2"); a key the
// text lacks fails the test and leaves the text as it was.
inline std::string with_value(const std::string& text, const std::string& key, const std::string& value) {
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return text;
    return text.substr(0, at) + key + " " + value + text.substr(text.find_first_of("\r\n", at));
}

class BinaryImportTest : public BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    std::string last_box() const { return services().boxes.empty() ? "" : services().boxes.back().text; }
    bool box_said(const std::string& part) const {
        return std::any_of(services().boxes.begin(), services().boxes.end(),
                           [&](const recorded_box& b) { return b.text.find(part) != std::string::npos; });
    }

    // Cuts `bytes` at many lengths and flips bytes of its first `header` bytes; every import of
    // file `name` must fail with a message or write what its header names, with no scratch file
    // left.
    void survives_damage(const std::string& name, const std::string& bytes, size_t header,
                         const char* keyword = "") {
        for (size_t cut : {size_t{0}, size_t{1}, size_t{7}, header / 2, header - 1, header, header + 3,
                           bytes.size() / 2, bytes.size() - 1}) {
            if (cut > bytes.size()) continue;
            SCOPED_TRACE("cut at " + std::to_string(cut));
            put(name, bytes.substr(0, cut));
            expect_clean_outcome(name, keyword);
        }
        const size_t step = std::max<size_t>(7, header / 96);
        for (size_t at = 0; at < std::min(header, bytes.size()); at += step) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
            if (at + 1 < flipped.size()) flipped[at + 1] = static_cast<char>(0x7F);
            SCOPED_TRACE("flipped at " + std::to_string(at));
            put(name, flipped);
            expect_clean_outcome(name, keyword);
        }
    }
};

}  // namespace kavo_test
