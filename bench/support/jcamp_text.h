// JCAMP-DX ordinates in the compressed forms the format publishes (ASDF): SQZ characters "@",
// "A"-"I", "a"-"i" for a value's sign and first digit, DIF characters "%", "J"-"R", "j"-"r" for a
// difference to the value before, DUP characters "S"-"Z", "s" for a repeat count; a line after one
// that ends in DIF form opens with the check value, the last ordinate of the line before.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace jcamp_text {

// The compressed text of `v`: its sign and first digit as one character of the given form.
inline std::string compressed(long v, const char* zero_positive_negative) {
    std::string digits = std::to_string(std::labs(v));
    const char first = zero_positive_negative[0];
    char c = v == 0  ? first
             : v > 0 ? char(zero_positive_negative[1] + digits[0] - '1')
                     : char(zero_positive_negative[2] + digits[0] - '1');
    return c + digits.substr(1);
}
inline std::string sqz(long v) {
    return compressed(v, "@Aa");
}
inline std::string dif(long v) {
    return compressed(v, "%Jj");
}
inline std::string dup(int count) {
    const std::string digits = std::to_string(count);
    return (digits[0] == '9' ? 's' : char('S' + digits[0] - '1')) + digits.substr(1);
}

// A table in DIF form, `per_line` differences a line, each line after the first opening with the
// check value; a run of equal differences as a DUP count. The abscissa of a line is the index of
// its first ordinate.
inline void write_dif_table(std::ostream& out, const std::vector<long>& v, size_t per_line = 10) {
    for (size_t i = 0; i < v.size(); i += per_line) {
        out << i << sqz(i == 0 ? v[0] : v[i - 1]);
        long last_diff = 0;
        int run = 0;
        for (size_t k = (i == 0 ? 1 : i); k < std::min(i + per_line, v.size()); ++k) {
            const long d = v[k] - v[k - 1];
            if (run > 0 && d == last_diff) {
                ++run;
                continue;
            }
            if (run > 1) out << dup(run);
            out << dif(d);
            last_diff = d;
            run = 1;
        }
        if (run > 1) out << dup(run);
        out << "\r\n";
    }
}

// A JCAMP-DX spectrum of `n` points as one XYDATA table in DIF/DUP form (a writer's usual
// compression: 16 ordinates a line, a check value opening each line after the first; two lines and
// noise), with a rising abscissa in Hz, so that the reader stores the points reversed.
inline void write_spectrum(const std::filesystem::path& file, size_t n) {
    std::ofstream out(file, std::ios::binary);
    out << "##TITLE= bench\r\n##JCAMP-DX= 5.01\r\n##DATA TYPE= NMR SPECTRUM\r\n##DATA CLASS= XYDATA\r\n"
        << "##.OBSERVE FREQUENCY= 400.13\r\n##XUNITS= HZ\r\n##YUNITS= ARBITRARY UNITS\r\n"
        << "##FIRSTX= 0\r\n##LASTX= 8000\r\n##XFACTOR= 1\r\n##YFACTOR= 0.5\r\n##NPOINTS= " << n << "\r\n";
    for (int k = 0; k < 10; ++k) out << "$$ line " << k << "\r\n";
    out << "##XYDATA= (X++(Y..Y))\r\n";
    std::vector<long> v(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        v[i] = std::lround(1e6 / (1 + std::pow((x - 0.3) / 0.0005, 2)) +
                           4e5 / (1 + std::pow((x - 0.7) / 0.001, 2)) +
                           (i % 7 < 3 ? 0 : 200 * std::sin(double(i) * 0.7)));
    }
    write_dif_table(out, v, 16);
    out << "##END=\r\n";
}

}  // namespace jcamp_text
