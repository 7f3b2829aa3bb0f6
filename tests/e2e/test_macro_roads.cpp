// Macros that run other macros, in the program started in-process: a called 2D macro gives the
// two-letter mode back as it found it, the README's 2D road runs as one macro and as lines typed
// in the window, and a macro that starts itself as its last line goes round until it is stopped.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/native_fixture.h"
#include "road_fixture.h"
#include "shell/subroutines.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

std::string shipped_macro(const std::string& name) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR "/MAC/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes after the Ctrl-Z that ends a type-3 header: the slices.
std::string data_of(const std::string& file) {
    const std::string bytes = read_file_bytes(file);
    const size_t binary = bytes.find("IEEE32L");
    const size_t end = binary == std::string::npos ? binary : bytes.find('\x1a', binary);
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}

// The first `n` floats of `bytes` (fewer when it is shorter).
std::vector<float> floats(const std::string& bytes, size_t n) {
    std::vector<float> v(std::min(n, bytes.size() / sizeof(float)));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

class MacroRoads : public kavo_test::RoadTest {
   protected:
    // Eight rows of 256 points as a native file; its path.
    std::string write_rows() {
        const std::string file = path("DATA/rows.dat");
        write_file_bytes(file, kavo_test::small_2d_fid_bytes());
        return file;
    }

    // Runs the macro `file` from its start, as Ctrl+F or the start-up would, until the loop rests.
    void run_loaded(const std::string& file) {
        std::snprintf(path_now(macro_file_name), PATH_SIZE, "%s", file.c_str());
        ASSERT_EQ(load_macro_file(hWndMain), 1);
        ASSERT_TRUE(settle());
    }
};

// The 2D macros switch two-letter commands off for their own lines and give back the mode they
// found, whether a macro calls them (in either mode) or the user runs them from the window.
TEST_F(MacroRoads, The2DMacrosLeaveTheTwoLetterModeAsTheyFoundIt) {
    const std::string rows = write_rows();
    const std::string magnitude = path("MAC/2d_magnitude.mac");
    write_file_bytes(magnitude, shipped_macro("2d_magnitude.mac"));
    ASSERT_TRUE(start(""));
    enum road { CALLED_IN_TWO_LETTER_MODE, CALLED_WITH_ENTER, TYPED_RU };
    struct {
        const char* name;
        road by;
        int mode_before;
    } cases[] = {
        {"called by a macro in two-letter mode (RU picks the file)", CALLED_IN_TWO_LETTER_MODE, 1},
        {"called by a macro whose commands wait for Enter", CALLED_WITH_ENTER, 0},
        {"RU typed in the window in two-letter mode", TYPED_RU, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_two_letter_mode(0);
        headless::type("GA " + rows + "\r");
        ASSERT_TRUE(settle());
        ASSERT_EQ(headerA.points[1], 8);
        // The rows file's native header records no scheme: PT gives it its own.
        headless::type("PT 2D_MAGNITUDE\r");
        ASSERT_TRUE(settle());
        set_two_letter_mode(c.mode_before);
        if (c.by != CALLED_WITH_ENTER) headless::answer_open_file(magnitude);
        if (c.by == TYPED_RU) {
            headless::type("RU");
            ASSERT_TRUE(settle());
        } else {
            const std::string ru = c.by == CALLED_IN_TWO_LETTER_MODE ? "RU," : "RU 2d_magnitude.mac,";
            // The line after RU shows that the caller went on in its own mode.
            run_loaded(write_macro("wrapper.mac", {"KAVOMACRO", ru, "IV,"}));
        }
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        EXPECT_EQ(headerA.points[1], 32) << "the F1 zero filling ran";
        EXPECT_EQ(get_two_letter_mode(), c.mode_before);
        EXPECT_EQ(macro_running, 0);
        data_modified = 0;
    }
}

// The README's example: IM of the raw set, RU of the scheme's macro, SA; as one macro file (whose
// lines end with commas) and as lines typed in the window after 2F. Both save the same spectrum.
TEST_F(MacroRoads, TheReadmes2DRoadRunsAsOneMacroAndAsTypedLines) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path link = dir() / "cosy";
    fs::create_directory_symlink(
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_cosy/cyclosporin_cosy/1"), link);
    write_file_bytes(path("MAC/2d_magnitude.mac"), shipped_macro("2d_magnitude.mac"));
    const std::string ser = (link / "ser").string();
    const std::string by_macro = path("DATA/by-macro.dat"), typed = path("DATA/typed.dat");
    ASSERT_TRUE(
        run_macro(write_macro("readme.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + ser + ",",
                                             "RU 2d_magnitude.mac,", "SA " + by_macro + ","})));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    const std::string spectrum = data_of(by_macro);
    EXPECT_FALSE(spectrum.empty());

    set_two_letter_mode(1);
    data_modified = 0;
    for (const std::string& line : {std::string("2F"), "IM " + ser + "\r",
                                    std::string("RU 2d_magnitude.mac\r"), "SA " + typed + "\r"}) {
        SCOPED_TRACE(line);
        headless::type(line);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(get_two_letter_mode(), 0) << "as 2F left it";
    // The points of the set (the tailers after them differ: each road logs its own commands),
    // equal to the last bits an FFT plan may change.
    const size_t values = size_t(headerA.points[0]) * size_t(headerA.points[1]) * 2;
    const std::vector<float> a = floats(spectrum, values), b = floats(data_of(typed), values);
    ASSERT_EQ(a.size(), values);
    ASSERT_EQ(b.size(), values);
    float top = 0;
    for (float v : a) top = std::max(top, std::fabs(v));
    for (size_t i = 0; i < values; ++i) ASSERT_NEAR(b[i], a[i], 1e-5f * top) << i;
}

// A macro that starts itself as its last line takes its own place and goes round, never deeper,
// until Ctrl+Q stops it; RU of itself before its last line is a call, refused past the limit.
TEST_F(MacroRoads, AMacroThatRunsItselfLastGoesRoundUntilStopped) {
    ASSERT_TRUE(start(""));
    set_two_letter_mode(0);
    const std::string self = path("MAC/self.mac");
    write_file_bytes(self, "KAVOMACRO\nLOOP 2 1\nRU " + self + ",\n");
    run_loaded(self);
    EXPECT_EQ(macro_running, 0);
    EXPECT_EQ(headless::status_text(0), "RU " + self + ": macros may call each other only 16 deep.");

    write_file_bytes(self, "KAVOMACRO\nIV,\nRU " + self + ",\n; nothing more\n");
    std::snprintf(path_now(macro_file_name), PATH_SIZE, "%s", self.c_str());
    ASSERT_EQ(load_macro_file(hWndMain), 1);
    EXPECT_FALSE(headless::pump(20000).settled) << "the macro goes round";
    EXPECT_EQ(macro_running, 1);
    EXPECT_LE(get_macro_line_number(), 4);
    abort_all(hWndMain);
    ASSERT_TRUE(settle());
    EXPECT_EQ(macro_running, 0);
}

}  // namespace
