// Bruker data sets whose parameters or data files lie: each is refused with a message that says
// what is wrong (or imported with a warning naming the value replaced), quickly, without an
// exception and without leaving an output or a scratch file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::param;
using kavo_test::sample_words;
using kavo_test::services;

namespace {

// The refusal texts below end with this. It brings its own line break, so a message is built as
// reason + REFUSED and compared whole with the box the user sees.
const std::string REFUSED = "\nImport refused.";

// Each test writes a small experiment folder, runs the importer on it and then looks at the boxes
// shown, the output file and the scratch files. data_set() has to come before import(), and it
// clears the whole of set/ each time.
class BrukerRefusals : public kavo_test::BrukerImportTest {
   protected:
    // set/1/fid (or ser) beside acqus with `title` and `lines`.
    void data_set(const std::string& title, const std::vector<std::string>& lines, const std::string& data,
                  const char* data_name = "fid") {
        // The folder of the case before has to go: the ser and acqu2s of "empty ser" would
        // otherwise still lie beside the fid of "TD 0".
        fs::remove_all(path("set"));
        // With an empty title the first line is the entire acqus, as the case of random bytes
        // needs. at(0) throws on an empty list, so a case without lines must have a title.
        put("set/1/acqus", title.empty() ? lines.at(0) : kavo_test::bruker_params(title, lines));
        put(std::string("set/1/") + data_name, data);
        // The names are compared as text, not as pointers. A ser also gets an acqu2s of two rows,
        // so the refusal comes from the data file and not from an absent second dimension.
        if (std::string(data_name) == "ser")
            put("set/1/acqu2s", kavo_test::bruker_params(title, {param("TD", "2")}));
    }
    std::string data_path(const char* name = "fid") const { return path(std::string("set/1/") + name); }
};

TEST_F(BrukerRefusals, LyingParametersAndDataFilesAreRefused) {
    // Sixteen 4-byte words are 64 bytes, or eight complex points, in agreement with TD 16. Under
    // DTYPA 2 the same TD would need 16 x 8 = 128 bytes, which is how that lie shows.
    const std::string eight_points = sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const auto td = [](const char* value) { return std::vector<std::string>{param("TD", value)}; };
    const std::string bad_td = "\nis not a number of points." + REFUSED;
    struct Case {
        const char* what;
        std::string title;
        std::vector<std::string> lines;
        std::string data;
        std::string message;
        const char* data_name = "fid";
    } cases[] = {
        {"empty fid", kavo_test::TOPSPIN_21, td("16"), "",
         "The data file\n" + data_path() + "\nholds 0 bytes: not one complete point." + REFUSED},
        {"fid of 7 bytes", kavo_test::TOPSPIN_21, td("16"), std::string(7, '\1'),
         "The data file\n" + data_path() + "\nholds 7 bytes: not one complete point." + REFUSED},
        {"empty ser", kavo_test::UNIX_TITLE, td("16"), "",
         "The data file\n" + data_path("ser") + "\nholds 0 bytes: not one complete point." + REFUSED, "ser"},
        {"TD 0", kavo_test::TOPSPIN_21, td("0"), eight_points, "##$TD= 0 in acqus" + bad_td},
        {"TD negative", kavo_test::TOPSPIN_21, td("-16"), eight_points, "##$TD= -16 in acqus" + bad_td},
        {"TD NaN", kavo_test::TOPSPIN_21, td("nan"), eight_points, "##$TD= nan in acqus" + bad_td},
        {"TD text", kavo_test::UNIX_TITLE, td("many"), eight_points, "##$TD= many in acqus" + bad_td},
        {"TD 3.7", kavo_test::TOPSPIN_21, td("3.7"), eight_points, "##$TD= 3.7 in acqus" + bad_td},
        {"acqus with its title only",
         kavo_test::TOPSPIN_21,
         {},
         eight_points,
         "acqus gives no ##$TD" + bad_td},
        {"acqus of random bytes",
         "",
         {std::string("\x93\x07\xff\x12\x00\x41\xfe\x80\x0a\x33", 10)},
         eight_points,
         "acqus gives no ##$TD" + bad_td},
        {"BYTORDA NaN",
         kavo_test::TOPSPIN_21,
         {param("BYTORDA", "nan"), param("TD", "16")},
         eight_points,
         "##$BYTORDA= nan in acqus\nis not a byte order (0 little-endian, 1 big-endian)." + REFUSED},
        {"BYTORDA text",
         kavo_test::UNIX_TITLE,
         {param("BYTORDA", "big"), param("TD", "16")},
         eight_points,
         "##$BYTORDA= big in acqus\nis not a byte order (0 little-endian, 1 big-endian)." + REFUSED},
        {"DTYPA 2 on integer data",
         kavo_test::TOPSPIN_21,
         {param("DTYPA", "2"), param("TD", "16")},
         eight_points,
         "##$DTYPA= 2 says 8-byte samples, but the data file\n" + data_path() +
             "\nholds 64 bytes, as 16 words of 4 bytes would;\nits samples are not 8-byte values." + REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_set(c.title, c.lines, c.data, c.data_name);
        // The boxes are gathered by the services, so without the reset a case would also see those
        // of the cases before it.
        services().reset();
        EXPECT_EQ(import(std::string("set/1/") + c.data_name), 0);
        // The whole list is compared: a second box, or none, fails as a wrong text does.
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(out_path)) << "no output";
        EXPECT_FALSE(scratch_left());
    }
}

// SW or SFO1 that no axis can use is replaced by 1.0, and the warning names the value replaced.
TEST_F(BrukerRefusals, UnusableAxisValuesAreReplacedWithAWarning) {
    // The sweep expected follows from both parameters: SW is in ppm, so 10 ppm at the replacement
    // of 1.0 MHz is 10 Hz. A replaced SW is 1.0 Hz as it stands and is not multiplied by the 400
    // MHz.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string warning;
        float frequency, sweep;
    } cases[] = {
        {"SFO1 0",
         {param("SFO1", "0"), param("SW", "10"), param("TD", "8")},
         "##$SFO1= 0 in acqus\nis not a frequency: 1.0 MHz is used instead.",
         1.0f,
         10.0f},
        {"SFO1 NaN",
         {param("SFO1", "nan"), param("SW", "10"), param("TD", "8")},
         "##$SFO1= nan in acqus\nis not a frequency: 1.0 MHz is used instead.",
         1.0f,
         10.0f},
        {"SW inf",
         {param("SFO1", "400"), param("SW", "inf"), param("TD", "8")},
         "##$SW= inf in acqus\nis not a sweep width: 1.0 Hz is used instead.",
         400.0f,
         1.0f},
        {"SW text",
         {param("SFO1", "400"), param("SW", "wide"), param("TD", "8")},
         "##$SW= wide in acqus\nis not a sweep width: 1.0 Hz is used instead.",
         400.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_set(kavo_test::TOPSPIN_21, c.lines, sample_words({1, 2, 3, 4, 5, 6, 7, 8}));
        services().reset();
        // The header is worth reading after a successful import alone, so a refusal ends the test
        // here and prints its message.
        ASSERT_EQ(import("set/1/fid"), CODE_TOPSPIN) << message;
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.warning});
        EXPECT_FLOAT_EQ(translated.header.frequency[0], c.frequency);
        EXPECT_FLOAT_EQ(translated.header.sweep_width[0], c.sweep);
    }
}

// TD = 2^31 - 1 beside a sparse fid of 4 GiB: the data set would be 4 GB, more than a native file
// holds. Refused before a sample is read, without an allocation of that size.
TEST_F(BrukerRefusals, AHugeTdBesideAHugeSparseFidIsRefusedAtOnce) {
    data_set(kavo_test::TOPSPIN_21, {param("TD", "2147483647")}, "");
    // Lengthening the empty fid gives it a size without writing data. The shift is done in 64 bits
    // because 4 << 30 = 4294967296 does not fit an int.
    ASSERT_EQ(::truncate(data_path().c_str(), int64_t{4} << 30), 0);
    services().reset();
    // The steady clock is used because a change of the system time cannot move it. The time bound
    // would show a reader that goes through the 4 GiB before it refuses.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(import("set/1/fid"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The file, not TD, sets the size named: 2^32 bytes are 2^30 words, fewer than the 2^31 - 1 of
    // TD, and two words a point leave 2^29 = 536870912 points.
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"Data set too large: the sizes 536870912 x 1 x 1 x 1 points do not fit a "
                                 "native data file." +
                                 REFUSED});
    EXPECT_FALSE(fs::exists(out_path));
    EXPECT_FALSE(scratch_left());
}

}  // namespace
