/*
 * Checks which import format is chosen for an input from its name, the files beside it, its
 * extension, its first bytes and its size. Some tests run the three detection stages directly
 * through detect(), where a later stage runs only while the code is still 0. Others run the whole
 * driver through import(), where message boxes, their queued answers and leftover files count too.
 * Both ways leave the resulting text in the fixture's message. The test folder lasts for a whole
 * test, so cases that differ in their neighbours each get a folder of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "import/import_detect.h"
#include "import/import_probe.h"
#include "native_fixture.h"
#include "test_detect_fixture.h"

namespace fs = std::filesystem;
using kavo_test::bytes_of;
using kavo_test::services;

namespace {

constexpr const char* NATIVE_KEY_FOUND = "Keyword of translated CDFF file found.";
constexpr const char* NT_QUESTION =
    "Found the right keyword for an NT file,\n"
    "but the file size is incorrect.\n"
    "YES will assumed it is a 2D Dexter file.\n"
    "NO will assumed it is a 2D TMON file.\n"
    "CANCEL will abort the file import.";

// First bytes of files of the formats the chain knows by content.
const std::string native_plain = bytes_of({0x01, 0x02, 0x03, 0x04, 0x00, 0x01}, 64);
// The native key bytes back to front: under the name fid.cdf they are expected to give
// CODE_CDFFUNIX, while 01 02 03 04 gives CODE_CDFFDOS.
const std::string native_reversed = bytes_of({0x04, 0x03, 0x02, 0x01}, 64);
// The upper 20 bits of 02 C7 20 are the word 0x02C72; the low 4 bits of the third byte already
// belong to the next word.
const std::initializer_list<unsigned char> NT_WORD = {0x02, 0xC7, 0x20};
// Read high byte first, these are the 24-bit word 0x4784F5. The same bytes in reverse, F5 84 47,
// begin other Aspect forms.
const std::initializer_list<unsigned char> ASPECT_PLAIN = {0x47, 0x84, 0xF5};

class Detection : public kavo_test::DetectTest {
   protected:
    struct found {
        int16_t code;
        std::string companion;
    };
    // The three stages of the chain on `input`, as the driver runs them; code 0 when it failed.
    found detect(const std::string& input) {
        char text[IMPORT_MESSAGE_SIZE] = "";
        detect_context c;
        cdff_header record{};
        c.header = &record;
        c.message = text;
        c.path = path(input);
        // This stage gets only the path, header and message; folder, name and ext are filled in
        // after it, for the two later stages.
        detect_by_path_test(c);
        char folder[PATH_SIZE], name[PATH_SIZE], ext[PATH_SIZE];
        split_full_path(c.path.c_str(), folder, name, ext);
        c.folder = folder;
        c.name = name;
        c.ext = ext;
        if (c.code == 0) detect_by_names(c);
        if (c.code == 0) {
            std::FILE* f = std::fopen(c.path.c_str(), "rb");
            // The probe reads through f, so the file stays open until detect_by_content returns.
            // c.probe is valid only inside this block; after it just the code and the companion
            // are read.
            import_probe probe(f, c.path);
            c.probe = &probe;
            detect_by_content(c);
            std::fclose(f);
        }
        // Kept in the fixture because text ends with this call, and callers compare the message
        // after detect() returns.
        message = text;
        // A stage may leave a negative code; it is raised to 0 so that the tables need one value
        // for failure.
        return {std::max<int16_t>(c.code, 0), c.companion};
    }
    // Files of `size` bytes beginning with `head`, each detected as `code` (0: unknown).
    struct head_case {
        std::initializer_list<unsigned char> head;
        // Zeros fill the file up to this size. A size below the length of head does not cut it,
        // since bytes_of takes the larger of the two.
        size_t size;
        int16_t code;
    };
    void expect_detected(std::initializer_list<head_case> cases) {
        int n = 0;
        for (const auto& c : cases) {
            // Each case gets a new name, so no file is overwritten, and the shared .dat extension
            // leaves the choice to the bytes and the size.
            std::string input = "head" + std::to_string(n++) + ".dat";
            SCOPED_TRACE(input);
            files({input}, bytes_of(c.head, c.size));
            EXPECT_EQ(detect(input).code, c.code);
        }
    }
    // `hint`: what the message adds about the companions of a data file of a known layout.
    std::string unknown(const std::string& input, const std::string& hint = "") const {
        return "Unknown data source for " + path(input) + "\n Don't know what to do with it!!!\n" + hint;
    }
};

// An input, the neighbours to create in its folder, its content and the expected code. Code 0 also
// requires the exact "Unknown data source" message.
struct named_case {
    const char* input;
    std::vector<std::string> beside;
    std::string content;
    int16_t code;
};

}  // namespace

// The names of the input and of its neighbours, and extensions, lead to their formats; the order
// of the chain decides between tests that would each accept the file.
TEST_F(Detection, NamesExtensionsAndContentChooseTheFormatInTheChainsOrder) {
    all_formats_available();
    const std::string hello = "hello there";
    // The first four rows under "Earlier steps win" each make two claims: the name fid beats an
    // Aspect word, an Aspect word beats .MRD, and .MRD beats both the reversed native key and an
    // NT word with a TMON size.
    std::vector<named_case> cases = {
        {"fid.txt", {"procpar"}, hello, CODE_VARUNIX},
        {"phasefile", {"PROCPAR"}, hello, CODE_VARUNIX},
        {"fid", {}, hello, CODE_VARUNIX},
        {"fid.txt", {}, hello, 0},
        {"d", {"pb"}, hello, CODE_CHEMAGNETICS2},
        {"data", {"proc", "ACQ"}, hello, CODE_CHEMAGNETICS3},
        {"data", {"proc"}, hello, 0},
        {"x.GXD", {"x.gxp"}, hello, CODE_JEOL},
        {"x.gxd", {"X.GXP"}, hello, CODE_JEOL},
        {"x.GXD", {}, hello, 0},
        {"x.BIN", {"x.hdr"}, hello, CODE_JEOL_GENERIC},
        {"x.bin", {}, hello, 0},
        {"x.mrd", {}, hello, CODE_SMIS},
        {"x.PCT", {}, hello, CODE_PCT},
        // Earlier steps win.
        {"fid", {}, bytes_of(ASPECT_PLAIN, 100), CODE_VARUNIX},
        {"x.MRD", {}, bytes_of(ASPECT_PLAIN, 100), CODE_BRUKERASPECT},
        {"x.MRD", {}, native_reversed, CODE_SMIS},
        {"x.MRD", {}, bytes_of(NT_WORD, 6400), CODE_SMIS},
        {"fid.cdf", {}, native_reversed, CODE_CDFFUNIX},
        {"x.dat", {}, native_plain, CODE_CDFFDOS},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Without a folder for each case, the procpar of the first row would also lie beside the
        // later fid.txt that must stay unknown.
        std::string folder = "case" + std::to_string(n++) + "/";
        SCOPED_TRACE(folder + c.input);
        files({folder + c.input}, c.content);
        for (const auto& b : c.beside) files({folder + b});
        EXPECT_EQ(detect(folder + c.input).code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(message, unknown(folder + c.input));
        }
    }
}

// The same bytes are refused or accepted by name alone: x.GXD is refused beside x.gxp, but is
// imported as CODE_CDFFDOS when no such partner exists.
TEST_F(Detection, NativeFileUnderAForeignNameIsRefused) {
    struct Case {
        const char* input;
        const char* beside;
        int16_t code;  // 0: refused
    } cases[] = {
        {"fid", nullptr, 0},
        {"x.GXD", "x.gxp", 0},
        {"x.bin", "X.HDR", 0},
        {"x.MRD", nullptr, 0},
        {"x.pct", nullptr, 0},
        {"fid.cdf", nullptr, CODE_CDFFDOS},
        {"x.GXD", nullptr, CODE_CDFFDOS},
        {"x.BIN", nullptr, CODE_CDFFDOS},
    };
    // A whole native file: its key word, a header that gives points and a row of samples.
    kavo_test::native_file native(256, 2, 1);
    native.add_float_row({1, 2, 3, 4});
    int n = 0;
    for (const auto& c : cases) {
        std::string folder = "case" + std::to_string(n++) + "/";
        SCOPED_TRACE(folder + c.input);
        services().reset();
        files({folder + c.input}, native.bytes());
        if (c.beside) files({folder + c.beside});
        EXPECT_EQ(import(folder + c.input), c.code);
        if (c.code == 0) {
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{NATIVE_KEY_FOUND});
            // import() fills the message buffer with this word beforehand, so finding it again
            // shows that the refusal was told only by the box.
            EXPECT_EQ(message, "untouched");
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
        // This holds for accepted cases too: a native file is recognized without a translated data
        // set being written.
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_TRUE(fs::is_empty(path("tmp")));
    }
}

// F5 84 47 needs its fourth byte to tell the forms apart: 00 means BRUKNET, 01 means
// BRUKERASPECTBS, and a file of just three bytes counts as BRUKERASPECTBS. Two bytes cannot fill a
// 24-bit word, so they match nothing.
TEST_F(Detection, AspectMagicWordNamesTheFormOfTheFile) {
    all_formats_available();
    expect_detected({
        {{0x47, 0x84, 0xF5}, 100, CODE_BRUKERASPECT},
        {{0xF5, 0x84, 0x47, 0x00}, 100, CODE_BRUKNET},
        {{0xF5, 0x84, 0x47, 0x01}, 100, CODE_BRUKERASPECTBS},
        {{0xC2, 0x05, 0x00}, 100, CODE_BRUKERETHERNET},
        {{0x83, 0x93, 0x4D}, 100, CODE_ASPECT_32BIT},
        {{0x47, 0x84, 0xF4}, 100, 0},
        {{0x47, 0x84}, 2, 0},
        {{0xF5, 0x84, 0x47}, 3, CODE_BRUKERASPECTBS},
    });
}

// Sizes are counted in half bytes, five to a 20-bit word: 6400 bytes are 12800. The NicNet rows
// hold the same words in the low 20 bits of four bytes, so 00 00 2C 72 matches 02 C7 20.
TEST_F(Detection, NicoletHeaderWordAndFileSizeChooseTheForm) {
    all_formats_available();
    expect_detected({
        {NT_WORD, 6400, CODE_NTTMON},        // (12800 - 2560) / 5 = 2048 words after a TMON header
        {NT_WORD, 6000, CODE_NTDEX},         // (12000 - 1760) / 5 = 2048 after a Dexter header
        {{0x03, 0x21, 0x20}, 100, CODE_QE},  // GE 1280 QE
        {{0x0E, 0x24, 0x30}, 100, CODE_GN},  // GE 1280 GN
        {{0x00, 0x00, 0x2C, 0x72}, 100, CODE_NTTMON_NICNET},  // NicNet copies: one word in 32 bits
        {{0x00, 0x00, 0x32, 0x12}, 100, CODE_QE_NICNET},
        {{0xFF, 0xF0, 0xE2, 0x43}, 100, CODE_GN_NICNET},  // only the low 20 bits count
        {{0x02, 0xC7, 0x2F}, 6400, CODE_NTTMON},          // the low 4 bits of byte 2 belong to word 1
    });
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(Detection, NtFileOfAnUnexpectedSizeAsksDexterOrTmon) {
    all_formats_available();
    // 6100 bytes give (12200 - 2560) / 5 = 1928 or (12200 - 1760) / 5 = 2088 words, and 2000 bytes
    // give 288 or 448. None is the 2048 of the accepted sizes, so the user is asked.
    files({"nt6100.dat"}, bytes_of(NT_WORD, 6100));
    files({"nt2000.dat"}, bytes_of(NT_WORD, 2000));
    struct Case {
        const char* input;
        int answer;
        int16_t code;
    } cases[] = {{"nt6100.dat", ID_YES, CODE_NTDEX},
                 {"nt6100.dat", ID_NO, CODE_NTTMON},
                 {"nt2000.dat", ID_YES, CODE_NTDEX},
                 {"nt6100.dat", ID_CANCEL, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " answered " << c.answer);
        services().reset();
        // The answer has to be queued before import(), which shows the box while it runs; the
        // reset before it drops the box of the previous case.
        services().answers.push_back(c.answer);
        EXPECT_EQ(import(c.input), c.code);
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_EQ(services().boxes[0].text, NT_QUESTION);
        EXPECT_EQ(services().boxes[0].caption, "Dexter or TMON");
        EXPECT_EQ(services().boxes[0].style, MB_YES_NO_CANCEL | MB_ICON_QUESTION);
        EXPECT_EQ(message, c.code ? start(c.input, c.code) : "Import of NT file canceled.");
    }
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

// The header must share the base name, in any case, and .hed wins over .h when both exist. 4 and
// 1024 are powers of two, 1000 is not, and y.hed does not belong to x.dat.
TEST_F(Detection, GeOmegaTwoFileDataNeedItsHeaderBesideAPowerOfTwoSize) {
    all_formats_available();
    struct Case {
        size_t size;
        std::vector<std::string> beside;
        const char* companion;  // null: not GE Omega
    } cases[] = {
        {1024, {"x.hed"}, "x.hed"}, {1024, {"X.H"}, "X.H"},     {1024, {"x.h", "x.hed"}, "x.hed"},
        {4, {"x.hed"}, "x.hed"},    {1000, {"x.hed"}, nullptr}, {1024, {"y.hed"}, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string folder = "case" + std::to_string(n++) + "/";
        SCOPED_TRACE(folder);
        // A repeated 0x11 matches none of the magic words, so only the size and the header can
        // identify the file.
        files({folder + "x.dat"}, std::string(c.size, '\x11'));
        for (const auto& b : c.beside) files({folder + b});
        auto found = detect(folder + "x.dat");
        EXPECT_EQ(found.code, c.companion ? int16_t{CODE_OMEGA_TWO_FILE} : int16_t{0});
        EXPECT_EQ(found.companion, c.companion ? path(folder + c.companion) : "");
    }
}

// A step whose format has no translator in this build says no: no question, no code, and the
// file is reported as unknown.
TEST_F(Detection, FormatsWithoutTranslatorAreNotChosen) {
    struct Case {
        const char* input;
        std::string content;
        const char* beside;
    } cases[] = {
        {"ser", "hello", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string folder = "case" + std::to_string(n++) + "/";
        SCOPED_TRACE(folder + c.input);
        services().reset();
        files({folder + c.input}, c.content);
        if (c.beside) files({folder + c.beside});
        EXPECT_EQ(detect(folder + c.input).code, 0);
        // Only the input ser gets a hint about its companion; the std::string makes this a
        // comparison of text instead of pointers.
        EXPECT_EQ(message, unknown(folder + c.input,
                                   c.input == std::string("ser") ? "No acqu2s lies beside it." : ""));
        EXPECT_TRUE(services().boxes.empty());
    }
}
