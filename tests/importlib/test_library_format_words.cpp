// The import library refuses a word that chooses how samples are decoded outside its set as the
// program does: the caller's message is the program's warning, word for word, and nothing is
// written. The files are the program's own test cases (tests/import/test_format_words.cpp) in
// small. (JEOL Delta files, whose endian flag the program holds to its set, are the program's
// alone.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "import/test_bruker_fixture.h"
#include "library_fixture.h"

namespace fs = std::filesystem;
using kavo_test::param;

namespace {

class LibraryFormatWords : public kavo_test::LibraryTest {
   protected:
    void put(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(path(name)).parent_path());
        kavo_test::write_file_bytes(path(name), bytes);
    }
};

TEST_F(LibraryFormatWords, DecodingWordsOutsideTheirSetsAreRefusedAsTheProgramRefusesThem) {
    const std::string refused = "\nImport refused.";
    struct Case {
        const char* input;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    } cases[] = {
        {"b/1/fid",
         {{"b/1/fid", kavo_test::sample_words({1, 2, 3, 4})},
          {"b/1/acqus",
           kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("BYTORDA", "2"), param("TD", "4")})}},
         "##$BYTORDA= 2 in acqus\nis not a byte order (0 little-endian, 1 big-endian)." + refused},
        {"d/1/fid",
         {{"d/1/fid", kavo_test::sample_words({1, 2, 3, 4})},
          {"d/1/acqus",
           kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("DTYPA", "2x9"), param("TD", "4")})}},
         "##$DTYPA= 2x9 in acqus\nis not a data type (0 32-bit integers, 2 64-bit floats)." + refused},
        {"c3/data",
         {{"c3/data", kavo_test::sample_words({1, 2, 3, 4, 10, 20, 30, 40}, true)},
          {"c3/proc", "current_size1=4\ncurrent_size2=1\ndatatype=1x9\ndomain1=0\n"},
          {"c3/acq", "sf1=400.1\nch1=1\nsw=50\nna=16\n"}},
         "datatype = 1x9 in proc\nis not a data type (0 32-bit integers, 1 32-bit floats)." + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        for (const auto& [name, bytes] : c.files) put(name, bytes);
        const kavo_test::conversion result = convert(kavo_test::linked_library(), c.input, "out/x.cdf", "");
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        EXPECT_FALSE(scratch_left());
    }
}

}  // namespace
