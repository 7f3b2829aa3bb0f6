// The built library as a host program meets it: opened with dlopen, its entry points looked up by
// name, converting real files; and the program beside it, which does not use it.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "import/native_fixture.h"
#include "import/test_bruker_fixture.h"
#include "library_fixture.h"
#include "program_import.h"
#include "support/decimal_comma.h"

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::type3_points;
using kavo_test::write_file_bytes;
using points = std::vector<std::complex<float>>;

namespace {

// The output of a command, or empty when it could not be run.
std::string command_output(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The names in the third column of `nm` lines.
std::set<std::string> symbol_names(const std::string& listing) {
    std::set<std::string> names;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(start, end - start);
        const size_t last = line.rfind(' ');
        if (last != std::string::npos && line.size() > 2) names.insert(line.substr(last + 1));
        start = end + 1;
    }
    return names;
}

class LoadedLibrary : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        std::string why;
        library_ = kavo_test::loaded_library(&why);
        ASSERT_NE(library_, nullptr) << MORVEX_LIBRARY << ": " << why;
        // The library's settings outlive a test: each starts from the values at load.
        library_->ask_no_questions(0);
        library_->invert_ri(0);
    }
    kavo_test::conversion convert(const std::string& input, const std::string& output, const char* keyword,
                                  int16_t no_questions = 0) {
        return LibraryTest::convert(*library_, input, output, keyword, no_questions);
    }
    const kavo_test::library_entries* library_ = nullptr;
};

TEST(LibraryFile, ExportsItsThreeEntryPointsAndNothingElse) {
    const std::string listing = command_output(std::string("nm -D --defined-only ") + MORVEX_LIBRARY);
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(symbol_names(listing),
              (std::set<std::string>{"cdff_main", "set_ImportAskNoQuestions", "set_bRI"}))
        << listing;
}

TEST(LibraryFile, ProgramNeitherLinksNorExportsIt) {
    const std::string needed = command_output(std::string("readelf -d ") + KAVO_PROGRAM);
    ASSERT_NE(needed.find("NEEDED"), std::string::npos);
    EXPECT_EQ(needed.find("Morvex"), std::string::npos) << needed;
    const auto names = symbol_names(command_output(std::string("nm -D --defined-only ") + KAVO_PROGRAM));
    for (const char* entry : {"cdff_main", "set_ImportAskNoQuestions", "set_bRI"})
        EXPECT_EQ(names.count(entry), 0u);
}

TEST_F(LoadedLibrary, SettersStoreAndReturnTheirValue) {
    for (int16_t value : {5, -1, 0}) {
        EXPECT_EQ(library_->invert_ri(value), value);
        EXPECT_EQ(library_->ask_no_questions(value), value);
    }
}

// A JCAMP file named by its keyword: the result code, the start text, the full path handed back,
// the library's header with the data on a 4-byte boundary; the program reads the file back with
// the same points as its own import of the JCAMP file gives.
TEST_F(LoadedLibrary, ConvertsAJcampFileNamedByItsKeyword) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    const auto result = convert("spectrum.dx", "out/spectrum.cdf", "jcamp");
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const std::string full = path("spectrum.dx");
    EXPECT_EQ(result.message, "Starting translation for " + full + " of JCAMP type.");
    EXPECT_EQ(result.in_path, full);
    EXPECT_FALSE(scratch_left());

    const std::string file = read_file_bytes(path("out/spectrum.cdf"));
    for (const char* line : {"##TITLE= ", "##SPECTROMETER/DATA SYSTEM= JCAMP\r\n",
                             "##ORIGIN= KAVO NATIVE (RI)\r\n", "##BINARY(8)=64,IEEE32L"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    const size_t data = file.find('\x1A', file.find("IEEE32L")) + 1;
    EXPECT_EQ(data % 4, 0u);
    EXPECT_EQ(file.size() - data, 64u);

    const auto program = kavo_test::import_with_program(full, path("out/program.cdf"), temp_path(), "JCAMP");
    ASSERT_NE(program.code, 0) << program.message;
    const points expected = type3_points(read_file_bytes(program.out_path));
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(type3_points(file), expected);
    ASSERT_EQ(FileRead(nullptr, path("out/spectrum.cdf").c_str()), 1);
    ASSERT_EQ(headerA.points[0], 8);
    EXPECT_EQ(points(show.cvNMRdata, show.cvNMRdata + 8), expected);
    EXPECT_FLOAT_EQ(headerA.frequency[0], 400.25f);
}

TEST_F(LoadedLibrary, RealJcampFidKeepsItsPointsAndKind) {
    KAVO_REQUIRE_TESTDATA();
    const std::string input = (kavo_test::testdata_dir() / "jcamp/aspirin-1h.fid.dx").string();
    const auto result = convert(input, path("out/aspirin.cdf"), "JCAMP");
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const auto program = kavo_test::import_with_program(input, path("out/program.cdf"), temp_path(), "JCAMP");
    ASSERT_NE(program.code, 0) << program.message;
    const points converted = type3_points(read_file_bytes(path("out/aspirin.cdf")));
    EXPECT_EQ(converted.size(), 8192u);
    EXPECT_EQ(converted, type3_points(read_file_bytes(program.out_path)));
    ASSERT_EQ(FileRead(nullptr, path("out/aspirin.cdf").c_str()), 1);
    EXPECT_EQ(headerA.points[0], 8192);
    EXPECT_EQ(headerA.domain[0], 0);
}

// A host that runs in a locale with a decimal comma gets the numbers of the foreign file read and
// written with their point.
TEST_F(LoadedLibrary, NumbersKeepTheirPointInTheHostsLocale) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    if (!kavo_test::use_decimal_comma_locale(path("locales")))
        GTEST_SKIP() << "no locale with a decimal comma available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const auto result = convert("spectrum.dx", "out/x.cdf", "JCAMP");
    kavo_test::restore_c_locale();
    EXPECT_STREQ(probe, "1,5");  // the locale really has a decimal comma
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const std::string file = read_file_bytes(path("out/x.cdf"));
    EXPECT_NE(file.find("##.OBSERVE FREQUENCY= 400.250000\r\n"), std::string::npos);
}

// Experiments kept in folders, given without a keyword: the library finds the family from the
// files beside the data, names the output after the experiment as the program does, and writes the
// same points as the program's own import of the file.
TEST_F(LoadedLibrary, ExperimentFoldersAreDetectedNamedAndTranslatedAsTheProgramDoes) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path varian = kavo_test::testdata_dir() / "varian/cheminfo-1H.fid";
    fs::create_directories(path("exp1.fid"));
    for (const char* name : {"fid", "procpar", "text"})
        fs::copy_file(varian / name, path("exp1.fid") + "/" + name);
    fs::create_directories(path("set/1"));
    write_file_bytes(path("set/1/acqus"),
                     kavo_test::bruker_params(kavo_test::UNIX_TITLE,
                                              {kavo_test::param("TD", "8"), kavo_test::param("SW_h", "5000"),
                                               kavo_test::param("SFO1", "400.1")}));
    write_file_bytes(path("set/1/fid"), kavo_test::sample_words({1, 2, 3, -4, -5, 6, 7, 8}));
    struct row {
        std::string input;
        int16_t code;
        std::string output;  // the output's name; empty: the one the program gives
        size_t points;
    };
    const row rows[] = {
        {path("exp1.fid/fid"), 22, "$exp1.fid", 16384},
        {path("set/1/fid"), 23, "$set", 4},
        // XWinNMR parameter files: the translator names the output itself.
        {(kavo_test::testdata_dir() / "bruker/aspirin-1h/1/fid").string(), 68, "", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        const auto result = convert(r.input, "out/given.cdf", "");
        ASSERT_EQ(result.code, r.code) << result.message << result.err;
        EXPECT_EQ(fs::path(result.out_path).parent_path(), fs::path(path("out")));
        const points converted = type3_points(read_file_bytes(result.out_path));
        if (r.points) {
            EXPECT_EQ(converted.size(), r.points);
        }
        fs::remove(result.out_path);  // the program's import goes to the same name
        const auto program =
            kavo_test::import_with_program(r.input, path("out/program.cdf"), temp_path(), "");
        ASSERT_NE(program.code, 0) << program.message;
        EXPECT_EQ(fs::path(result.out_path).filename(),
                  r.output.empty() ? fs::path(program.out_path).filename() : fs::path(r.output));
        EXPECT_EQ(converted, type3_points(read_file_bytes(program.out_path)));
        EXPECT_FALSE(scratch_left());
    }
}

// The scratch files are made only once the input is open, and are gone after every call.
TEST_F(LoadedLibrary, ScratchFilesNeverOutliveACall) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    EXPECT_EQ(convert("spectrum.dx", "out/a.cdf", "JCAMP").code, 67);
    EXPECT_FALSE(scratch_left());
    write_file_bytes(path("broken.dx"), "##TITLE= no JCAMP labels at all\r\n");
    EXPECT_EQ(convert("broken.dx", "out/b.cdf", "JCAMP").code, 0);
    EXPECT_FALSE(scratch_left());
    EXPECT_FALSE(fs::exists(path("out/b.cdf")));

    // With no temporary folder, reaching the scratch files would have said so instead.
    fs::remove_all(path("tmp"));
    const auto missing = convert("nothing.dx", "out/c.cdf", "JCAMP");
    EXPECT_EQ(missing.code, 0);
    EXPECT_EQ(missing.message, "Unable to open file pointer for " + path("nothing.dx") + ".");
}

// The library asks before it replaces an output unless the call or the stored setting says not
// to; it cannot show the question, so the question ends the call without a message of its own.
TEST_F(LoadedLibrary, ExistingOutputIsReplacedOnlyWhenQuestionsAreOff) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    struct row {
        int16_t no_questions, stored;
        bool replaced;
    };
    const row rows[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const row& r : rows) {
        SCOPED_TRACE("no_questions " + std::to_string(r.no_questions) + " stored " +
                     std::to_string(r.stored));
        write_file_bytes(path("out/x.cdf"), "OLD");
        library_->ask_no_questions(r.stored);
        const auto result = convert("spectrum.dx", "out/x.cdf", "JCAMP", r.no_questions);
        EXPECT_EQ(result.code, r.replaced ? 67 : 0);
        EXPECT_EQ(read_file_bytes(path("out/x.cdf")) != "OLD", r.replaced);
        EXPECT_EQ(result.message, "Starting translation for " + path("spectrum.dx") + " of JCAMP type.");
        const std::string question =
            "Replace?: Target file name already exists: " + path("out/x.cdf") + "\nOverwrite?\n";
        EXPECT_EQ(result.err, r.replaced ? "" : question);
        EXPECT_FALSE(scratch_left());
    }
}

}  // namespace
