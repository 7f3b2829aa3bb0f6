// The Import command typed into the running program: the road from the command word to the
// import front end and back to the window.
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/path_util.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class ImportCommandLine : public KeyRoadTest {};

}  // namespace

TEST_F(ImportCommandLine, UnknownFileIsRefusedWithTheDriversText) {
    kavo_test::write_file_bytes(path("notes.txt"), "nothing anyone knows");
    EXPECT_EQ(interpret((">IM " + path("notes.txt")).c_str()), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Failed to import\nUnknown data source for " +
                                                path("notes.txt") + "\n Don't know what to do with it!!!\n"});
}

// A byte-reversed native file becomes "$" + its name in the data folder and the window shows it.
TEST_F(ImportCommandLine, ByteReversedNativeFileIsReadBackUnderItsNewName) {
    std::string words(258 * 4, '\0');
    const uint32_t header[] = {0x04030201, 256, 1, 0, 1};
    for (size_t i = 0; i < 5; ++i) {
        const uint32_t w = __builtin_bswap32(header[i]);
        std::memcpy(&words[i * 4], &w, 4);
    }
    const uint32_t points = __builtin_bswap32(1);
    std::memcpy(&words[96 * 4], &points, 4);
    std::memcpy(&words[136 * 4], &points, 4);
    const uint32_t row[] = {__builtin_bswap32(2), __builtin_bswap32(0x3FC00000),
                            __builtin_bswap32(0xC0200000)};
    words.append(reinterpret_cast<const char*>(row), sizeof row);
    kavo_test::write_file_bytes(path("x.cdf"), words);
    ASSERT_EQ(interpret((">IM " + path("x.cdf")).c_str()), 1) << testing::PrintToString(boxes());
    EXPECT_EQ(std::string(fileA_name), std::string(data_dir) + "$x.cdf");
    EXPECT_NE(headless::title().find("$x.cdf"), std::string::npos);
    ASSERT_NE(show.cvNMRdata, nullptr);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(1.5f, -2.5f));
}
