/*
 * Checks what happens between the choice of a format and its translator: the output is renamed,
 * companion files are found and opened, and only then does the translator run. A recording
 * translator replaces the real ones for a range of format codes and copies what it was given into
 * the global seen, which the tests read after import(). Because seen and the recorded boxes
 * outlive a single import, loops clear what they check before each case. Most cases name the
 * format by keyword, so their file contents need not be recognizable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/services.h"
#include "test_detect_fixture.h"

namespace fs = std::filesystem;
using kavo_test::bytes_of;
using kavo_test::seen;
using kavo_test::services;

namespace {

class Dispatch : public kavo_test::DetectTest {};

}  // namespace

// levels counts folders upward from the file: 0 takes the file's own name, 1 its folder, 2 the
// folder above. So /d/sample/1/fid with 2 gives $sample, while /d/fid has no second folder and is
// refused.
TEST_F(Dispatch, NewOutputNamesComeFromThePath) {
    struct Case {
        const char* path;
        int levels;
        const char* name;  // null: the path has too few levels
    } cases[] = {
        {"/d/sample.fid/fid", 1, "$sample.fid"},
        {"/d/sample/1/fid", 2, "$sample"},
        {"/d/lyso.fid", 0, "$lyso.fid"},
        {"/fid", 1, nullptr},
        {"/d/fid", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The new name is written into this array through job.out_path; on refusal it must still
        // hold /out/$fid.
        char out[IMPORT_PATH_SIZE] = "/out/$fid";
        import_job job;
        job.path = c.path;
        job.out_path = out;
        EXPECT_EQ(rename_output_after_folder(job, c.levels), c.name != nullptr);
        EXPECT_EQ(std::string(out), c.name ? std::string("/out/") + c.name : "/out/$fid");
    }
}

// Formats whose data live in folders or in several files get their new name and companions
// before the translator runs.
TEST_F(Dispatch, TranslatorGetsItsNewNameAndCompanions) {
    // The three values are the first code of a range, the translator to use for it and the last
    // code.
    set_test_format({CODE_VARUNIX, kavo_test::recording_translator, CODE_ASPECT_32BIT});
    struct Case {
        const char* keyword;
        const char* input;
        std::vector<std::string> beside;
        const char* out_name;
        // One flag for each companion slot, in the slot order of the format. A false slot next to
        // a successful import marks an optional file: VARUNIX runs without text. For the WINNMR
        // formats slot 2 is open even when nothing lies beside the input, and job.input is null.
        std::vector<bool> opened;
        bool input_open;
    } cases[] = {
        {"VARUNIX", "sample.fid/fid", {"procpar"}, "$sample.fid", {true, false}, true},
        {"VARUNIX", "s2.fid/fid", {"PROCPAR", "text"}, "$s2.fid", {true, true}, true},
        {"CHEMAGNETICS3", "run.dat/data", {"proc", "acq"}, "$run.dat", {true, true, false}, true},
        {"WINNMR1DOF", "w/lyso.fid", {"lyso.PAR"}, "$lyso.fid", {true, false, true, false}, false},
        {"WINNMR1DNS", "w2/x.1r", {"x.dis", "x.1I"}, "$x.1r", {true, false, true, true}, false},
        {"WINNMRFQS", "w3/x.1r", {}, "$x.1r", {false, false, true, false}, false},
        {"ANALOGIC", "a/x.spc", {}, "$x", {false}, true},
        {"ANALOGIC", "a2/x.spc", {"X.anm"}, "$x", {true}, true},
        {"BRUKNET", "b/XYSAMPLE.FID", {"SAMPLE.FID+"}, "$x", {true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyword << " " << c.input);
        // Without this, called would still be true from the previous case and a translator that
        // never ran would go unnoticed.
        seen = {};
        files({c.input}, "data");
        std::string folder = fs::path(path(c.input)).parent_path().string() + "/";
        for (const auto& b : c.beside) kavo_test::write_file_bytes(folder + b, "x");
        EXPECT_NE(import(c.input, c.keyword), 0) << message;
        ASSERT_TRUE(seen.called);
        EXPECT_EQ(seen.out_path, path("out/") + c.out_name);
        // Only the listed slots are compared, so a shorter list says nothing about the remaining
        // ones.
        for (size_t i = 0; i < c.opened.size(); ++i)
            EXPECT_EQ(seen.files[i], c.opened[i]) << "companion " << i;
        EXPECT_EQ(seen.input_open, c.input_open);
    }
}

// Near misses count as missing: BRUKNET wants SAMPLE.FID+, the input name without its first two
// characters, so XYSAMPLE.FID+ does not help, and x.hdr is no header for OMEGA_TWO_FILE.
TEST_F(Dispatch, MissingCompanionIsNamedAndNothingRuns) {
    set_test_format({CODE_NTDEX, kavo_test::recording_translator, CODE_ASPECT_32BIT});
    struct Case {
        const char* keyword;
        const char* input;
        std::vector<std::string> beside;
        std::string message;
    } cases[] = {
        {"VARUNIX", "v/fid", {"text"}, "Unable to open file pointer for " + path("v/") + "procpar."},
        {"CHEMAGNETICS2", "c2/d", {}, "Unable to open file pointer for " + path("c2/") + "pb."},
        {"CHEMAGNETICS3", "c3/data", {"proc"}, "Unable to open file pointer for " + path("c3/") + "acq."},
        {"WINNMR1DOF", "w/x.fid", {}, "Could not open x.PAR"},
        {"WINNMR1DNS", "w2/x.1r", {"x.DIS"}, "Could not open x.1i"},
        {"WINNMR2DNS", "w3/x.rr", {"x.TIT"}, "Could not open x.DIS"},
        {"BRUKNET", "b/XYSAMPLE.FID", {"XYSAMPLE.FID+"}, "File error for BrukNet data file (Missing]"},
        {"OMEGA_TWO_FILE",
         "o/x.dat",
         {"x.hdr"},
         "Could not open x.hed (or .h), the header of GE Omega two-file data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyword << " " << c.input);
        seen = {};
        services().reset();
        files({c.input}, "data");
        std::string folder = fs::path(path(c.input)).parent_path().string() + "/";
        for (const auto& b : c.beside) kavo_test::write_file_bytes(folder + b, "x");
        EXPECT_EQ(import(c.input, c.keyword), 0);
        EXPECT_FALSE(seen.called);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(services().boxes.empty());
        // A failed import must leave neither a started output nor a temporary file behind.
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_TRUE(fs::is_empty(path("tmp")));
    }
}

// No keyword is given, so the path found by detection has to travel through the job to the
// translator, spelled as on disk (x.HED), and be opened as companion 0.
TEST_F(Dispatch, GeOmegaTwoFileTranslatorReadsTheHeaderTheDetectionFound) {
    all_formats_available();
    files({"x.dat"}, std::string(1024, '\x11'));
    files({"x.HED"});
    ASSERT_EQ(import("x.dat"), CODE_OMEGA_TWO_FILE) << message;
    EXPECT_EQ(seen.code, CODE_OMEGA_TWO_FILE);
    EXPECT_EQ(seen.companion, path("x.HED"));
    EXPECT_TRUE(seen.files[0]);
}

// The keyword BRUKERASPECT on another form of Aspect file translates that form.
TEST_F(Dispatch, AspectKeywordTranslatesTheFormTheMagicWordNames) {
    struct Case {
        std::initializer_list<unsigned char> head;
        // Start of the range served by the recording translator. The last row starts it at
        // CODE_BRUKERASPECTBS, which leaves BRUKERASPECT out: the translator is then reached as
        // that of the single-file copy, while the job keeps the code BRUKERASPECT.
        int16_t first_available;
        int16_t code;
    } cases[] = {
        {{0x47, 0x84, 0xF5}, CODE_BRUKERASPECT, CODE_BRUKERASPECT},
        {{0xF5, 0x84, 0x47, 0x01}, CODE_BRUKERASPECT, CODE_BRUKERASPECTBS},
        {{0xF5, 0x84, 0x47, 0x00}, CODE_BRUKERASPECT, CODE_BRUKNET},
        {{0xC2, 0x05, 0x00}, CODE_BRUKERASPECT, CODE_BRUKERETHERNET},
        {{0x83, 0x93, 0x4D}, CODE_BRUKERASPECT, CODE_ASPECT_32BIT},
        {{0x12, 0x34, 0x56},
         CODE_BRUKERASPECTBS,
         CODE_BRUKERASPECT},  // other words: read as the single-file copy, BRUKERASPECT kept
    };
    // The BRUKNET row needs this companion of XYSAMPLE.DAT. It is written once because all rows
    // reuse the same input name.
    files({"SAMPLE.DAT+"});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " from " << c.first_available);
        seen = {};
        services().reset();
        set_test_format({c.first_available, kavo_test::recording_translator, CODE_ASPECT_32BIT});
        files({"XYSAMPLE.DAT"}, bytes_of(c.head, 100));
        // The keyword is given in lower case here and must still be recognized.
        EXPECT_EQ(import("XYSAMPLE.DAT", "brukeraspect"), c.code);
        EXPECT_TRUE(seen.called);
        EXPECT_EQ(seen.code, c.code);
    }
}
