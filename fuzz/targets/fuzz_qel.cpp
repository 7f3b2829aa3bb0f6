// The table coder: any bytes decoded from the seeded stream, then coded again from the same seed,
// come back as they were (a coded 256 is stored as the byte 0), and every value stays in range.
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
void initialize_coder(void);
int code(int byte);
int decode(int byte);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int> plain(size);
    initialize_coder();
    for (size_t i = 0; i < size; ++i) {
        plain[i] = decode(data[i]);
        if (plain[i] < 0 || plain[i] > 255) std::abort();
    }
    initialize_coder();
    for (size_t i = 0; i < size; ++i) {
        const int c = code(plain[i]);
        if (c < 0 || c > 256 || (c & 0xFF) != data[i]) std::abort();
    }
    return 0;
}
