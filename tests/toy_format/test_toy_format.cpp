// A format added in two places, as the guide says: the toy format's file (its translator, its
// detection test and its record) and its line in this build's format list. Nothing else of the
// import or the import library knows it, and both take it: found by its header or named by its
// keyword, it is translated into a native file of its points.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "import/import_detect.h"
#include "import/import_formats.h"
#include "import/native_fixture.h"
#include "import/tranauto.h"
#include "importlib/library_detect.h"
#include "importlib/library_fixture.h"
#include "importlib/library_formats.h"
#include "toy_format/toy_format.h"

namespace {

using points = std::vector<std::complex<float>>;

const points toy_points = {{1.5f, -2}, {0.25f, 4}, {-8, 16}};
const std::string toy_file = "TOYNMR\npoints 3\n1.5 -2\n0.25 4\n-8 16\n";

class ToyFormat : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        kavo_test::write_file_bytes(path("sample.toy"), toy_file);
    }
    // The program's import of sample.toy; its code, and the output's points.
    int16_t program_import(const char* keyword, points& read) {
        std::vector<char> in(IMPORT_PATH_SIZE), out(IMPORT_PATH_SIZE), message(IMPORT_MESSAGE_SIZE);
        std::strcpy(in.data(), path("sample.toy").c_str());
        std::strcpy(out.data(), path("program.cdf").c_str());
        const int16_t code =
            cdff_main(nullptr, in.data(), out.data(), temp_path().c_str(), 0, keyword, message.data(), 1, 0);
        read = kavo_test::type3_points(kavo_test::read_file_bytes(out.data()));
        return code;
    }
};

TEST_F(ToyFormat, BothChainsRunItsTestInItsPlace) {
    for (const auto& chain :
         {program_detect_steps(detect_stage::content), library_detect_steps(detect_stage::content)}) {
        std::vector<std::string> reasons;
        for (const detect_step& step : chain) reasons.push_back(step.reason);
        const auto toy = std::find(reasons.begin(), reasons.end(), "toy header");
        ASSERT_NE(toy, reasons.end());
        EXPECT_TRUE(*std::prev(toy) == "JCAMP-DX" || *std::prev(toy) == "JCAMP-DX labels") << *std::prev(toy);
    }
}

TEST_F(ToyFormat, TheProgramsImportFindsOrIsToldItAndTranslatesIt) {
    for (const char* keyword : {"", "TOYNMR"}) {
        SCOPED_TRACE(keyword);
        points read;
        EXPECT_EQ(program_import(keyword, read), CODE_TOY);
        EXPECT_EQ(read, toy_points);
    }
    EXPECT_EQ(keyword_code("toynmr"), CODE_TOY);
}

TEST_F(ToyFormat, TheLibraryFindsOrIsToldItAndTranslatesIt) {
    for (const char* keyword : {"", "TOYNMR"}) {
        SCOPED_TRACE(keyword);
        const kavo_test::conversion result =
            convert(kavo_test::linked_library(), "sample.toy", "library.cdf", keyword);
        ASSERT_EQ(result.code, LIBRARY_TOY) << result.message << result.err;
        EXPECT_EQ(result.message, "Starting translation for " + path("sample.toy") + " of toy data type.");
        EXPECT_EQ(kavo_test::type3_points(kavo_test::read_file_bytes(path("library.cdf"))), toy_points);
    }
    EXPECT_EQ(import_code_of(LIBRARY_TOY), CODE_TOY);
}

// A file that opens like one but breaks off is refused with the translator's text, not written.
TEST_F(ToyFormat, ACutFileIsRefused) {
    kavo_test::write_file_bytes(path("sample.toy"), "TOYNMR\npoints 3\n1.5 -2\n");
    const kavo_test::conversion result =
        convert(kavo_test::linked_library(), "sample.toy", "library.cdf", "");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, path("sample.toy") + " ends before its 3 points.");
}

}  // namespace
