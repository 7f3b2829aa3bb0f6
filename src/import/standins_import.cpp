/*
 * Writes a binary-data text header, writes complex floats in the selected byte order, and prepares
 * a per-user scratch path. Each function returns 1 on success and 0 on failure. Both writers
 * continue at the file's current position, and temp_file_path stays empty until
 * make_temp_file_path succeeds.
 */
#include "import/standins_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/byte_order.h"
#include "data/dataset.h"

__attribute__((weak)) int write_JCAMPDXB_header(HWND, std::FILE* file, cdff_header& header, int16_t,
                                                int16_t) {
    long long points = static_cast<long long>(header.points[0]) * header.points[1];
    if (std::fprintf(file, "##TITLE=%s\r\n##JCAMP-DXB  $$JCAMPDX Header and Binary Data\r\n",
                     header.comment) < 0)
        return 0;
    if (std::fprintf(file, "##BINARY(%lld)=%lld,IEEE32L\r\n", points, points * 8) < 0) return 0;
    // Pad so that the points after the end mark begin on a 4-byte boundary.
    long at = std::ftell(file);
    if (at < 0) return 0;
    // The end mark itself takes one byte, hence at + 1: from offset 101 two spaces are written,
    // byte 26 lands at 103 and the points start at 104.
    while ((at + 1) % 4 != 0) {
        if (std::fputc(' ', file) == EOF) return 0;
        ++at;
    }
    return std::fputc(26, file) == EOF ? 0 : 1;
}

__attribute__((weak)) int write_cvector(std::FILE* file, const fcomplex* vector, long n) {
    if (n <= 0) return 1;
    int order = get_output_byte_order();
    if (order != 2 && order != 3)
        return std::fwrite(vector, sizeof(fcomplex), static_cast<size_t>(n), file) == static_cast<size_t>(n);
    for (long i = 0; i < n; ++i) {
        float parts[2] = {vector[i].real(), vector[i].imag()};
        for (float& p : parts) p = swap_float(std::bit_cast<uint32_t>(p));
        if (std::fwrite(parts, sizeof parts, 1, file) != 1) return 0;
    }
    return 1;
}

__attribute__((weak)) char temp_file_path[PATH_SIZE];

__attribute__((weak)) int make_temp_file_path() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kavo-" + std::to_string(::getuid());
    // mkdir also fails when the folder already exists. lstat does not follow links, so only a real
    // directory owned by this user is accepted.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return 0;
    }
    ::chmod(folder.c_str(), 0700);
    std::string path = folder + "/KAVOFILE.TMP";
    // Equality is refused too, because the terminating NUL needs a byte.
    if (path.size() >= sizeof temp_file_path) return 0;
    std::memcpy(temp_file_path, path.c_str(), path.size() + 1);
    return 1;
}
