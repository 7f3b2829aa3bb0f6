// The table coder as the program meets it: the built library opened by its file name, its three
// entry points looked up by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct coder {
    void* library = dlopen(KAVO_QEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void (*initialize_coder)() = reinterpret_cast<void (*)()>(dlsym(library, "initialize_coder"));
    int (*code)(int) = reinterpret_cast<int (*)(int)>(dlsym(library, "code"));
    int (*decode)(int) = reinterpret_cast<int (*)(int)>(dlsym(library, "decode"));
    ~coder() {
        if (library) dlclose(library);
    }
    bool complete() const { return library && initialize_coder && code && decode; }
    // Moves the key stream on by n positions.
    void step(long n) const {
        for (long i = 0; i < n; ++i) code(0);
    }
    // How many calls after seeding reach the first key value `key` (code(0) answers the key).
    long position_of_key(int key) const {
        initialize_coder();
        for (long n = 0; n < 4000000; ++n)
            if (code(0) == key) return n;
        return -1;
    }
};

// A thread that has not seeded starts at state 1: the first draws 41, 18467, 6334, 26500, 19169
// and 15724 give these keys. Each thread keeps its own stream.
TEST(Coder, AnUnseededThreadStartsFromStateOne) {
    coder c;
    ASSERT_TRUE(c.complete()) << dlerror();
    std::vector<int> first, other;
    std::thread([&] {
        for (int i = 0; i < 6; ++i) first.push_back(c.code(0));
    }).join();
    c.initialize_coder();  // seeds this thread only
    std::thread([&] {
        for (int i = 0; i < 6; ++i) other.push_back(c.code(0));
    }).join();
    EXPECT_EQ(first, (std::vector<int>{41, 35, 190, 132, 225, 108}));
    EXPECT_EQ(other, first);
}

// Enciphering and deciphering from one seeding give every byte back; only the low 8 bits of an
// argument count.
TEST(Coder, DecodeUndoesCodeAndIgnoresTheHighBits) {
    coder c;
    ASSERT_TRUE(c.complete()) << dlerror();
    std::vector<int> coded;
    c.initialize_coder();
    for (int b = 0; b < 256; ++b) coded.push_back(c.code(b));
    c.initialize_coder();
    for (int b = 0; b < 256; ++b) {
        ASSERT_TRUE(coded[b] >= 0 && coded[b] <= 256) << coded[b];
        ASSERT_EQ(c.decode(coded[b] & 0xFF), b) << "byte " << b;
    }
    for (const auto& pair : {std::pair{0x141, 0x41}, std::pair{0x1FF, 0xFF}, std::pair{-256, 0}}) {
        SCOPED_TRACE(pair.first);
        c.initialize_coder();
        c.step(17);
        const int high = c.code(pair.first);
        const int high_decoded = c.decode(pair.first);
        c.initialize_coder();
        c.step(17);
        EXPECT_EQ(high, c.code(pair.second));
        EXPECT_EQ(high_decoded, c.decode(pair.second));
    }
}

// The edges of the key values, found in the stream without knowing the seed: a key of 255 makes
// code(1) 256 (not 0) and decode(0) 1; a draw of exactly 256 stays the key 256, which leaves
// every byte but 0 as it was.
TEST(Coder, KeysOf255And256AtTheirPositions) {
    coder c;
    ASSERT_TRUE(c.complete()) << dlerror();
    const long at_255 = c.position_of_key(255);
    ASSERT_GE(at_255, 0);
    c.initialize_coder();
    c.step(at_255);
    EXPECT_EQ(c.code(1), 256);
    c.initialize_coder();
    c.step(at_255);
    EXPECT_EQ(c.decode(0), 1);

    const long at_256 = c.position_of_key(256);
    ASSERT_GE(at_256, 0) << "a draw of 256 comes about once in 32768";
    const struct {
        bool code;
        int byte;
        int result;
    } cases[] = {{true, 0, 256}, {true, 1, 1}, {true, 255, 255}, {false, 0, 0}, {false, 0x1AB, 0xAB}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.byte);
        c.initialize_coder();
        c.step(at_256);
        EXPECT_EQ(k.code ? c.code(k.byte) : c.decode(k.byte), k.result);
    }
}

}  // namespace
