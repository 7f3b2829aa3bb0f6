// A builder of JEOL Delta files for tests: the 1360-byte header fields the import reads, the
// parameter section right after the header and the sample values (every section, as stored).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kavo_test {

// One parameter record: a text, an integer or a 64-bit float.
struct delta_param {
    std::string name;
    int type;  // 0 text, 1 integer, 2 float, other: listed only
    std::string text;
    int32_t integer = 0;
    double real = 0;
};
inline delta_param text_param(const std::string& name, const std::string& text) {
    return {name, 0, text};
}
inline delta_param int_param(const std::string& name, int32_t v) {
    return {name, 1, "", v};
}
inline delta_param real_param(const std::string& name, double v) {
    return {name, 2, "", 0, v};
}

inline void delta_put_be(std::string& b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}
inline void delta_put_in_order(std::string& b, size_t at, uint64_t v, int bytes, bool big_endian) {
    for (int i = 0; i < bytes; ++i)
        b[at + (big_endian ? bytes - 1 - i : i)] = static_cast<char>(v >> (8 * i));
}
inline void delta_put_text(std::string& b, size_t at, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}

// A Delta file: the header fields the import reads, the parameter section right after the header
// and the sample values (every section, as stored) after it.
struct delta_file {
    static constexpr int HEADER_BYTES = 1360;
    std::string id = "JEOL.NMR";
    int endian = 1;  // 0: parameters and samples big-endian
    int format = 1;
    int axis_types[3] = {3, 0, 0};
    int units[4] = {28, 28, 28, 28};
    int32_t sizes[3] = {4, 1, 1};
    std::string title = "a title", author = "someone", comment = "a comment";
    std::string nuclei[4] = {"Proton", "", "", ""};
    double base[4] = {400.0, 0, 0, 0};
    double factor[4] = {0.25, 0, 0, 0};
    uint32_t created = 0;
    std::vector<delta_param> params = {real_param("X_SWEEP", 8000.0)};
    std::vector<double> values = {1, 2, 3, 4, -1, -2, -3, -4};
    int32_t param_length = -1;  // -1: the real length
    // Axis 1 of a processed spectrum: the unit's prefix-and-power byte (1: a plain unit), the
    // first and last data points and the axis values at them (all 0: not written).
    int unit_prefix = 0;
    int32_t data_first = 0, data_last = 0;
    double axis_start = 0, axis_stop = 0;

    std::string bytes() const {
        std::string b(HEADER_BYTES, '\0');
        delta_put_text(b, 0, id);
        b[8] = static_cast<char>(endian);
        b[14] = static_cast<char>(format);
        for (int d = 0; d < 3; ++d) b[24 + d] = static_cast<char>(axis_types[d]);
        for (int d = 0; d < 4; ++d) b[33 + 2 * d] = static_cast<char>(units[d]);
        delta_put_text(b, 48, title);
        for (int d = 0; d < 3; ++d) delta_put_be(b, 176 + 4 * d, static_cast<uint32_t>(sizes[d]), 4);
        b[32] = static_cast<char>(unit_prefix);
        delta_put_be(b, 208, static_cast<uint32_t>(data_first), 4);
        delta_put_be(b, 240, static_cast<uint32_t>(data_last), 4);
        delta_put_be(b, 272, std::bit_cast<uint64_t>(axis_start), 8);
        delta_put_be(b, 336, std::bit_cast<uint64_t>(axis_stop), 8);
        delta_put_be(b, 400, created, 4);
        delta_put_text(b, 552, author);
        delta_put_text(b, 680, comment);
        for (int d = 0; d < 4; ++d) {
            delta_put_text(b, 808 + 32 * d, nuclei[d]);
            delta_put_be(b, 1064 + 8 * d, std::bit_cast<uint64_t>(base[d]), 8);
            delta_put_be(b, 1128 + 8 * d, std::bit_cast<uint64_t>(factor[d]), 8);
        }
        const int32_t length = 16 + 64 * static_cast<int32_t>(params.size());
        delta_put_be(b, 1212, HEADER_BYTES, 4);
        delta_put_be(b, 1216, static_cast<uint32_t>(param_length < 0 ? length : param_length), 4);
        delta_put_be(b, 1284, static_cast<uint32_t>(HEADER_BYTES + length), 4);
        const bool big = endian == 0;
        std::string section(16, '\0');
        delta_put_in_order(section, 0, 64, 4, big);
        b += section;
        for (const delta_param& p : params) {
            std::string r(64, '\0');
            if (p.type == 0) delta_put_text(r, 16, p.text.substr(0, 16));
            if (p.type == 1) delta_put_in_order(r, 16, static_cast<uint32_t>(p.integer), 4, big);
            if (p.type == 2) delta_put_in_order(r, 16, std::bit_cast<uint64_t>(p.real), 8, big);
            delta_put_in_order(r, 32, static_cast<uint32_t>(p.type), 4, big);
            delta_put_text(r, 36, p.name.substr(0, 27));
            b += r;
        }
        for (double v : values) {
            std::string w(8, '\0');
            delta_put_in_order(w, 0, std::bit_cast<uint64_t>(v), 8, big);
            b += w;
        }
        return b;
    }
};

}  // namespace kavo_test
