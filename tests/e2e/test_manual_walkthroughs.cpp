// The manual's walkthroughs as a user follows them: first_1d.html step by step in the window, with
// the keys and mouse gestures the page names, and its macro as the page prints it in a batch run;
// first_2d.html from the raw set to the contour plot, its scroll bar and the saved set. Each step
// is checked against what the page says it does.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "analysis/state.h"
#include "data/array.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/subroutine_state.h"
#include "data/undo.h"
#include "display/mapping.h"
#include "display/scale_settings.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "processing/phase.h"
#include "resources/input_boxes.h"
#include "resources/menu_ids.h"
#include "road_fixture.h"
#include "shell/main_window.h"
#include "shell/subroutines.h"
#include "support/raw_2d_sets.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::point_ppm;

// Half a point of the example's axis is 0.0012 ppm; a line's peak lies within two points.
constexpr double PPM_TOLERANCE = 0.005;

std::string read_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string manual_page(const std::string& name) {
    return read_text(KAVO_SOURCE_DIR "/docs/manual/" + name);
}

// The text of the first <pre> after `after` on a page, its entities turned back into characters.
std::string printed_block(const std::string& page, const std::string& after) {
    const size_t at = page.find(after);
    const size_t open = page.find("<pre>", at == std::string::npos ? 0 : at);
    const size_t close = page.find("</pre>", open);
    if (at == std::string::npos || open == std::string::npos || close == std::string::npos) return {};
    std::string text = page.substr(open + 5, close - open - 5);
    for (const auto& [entity, c] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t p; (p = text.find(entity)) != std::string::npos;) text.replace(p, entity.size(), c);
    return text;
}

// The point of dimension 1 nearest `ppm` in the data set in memory.
long point_of_ppm(double ppm) {
    long best = 0;
    for (long i = 1; i < headerA.points[0]; ++i)
        if (std::fabs(point_ppm(headerA, double(i)) - ppm) <
            std::fabs(point_ppm(headerA, double(best)) - ppm))
            best = i;
    return best;
}

// The point of largest real part within `half_width` ppm of `ppm`.
long peak_near(double ppm, double half_width = 0.05) {
    long best = -1;
    for (long i = 0; i < headerA.points[0]; ++i) {
        if (std::fabs(point_ppm(headerA, double(i)) - ppm) > half_width) continue;
        if (best < 0 || show.cvNMRdata[i].real() > show.cvNMRdata[best].real()) best = i;
    }
    return best;
}

class Walkthrough : public kavo_test::RoadTest {
   protected:
    void type(const std::string& keys) {
        headless::type(keys);
        ASSERT_TRUE(settle());
    }
    void press(unsigned key) {
        headless::press(key);
        ASSERT_TRUE(settle());
    }
    void mouse(unsigned message, int x, unsigned flags = 0) {
        headless::mouse(message, x, 120, flags);
        ASSERT_TRUE(settle());
    }
    // A left click at x, the mouse moved there first.
    void click(int x) {
        mouse(MSG_MOUSE_MOVE, x);
        mouse(MSG_LBUTTON_DOWN, x, MOUSE_LBUTTON);
        mouse(MSG_LBUTTON_UP, x);
    }
    // The left button held down at `from`, moved to `to` and let go there.
    void drag(int from, int to) {
        mouse(MSG_MOUSE_MOVE, from);
        mouse(MSG_LBUTTON_DOWN, from, MOUSE_LBUTTON);
        for (int step = 1; step <= 4; ++step)
            mouse(MSG_MOUSE_MOVE, from + (to - from) * step / 4, MOUSE_LBUTTON);
        mouse(MSG_LBUTTON_UP, to);
    }
    // The window's pixel column that shows the point nearest `ppm`.
    static int x_of_ppm(double ppm) {
        const long target = point_of_ppm(ppm);
        int best = 0;
        long best_distance = -1;
        for (int x = 0; x < draw_width; ++x) {
            const long d = std::labs(long(xpixel_to_point(x)) - target);
            if (best_distance < 0 || d < best_distance) {
                best = x;
                best_distance = d;
            }
        }
        return best;
    }
    // A command typed at the command line and entered (two-letter mode off).
    void command(const std::string& line) {
        SCOPED_TRACE(line);
        type(line + "\r");
    }
};

// first_1d.html, step by step in the window.
TEST_F(Walkthrough, FirstSpectrumInTheWindowAsThePageSaysIt) {
    ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
    ASSERT_TRUE(start(""));
    type("2F");
    ASSERT_EQ(get_two_letter_mode(), 0) << "2F turns two-letter mode off";

    // Open, line broadening, transform, phase, baseline.
    command("GA example.fid");
    ASSERT_EQ(headerA.points[0], example_fid::POINTS);
    ASSERT_EQ(headerA.domain[0], 0);
    command("EM 1");
    EXPECT_FLOAT_EQ(headerA.total_lb[0], 1.0f) << "EM 1 applies a line broadening of 1";
    command("FT");
    ASSERT_EQ(headerA.domain[0], 1) << "FT gives the spectrum";
    command("AP");
    command("BC");
    {
        SCOPED_TRACE("PH: a drag with the left button turns the zero-order phase; Enter applies it");
        const float before = headerA.phase_A[0];
        command("PH");
        ASSERT_TRUE(is_PH_active());
        drag(200, 210);
        type("\r");
        EXPECT_FALSE(is_PH_active());
        EXPECT_GT(std::fabs(headerA.phase_A[0] - before), 1.0f);
        command("PC " + std::to_string(before - headerA.phase_A[0]));  // back to AP's phase
        EXPECT_NEAR(headerA.phase_A[0], before, 0.01);
    }

    // Reference: SZ puts the tallest point at 0 ppm; referencing moves the axis, never the points.
    const long line_726 = peak_near(7.26);
    const long line_122 = peak_near(1.22);
    command("SZ");
    const long tallest = kavo_test::largest_magnitude(kavo_test::current_slice());
    EXPECT_NEAR(point_ppm(headerA, double(tallest)), 0.0, PPM_TOLERANCE) << "SZ: the tallest point at 0 ppm";
    EXPECT_GT(std::fabs(point_ppm(headerA, double(line_726)) - 7.26), 1.0);

    // Zoom: a box dragged over the 7.26 line, Ctrl+E shows it.
    command("ZO");
    ASSERT_TRUE(ZO_active);
    const double at_726 = point_ppm(headerA, double(line_726));
    drag(x_of_ppm(at_726 + 0.15), x_of_ppm(at_726 - 0.15));
    type("\x05");
    EXPECT_EQ(show.display_layout, LAYOUT_ZOOM) << "Ctrl+E shows the zoom region";
    EXPECT_LT(show.zoom_x0, line_726);
    EXPECT_GT(show.zoom_x1, line_726);
    EXPECT_LT(show.zoom_x1 - show.zoom_x0, headerA.points[0] / 20) << "the region is the box, not the data";

    type("\r");
    EXPECT_FALSE(ZO_active) << "Enter leaves ZO";
    EXPECT_EQ(show.display_layout, LAYOUT_ZOOM) << "the region stays shown";
    {
        SCOPED_TRACE(
            "a chosen peak at a chosen shift: the macro line SET SHIFT, with that peak shown tallest");
        write_macro("ppm.mac", {"KAVOMACRO", "SET SHIFT 7.26"});
        command("RU ppm.mac");
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        EXPECT_NEAR(point_ppm(headerA, double(line_726)), 7.26, PPM_TOLERANCE);
        EXPECT_NEAR(point_ppm(headerA, double(line_122)), 1.22, PPM_TOLERANCE)
            << "the file's reference is back";
        // PR gives the same point the shift ASK SHIFT last asked for, 0 ppm until then.
        command("PR");
        EXPECT_NEAR(point_ppm(headerA, double(line_726)), 0.0, PPM_TOLERANCE);
        command("RU ppm.mac");
        EXPECT_NEAR(point_ppm(headerA, double(line_726)), 7.26, PPM_TOLERANCE);
        // After ASK SHIFT, PR gives it the shift answered.
        write_macro("ask.mac", {"KAVOMACRO", "ASK SHIFT"});
        headless::script_dialog("Input_Box",
                                {headless::set_field(INPUT_BOX_ANSWER, "5.5"), headless::enter()});
        command("RU ask.mac");
        command("PR");
        EXPECT_NEAR(point_ppm(headerA, double(line_726)), 5.5, PPM_TOLERANCE);
        command("RU ppm.mac");
    }
    type("\x06");
    EXPECT_EQ(show.display_layout, LAYOUT_REAL) << "Ctrl+F shows all the points again";
    {
        SCOPED_TRACE("Page Up and Page Down scale the trace up and down");
        const float before = show.vscale;
        press(VKEY_PAGE_UP);
        EXPECT_GT(show.vscale, before);
        press(VKEY_PAGE_DOWN);
        EXPECT_FLOAT_EQ(show.vscale, before);
    }

    // Peaks: MH 5, PP lists every line and draws the labels; Ctrl+P hides and shows them.
    command("MH 5");
    EXPECT_FLOAT_EQ(MH, 5.0f);
    command("PP");
    for (const example_fid::line& line : example_fid::lines()) {
        SCOPED_TRACE(line.ppm);
        bool found = false;
        for (const PeakRecord* r = peak_list; r; r = r->next)
            found = found || std::fabs(point_ppm(headerA, double(r->x_point)) - line.ppm) < PPM_TOLERANCE;
        EXPECT_TRUE(found) << "PP lists the line";
    }
    EXPECT_EQ(get_peak_labels_on(), 1) << "PP draws the labels";
    type("\x10");
    EXPECT_EQ(get_peak_labels_on(), 0) << "Ctrl+P hides them";
    type("\x10");
    EXPECT_EQ(get_peak_labels_on(), 1) << "and shows them again";

    // Integrals: three clicks a region; a click on an integral and V give it a value.
    command("ID");
    ASSERT_TRUE(ID_active);
    const std::vector<std::pair<double, double>> regions = {{2.15, 1.95}, {1.32, 1.12}};
    for (const auto& [from, to] : regions) {
        click(x_of_ppm(from));  // the cursor line
        mouse(MSG_MOUSE_MOVE, x_of_ppm(from));
        click(x_of_ppm(from));  // the start
        mouse(MSG_MOUSE_MOVE, x_of_ppm(to));
        click(x_of_ppm(to));  // the end
    }
    std::vector<std::pair<double, double>> made;
    for (const integral* r = get_integral_list(); r; r = r->next)
        made.emplace_back(point_ppm(headerA, r->start), point_ppm(headerA, r->end));
    ASSERT_EQ(made.size(), regions.size()) << "three clicks make one region";
    for (size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(made[i].first, regions[i].first, 0.02);
        EXPECT_NEAR(made[i].second, regions[i].second, 0.02);
    }
    headless::script_dialog("ID_RelValueBox", "set 585 \"3\"; click 1");
    click(x_of_ppm(2.05));
    type("V");
    const integral* first = get_integral_list();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(REL_VALUE * first->value, 3.0, 1e-3) << "V gives the integral the value typed";
    type("\r");
    EXPECT_FALSE(ID_active) << "Enter leaves ID";
    EXPECT_EQ(get_show_integrals(), 0) << "the integrals leave the display with ID";
    command("AN");
    EXPECT_EQ(get_show_integrals(), 1) << "AN shows them again, for the page printed next";

    // Print: without a printer the page goes to a PDF file, whose name stays on the status line.
    command("PL");
    const std::string status = headless::status_text(0);
    ASSERT_EQ(status.rfind("Printed to ", 0), 0u) << status;
    const std::string pdf = status.substr(std::string("Printed to ").size());
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_EQ(fs::path(pdf).filename().string().rfind("print-", 0), 0u) << pdf;

    // Save under a new name; with Auto Tailer Read the peaks and integrals come back.
    command("SB spectrum.dat");
    ASSERT_TRUE(fs::exists(path("DATA/spectrum.dat")));
    clear_peak_list();
    clear_integrals();
    headless::command(IDM_AUTO_TAILER_READ);
    ASSERT_TRUE(settle());
    command("GA spectrum.dat");
    EXPECT_GE(count_peaks(), int(example_fid::lines().size())) << "the peaks came back";
    size_t integrals = 0;
    for (const integral* r = get_integral_list(); r; r = r->next) ++integrals;
    EXPECT_EQ(integrals, regions.size()) << "the integrals came back";

    // Undo: UN, a command, Ctrl+Z takes it back.
    command("UN");
    const std::vector<fcomplex> kept = kavo_test::current_slice();
    command("LS 1");
    ASSERT_NE(kavo_test::current_slice(), kept);
    type("\x1a");
    EXPECT_EQ(kavo_test::current_slice(), kept) << "Ctrl+Z takes the last command back";
}

// first_1d.html's macro, as the page prints it, in a batch run.
TEST_F(Walkthrough, FirstSpectrumMacroAsPrinted) {
    const std::string macro = printed_block(manual_page("first_1d.html"), "as a macro file");
    ASSERT_EQ(macro.rfind("KAVOMACRO", 0), 0u) << macro;
    ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
    kavo_test::write_file_bytes(path("MAC/first.mac"), macro);

    ASSERT_TRUE(run_macro(path("MAC/first.mac")));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(path("DATA/spectrum.dat")));
    // The file's own lists read with it: a new set starts with its file's peaks, not the last one's.
    const int16_t tailer = auto_tailer_read;
    auto_tailer_read = 1;
    ASSERT_TRUE(FileRead(nullptr, path("DATA/spectrum.dat").c_str()));
    auto_tailer_read = tailer;
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_FLOAT_EQ(headerA.total_lb[0], 1.0f);
    EXPECT_GE(count_peaks(), int(example_fid::lines().size())) << "PP's peaks are saved with the spectrum";
}

// The README's first batch macro, as the README prints it (its indented block), in a batch run
// with the example FID in the data folder: it saves the spectrum with its peaks.
TEST_F(Walkthrough, TheReadmesFirstMacroRunsAsPrinted) {
    const std::string readme = read_text(KAVO_SOURCE_DIR "/README.md");
    const size_t at = readme.find("## A first batch macro");
    ASSERT_NE(at, std::string::npos);
    const size_t start = readme.find("\n    KAVOMACRO", at);
    ASSERT_NE(start, std::string::npos);
    std::string macro, saved;
    std::istringstream lines(readme.substr(start + 1));
    for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) {
        macro += line.substr(4) + "\r\n";
        if (line.rfind("    SA ", 0) == 0) saved = line.substr(7, line.size() - 8);
    }
    ASSERT_FALSE(saved.empty()) << macro;
    ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
    kavo_test::write_file_bytes(path("MAC/first.mac"), macro);
    ASSERT_TRUE(run_macro(path("MAC/first.mac")));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    // The file's own lists read with it: a new set starts with its file's peaks, not the last one's.
    const int16_t tailer = auto_tailer_read;
    auto_tailer_read = 1;
    ASSERT_TRUE(FileRead(nullptr, path("DATA/" + saved).c_str())) << saved;
    auto_tailer_read = tailer;
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_GE(count_peaks(), int(example_fid::lines().size())) << "PP's peaks are saved with the spectrum";
}

// A newcomer's first screen of the README: what kavo is, the commands that run it and test it, and
// none of the builds' timings (docs/building.md keeps those).
TEST(Readme, ItsFirstScreenNamesTheCommandsAndNoTimings) {
    std::istringstream text(read_text(KAVO_SOURCE_DIR "/README.md"));
    std::string first;
    std::string line;
    for (int n = 0; n < 40 && std::getline(text, line); ++n) first += line + "\n";
    for (const char* needed : {"make run", "make test", "NMR"})
        EXPECT_NE(first.find(needed), std::string::npos) << needed;
    for (const char* timing : {"minute", "seconds", " s)", "took", "load average", "-j "})
        EXPECT_EQ(first.find(timing), std::string::npos) << timing;
}

// first_2d.html: the raw set imported, the scheme's macro, the contour plot and its scroll bar,
// the whole set saved.
TEST_F(Walkthrough, FirstTwoDimensionalSpectrumAsThePageSaysIt) {
    const fs::path ser = kavo_test::write_raw_2d_set(
        dir() / "cosy",
        kavo_test::typical_raw_set(kavo_test::raw_scheme::magnitude, kavo_test::raw_vendor::bruker));
    kavo_test::write_file_bytes(path("MAC/2d_magnitude.mac"),
                                read_text(KAVO_SOURCE_DIR "/MAC/2d_magnitude.mac"));
    ASSERT_TRUE(start(""));
    type("2F");
    command("IM " + ser.string());
    ASSERT_GT(headerA.points[1], 1) << "the import reads every row";
    command("RU 2d_magnitude.mac");
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.domain[1], 1) << "both dimensions transformed";

    command("CP");
    ASSERT_TRUE(is_2D_display()) << "CP draws the contour plot";
    {
        SCOPED_TRACE("the scroll bar sets the lowest level: up shows weaker peaks, down clears the noise");
        const auto scroll = [&](unsigned code, int position = 0) {
            send_message(hWndMain, MSG_VSCROLL, make_word_pair(code, unsigned(position)), 0);
            ASSERT_TRUE(settle());
        };
        const float start_level = MH;
        const int at = int(100.0f * std::sqrt(start_level));
        scroll(SCROLL_THUMB_TRACK, at - 100);  // the thumb dragged up
        EXPECT_LT(MH, start_level);
        scroll(SCROLL_THUMB_TRACK, at + 100);  // and down
        EXPECT_GT(MH, start_level);
        const float low = MH;
        press(VKEY_PAGE_UP);
        EXPECT_LT(MH, low) << "Page Up steps it up: a lower level";
        const float lower = MH;
        press(VKEY_PAGE_DOWN);
        EXPECT_GT(MH, lower) << "Page Down steps it down: a higher level";
    }

    command("SA cosy.dat");
    const long rows = headerA.points[1], points = headerA.points[0];
    ASSERT_TRUE(fs::exists(path("DATA/cosy.dat")));
    ASSERT_TRUE(FileRead(nullptr, path("DATA/cosy.dat").c_str()));
    EXPECT_EQ(headerA.points[1], rows) << "SA saves the whole set";
    EXPECT_EQ(headerA.points[0], points);
}

}  // namespace
