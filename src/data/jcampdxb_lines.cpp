/*
 * Formats header lines, each ended with CR LF, and builds from them the NTUPLES description and
 * the close of the binary header. The && chains stop at the first failed write, which leaves the
 * earlier lines in the file.
 */
#include "data/jcampdxb_lines.h"

#include <cstdarg>
#include <string>

#include "data/text_util.h"

bool jcamp_line_writer::put(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass for a long line needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(line_, sizeof line_, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return false;
    }
    std::string line;
    if (static_cast<size_t>(n) < sizeof line_) {
        va_end(again);
        line.assign(line_, static_cast<size_t>(n));
    } else {
        // n leaves out the terminator: one more byte is reserved for it, then trimmed off.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        va_end(again);
        line.resize(static_cast<size_t>(n));
    }
    line += "\r\n";
    return write_text(file_, line.c_str()) != 0;
}

bool write_jcamp_ntuples(jcamp_line_writer& out, const cdff_header& h, bool compressed,
                         const char* data_type) {
    bool spectrum = h.domain[0] != 0;
    return out.put("$$ End of KAVO specific parameters") && out.put("##NTUPLES=%s", data_type) &&
           out.put("##VAR_NAME= %s", spectrum ? "PPM, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER"
                                              : "SEC, FID/REAL, FID/IMAG, PAGE NUMBER") &&
           out.put("##SYMBOL= X, R, I, N") &&
           out.put("##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE") &&
           out.put("##VAR_FORM= %s", compressed ? "AFFN, ASDF, ASDF, AFFN" : "AFFN, AFFN, AFFN, AFFN") &&
           out.put("##VAR_DIM= %d, %d, %d, %d", h.points[0], h.points[0], h.points[0], 2 * h.points[1]) &&
           out.put("##UNITS= %s", spectrum ? "HZ, ARBITRARY UNITS, ARBITRARY UNITS"
                                           : "SECONDS, ARBITRARY UNITS, ARBITRARY UNITS");
}

bool write_jcamp_binary_end(std::FILE* file, jcamp_line_writer& out, long long total) {
    if (!(out.put("##YDATA=(Y..Y)") && out.put("$$  Binary Data follows Control Z") &&
          out.put("$$  Binary( Total # Points) = Total # Bytes, Intel Little Endian floats") &&
          out.put("$$  Complex Pairs packed RIRIRIRI...")))
        return false;
    // Written without put, whose CR LF would come before the pad. A complex pair is two 4-byte
    // floats, so 1024 points give 8192 bytes.
    char line[96];
    std::snprintf(line, sizeof line, "##BINARY(%lld)=%lld,IEEE32L", total, 8 * total);
    if (!write_text(file, line)) return false;
    long position = std::ftell(file);
    if (position < 0) return false;
    // Pad plus the Ctrl-Z byte reaches a multiple of 4: at remainder 1, two bytes and one make 4;
    // at remainder 2, five and one make 8.
    static const char* const pads[4] = {" \r\n", "\r\n", "   \r\n", "  \r\n"};
    return write_text(file, pads[position % 4]) && std::fputc(0x1A, file) != EOF;
}
