// The library's detection chain and its native copies, through the driver linked into the test
// program: a recording translator stands in for every format, so that each case shows the code the
// chain chose and the name the output got; native files are really copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/native_fixture.h"
#include "import/test_bruker_fixture.h"
#include "library_fixture.h"

namespace fs = std::filesystem;
using kavo_test::native_file;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

namespace {

constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";

struct recorded {
    int16_t code = 0;  // the translators' code it was given
    bool called = false;
};
recorded seen;

int recording_translator(import_job& job) {
    seen.called = true;
    seen.code = job.code;
    const float values[2] = {1, 2};
    std::fwrite(values, sizeof(float), 2, job.temp1);
    std::fwrite(values, sizeof(float), 2, job.temp2);
    job.header->points[0] = 2;
    job.header->points[1] = 1;
    job.header->sweep_width[0] = 1000.0f;  // the axis a translator found
    job.header->frequency[0] = 100.0f;
    return 1;
}

// `n` bytes that begin with `head`, the rest zero.
std::string bytes_of(std::initializer_list<unsigned char> head, size_t n) {
    std::string s(head.begin(), head.end());
    s.resize(std::max(n, s.size()), '\0');
    return s;
}

// A native file of two points, with float samples or (integer_mark 1) integer ones.
native_file two_points(int32_t integer_mark = 0) {
    native_file f(1024, 2, 1, integer_mark);
    f.set_comment("native sample");
    if (integer_mark)
        f.add_int_row({1, 2, 3, 4});
    else
        f.add_float_row({1, 2, 3, 4});
    f.tailer = "END_TAILER\r\n";
    return f;
}

class LibraryDetect : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        seen = recorded{};
        set_test_format({CODE_NTDEX, recording_translator, CODE_SIEMENS_RDA});
        kavo_test::linked_library().ask_no_questions(0);
        kavo_test::linked_library().invert_ri(0);
    }
    void TearDown() override {
        set_test_format({});
        LibraryTest::TearDown();
    }
    void put(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(path(name)).parent_path());
        write_file_bytes(path(name), bytes);
    }
    kavo_test::conversion convert(const std::string& input, const char* keyword = "",
                                  const std::string& output = "out/x.cdf", int16_t no_questions = 1) {
        return LibraryTest::convert(kavo_test::linked_library(), input, output, keyword, no_questions);
    }
};

// Each family found by the names beside its data file or by its content, with the library's codes
// (which differ from the program's from 63 on); companions in any letter case.
TEST_F(LibraryDetect, ChainGivesTheLibrarysCodeForEachFamily) {
    const std::string unix_acqus =
        kavo_test::bruker_params(kavo_test::UNIX_TITLE, {kavo_test::param("TD", "8")});
    // Nicolet words: 20 bits packed two in five bytes, and the NicNet copy's 32-bit word.
    const auto nicolet = [](unsigned char a, unsigned char b, unsigned char c, size_t n) {
        return bytes_of({a, b, c}, n);
    };
    struct row {
        const char* input;
        std::vector<std::pair<std::string, std::string>> files;  // the input is the first
        int16_t code;
        const char* output;  // the output's file name, when the family renames it
    };
    const row rows[] = {
        {"exp1.fid/fid", {{"exp1.fid/fid", "x"}, {"exp1.fid/procpar", "p"}}, 22, "$exp1.fid"},
        {"v/phasefile", {{"v/phasefile", "x"}, {"v/PROCPAR", "p"}}, 22, "$v"},
        {"b/fid", {{"b/fid", "x"}, {"b/ACQUS", unix_acqus}}, 23, nullptr},
        {"x/fid", {{"x/fid", "x"}, {"x/acqus", "A000records"}}, 27, nullptr},
        {"s/ser", {{"s/ser", "x"}, {"s/acqu2s", unix_acqus}, {"s/acqu3s", unix_acqus}}, 24, nullptr},
        {"s2/ser", {{"s2/ser", "x"}, {"s2/Acqu2s", "a000records"}}, 28, nullptr},
        {"p/1r", {{"p/1r", "x"}, {"p/procs", unix_acqus}}, 64, nullptr},
        {"w/run.FID", {{"w/run.FID", "x"}, {"w/run.par", "p"}}, 49, "$run.FID"},
        {"w2/run.1r", {{"w2/run.1r", "x"}, {"w2/run.DIS", "p"}, {"w2/RUN.1I", "i"}}, 54, "$run.1r"},
        {"c/d", {{"c/d", "x"}, {"c/pb", "p"}}, 35, "$c"},
        {"c3/data", {{"c3/data", "x"}, {"c3/proc", "p"}, {"c3/ACQ", "a"}}, 36, "$c3"},
        {"an.dat", {{"an.dat", "XM analogic"}, {"an.anm", "a"}}, 32, nullptr},
        {"sp.dx", {{"sp.dx", kavo_test::small_jcamp()}}, 67, nullptr},
        {"t.tnt", {{"t.tnt", bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 'T', 'M', 'A', 'G'}, 64)}}, 69, nullptr},
        {"nt6000", {{"nt6000", nicolet(0x02, 0xC7, 0x20, 6000)}}, 1, nullptr},
        {"nt6400", {{"nt6400", nicolet(0x02, 0xC7, 0x20, 6400)}}, 2, nullptr},
        {"gn", {{"gn", nicolet(0x0E, 0x24, 0x30, 100)}}, 3, nullptr},
        {"qe", {{"qe", nicolet(0x03, 0x21, 0x20, 100)}}, 4, nullptr},
        {"nicnet", {{"nicnet", bytes_of({0x00, 0x00, 0x2C, 0x72}, 100)}}, 6, nullptr},
        {"aspect", {{"aspect", bytes_of({0x47, 0x84, 0xF5}, 99)}}, 11, nullptr},
        {"swapped", {{"swapped", bytes_of({0xF5, 0x84, 0x47, 0x01}, 99)}}, 19, nullptr},
        // BrukNet: a header file whose data lie in name-without-its-first-two-characters + "+".
        {"bruknet", {{"bruknet", bytes_of({0xF5, 0x84, 0x47, 0x00}, 99)}, {"uknet+", "d"}}, 29, nullptr},
        {"ethernet", {{"ethernet", bytes_of({0xC2, 0x05, 0x00}, 99)}}, 20, nullptr},
        {"single", {{"single", bytes_of({0x83, 0x93, 0x4D}, 99)}}, 63, nullptr},
        {"gx.GXD", {{"gx.GXD", "x"}, {"gx.gxp", "p"}}, 16, nullptr},
        {"ge.bin", {{"ge.bin", "x"}, {"ge.HDR", "p"}}, 17, nullptr},
        {"sm.mrd", {{"sm.mrd", "x"}}, 21, nullptr},
        {"pc.PCT", {{"pc.PCT", "x"}}, 30, nullptr},
        {"om.dat", {{"om.dat", std::string(1024, '\0')}, {"om.HED", "header\n"}}, 10, nullptr},
        {"g.spc", {{"g.spc", bytes_of({0x00, 'K'}, 600)}}, 37, nullptr},
        // A Tecmag tag is a weak test: a Nicolet word in the same file takes it over.
        {"both",
         {{"both", bytes_of({0x02, 0xC7, 0x20, 0, 0, 0, 0, 0, 'T', 'M', 'A', 'G'}, 6000)}},
         1,
         nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        for (const auto& [name, bytes] : r.files) put(name, bytes);
        seen = recorded{};
        const auto result = convert(r.input);
        EXPECT_EQ(result.code, r.code) << result.message << result.err;
        EXPECT_TRUE(seen.called);
        if (r.output) {
            EXPECT_EQ(result.out_path, path("out") + "/" + r.output);
        }
        EXPECT_FALSE(scratch_left());
    }
}

// Inputs the chain refuses: what the caller is told, and that nothing is written.
TEST_F(LibraryDetect, RefusalsSayWhyAndWriteNothing) {
    const std::string key = two_points().bytes();
    struct row {
        const char* input;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;  // "<unknown>": the unknown-source text for the input
        const char* err;
    };
    const row rows[] = {
        // A native file named like Varian data, or under a foreign extension.
        {"k/fid", {{"k/fid", key}}, "", "Import Filter Message: Keyword of translated CDFF file found.\n"},
        {"k.GXD",
         {{"k.GXD", key}, {"k.gxp", "p"}},
         "",
         "Import Filter Message: Keyword of translated CDFF file found.\n"},
        // An NT header of a size that fits neither form: the question's safe answer cancels.
        {"nt6100",
         {{"nt6100", bytes_of({0x02, 0xC7, 0x20}, 6100)}},
         "Import of NT file canceled.",
         "Dexter or TMON: Found the right keyword for an NT file,\nbut the file size is incorrect.\n"
         "YES will assumed it is a 2D Dexter file.\nNO will assumed it is a 2D TMON file.\n"
         "CANCEL will abort the file import.\n"},
        {"junk.bin", {{"junk.bin", "nothing anyone wrote"}}, "<unknown>", ""},
        // WinNMR 2D spectra of the old conversion (.rr beside .PAR) cannot be translated.
        {"r/run.rr",
         {{"r/run.rr", "x"}, {"r/run.PAR", "p"}},
         "SMX files not supported",
         "Import Filter Message: SMX files not supported\n"},
        // WinNMR data the library has no code for fall through to their content.
        {"f/run.1r", {{"f/run.1r", "x"}, {"f/run.fqs", "p"}}, "<unknown>", ""},
        // A 1r with neither acqus nor procs beside it is not Bruker data to the library.
        {"e/1r", {{"e/1r", "x"}}, "<unknown>", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        for (const auto& [name, bytes] : r.files) put(name, bytes);
        seen = recorded{};
        const auto result = convert(r.input);
        EXPECT_EQ(result.code, 0);
        const std::string message = r.message == "<unknown>" ? "Unknown data source for " + path(r.input) +
                                                                   "\n Don't know what to do with it!!!\n"
                                                             : r.message;
        EXPECT_EQ(result.message, message);
        EXPECT_EQ(result.err, r.err);
        EXPECT_FALSE(seen.called);
        EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        EXPECT_FALSE(scratch_left());
    }
}

// Native files of ours: a plain one is its own result; the others are copied into the form the
// program reads.
TEST_F(LibraryDetect, NativeFilesAreNamedOrCopied) {
    native_file exchanged(1024, 2, 1);
    exchanged.set_comment("native sample");
    exchanged.add_float_row({2, 1, 4, 3});
    exchanged.tailer = "END_TAILER\r\n";
    struct row {
        std::string bytes;
        const char* keyword;
        int16_t code;
        std::string output;  // empty: nothing written, the input named as the output
    };
    const row rows[] = {
        {two_points().bytes(), "", 14, ""},
        {two_points().bytes(), "SR1", 14, exchanged.bytes()},
        {two_points().bytes(true), "", 15, two_points().bytes()},
        {two_points().bytes(true), "FelixNew", 12, two_points().bytes()},
        {two_points(1).bytes(), "", 39, two_points().bytes()},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.keyword) + " " + std::to_string(r.code));
        fs::remove(path("out/x.cdf"));
        put("native.cdf", r.bytes);
        const auto result = convert("native.cdf", r.keyword);
        ASSERT_EQ(result.code, r.code) << result.message << result.err;
        EXPECT_FALSE(seen.called);
        EXPECT_EQ(read_file_bytes(path("native.cdf")), r.bytes);
        if (r.output.empty()) {
            EXPECT_EQ(result.out_path, path("native.cdf"));
            EXPECT_FALSE(fs::exists(path("out/x.cdf")));
        } else {
            EXPECT_EQ(result.out_path, path("out/x.cdf"));
            EXPECT_EQ(read_file_bytes(path("out/x.cdf")), r.output);
        }
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(LibraryDetect, NativeCopyOntoItsInputIsRefused) {
    const std::string reversed = two_points().bytes(true);
    put("native.cdf", reversed);
    const auto result = convert("native.cdf", "", "NATIVE.CDF");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, SAME_FILES);
    EXPECT_EQ(read_file_bytes(path("native.cdf")), reversed);
    EXPECT_FALSE(fs::exists(path("NATIVE.CDF")));
}

// A native copy replaces an existing output only when the stored setting says so: the call's
// `no_questions` covers translated files alone.
TEST_F(LibraryDetect, NativeCopyAsksBeforeReplacingUnlessTheStoredSettingIsOn) {
    put("native.cdf", two_points().bytes(true));
    for (int16_t stored : {0, 1}) {
        SCOPED_TRACE(stored);
        put("out/x.cdf", "OLD");
        kavo_test::linked_library().ask_no_questions(stored);
        const auto result = convert("native.cdf", "", "out/x.cdf", 1);
        EXPECT_EQ(result.code, stored ? 15 : 0);
        EXPECT_EQ(read_file_bytes(path("out/x.cdf")), stored ? two_points().bytes() : "OLD");
        EXPECT_EQ(result.err, stored ? ""
                                     : "Replace?: Target file name already exists: " + path("out/x.cdf") +
                                           "\nOverwrite?\n");
    }
}

}  // namespace
