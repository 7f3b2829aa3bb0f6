// The library's driver as linked into the test program, where a test translator and a test
// detection stand in for a format's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <complex>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/native_fixture.h"
#include "importlib/library_driver.h"
#include "library_fixture.h"
#include "program_import.h"
#include "support/recording_services.h"

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::type3_points;
using kavo_test::write_file_bytes;
using points = std::vector<std::complex<float>>;

namespace {

constexpr int16_t LIBRARY_ASC = 13;  // served by the test translator below
constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";

// What the test translator does, set by each test.
struct translator_script {
    int result = 1;
    int16_t ri_order = -1;
    int32_t points1 = 2, points2 = 1;
    std::string message;  // written into the driver's message when set
    std::string warning;  // a box the translator shows when set
    int16_t header_dump_seen = 0;
    int nan_values = 0;  // values read that were not numbers
};
translator_script script;

int test_translator(import_job& job) {
    const float first[2] = {1, 2}, second[2] = {10, 20};
    std::fwrite(first, sizeof(float), 2, job.temp1);
    std::fwrite(second, sizeof(float), 2, job.temp2);
    job.header->points[0] = script.points1;
    job.header->points[1] = script.points2;
    job.header->sweep_width[0] = 1000.0f;
    job.header->frequency[0] = 100.0f;
    job.header->domain[0] = 0;
    job.frame.ri_order = script.ri_order;
    script.header_dump_seen = job.frame.header_dump;
    job.frame.nan_values += script.nan_values;  // samples that were no numbers, as a translator counts them
    if (!script.message.empty())
        std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s", script.message.c_str());
    if (!script.warning.empty()) warning_box(script.warning.c_str());
    return script.result;
}

class LibraryDriver : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        script = translator_script{};
        set_test_format({CODE_ASC, test_translator});
        write_file_bytes(path("foreign.dat"), "foreign bytes");
    }
    void TearDown() override {
        set_alloc_failure_countdown(0);
        LibraryTest::TearDown();
    }
    kavo_test::conversion convert(const char* keyword, const std::string& output = "out/x.cdf",
                                  int16_t no_questions = 1, int16_t header_dump = 0) {
        return LibraryTest::convert(kavo_test::linked_library(), "foreign.dat", output, keyword, no_questions,
                                    header_dump);
    }
};

// The swap request ("SR1") exchanges the order the translator left (0 becomes 1, anything else
// 0); then the real/imaginary option inverts it (0 and unset become 1, positive 0). The order
// decides which scratch file gives the real parts.
TEST_F(LibraryDriver, SwapRequestAndRealImaginaryOptionSetTheOrderOfThePoints) {
    struct row {
        const char* keyword;
        int16_t option, translator_order;
        bool swapped;
    };
    const row rows[] = {
        {"", 0, -1, false},   {"", 0, 1, true},     {"SR1", 0, 0, true}, {"SR1", 0, -1, false},
        {"SR1", 0, 1, false}, {"", 1, 0, true},     {"", 1, -1, true},   {"", 1, 1, false},
        {"SR1", 1, 0, false}, {"SR1", 1, -1, true}, {"sr1", 1, 1, true}, {"SR0", 1, -1, true},
    };
    set_library_test_detection(LIBRARY_ASC);
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.keyword) + " option " + std::to_string(r.option) + " order " +
                     std::to_string(r.translator_order));
        script.ri_order = r.translator_order;
        kavo_test::linked_library().invert_ri(r.option);
        const auto result = convert(r.keyword);
        ASSERT_EQ(result.code, LIBRARY_ASC) << result.message << result.err;
        const points expected = r.swapped ? points{{10, 1}, {20, 2}} : points{{1, 10}, {2, 20}};
        EXPECT_EQ(type3_points(read_file_bytes(path("out/x.cdf"))), expected);
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(LibraryDriver, KeywordInAnyLetterCaseSelectsItsFormatAndTheStartText) {
    ASSERT_EQ(::chdir(dir().c_str()), 0);
    for (const char* keyword : {"ASC", "asc", "Asc"}) {
        SCOPED_TRACE(keyword);
        const auto result =
            LibraryTest::convert(kavo_test::linked_library(), "./foreign.dat", "out/x.cdf", keyword, 1, 3);
        ASSERT_EQ(result.code, LIBRARY_ASC) << result.message << result.err;
        const std::string full = path("foreign.dat");
        EXPECT_EQ(result.in_path, full);
        EXPECT_EQ(result.message, "Starting translation for " + full + " of ASC Data Pairs type.");
        EXPECT_EQ(script.header_dump_seen, 3);
        const std::string file = read_file_bytes(path("out/x.cdf"));
        EXPECT_NE(file.find("##SPECTROMETER/DATA SYSTEM= ASCII\r\n"), std::string::npos);
    }
}

TEST_F(LibraryDriver, UnknownKeywordLeavesTheFormatToDetection) {
    set_library_test_detection(LIBRARY_ASC);
    EXPECT_EQ(convert("NOSUCHFORMAT").code, LIBRARY_ASC);
}

// Codes with nothing to translate them fail before an output exists: the two WinNMR 97 codes (which
// would otherwise give a header without data), and translators that find nothing to read.
TEST_F(LibraryDriver, CodesWithoutTranslationFailAndWriteNothing) {
    struct row {
        const char* keyword;
        std::string message, err;
    };
    // A refusal's reason takes the place of the start text in the caller's message.
    const row rows[] = {
        {"WINNMR1D97", "Bruker WinNMR 97 data cannot be translated: foreign.dat", ""},
        {"WINNMR2D97", "Bruker WinNMR 97 data cannot be translated: foreign.dat", ""},
        {"NTDEX", "Not a Nicolet NT header", "Import Filter Message: Not a Nicolet NT header\n"},
        // The library's JEOLDELTA is the generic export, whose translator wants foreign.hdr.
        {"JEOLDELTA", "Can't open header file: " + path("foreign.hdr") + "\n",
         "Import Filter Message: Can't open header file: " + path("foreign.hdr") + "\n\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keyword);
        const auto result = convert(r.keyword);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.message, r.message);
        EXPECT_EQ(result.err, r.err);
        EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        EXPECT_FALSE(scratch_left());
    }
}

// A translation that fails with a box gives the caller that box's text, not the start text; one
// that goes on after a box keeps the start text, and the output stage's own refusals reach the
// caller the same way.
TEST_F(LibraryDriver, RefusalsGiveTheirReasonInTheMessage) {
    const std::string start = "Starting translation for " + path("foreign.dat") + " of ASC Data Pairs type.";
    script.result = 0;
    script.warning = "The file is no ASC file: its first line holds no pair.";
    auto result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, script.warning);
    script.result = 1;
    script.warning = "A value was replaced.";
    result = convert("ASC");
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.message, start);
    script.warning.clear();
    fs::remove(path("out/x.cdf"));
    script.points1 = 0, script.points2 = 2;
    result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(
        result.message,
        path("foreign.dat") + "\ngives the number of points 0, which no data set can hold.\nImport refused.");
}

TEST_F(LibraryDriver, OutputThatIsTheInputIsRefused) {
    const auto result = convert("ASC", "FOREIGN.DAT");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, SAME_FILES);
    EXPECT_EQ(read_file_bytes(path("foreign.dat")), "foreign bytes");
    EXPECT_FALSE(fs::exists(path("FOREIGN.DAT")));
}

// A failure after the translation leaves the old output as it was and no partial file beside it.
TEST_F(LibraryDriver, FailureInTheOutputStageLeavesTheOldOutputWhole) {
    write_file_bytes(path("out/x.cdf"), "OLD");
    script.points1 = 1 << 20;
    script.points2 = 1 << 12;  // 32 GB of points: more than a native file can describe
    const auto result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.err.find("Import Filter Message: Data set too large"), std::string::npos) << result.err;
    EXPECT_EQ(read_file_bytes(path("out/x.cdf")), "OLD");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("out")), fs::directory_iterator()), 1);
    EXPECT_FALSE(scratch_left());

    script = translator_script{};
    script.result = 0;
    EXPECT_EQ(convert("ASC").code, 0);
    EXPECT_EQ(read_file_bytes(path("out/x.cdf")), "OLD");
    EXPECT_FALSE(scratch_left());
}

// The count of values that were not numbers belongs to its translation: one that counted them and
// then failed leaves nothing for the next conversion to report.
TEST_F(LibraryDriver, ValuesThatWereNotNumbersAreCountedForTheirOwnConversion) {
    set_library_test_detection(LIBRARY_ASC);
    script.nan_values = 3;
    script.result = 0;
    EXPECT_EQ(convert("ASC").code, 0);

    script = translator_script{};
    auto result = convert("ASC");
    ASSERT_EQ(result.code, LIBRARY_ASC) << result.message << result.err;
    EXPECT_EQ(result.err.find("not numbers"), std::string::npos) << result.err;

    script.nan_values = 2;
    result = convert("ASC");
    ASSERT_EQ(result.code, LIBRARY_ASC) << result.message << result.err;
    EXPECT_NE(result.err.find("2 values of the file are not numbers"), std::string::npos) << result.err;
}

// A header that claims far more rows than its file holds keeps the complete rows read, as the
// program's own import does, and says so; one that holds less than a row is refused. Neither writes
// the missing points as zeros.
TEST_F(LibraryDriver, SizesBeyondThePointsHeldAreCutOrRefused) {
    set_library_test_detection(LIBRARY_ASC);
    script.points2 = 1 << 22;  // 8 million points declared, 2 held
    auto result = convert("ASC");
    ASSERT_EQ(result.code, LIBRARY_ASC) << result.message << result.err;
    EXPECT_NE(result.err.find("keeps the 1 complete rows of 2 points read"), std::string::npos) << result.err;
    std::string file = read_file_bytes(path("out/x.cdf"));
    EXPECT_EQ(type3_points(file), (points{{1, 10}, {2, 20}}));
    EXPECT_LT(file.size(), 4096u);

    write_file_bytes(path("out/x.cdf"), "OLD");
    script.points1 = 1 << 20;
    script.points2 = 64;
    result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.err.find("The file holds 2 of the 67108864 points its header gives."), std::string::npos)
        << result.err;
    EXPECT_EQ(read_file_bytes(path("out/x.cdf")), "OLD");
    EXPECT_FALSE(scratch_left());
}

// The caller's buffers have no size of their own: the input's is 512 bytes, the message's the
// full path and 100 more. A longer full path is refused; a longer text is cut.
TEST_F(LibraryDriver, FullPathLongerThanTheInputBufferIsRefused) {
    fs::path deep = dir();
    while (deep.string().size() < 520) deep /= std::string(100, 'd');
    fs::create_directories(deep);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    write_file_bytes("foreign.dat", "foreign bytes");
    const auto result =
        LibraryTest::convert(kavo_test::linked_library(), "./foreign.dat", path("out/x.cdf"), "ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.in_path, "./foreign.dat");
    const std::string text = "Unable to open file pointer for " + (deep / "foreign.dat").string() + ".";
    EXPECT_EQ(result.message, text.substr(0, 511 + 100 - 1));
    EXPECT_FALSE(scratch_left());
}

TEST_F(LibraryDriver, TextsAreCutToTheRoomOfTheMessageBuffer) {
    script.result = 0;
    script.message = std::string(400, 'x');
    const auto result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, std::string(path("foreign.dat").size() + 100 - 1, 'x'));
}

// A native copy takes only the form its keyword names, and a file that gives points: any other
// input is refused with its reason, an error code and no output.
TEST_F(LibraryDriver, NativeCopiesRefuseOtherFormsAndFilesWithoutPoints) {
    kavo_test::native_file good(256, 2, 1);
    good.set_comment("native title");
    good.add_float_row({1, 2, 3, 4});
    kavo_test::native_file no_points(256, 0, 1);
    no_points.add_float_row({1, 2, 3, 4});
    const kavo_test::native_file header_only(256, 2, 1);
    kavo_test::native_file integers(256, 2, 1, 1);
    integers.add_int_row({1, 2, 3, 4});
    struct row {
        const char* keyword;
        std::string bytes, reason;
    };
    const std::string reversed_key = "does not begin with the byte-reversed native key word.";
    const row rows[] = {
        {"CDFFUNIX", "", reversed_key},
        {"CDFFUNIX", "random bytes, no key word at all", reversed_key},
        {"FELIXNEW", good.bytes(), reversed_key},
        {"CDFFUNIX", no_points.bytes(true), "gives no points in its header."},
        {"CDFFUNIX", header_only.bytes(true), "holds no samples after its header."},
        {"CDFFINT", "", "does not begin with the native key word."},
        {"CDFFINT", good.bytes(), "is a native file of float samples, not of integers."},
        {"CDFFDOS", "", "does not begin with the native key word."},
        {"CDFFDOS", "##TITLE= a text\n1 2\n", "does not begin with the native key word."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.keyword) + " " + std::to_string(r.bytes.size()) + " bytes");
        write_file_bytes(path("foreign.dat"), r.bytes);
        const auto result = convert(r.keyword);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.message, path("foreign.dat") + " " + r.reason + "\nImport refused.");
        EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        EXPECT_FALSE(scratch_left());
    }
    // The forms they name are copied, the header's text in its order.
    for (const auto& [keyword, bytes] : {std::pair{"CDFFUNIX", good.bytes(true)},
                                         {"FELIXNEW", good.bytes(true)},
                                         {"CDFFINT", integers.bytes()}}) {
        SCOPED_TRACE(keyword);
        write_file_bytes(path("foreign.dat"), bytes);
        EXPECT_NE(convert(keyword).code, 0);
        if (std::string(keyword) != "CDFFINT") {
            EXPECT_EQ(read_file_bytes(path("out/x.cdf")), good.bytes());
        }
        EXPECT_TRUE(fs::exists(path("out/x.cdf")));
        fs::remove(path("out/x.cdf"));
    }
}

// Translators that find no point in an empty file make the call fail with nothing written: a
// header of no points is no data set.
TEST_F(LibraryDriver, EmptyFilesOfTheOlderFormsGiveNoOutput) {
    write_file_bytes(path("foreign.dat"), "");
    for (const char* keyword :
         {"BRUKERETHERNET", "BRUKERASPECT", "BRUKERASPECTBS", "MACFID1", "MACFID2", "MACNMR1", "MACNMR2"}) {
        SCOPED_TRACE(keyword);
        const auto result = convert(keyword);
        EXPECT_EQ(result.code, 0) << result.message << result.err;
        EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        EXPECT_FALSE(scratch_left());
    }
    // A count of 0 beside the two points the test translator writes: those points are the set,
    // and the call says so.
    write_file_bytes(path("foreign.dat"), "foreign bytes");
    script.points1 = 0;
    const auto result = convert("ASC");
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.err.find(path("foreign.dat") + "\ngives the number of points 0:\n"), std::string::npos)
        << result.err;
}

TEST_F(LibraryDriver, WithoutItsWorkBufferTheCallFailsAtOnce) {
    set_alloc_failure_countdown(1);
    const auto result = convert("ASC");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "Import Filter Message: Memory allocation error for string in TRANAUTO\n");
    EXPECT_EQ(result.message, "");
    EXPECT_FALSE(scratch_left());
}

// What the throwing translator throws: 1 no memory, 2 another failure.
int thrown = 0;
int throwing_translator(import_job&) {
    if (thrown == 1) throw std::bad_alloc();
    throw std::runtime_error("the disk went away");
}

// The program's import and the library run one driver: an input that cannot be opened, and a
// translator that throws, end the call alike for both, with the reason in the message and no box,
// no output and no scratch file left.
TEST_F(LibraryDriver, BothCallersGiveTheReasonOfAFailedOpenOrAThrowingTranslator) {
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const std::string open_failed = "Unable to open file pointer for ";
    struct Case {
        const char* name;
        std::string input;
        int throws;
        std::string message;
    } cases[] = {
        {"missing", path("missing.dat"), 0,
         open_failed + path("missing.dat") + ".\nNo such file or directory"},
        {"folder", path("folder"), 0, open_failed + path("folder") + ".\nIs a directory"},
        {"FIFO", path("fifo"), 0, open_failed + path("fifo") + ".\nIt is not a regular file."},
        {"no memory", path("foreign.dat"), 1, "Not enough memory to import " + path("foreign.dat") + "."},
        {"exception", path("foreign.dat"), 2,
         "The import of " + path("foreign.dat") + " stopped:\nthe disk went away"},
    };
    set_test_format({CODE_ASC, throwing_translator});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thrown = c.throws;
        kavo_test::services().reset();
        const kavo_test::program_import program =
            kavo_test::import_with_program(c.input, path("out/p.cdf"), temp_path(), "ASC");
        EXPECT_EQ(program.code, 0);
        EXPECT_EQ(program.message, c.message);
        EXPECT_TRUE(kavo_test::services().box_texts().empty());
        const kavo_test::conversion library =
            LibraryTest::convert(kavo_test::linked_library(), c.input, "out/x.cdf", "ASC");
        EXPECT_EQ(library.code, 0);
        EXPECT_EQ(library.message, c.message);
        EXPECT_EQ(library.err, "");
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_FALSE(scratch_left());
    }
}

}  // namespace

namespace {

// The bytes this process has read so far (every read call, cached or not), from /proc/self/io;
// -1 where the system does not say.
int64_t bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

class UnclaimedFiles : public kavo_test::LibraryTest {};

}  // namespace

// A file no format claims is refused by the program's import and by the library after reading a
// bounded part of it, however large it is: 1 GB of zeros (a sparse file) is refused with fewer
// than 64 MB read, and the library's message says why.
TEST_F(UnclaimedFiles, ALargeFileOfNoFormatIsRefusedAfterABoundedRead) {
    if (bytes_read_so_far() < 0) GTEST_SKIP() << "/proc/self/io is not readable here";
    const std::string zeros = path("zeros.dat");
    std::ofstream(zeros).close();
    fs::resize_file(zeros, int64_t{1} << 30);
    constexpr int64_t BOUND = int64_t{64} << 20;

    int64_t before = bytes_read_so_far();
    const auto program = kavo_test::import_with_program(zeros, path("out/p.cdf"), temp_path(), "");
    EXPECT_EQ(program.code, 0) << program.message;
    EXPECT_LT(bytes_read_so_far() - before, BOUND);

    before = bytes_read_so_far();
    const auto library = convert(kavo_test::linked_library(), "zeros.dat", "out/l.cdf", "");
    EXPECT_EQ(library.code, 0);
    EXPECT_LT(bytes_read_so_far() - before, BOUND);
    EXPECT_FALSE(library.message.empty());
    EXPECT_EQ(library.message.find("Starting translation"), std::string::npos) << library.message;
    EXPECT_FALSE(fs::exists(path("out/p.cdf")));
    EXPECT_FALSE(fs::exists(path("out/l.cdf")));
}
