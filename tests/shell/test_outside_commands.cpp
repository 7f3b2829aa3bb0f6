// The commands that reach outside the data set: the CSA powder pattern, the FID as sound,
// uuencode/uudecode, SENDKEY, WP, the debug flag, deleting files, and the mail and time
// libraries.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/units.h"
#include "display/view_context.h"
#include "platform/dc_recording.h"
#include "platform/system.h"
#include "resources/menu_ids.h"
#include "shell/csa.h"
#include "shell/macros.h"
#include "shell/system_commands.h"
#include "shell/uucode.h"
#include "support/temp_dir.h"
#include "test_inline_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::InlineTest;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// Fixture that gives each test a private work folder and points both root_path and data_dir at it,
// so bare file names, the replies that quote full paths and the library lookup all resolve there.
// Both globals are plain buffers shared with the program, hence the copies kept in the private
// members.
class OutsideCommands : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        std::snprintf(kept_root_, PATH_SIZE, "%s", root_path);
        // The trailing slash is needed: at() only appends the name, and data_dir is used as a
        // prefix in the same way. As a result at("") is the folder itself.
        folder_ = dir().string() + "/work/";
        fs::create_directories(folder_);
        std::snprintf(root_path, PATH_SIZE, "%s", folder_.c_str());
        // A bare name is a file of the data folder.
        std::snprintf(kept_data_, PATH_SIZE, "%s", data_dir);
        std::snprintf(data_dir, PATH_SIZE, "%s", folder_.c_str());
        // Requests are logged globally, and the FP test looks at the last one, so a test starts
        // with an empty log.
        clear_system_requests();
    }
    void TearDown() override {
        std::snprintf(root_path, PATH_SIZE, "%s", kept_root_);
        std::snprintf(data_dir, PATH_SIZE, "%s", kept_data_);
        InlineTest::TearDown();
    }
    std::string at(const std::string& name) const { return folder_ + name; }
    // Types nothing: the line goes straight to interpret() behind the ">" prompt. The box log is
    // emptied first, so boxes() afterwards holds what this command raised. In these tests 1 means
    // done, 0 refused and 2 a usage that was asked for.
    int run(const std::string& line) {
        clear_box_log();
        return interpret((">" + line).c_str());
    }
    // The reply appended after the typed line.
    std::string reply(const std::string& line) const { return this->line().substr(line.size()); }

    std::string folder_;

   private:
    char kept_root_[PATH_SIZE] = "";
    char kept_data_[PATH_SIZE] = "";
};

// ---- CSA ---------------------------------------------------------------------------------------------

// The pattern computed the plain way: every orientation's line added to every point in turn.
std::vector<float> reference_pattern(float sxx, float syy, float szz, float amplitude, float width, int n) {
    std::vector<float> out(size_t(n), 0.0f);
    const float F = headerA.frequency[0];
    // The steps give 315 values of theta (0 to 3.14) and 63 of phi (0 to 6.2), so 19845 lines are
    // added to each point. That is slow but has no shortcuts, which is what makes it usable as a
    // reference.
    for (double theta = 0; theta < M_PI; theta += double(0.01f)) {
        const float s = float(std::sin(theta)), ct = float(std::cos(theta));
        // sin(theta) weights each orientation by the area it stands for on the sphere, so the
        // poles count for nothing. zz does not depend on phi and is worked out once per theta.
        const float w = s / float(M_PI) * amplitude, zz = ct * ct * szz;
        for (double phi = 0; phi < 2 * M_PI; phi += double(0.1f)) {
            const float cp = float(std::cos(phi)), sp = float(std::sin(phi));
            // Line centre in Hz: the tensor projected on this direction, taken from 1 and scaled
            // by -F. With a zero tensor each orientation lands on -F, for example -100 Hz at F =
            // 100.
            const float c = -F * (1.0f - cp * cp * sxx * (s * s) - sp * sp * syy * (s * s) - zz);
            for (int i = 0; i < n; ++i) {
                const float f = point_to_hz(float(i), headerA.sweep_width[0], n, headerA.offset[0]);
                // Lorentzian with its top, w / width², at f = c and half of that at a distance of
                // width, so width is the half width at half height. It must not be 0, or a point
                // exactly at c would divide by zero.
                out[size_t(i)] += w / (width * width + (f - c) * (f - c));
            }
        }
    }
    return out;
}

// Copies the real parts of the current pattern; a null pattern gives an empty vector, which the
// size checks of the callers then catch.
std::vector<float> csa_reals() {
    long n = 0;
    const fcomplex* p = get_CSA_pattern(&n);
    std::vector<float> out;
    for (long i = 0; p && i < n; ++i) out.push_back(p[i].real());
    return out;
}

TEST_F(OutsideCommands, CSAWordsAndTheUsage) {
    const std::string usage = "  -- Useage: csa <sigma_xx> <sigma_yy> <sigma_zz> <width>";
    // Asked for, the usage is the reply of a command that is done; after words that make no
    // command it is the reply of a refusal.
    for (const char* words : {"CSA", "CSA ?", "CSA /?", "CSA 10 20"}) {
        SCOPED_TRACE(words);
        const bool asked = std::strchr(words, '?') != nullptr;
        EXPECT_EQ(run(words), asked ? 2 : 0);
        EXPECT_EQ(reply(std::string(">") + words), usage);
    }
    EXPECT_EQ(is_CSA_on(), 0);
    // The pattern gets as many points as the data set has when it is computed, so this fixes the
    // 64 expected below.
    make_fid(64);
    EXPECT_EQ(run("CSA width"), 0);
    // The name is matched without regard to case. The same word with no value was refused just
    // above.
    EXPECT_EQ(run("CSA Width 10"), 1);
    EXPECT_EQ(get_CSA_pattern(nullptr), nullptr) << "a named value computes nothing";
    // After "CSA 10 20" sigma_xx and sigma_yy are 10 and 20: "on" uses them with the width of 10.
    EXPECT_EQ(run("CSA sigma_zz -55"), 1);
    // A refused value keeps the one before it: a word too many, a text.
    EXPECT_EQ(run("CSA sigma_zz 7 8"), 0);
    EXPECT_EQ(reply(">CSA sigma_zz 7 8"), "   CSA sigma_zz: one word too many, \"8\"");
    EXPECT_EQ(run("CSA sigma_zz abc"), 0);
    EXPECT_EQ(run("CSA on"), 1);
    EXPECT_EQ(is_CSA_on(), 1);
    // The reference uses -55, so a 7 or a zero left behind by one of the refused sigma_zz lines
    // would show up as a different curve. 1000 is the amplitude in force when no command names
    // one.
    const std::vector<float> expected = reference_pattern(10, 20, -55, 1000, 10, 64);
    ASSERT_EQ(csa_reals().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(csa_reals()[i], expected[i], 1e-4f * std::fabs(expected[i]) + 1e-6f) << i;
    EXPECT_EQ(run("CSA off"), 1);
    EXPECT_EQ(is_CSA_on(), 0);
    EXPECT_EQ(csa_reals().size(), 64u) << "off keeps the pattern";
}

TEST_F(OutsideCommands, CSAMatchesThePlainComputationAndCentresAZeroTensorAtMinusF) {
    make_fid(256);
    headerA.frequency[0] = 10.0f;
    headerA.sweep_width[0] = 2000.0f;
    headerA.offset[0] = 50.0f;
    // Four numbers set the tensor and the width and compute at once, without "on". At F = 10 the
    // principal values put the edges at -10·(1-3) = 20, -10·(1-0) = -10 and -10·(1+55) = -560 Hz.
    EXPECT_EQ(run("CSA 3 0 -55 40"), 1);
    const std::vector<float> got = csa_reals(), expected = reference_pattern(3, 0, -55, 1000, 40, 256);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 1e-5 * std::fabs(expected[i]) + 1e-12) << "point " << i;

    headerA.frequency[0] = 100.0f;
    // Clearing leaves a zero tensor, so the whole pattern collapses into one line at -F; "on" is
    // then needed to compute it.
    EXPECT_EQ(run("CSA clear"), 1);
    EXPECT_EQ(run("CSA on"), 1);
    const std::vector<float> line = csa_reals();
    const auto peak = std::max_element(line.begin(), line.end()) - line.begin();
    const float peak_hz = point_to_hz(float(peak), 2000.0f, 256, 50.0f);
    // The maximum can only fall on a point, so the allowed error is one point spacing, 2000 / 255,
    // about 7.8 Hz.
    EXPECT_NEAR(peak_hz, -100.0f, 2000.0f / 255);
    // Ten points to either side should be equally high. The true centre lies between two points,
    // which makes them differ a little, hence the 20 percent.
    EXPECT_NEAR(line[size_t(peak) - 10], line[size_t(peak) + 10], 0.2f * line[size_t(peak) + 10])
        << "one symmetric line";
}

TEST_F(OutsideCommands, CSAOverlayStaysWithinItsPatternAndHonoursTheLayout) {
    make_fid(64);
    ASSERT_EQ(run("CSA 3 0 -55 40"), 1);
    make_fid(2048);  // a bigger data set loaded afterwards: the pattern keeps its 64 points
    EXPECT_EQ(csa_reals().size(), 64u);
    // Paints the overlay into a recording context under the given layout and returns the number of
    // polyline points and of texts. It leaves display_layout changed, so the test sets it back to
    // 0 at its end.
    auto polyline_points = [](int layout) {
        show.display_layout = layout;
        recording_dc dc;
        paint_CSA(view(), dc, 400, 300);
        size_t texts = 0, points = 0;
        for (const dc_record& r : dc.records()) {
            texts += r.op == dc_op::text_out;
            if (r.op == dc_op::polyline) points += r.points.size();
        }
        return std::make_pair(points, texts);
    };
    EXPECT_EQ(polyline_points(0), std::make_pair(size_t(0), size_t(0)));
    const auto [points, texts] = polyline_points(1);
    EXPECT_GT(points, 0u);
    // The bound is the pattern's own length, not the 2048 points of the data now loaded; drawing
    // by the latter would read past the end of the pattern. The check before it keeps an empty
    // drawing from passing.
    EXPECT_LE(points, 64u);
    EXPECT_EQ(texts, 6u);
    show.display_layout = 0;
}

// ---- FP ----------------------------------------------------------------------------------------------

uint32_t le32(const std::string& b, size_t at) {
    // Each char goes through uint8_t first, since a signed char of 0xff would otherwise widen to
    // 0xffffffff and spoil the upper bytes. The bytes 10 27 00 00 (hex) give 10000.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

TEST_F(OutsideCommands, FPWritesAMonoEightBitWaveAndPlaysIt) {
    make_fid(1024);
    headerA.sweep_width[0] = 5000.0f;
    for (int i = 0; i < 1024; ++i)
        show.cvNMRdata[i] = fcomplex(i == 3 ? 256.0f : i == 5 ? -128.0f : 64.0f, 0);
    EXPECT_EQ(run("FP"), 1);
    const std::string wav = temp_folder() + "/fid.wav";
    const std::string b = read_file_bytes(wav);
    ASSERT_EQ(b.size(), 44u + 1024u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length: 1068 - 8 = 1060.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1);       // PCM
    EXPECT_EQ(le16(b, 22), 1);       // one channel
    EXPECT_EQ(le32(b, 24), 10000u);  // 2 x SW
    EXPECT_EQ(le32(b, 28), 10000u);
    EXPECT_EQ(le16(b, 32), 1);
    EXPECT_EQ(le16(b, 34), 8);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(le32(b, 40), 1024u);
    // step = (256 + 128) / 256 = 1.5: 64 -> 42, -128 -> 85, the loudest held at 255.
    EXPECT_EQ(uint8_t(b[44 + 0]), 42);
    // 256 / 1.5 = 170.67, cut to 170. The fraction is dropped, and so is the sign: -128 comes out
    // as 85, not as a value below the middle.
    EXPECT_EQ(uint8_t(b[44 + 3]), 170);
    EXPECT_EQ(uint8_t(b[44 + 5]), 85);
    ASSERT_FALSE(system_requests().empty());
    EXPECT_EQ(system_requests().back().kind, "sound");
    EXPECT_EQ(system_requests().back().detail, wav);

    // Real parts of 0 make the range, and with it the step, zero; the result must be silence and
    // not a division by zero. The imaginary parts of 1 show that only the real part is heard.
    for (int i = 0; i < 1024; ++i) show.cvNMRdata[i] = fcomplex(0, 1);
    EXPECT_EQ(run("FP"), 1);
    EXPECT_EQ(read_file_bytes(wav).substr(44), std::string(1024, '\0'));

    headerA.sweep_width[0] = 0.4f;  // 2 x SW below one sample a second
    // The file and the requests of the earlier runs have to go first, or the checks that nothing
    // was written or played would see those.
    fs::remove(wav);
    clear_system_requests();
    run("FP");
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_TRUE(system_requests().empty());
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(OutsideCommands, FPHoldsTheLoudestSampleAtTheTop) {
    make_fid(4);
    for (int i = 0; i < 4; ++i) show.cvNMRdata[i] = fcomplex(i == 2 ? 100.0f : 0.0f, 0);
    headerA.sweep_width[0] = 1000.0f;
    EXPECT_EQ(run("FP"), 1);
    // The step is 100 / 256 = 0.390625, so the sample of 100 comes to 256, one more than a byte
    // holds; uncapped it would wrap to 0. The explicit length 4 is needed because the text
    // contains zero bytes.
    EXPECT_EQ(read_file_bytes(temp_folder() + "/fid.wav").substr(44), std::string("\0\0\xff\0", 4));
}

// ---- uuencode and uudecode ----------------------------------------------------------------------------

TEST_F(OutsideCommands, UuencodeLinesAndTheRoundTrip) {
    write_file_bytes(at("cat.bin"), "Cat");
    write_file_bytes(at("empty.bin"), "");
    // Sets mode 640 explicitly, because the begin line carries the permissions of the input file.
    fs::permissions(at("cat.bin"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(run("uuencode cat.bin cat.uu"), 1);
    // "#" is 32 + 3, the byte count. The 24 bits of "Cat" split into 16, 54, 5 and 52, and adding
    // 32 to each gives "0V%T". The line with a single blank has count 0 and closes the data.
    EXPECT_EQ(read_file_bytes(at("cat.uu")), "begin 640 " + at("cat.uu") + "\n#0V%T\n \nend\n");
    EXPECT_EQ(run("UU empty.bin empty.uu"), 1);
    // Skips the begin line, whose mode for this file depends on the umask of whoever runs the
    // test.
    EXPECT_EQ(read_file_bytes(at("empty.uu")).substr(read_file_bytes(at("empty.uu")).find('\n') + 1),
              " \nend\n");

    std::string bytes;
    // At the usual 45 bytes a line, 1000 bytes make 22 full lines and a rest of 10, which is no
    // multiple of 3, so the round trip also covers a padded last group.
    for (int i = 0; i < 1000; ++i) bytes += char((i * 37 + i / 7) & 0xff);
    write_file_bytes(at("data.bin"), bytes);
    EXPECT_EQ(run("uuencode data.bin " + at("data.uu")), 1);
    EXPECT_EQ(run("uudecode data.uu back.bin"), 1);
    EXPECT_EQ(read_file_bytes(at("back.bin")), bytes);
}

// A refusal does not mean that no file is left: data decoded before the fault stays in the output,
// and only a missing begin line prevents the file. Backquote decodes to 0 because (96 - 32) & 63
// is 0, and "M" claims 45 bytes where four characters supply 3.
TEST_F(OutsideCommands, UudecodeFaultsAndOddLines) {
    const struct {
        const char* name;
        std::string text;
        int result;
        std::string reply;
        std::string decoded;  // "-": no file written
    } cases[] = {
        {"missing end", "begin 644 x\n#0V%T\n \n", 0, "   No end line\n", "Cat"},
        {"backquotes for 0", "begin 644 x\n#0V%T\n`\nend\n", 1, "", "Cat"},
        {"zeros as backquote", "begin 644 x\n#````\n \nend\n", 1, "", std::string(3, '\0')},
        {"blank stripped from the last line", "begin 644 x\n#0V%T\n\nend\n", 1, "", "Cat"},
        {"line shorter than it claims", "begin 644 x\nM0V%T\n \nend\n", 1, "", "Cat"},
        {"no begin", "#0V%T\n \nend\n", 0, "No begin line\n", "-"},
        {"ends before its last line", "begin 644 x\n#0V%T\n", 0, "   Short file\n", "Cat"},
        {"CR LF line ends", "begin 644 x\r\n#0V%T\r\n \r\nend\r\n", 1, "", "Cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file_bytes(at("in.uu"), c.text);
        // Without this, the output of the previous case could satisfy the check of this one.
        fs::remove(at("out.bin"));
        EXPECT_EQ(run("uudecode in.uu out.bin"), c.result);
        EXPECT_EQ(reply(">uudecode in.uu out.bin"), c.reply);
        if (c.decoded == "-")
            EXPECT_FALSE(fs::exists(at("out.bin")));
        else
            EXPECT_EQ(read_file_bytes(at("out.bin")), c.decoded);
    }
}

// The replies quote the resolved path, not the name as typed. The last case gives the folder
// itself as input, which is answered like a file that does not exist.
TEST_F(OutsideCommands, UuReplies) {
    const struct {
        std::string line;
        int result;
        std::string reply;
    } cases[] = {
        {"uuencode one", 0, "   Usage - uuencode [FileIn] [FileOut]"},
        {"uudecode", 0, "   Usage - uudecode [FileIn] [FileOut]"},
        {"uuencode gone.bin x.uu", 0, "   File - " + at("gone.bin") + " - not found."},
        {"uudecode gone.uu x.bin", 0, "File - " + at("gone.uu") + " - not found."},
        {"uuencode " + at("") + " x.uu", 0, "   File - " + at("") + " - not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(reply(">" + c.line), c.reply);
    }
    // A bare name in a data folder too deep for it is refused, never cut.
    std::snprintf(data_dir, PATH_SIZE, "/%s/", std::string(PATH_SIZE - 8, 'd').c_str());
    // The folder is PATH_SIZE - 6 characters long, so adding the seven of "cat.bin" makes
    // PATH_SIZE + 1. TearDown puts data_dir back.
    EXPECT_EQ(run("uuencode cat.bin cat.uu"), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

// ---- SENDKEY, WP, NB, DELETEFILE ----------------------------------------------------------------------

TEST_F(OutsideCommands, SendkeyTypesALowerCaseLetterOnly) {
    const std::string usage = "  Usage: SendKey [KEY] [OPTION (Alt/Ctrl/Shift)]";
    for (const char* words : {"SENDKEY", "SENDKEY A", "SENDKEY 1"}) {
        SCOPED_TRACE(words);
        EXPECT_EQ(run(words), 0);
        EXPECT_EQ(reply(std::string(">") + words), usage);
    }
    EXPECT_EQ(run("SENDKEY a shift"), 0);
    EXPECT_EQ(reply(">SENDKEY a shift"), "  Unregconized OPTION");

    set_two_letter_mode(0);
    // Goes through the keyboard path rather than run(), since the key that is sent has to arrive
    // in the next command line, where it shows as a capital.
    type("SENDKEY a\r");
    EXPECT_EQ(line(), ">A");
}

TEST_F(OutsideCommands, WPShowsTheFoldersInOneBox) {
    std::snprintf(data_dir, PATH_SIZE, "/d/");
    std::snprintf(path_now(import_dir), PATH_SIZE, "/i/");
    std::snprintf(path_now(macro_dir), PATH_SIZE, "/m/");
    char temp[PATH_SIZE];
    // Only the folder part of the temporary file's path is shown by the command, so the name and
    // extension are not asked for.
    split_path(path_now(temp_file_path), temp, nullptr, nullptr);
    EXPECT_EQ(run("WP"), 1);
    EXPECT_EQ(boxes(), Strings{"KAVO Root Path =   " + folder_ +
                               "\nData Path =   /d/\nImport Path = /i/\nTemp File Path = " + temp +
                               "\nDefault Macro Path = /m/\n"});
}

TEST_F(OutsideCommands, NBSwitchesTheDebugFlag) {
    set_debug_messages(0);
    run("NB");
    EXPECT_EQ(get_debug_messages(), 1);
    run("NB");
    EXPECT_EQ(get_debug_messages(), 0);
    set_debug_messages(2);  // as KAVOBUG=2 leaves it
    run("NB");
    // Any value other than 0 is switched to 0, so 2 does not become 1 or 3.
    EXPECT_EQ(get_debug_messages(), 0);
}

TEST_F(OutsideCommands, DeleteFileTakesMatchingFilesButNoFolder) {
    // A folder whose name fits the pattern, to prove that a match alone is not enough for
    // deletion.
    fs::create_directories(at("x/sub.tmp"));
    for (const char* name : {"a.tmp", "b.tmp", "c.TMP", "keep.dat"})
        write_file_bytes(at(std::string("x/") + name), "x");
    const std::string macro = at("del.mac");
    write_file_bytes(macro, "KAVOMACRO\nDO DELETEFILE " + at("x/*.tmp") + "\n");
    run_macro(hWndMain, macro.c_str());
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(at("x"))) left.push_back(e.path().filename());
    // The order of a directory listing is unspecified. Sorted by bytes, the capital in "c.TMP"
    // plays no part, as the first letters already differ; that file survives because the pattern
    // is matched with regard to case.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Strings{"c.TMP", "keep.dat", "sub.tmp"}));
    EXPECT_EQ(delete_matching_files("DO DELETEFILE", at("x/*.none").c_str()).reason(),
              "DO DELETEFILE " + at("x/*.none") + ": no file matches");

    // Scripts the file chooser that DE opens. The chosen file is deleted with result 1, while a
    // cancelled chooser gives 0.
    headless::answer_open_file(at("x/keep.dat"));
    EXPECT_EQ(run("DE"), 1);
    EXPECT_FALSE(fs::exists(at("x/keep.dat")));
    headless::cancel_chooser("open");
    EXPECT_EQ(run("DE"), 0);
}

// ---- The outside libraries -------------------------------------------------------------------------------

TEST_F(OutsideCommands, MailAndTimeLibrariesFromTheProgramFolder) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", at("a.dat").c_str());
    data_modified = 0;
    // Both calls share their results: 0 when the library cannot be found, 1 when it did its work,
    // -1 when it is there but lacks the expected entries.
    EXPECT_EQ(email_file(hWndMain, fileA_name), 0) << "no library";
    EXPECT_EQ(do_NetTime(hWndMain), 0);

    // The work folder is root_path here, so copying the libraries into it is what makes them
    // available.
    fs::copy_file(KAVO_FAKE_MAIL_LIBRARY, at("libSendMail.so"));
    fs::copy_file(KAVO_FAKE_TIME_LIBRARY, at("libNetTime.so"));
    const std::string log = at("mail.log");
    setenv("KAVO_FAKE_MAIL_LOG", log.c_str(), 1);
    EXPECT_EQ(email_file(hWndMain, fileA_name), 1);
    // Unset before the log is read and before EF runs, so the log path is in the environment for
    // the first sending only.
    unsetenv("KAVO_FAKE_MAIL_LOG");
    EXPECT_EQ(read_file_bytes(log), ";|" + at("a.dat") + "|a.dat");
    EXPECT_EQ(run("EF"), 1);
    EXPECT_EQ(boxes(), Strings{});

    headless::command(IDM_NET_TIME);
    ASSERT_TRUE(settle());
    EXPECT_EQ(do_NetTime(hWndMain), 1);

    // The old copies must be removed first, because copy_file fails on an existing target. The -1
    // afterwards also shows that the earlier libraries are not still in use.
    fs::remove(at("libSendMail.so"));
    fs::remove(at("libNetTime.so"));
    fs::copy_file(KAVO_NO_ENTRIES_LIBRARY, at("libSendMail.so"));
    fs::copy_file(KAVO_NO_ENTRIES_LIBRARY, at("libNetTime.so"));
    EXPECT_EQ(email_file(hWndMain, fileA_name), -1);
    EXPECT_EQ(do_NetTime(hWndMain), -1);
    EXPECT_EQ(boxes(), Strings{});
}

}  // namespace
