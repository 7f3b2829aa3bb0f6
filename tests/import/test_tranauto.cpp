#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/services.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/tranauto.h"
#include "native_fixture.h"
#include "support/plain_user.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using kavo_test::native_file;
using kavo_test::services;
using points = std::vector<fcomplex>;

namespace {

constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";

// What the test translator does, set by each test.
struct translator_script {
    int result = 1;
    // -1 stands for an order the translator left unset; 0 is the plain order and 1 the exchanged
    // one.
    int16_t ri_order = -1;
    int32_t points1 = 2;
    int16_t new_code = 0;
    // Go to the first and second scratch file and come out as real and imaginary parts: with these
    // values the output points are (1, 10) and (2, 20).
    std::vector<float> first{1, 2}, second{10, 20};
    import_job seen;  // what the translator was given
    int16_t header_dump = 0;
    int32_t file_size = 0;
};
// Shared by the translator and the test body. SetUp replaces it, so a test sets its fields after
// that and before calling import.
translator_script script;

// Acts as a format's translator: records what the driver passed in, writes both sample streams,
// fills part of the header and reports the scripted result, 1 for success and 0 for failure. It
// writes samples and header even when it is going to fail, so the failure tests also cover the
// removal of scratch files that are already filled.
int test_translator(import_job& job) {
    script.seen.path = job.path;
    script.seen.folder = job.folder;
    script.seen.name = job.name;
    script.seen.ext = job.ext;
    // Copies the pointer alone. Tests compare it with null after the import and must not read
    // through it.
    script.seen.input = job.input;
    script.header_dump = job.frame.header_dump;
    script.file_size = job.frame.file_size;
    std::fwrite(script.first.data(), sizeof(float), script.first.size(), job.temp1);
    std::fwrite(script.second.data(), sizeof(float), script.second.size(), job.temp2);
    job.header->points[0] = script.points1;
    job.header->sweep_width[0] = 1000.0f;  // the axis a translator found
    job.header->frequency[0] = 100.0f;
    job.frame.ri_order = script.ri_order;
    // Leaves the driver's own code in place unless the script names another, since 0 is also what
    // a failed import returns.
    if (script.new_code) job.code = script.new_code;
    return script.result;
}

constexpr int16_t TEST_CODE = CODE_JCAMP;  // a translated format, run by the test translator

// Gives each test an empty folder with a separate tmp folder for scratch files, default options
// and no registered test format.
class ImportDriver : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Keeping scratch files in a folder of their own lets leftovers() count whatever it finds
        // there, without knowing their names.
        fs::create_directory(path("tmp"));
        temp_path = path("tmp") + "/KAVOFILE.TMP";
        set_ImportAskNoQuestions(0);
        set_bRI(0);
        set_test_format({});
        script = translator_script{};
    }
    // Undoes the global settings here as well as in SetUp, so tests outside this fixture do not
    // inherit an option, a translator or a pending allocation failure.
    void TearDown() override {
        set_test_format({});
        set_ImportAskNoQuestions(0);
        set_bRI(0);
        set_alloc_failure_countdown(0);
        TempDirTest::TearDown();
    }

    // Calls the driver with writable, full-sized path buffers because it may change them: the
    // input can come back as a full path, and the output can come back as the input's own path.
    // Both are kept in in_path and out_path for the checks, next to the message and the translated
    // header.
    int16_t import(const std::string& input, const std::string& output, const char* keyword,
                   int16_t no_questions = 0, int16_t header_dump = 0) {
        // The starting text of msg shows up in a comparison if the driver returns without setting
        // a message.
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "untouched";
        std::snprintf(in, sizeof in, "%s", input.c_str());
        std::snprintf(out, sizeof out, "%s", output.c_str());
        translated = {};
        int16_t code = cdff_main_giving(nullptr, in, out, temp_path.c_str(), keyword, msg, no_questions,
                                        header_dump, translated);
        in_path = in;
        out_path = out;
        message = msg;
        return code;
    }
    void use_test_translator() { set_test_format({TEST_CODE, test_translator}); }

    // Lists everything in tmp, plus those entries of the test folder whose name contains ".kavo-".
    // Outputs and inputs in the test folder are not counted, so an empty list means that no
    // scratch file was left in either place.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path("tmp"))) names.push_back(e.path().filename());
        for (const auto& e : fs::directory_iterator(dir()))
            if (e.path().filename().string().find(".kavo-") != std::string::npos) names.push_back(e.path());
        return names;
    }
    std::string start(const std::string& input, const char* ending) const {
        return "Starting translation for " + input + " " + ending;
    }

    std::string temp_path, in_path, out_path, message;
    translation_result translated;  // what the last import's translation left
};

// Makes a file of two rows with two complex points each. A nonzero mark gives integer rows and the
// default gives float rows, so the mark and the stored sample type agree.
native_file sample_native(int32_t integer_mark = 0) {
    native_file f(256, 2, 2, integer_mark);
    f.set_comment("sucrose in D2O");
    if (integer_mark) {
        f.add_int_row({7, -7, 100, 0});
        f.add_int_row({-1, 1, 3, -3});
    } else {
        f.add_float_row({1.5f, -2.5f, 3.0f, 4.0f});
        f.add_float_row({5.0f, 6.0f, -7.0f, 8.0f});
    }
    // Bytes after the data rows, there to show that the import carries them over unchanged.
    f.tailer = "END_TAILER\r\n";
    return f;
}

}  // namespace

TEST_F(ImportDriver, ByteReversedNativeFileComesBackInMachineOrder) {
    native_file f = sample_native();
    kavo_test::write_file_bytes(path("swapped.dat"), f.bytes(true));
    // The last two keywords, empty and unknown, leave the format to detection, which has to reach
    // the same code as the named format in either letter case.
    for (const char* keyword : {"CDFFUNIX", "cdffunix", "", "NOSUCH"}) {
        SCOPED_TRACE(keyword);
        // Without this the second round would find the first round's output and ask whether to
        // replace it.
        fs::remove(path("out.cdf"));
        ASSERT_EQ(import(path("swapped.dat"), path("out.cdf"), keyword), CODE_CDFFUNIX) << message;
        EXPECT_EQ(kavo_test::read_file_bytes(path("out.cdf")), f.bytes());
        EXPECT_EQ(message, start(path("swapped.dat"), "of CDFF UNIX type."));
        EXPECT_EQ(std::string(translated.header.spectrometer), "CDFF Unix");
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(ImportDriver, IntegerNativeFileGetsFloatSamplesAndLosesItsMark) {
    kavo_test::write_file_bytes(path("int.dat"), sample_native(1).bytes());
    // Built with mark 0 and the same numbers as floats, so the byte comparison covers the
    // converted samples, the cleared mark, the comment and the tailer together.
    native_file expected(256, 2, 2, 0);
    expected.set_comment("sucrose in D2O");
    expected.add_float_row({7, -7, 100, 0});
    expected.add_float_row({-1, 1, 3, -3});
    expected.tailer = "END_TAILER\r\n";
    for (const char* keyword : {"CDFFINT", ""}) {
        SCOPED_TRACE(keyword);
        fs::remove(path("out.cdf"));
        ASSERT_EQ(import(path("int.dat"), path("out.cdf"), keyword), CODE_CDFFINT) << message;
        EXPECT_EQ(kavo_test::read_file_bytes(path("out.cdf")), expected.bytes());
    }
}

TEST_F(ImportDriver, PlainNativeFileIsUsedAsItStandsUnlessPartsAreToBeExchanged) {
    native_file f(256, 2, 1);
    f.add_float_row({1, 2, 3, 4});
    kavo_test::write_file_bytes(path("plain.dat"), f.bytes());
    for (const char* keyword : {"CDFFDOS", ""}) {
        SCOPED_TRACE(keyword);
        ASSERT_EQ(import(path("plain.dat"), path("out.cdf"), keyword), CODE_CDFFDOS) << message;
        // No copy is made here: the driver hands back the input's path as the output path, and
        // callers have to read their data from there.
        EXPECT_EQ(out_path, path("plain.dat"));
        EXPECT_FALSE(fs::exists(path("out.cdf")));
        EXPECT_TRUE(leftovers().empty());
    }
    // SR1 asks for the parts to be exchanged, which cannot be done in place, so now an output is
    // written: 1, 2, 3, 4 becomes 2, 1, 4, 3.
    ASSERT_EQ(import(path("plain.dat"), path("out.cdf"), "SR1"), CODE_CDFFDOS) << message;
    EXPECT_EQ(out_path, path("out.cdf"));
    native_file exchanged(256, 2, 1);
    exchanged.add_float_row({2, 1, 4, 3});
    EXPECT_EQ(kavo_test::read_file_bytes(path("out.cdf")), exchanged.bytes());
}

TEST_F(ImportDriver, OutputThatIsTheInputIsRefused) {
    kavo_test::write_file_bytes(path("Data.bin"), sample_native().bytes(true));
    // A different name for the same file, which a comparison of the path texts alone would not
    // notice.
    fs::create_symlink(path("Data.bin"), path("link.bin"));
    std::string upper = path("Data.bin");
    // Upper-cases the whole path, folders included. The refusal is expected even where the file
    // system tells letter case apart and no such file exists. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    use_test_translator();
    struct Case {
        const char* name;
        std::string output;
        const char* keyword;
    } cases[] = {
        {"same path, native road", path("Data.bin"), "CDFFUNIX"},
        {"other letter case, native road", upper, "CDFFUNIX"},
        {"link to the input, native road", path("link.bin"), "CDFFUNIX"},
        {"same path, translated road", path("Data.bin"), "JCAMP"},
        {"link to the input, translated road", path("link.bin"), "JCAMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(path("Data.bin"), c.output, c.keyword), 0);
        EXPECT_EQ(message, SAME_FILES);
        EXPECT_TRUE(leftovers().empty());
        // The refusal must come before the output is opened for writing, as opening it would
        // already have emptied the input.
        EXPECT_EQ(kavo_test::read_file_bytes(path("Data.bin")), sample_native().bytes(true));
    }
}

TEST_F(ImportDriver, InputThatCannotBeOpenedIsNamed) {
    fs::create_directory(path("folder"));
    // Opening a pipe for reading normally waits for a writer, so the driver has to refuse it
    // rather than hang the test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The relative target resolves in the link's own folder, so the link points to itself.
    fs::create_symlink("loop", path("loop"));
    const std::pair<std::string, std::string> cases[] = {{path("missing.dat"), "No such file or directory"},
                                                         {path("folder"), "Is a directory"},
                                                         {path("fifo"), "It is not a regular file."},
                                                         {path("loop"), "Too many levels of symbolic links"}};
    for (const auto& [input, reason] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(import(input, path("out.cdf"), ""), 0);
        EXPECT_EQ(message, "Unable to open file pointer for " + input + ".\n" + reason);
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(ImportDriver, RelativeInputComesBackAsFullPathWithItsParts) {
    use_test_translator();
    kavo_test::write_file_bytes(path("sample.dat"), "hello");
    fs::path old = fs::current_path();
    fs::current_path(dir());
    // The folder "sub" does not exist, so opening this text as it stands would fail. The import
    // succeeds because the path is first reduced to the full path of sample.dat.
    int16_t code = import("./sub/../sample.dat", path("out.cdf"), "JCAMP", 0, 1);
    // Goes back before the first assertion, so a failed import does not leave later tests in this
    // folder.
    fs::current_path(old);
    ASSERT_EQ(code, TEST_CODE) << message;
    EXPECT_EQ(in_path, path("sample.dat"));
    EXPECT_EQ(script.seen.path, path("sample.dat"));
    EXPECT_EQ(script.seen.folder, dir().string() + "/");
    EXPECT_EQ(script.seen.name, "sample");
    EXPECT_EQ(script.seen.ext, ".dat");
    EXPECT_NE(script.seen.input, nullptr);
    // The five bytes of "hello".
    EXPECT_EQ(script.file_size, 5);
    EXPECT_EQ(script.header_dump, 1);
}

TEST_F(ImportDriver, ExistingOutputIsReplacedOnlyAsTheOptionsAndTheAnswerSay) {
    kavo_test::write_file_bytes(path("swapped.dat"), sample_native().bytes(true));
    kavo_test::write_file_bytes(path("foreign.dat"), "hello");
    use_test_translator();
    struct Case {
        const char* name;
        const char* input;
        const char* keyword;
        // On the native road just the global option suppresses the question, while on the
        // translated road the call's argument does so as well. The fourth case passes the argument
        // on the native road and still expects to be asked.
        int16_t no_questions, ask_no_questions;
        int answer;  // 0: no question expected
        int16_t result;
    } cases[] = {
        {"native, Yes", "swapped.dat", "CDFFUNIX", 0, 0, ID_YES, CODE_CDFFUNIX},
        {"native, No", "swapped.dat", "CDFFUNIX", 0, 0, ID_NO, 0},
        {"native, Cancel", "swapped.dat", "CDFFUNIX", 0, 0, ID_CANCEL, 0},
        {"native, argument does not count", "swapped.dat", "CDFFUNIX", 1, 0, ID_NO, 0},
        {"native, option", "swapped.dat", "CDFFUNIX", 0, 1, 0, CODE_CDFFUNIX},
        {"translated, Yes", "foreign.dat", "JCAMP", 0, 0, ID_YES, TEST_CODE},
        {"translated, No", "foreign.dat", "JCAMP", 0, 0, ID_NO, 0},
        {"translated, argument", "foreign.dat", "JCAMP", 1, 0, 0, TEST_CODE},
        {"translated, option", "foreign.dat", "JCAMP", 0, 1, 0, TEST_CODE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since an earlier accepted import has replaced it. Its
        // content tells afterwards whether the output was touched.
        kavo_test::write_file_bytes(path("out.cdf"), "OLD");
        services().reset();
        // Makes a question that no case has scripted an answer for count as a failure.
        services().fail_on_unscripted = true;
        if (c.answer) services().answers.push_back(c.answer);
        set_ImportAskNoQuestions(c.ask_no_questions);
        EXPECT_EQ(import(path(c.input), path("out.cdf"), c.keyword, c.no_questions), c.result);
        if (c.answer) {
            ASSERT_EQ(services().boxes.size(), 1u);
            EXPECT_EQ(services().boxes[0].caption, "Replace?");
            EXPECT_EQ(services().boxes[0].text,
                      "Target file name already exists: " + path("out.cdf") + "\nOverwrite?");
            EXPECT_EQ(services().boxes[0].style, unsigned{MB_YES_NO_CANCEL | MB_ICON_QUESTION});
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
        std::string now = kavo_test::read_file_bytes(path("out.cdf"));
        if (c.result) {
            EXPECT_NE(now, "OLD");
        } else {
            EXPECT_EQ(now, "OLD");
            // The 25 characters are the fixed start of the message; a declined replacement leaves
            // it as it was, with no error text of its own.
            EXPECT_EQ(message.substr(0, 25), "Starting translation for ");
        }
        EXPECT_TRUE(leftovers().empty());
    }
}

// Formats with nothing to translate are refused, never written as an empty one-point data set.
TEST_F(ImportDriver, FormatWithoutReaderIsRefusedWithoutWritingAnything) {
    kavo_test::write_file_bytes(path("x.97"), "anything");
    struct Case {
        const char* keyword;
        std::string message;
        size_t boxes;
    } cases[] = {
        {"WINNMR1D97", "Bruker WinNMR 97 data cannot be translated: x.97", 0},
        {"winnmr2d97", "Bruker WinNMR 97 data cannot be translated: x.97", 0},
        {"WINNMR2DOS", "SMX files not supported", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Clears the recorded boxes, because the number expected is per keyword: the WinNMR 97
        // formats report through the message alone and the last one also shows a box.
        services().reset();
        EXPECT_EQ(import(path("x.97"), path("out.cdf"), c.keyword), 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(services().boxes.size(), c.boxes);
        EXPECT_FALSE(fs::exists(path("out.cdf")));
        EXPECT_TRUE(leftovers().empty());
    }
}

// The swap request (keyword SR1) exchanges an order the translator set; the invert option
// (RI_ON_IMPORT) exchanges whatever order results, an unset one included.
TEST_F(ImportDriver, RealAndImaginaryOrderFollowsRequestAndOption) {
    // SR0 and SR1 leave the format to the detection, which knows an .MRD file as SMIS.
    kavo_test::write_file_bytes(path("foreign.mrd"), "hello");
    // Registers the translator under both codes: JCAMP names its format directly, while the SR
    // keywords reach it as SMIS through detection.
    set_test_format({CODE_SMIS, test_translator, TEST_CODE});
    // The script's default streams, 1, 2 and 10, 20, paired in plain and in exchanged order.
    const points plain{{1, 10}, {2, 20}}, swapped{{10, 1}, {20, 2}};
    struct Case {
        int16_t translator_order;
        const char* keyword;
        int16_t invert;
        const points& expected;
    } cases[] = {
        {-1, "JCAMP", 0, plain},  {-1, "SR1", 0, plain},  {0, "SR1", 0, swapped},
        {1, "SR1", 0, plain},     {1, "SR0", 0, swapped}, {-1, "JCAMP", 1, swapped},
        {0, "JCAMP", 1, swapped}, {1, "JCAMP", 1, plain}, {0, "SR1", 1, plain},
    };
    // The request is applied before the option. With order 0, SR1 and the option on, the order
    // goes from 0 to 1 and back to 0, so the points come out plain; with order -1, SR1 changes
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.translator_order << " " << c.keyword << " invert " << c.invert);
        fs::remove(path("out.cdf"));
        script.ri_order = c.translator_order;
        set_bRI(c.invert);
        // Keywords starting with S are the SR ones, whose code comes from the file's extension.
        const int16_t code = c.keyword[0] == 'S' ? int16_t{CODE_SMIS} : TEST_CODE;
        ASSERT_EQ(import(path("foreign.mrd"), path("out.cdf"), c.keyword), code) << message;
        EXPECT_EQ(kavo_test::type3_points(kavo_test::read_file_bytes(path("out.cdf"))), c.expected);
    }
}

TEST_F(ImportDriver, FailedTranslationLeavesNoScratchFileAndNoOutput) {
    kavo_test::write_file_bytes(path("foreign.dat"), "hello");
    use_test_translator();
    struct Case {
        const char* name;
        int result;
        // The second case reports success but claims INT_MAX points, while the first scratch file
        // holds four floats, so the driver has to find the mismatch by itself.
        int32_t points1;
    } cases[] = {{"translator fails", 0, 2}, {"sizes do not fit", 1, INT_MAX}};
    for (bool old_output : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (old_output ? ", old output" : ""));
            fs::remove(path("out.cdf"));
            if (old_output) kavo_test::write_file_bytes(path("out.cdf"), "OLD");
            script.result = c.result;
            script.points1 = c.points1;
            script.first.assign(4, 1.0f);
            // The argument 1 suppresses the replace question, so the old output survives because
            // the translation failed and not because an answer protected it.
            EXPECT_EQ(import(path("foreign.dat"), path("out.cdf"), "JCAMP", 1), 0);
            EXPECT_EQ(message, start(path("foreign.dat"), "of JCAMP type."));
            EXPECT_TRUE(leftovers().empty());
            EXPECT_EQ(fs::exists(path("out.cdf")), old_output);
            if (old_output) {
                EXPECT_EQ(kavo_test::read_file_bytes(path("out.cdf")), "OLD");
            }
        }
    }
}

TEST_F(ImportDriver, TranslatorMayRefineTheCode) {
    kavo_test::write_file_bytes(path("foreign.dat"), "hello");
    use_test_translator();
    // The driver has to return the code as the translator left it in the job, not the one the
    // keyword stood for.
    script.new_code = CODE_BRUKERASPECTBS;
    EXPECT_EQ(import(path("foreign.dat"), path("out.cdf"), "JCAMP"), CODE_BRUKERASPECTBS);
}

TEST_F(ImportDriver, FailuresBeforeTranslationSayWhy) {
    kavo_test::write_file_bytes(path("text.txt"), "nothing anyone knows");
    kavo_test::write_file_bytes(path("swapped.dat"), sample_native().bytes(true));
    EXPECT_EQ(import(path("text.txt"), path("out.cdf"), ""), 0);
    EXPECT_EQ(message,
              "Unknown data source for " + path("text.txt") + "\n Don't know what to do with it!!!\n");

    // A keyword whose format this build cannot translate yet (none, once every format is in).
    for (const import_format& f : import_formats()) {
        // Looks for the first keyword whose format has no translator, passing over native formats
        // and the three that have refusals of their own. If there is none, this part checks
        // nothing and the test goes on.
        if (!f.keyword || format_available(f.code) || is_native_code(f.code, false) ||
            f.code == CODE_WINNMR1D97 || f.code == CODE_WINNMR2D97 || f.code == CODE_WINNMR2DOS)
            continue;
        SCOPED_TRACE(f.keyword);
        EXPECT_EQ(import(path("text.txt"), path("out.cdf"), f.keyword), 0);
        EXPECT_EQ(services().box_texts().back(), "No translator for this data type is available.");
        break;
    }

    // The folder does not exist, so the first scratch file cannot be created.
    temp_path = path("no/such/folder/KAVOFILE.TMP");
    EXPECT_EQ(import(path("swapped.dat"), path("out.cdf"), "CDFFUNIX"), 0);
    EXPECT_EQ(message, "Can't open temporary file 1.  KAVO home directory disk full???\n");

    services().reset();
    // The temporary path still leads into the missing folder here, yet the single box expected is
    // the one for the allocation. TearDown sets the countdown back to 0.
    set_alloc_failure_countdown(1);
    EXPECT_EQ(import(path("swapped.dat"), path("out.cdf"), "CDFFUNIX"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Memory allocation error for string in TRANAUTO"});
    EXPECT_FALSE(fs::exists(path("out.cdf")));
}

TEST_F(ImportDriver, ReadOnlyOutputIsMadeWritableOrRefused) {
    kavo_test::write_file_bytes(path("foreign.dat"), "hello");
    kavo_test::write_file_bytes(path("out.cdf"), "OLD");
    ::chmod(path("out.cdf").c_str(), 0444);
    // The folder changes hands before the switch to the plain user, because giving files away
    // needs root's rights.
    kavo_test::give_to_plain_user(dir());
    // Root may write to a file whatever its mode bits say, so the 0444 above would mean nothing to
    // it. The object has a name because it must last until the end of the test.
    const kavo_test::plain_user_files as_a_user;
    use_test_translator();
    EXPECT_EQ(import(path("foreign.dat"), path("out.cdf"), "JCAMP", 1), TEST_CODE) << message;
    EXPECT_NE(kavo_test::read_file_bytes(path("out.cdf")), "OLD");
}

TEST_F(ImportDriver, TranslatedFileReadsBackAsTheDataSet) {
    kavo_test::write_file_bytes(path("foreign.dat"), "hello");
    use_test_translator();
    script.first = {1, 2, 3, 4};
    script.second = {-1, -2, -3, -4};
    // Runs the usual translator first and then overrides parts of the header it filled, so the
    // order matters. Two rows of two points match the four values in each stream.
    set_test_format({TEST_CODE, [](import_job& job) {
                         test_translator(job);
                         job.header->points[1] = 2;
                         job.header->domain[0] = 0;
                         job.header->frequency[0] = 400.13f;
                         return 1;
                     }});
    ASSERT_EQ(import(path("foreign.dat"), path("out.cdf"), "JCAMP"), TEST_CODE) << message;
    // Reads the output with the program's own reader, which fills the globals headerA and show
    // that the checks below look at.
    ASSERT_TRUE(FileRead(nullptr, path("out.cdf").c_str()));
    EXPECT_EQ(headerA.points[0], 2);
    EXPECT_EQ(headerA.points[1], 2);
    EXPECT_EQ(headerA.td[0], 2);
    EXPECT_EQ(headerA.td[1], 2);
    EXPECT_FLOAT_EQ(headerA.frequency[0], 400.13f);
    EXPECT_STREQ(headerA.spectrometer, "JCAMP");
    ASSERT_NE(show.cvNMRdata, nullptr);
    // Compares the first row: value i of the first stream is the real part and value i of the
    // second the imaginary part.
    EXPECT_EQ(points(show.cvNMRdata, show.cvNMRdata + 2), (points{{1, -1}, {2, -2}}));
}
