#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "import/import_probe.h"
#include "import/word_readers.h"
#include "support/temp_dir.h"

namespace {

class WordReaders : public kavo_test::TempDirTest {};

// Bytes: 24-bit Aspect words 0 and 1, then bytes that the 20-bit readers share.
const std::string bytes("\x47\x84\xF5\x80\x00\x01\xAB\xCD\xEF\x12\x34", 11);

}  // namespace

// The file readers and the probe readers give the same sign-extended words, and nothing past the
// end of the file.
TEST_F(WordReaders, WordsAreSignExtendedInTheirByteOrderAndStopAtTheEnd) {
    kavo_test::write_file_bytes(path("words"), bytes);
    std::FILE* f = std::fopen(path("words").c_str(), "rb");
    import_probe probe(f, path("words"));
    struct Case {
        const char* kind;
        int64_t n;
        bool flag;
        std::optional<int32_t> word;
    } cases[] = {
        {"aspect", 0, false, 0x4784F5},
        {"aspect", 0, true, -687033},                // F5 84 47
        {"aspect", 1, false, 0x800001 - 0x1000000},  // bit 23 is the sign
        {"aspect", 1, true, 0x010080},
        {"aspect", 2, false, 0xABCDEF - 0x1000000},
        {"aspect", 3, false, std::nullopt},
        {"aspect", -1, false, std::nullopt},
        {"nic", 0, false, 0x4784F},  // 47 84 F|5 80 00: upper 20 bits
        {"nic", 1, false, 0x58000},  // lower 20 bits, bit 19 clear
        {"nic", 2, false, 0x01ABC},  // second pair from byte 5: 01 AB C|D EF 12
        {"nic", 3, false, 0xDEF12 - 0x100000},
        {"nic", 4, false, std::nullopt},
        {"nicnet", 0, true, 0x4F580},  // 47 84 F5 80: low 20 bits
        {"nicnet", 1, true, 0x1ABCD},  // 00 01 AB CD
        {"nicnet", 2, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " word " << c.n);
        const bool aspect = std::string(c.kind) == "aspect";
        std::optional<int32_t> from_probe =
            aspect ? aspect_word(probe, c.n, c.flag) : nic_word(probe, c.n, std::string(c.kind) == "nicnet");
        int32_t from_file = aspect ? ASPECT_read_word(f, c.n, c.flag) : NIC_read_word(f, c.n, c.flag);
        EXPECT_EQ(from_probe, c.word);
        EXPECT_EQ(from_file, c.word.value_or(0));
    }
    std::fclose(f);
}
