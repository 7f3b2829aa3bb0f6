// Builders of the clinical spectroscopy files for the import tests: tag entries, sample blocks in
// either byte order, and a fixture that imports them through the driver.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_bruker_fixture.h"

namespace kavo_test {

// The bytes of a value, least significant first, or most significant first when `big_endian`.
template <class T>
std::string bytes_of(T value, bool big_endian = false) {
    std::string b(sizeof value, '\0');
    std::memcpy(b.data(), &value, sizeof value);
    if (big_endian) b.assign(b.rbegin(), b.rend());
    return b;
}

// Values one after another.
template <class T>
std::string values_of(const std::vector<T>& values, bool big_endian = false) {
    std::string b;
    for (T v : values) b += bytes_of(v, big_endian);
    return b;
}

// A tag entry as the ACR-NEMA files store it: group, element, 32-bit length, value.
inline std::string tag_entry(uint16_t group, uint16_t element, const std::string& value,
                             bool big_endian = false) {
    return bytes_of(group, big_endian) + bytes_of(element, big_endian) +
           bytes_of(static_cast<int32_t>(value.size()), big_endian) + value;
}

class MedicalImportTest : public BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    // Writes `bytes` as s/<name> and imports it.
    int16_t import_as(const std::string& name, const std::string& bytes, const char* keyword = "") {
        put("s/" + name, bytes);
        return import("s/" + name, keyword);
    }
    std::string boxes() const { return testing::PrintToString(services().box_texts()); }
    bool box_says(const std::string& text) const {
        for (const auto& b : services().box_texts())
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace kavo_test
