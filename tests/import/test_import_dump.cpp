/*
 * Checks the table dump_import_header writes of a file's bytes and the text write_printable lets
 * through. The dump tests share a fixture that stores the input in a temporary folder, dumps it
 * into a second file and returns that file's lines. The text test writes to a memory stream, then
 * to a full device to provoke a failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "import/import_header.h"
#include "support/temp_dir.h"

namespace {

class HeaderDump : public kavo_test::TempDirTest {
   protected:
    // Dumps `count` bytes of a file holding `bytes`; the lines of the dump (CR LF removed).
    std::vector<std::string> dump(const std::string& bytes, long count, int16_t swap, int16_t enabled = 1) {
        kavo_test::write_file_bytes(path("in"), bytes);
        std::FILE* in = std::fopen(path("in").c_str(), "rb");
        dump_import_header(in, count, path("dump.txt").c_str(), swap, enabled);
        std::fclose(in);
        std::vector<std::string> lines;
        std::istringstream text(kavo_test::read_file_bytes(path("dump.txt")));
        for (std::string line; std::getline(text, line);) {
            // getline takes off only the LF, so the CR is still the last character here; it is
            // checked, then cut.
            EXPECT_EQ(line.back(), '\r');
            lines.push_back(line.substr(0, line.size() - 1));
        }
        return lines;
    }
};

const std::string TITLE = "Byte #  Char Hex     Short           Long              Float            Double";

}  // namespace

// A row needs eight bytes from its offset, enough for the double. The file keeps 20 bytes
// throughout and the count sets the limit: 20 gives 20 - 8 + 1 = 13 rows and the title, 7 and 0
// give the title alone.
TEST_F(HeaderDump, OneLinePerByteOffsetWithEightBytesAhead) {
    std::string bytes(20, 'A');
    struct Case {
        long count;
        size_t lines;
    } cases[] = {{7, 1}, {8, 2}, {20, 14}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto lines = dump(bytes, c.count, 0);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], TITLE);
    }
}

TEST_F(HeaderDump, ColumnsShowCharacterHexAndValuesInEitherOrder) {
    // Bytes C1 00 00 00 00 00 00 00 41: read little-endian, then big-endian.
    std::string bytes("\xC1\0\0\0\0\0\0\0A", 9);
    // At offset 1 the byte 41 comes last: little-endian it is the top byte of the double, 2 to the
    // 17th or 131072; big-endian it is the lowest, 65 times the smallest denormal.
    EXPECT_EQ(dump(bytes, 9, 0),
              (std::vector<std::string>{
                  TITLE,
                  "     0  ...  C1       193             193      2.704506e-43     9.535467e-322",
                  "     1  ...  00         0               0      0.000000e+00     1.310720e+05",
              }));
    EXPECT_EQ(dump(bytes, 9, 1),
              (std::vector<std::string>{
                  TITLE,
                  "     0  ...  1C    -16128     -1056964608     -8.000000e+00    -1.310720e+05",
                  "     1  ...  00         0               0      0.000000e+00     3.211427e-322",
              }));
}

TEST_F(HeaderDump, PrintableByteIsShownInApostrophes) {
    auto lines = dump(std::string("AB\0\0\0\0\0\0", 8), 8, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 16), "     0  'A'  41 ");
}

TEST_F(HeaderDump, DisabledOrUncreatableDumpWritesNothing) {
    dump("ABCDEFGHIJ", 10, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(path("dump.txt")));
    // The input is left from the call above. The dump must return although its folder does not
    // exist, and leave the stream for the caller to close.
    std::FILE* in = std::fopen(path("in").c_str(), "rb");
    dump_import_header(in, 10, path("no/such/folder/dump.txt").c_str(), 0, 1);
    std::fclose(in);
}

TEST(WritePrintable, KeepsLineEndsAndPrintableCharactersOnly) {
    struct Case {
        std::string text, written;
    } cases[] = {
        {"A\tB\r\n", "AB\r\n"},
        {"x\x7f\xC1y", "xy"},
        {"", ""},
        {"~ !", "~ !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[64] = {};
        std::FILE* f = fmemopen(buffer, sizeof buffer, "wb");
        EXPECT_EQ(write_printable(f, c.text.c_str()), 1);
        std::fclose(f);
        EXPECT_EQ(std::string(buffer), c.written);
    }
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) return;
    // Without a buffer the device fails the write itself, so the result can show it; a buffered
    // write would fail only in fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(write_printable(full, "abc"), 0);
    std::fclose(full);
}
