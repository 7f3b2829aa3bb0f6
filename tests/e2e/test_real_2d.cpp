// Real 2D Bruker sets in the 2D display: a macro imports each set and enters the contour plot or
// the intensity map, and the picture painted at a screen's size must show the data: the diagonal
// of the processed COSY, the slices of the J-resolved set. The first picture after the import is
// the right one: its levels come from the set's own extremes, its axes are titled by dimension,
// its printed page is small and shows the map, and the image display shows the diagonal at the
// brightness it starts at.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/slice.h"
#include "display/display_2d.h"
#include "display/image_display.h"
#include "display/ip_levels.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1200, HEIGHT = 800;
constexpr const char* COSY = "bruker/cyclosporin_cosy/cyclosporin_cosy/1";

class Real2DSet : public kavo_test::RoadTest {
   protected:
    // Imports file `file` of the experiment folder `experiment` and runs the display command on
    // it; the display must be on afterwards. The folder is reached through a link in the test's
    // own folder, so that the import line is short.
    void show_set(const char* experiment, const char* file, const char* command,
                  const char* before = nullptr) {
        const fs::path link = dir() / "x";
        fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / experiment), link);
        const std::string import_line = "IM " + (link / file).string() + ",";
        ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << import_line;
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
        if (before) lines.push_back(std::string(before) + ",");
        lines.push_back(std::string(command) + ",");
        const std::string macro = write_macro("show2d.mac", lines);
        ASSERT_TRUE(run_macro(macro));
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        ASSERT_EQ(is_2D_display(), 1) << command << " did not enter the 2D display";
    }

    // Types a command line and runs the loop until it rests. A macro gives the window back the
    // two-letter mode it found, so the words of more than two letters wait for Enter from here.
    void type(const std::string& line) {
        set_two_letter_mode(0);
        headless::type(line + "\r");
        ASSERT_TRUE(settle());
    }

    // Paints the view into an image of a screen's size; the pixels inside the plot rectangle
    // (its frame left out) that are not the background, as fractions (0..1) across and up.
    std::vector<std::pair<double, double>> painted() {
        image = create_memory_dc(WIDTH, HEIGHT);
        paint_2D(view(), hWndMain, *image, WIDTH, HEIGHT);
        plot = *get_2D_plot_rect();
        std::vector<std::pair<double, double>> out;
        for (int y = plot.top + 1; y < plot.bottom; ++y)
            for (int x = plot.left + 1; x < plot.right; ++x)
                if (image->get_pixel(x, y) != RGB(255, 255, 255))
                    out.push_back(
                        {double(x - plot.left) / plot.width(), double(plot.bottom - y) / plot.height()});
        return out;
    }

    // The lines and texts of one paint of the 2D display.
    struct drawn {
        size_t lines = 0;
        std::vector<std::string> titles;  // the texts that name a dimension
    };
    drawn recorded() {
        recording_dc dc(device_caps{DT_RASDISPLAY, WIDTH, HEIGHT, 317, 211, 96, 96});
        paint_2D(view(), hWndMain, dc, WIDTH, HEIGHT);
        drawn d;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::line_to) ++d.lines;
            if (r.op == dc_op::text_out && r.text.find("Dimension") != std::string::npos)
                d.titles.push_back(r.text);
        }
        return d;
    }

    std::unique_ptr<DC> image;
    dc_rect plot;
};

// Most of a COSY's signal sits on its diagonal, which runs from the bottom left (the first point
// of the first slice) to the top right.
void expect_diagonal(const std::vector<std::pair<double, double>>& pixels, const char* form) {
    ASSERT_GT(pixels.size(), 500u) << form;
    size_t near_diagonal = 0;
    for (const auto& [across, up] : pixels)
        if (std::fabs(across - up) < 0.03) ++near_diagonal;
    // Pixels spread without order would put about 6 % of themselves this close to the diagonal;
    // the cross peaks and the streaks of t1 noise of this set take most of the rest.
    const double share = double(near_diagonal) / double(pixels.size());
    std::cout << "[ measured ] " << form << ": " << pixels.size() << " pixels drawn, " << share * 100
              << " % of them on the diagonal\n";
    EXPECT_GT(share, 0.2) << form;
    // And the diagonal is drawn along its length, not only at one peak.
    int tenths = 0;
    for (int t = 0; t < 10; ++t) {
        for (const auto& [across, up] : pixels)
            if (std::fabs(across - up) < 0.03 && across >= t / 10.0 && across < (t + 1) / 10.0) {
                ++tenths;
                break;
            }
    }
    EXPECT_GE(tenths, 6) << form;
}

// The share of dark pixels of the first page of a PDF file rendered at 30 dpi, or -1 when the
// renderer (pdftoppm) is not installed.
double dark_share_of_pdf(const fs::path& pdf, const fs::path& folder) {
    const fs::path out = folder / "page";
    const std::string command =
        "pdftoppm -r 30 -gray -singlefile '" + pdf.string() + "' '" + out.string() + "'";
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
    std::FILE* f = std::fopen((out.string() + ".pgm").c_str(), "rb");
    if (!f) return -1;
    int w = 0, h = 0, top = 0;
    double dark = 0;
    if (std::fscanf(f, "P5 %d %d %d", &w, &h, &top) == 3 && w > 0 && h > 0) {
        std::fgetc(f);
        std::vector<unsigned char> grey(static_cast<size_t>(w) * h);
        if (std::fread(grey.data(), 1, grey.size(), f) == grey.size())
            dark = double(std::count_if(grey.begin(), grey.end(), [](unsigned char g) { return g < 128; })) /
                   double(grey.size());
    }
    std::fclose(f);
    return dark;
}

// The lowest level at 2 % of the set's range (MH 2), low enough for the weaker diagonal peaks.
TEST_F(Real2DSet, CosyShowsItsDiagonal) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(show_set(COSY, "pdata/1/2rr", "CP", "MH 2"));
    ASSERT_EQ(headerA.points[0], 1024);
    ASSERT_EQ(headerA.points[1], 1024);
    EXPECT_EQ(get_2D_contour_mode(), 1);
    expect_diagonal(painted(), "contours");
    if (const char* out = std::getenv("KAVO_SAVE_2D"))
        save_dc_image(*image, std::string(out) + "/cosy_cp.png");

    set_2D_contour_mode(0);
    expect_diagonal(painted(), "intensity map");
    if (const char* out = std::getenv("KAVO_SAVE_2D"))
        save_dc_image(*image, std::string(out) + "/cosy_ip.png");
}

// The picture right after the import is the one SS leaves: the levels are shares of the set's
// own extremes, whatever the program held before. Its axes name their dimensions, and a printed
// page of it is small and shows the map, not every zero crossing.
TEST_F(Real2DSet, CosyFirstPictureIsTheRightOne) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(show_set(COSY, "pdata/1/2rr", "CP"));
    const drawn first = recorded();
    EXPECT_EQ(first.titles, (std::vector<std::string>{"PPM Direct Dimension", "PPM Indirect Dimension 1"}));
    ASSERT_NO_FATAL_FAILURE(type("PL"));  // before SS, as a batch run would print it
    const fs::path pdf = last_print_file();
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    const auto bytes = fs::file_size(pdf);
    std::cout << "[ measured ] printed contour page: " << bytes << " bytes\n";
    EXPECT_LT(bytes, 2u * 1024 * 1024);
    const double dark = dark_share_of_pdf(pdf, dir());
    if (dark < 0) {
        std::cout << "pdftoppm is not installed: the printed page is not looked at\n";
    } else {
        std::cout << "[ measured ] printed contour page: " << dark * 100 << " % dark\n";
        EXPECT_LT(dark, 0.1) << "a page of contours, not a black one";
    }

    ASSERT_NO_FATAL_FAILURE(type("SS"));
    const drawn after_ss = recorded();
    std::cout << "[ measured ] contour plot: " << first.lines << " lines, after SS " << after_ss.lines
              << "\n";
    EXPECT_EQ(first.lines, after_ss.lines);
    EXPECT_GT(first.lines, 100u) << "the tallest peaks of the diagonal";
}

// The image display of the same set opens with its diagonal bright: the grey scale reaches up to
// the set's tallest value, which for a processed spectrum is many times 65535.
TEST_F(Real2DSet, CosyImageIsBrightAtTheStartBrightness) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(show_set(COSY, "pdata/1/2rr", "CP"));
    ASSERT_NO_FATAL_FAILURE(type("IMAGE"));
    ASSERT_EQ(is_image_display(), 1);
    image = create_memory_dc(WIDTH, HEIGHT);
    paint_image(view(), hWndMain, *image, WIDTH, HEIGHT);
    const dc_rect r = *get_image_plot_rect();
    int brightest = 0;
    for (int y = r.top + 1; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            brightest = std::max(brightest, red_of(image->get_pixel(x, y)));
    std::cout << "[ measured ] image display: brightest pixel " << brightest << " of 255\n";
    EXPECT_GE(brightest, 200);
    if (const char* out = std::getenv("KAVO_SAVE_2D"))
        save_dc_image(*image, std::string(out) + "/cosy_image.png");
}

TEST_F(Real2DSet, JResolvedSetIsDrawn) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(show_set("bruker/coffee/23", "ser", "IP"));
    EXPECT_EQ(headerA.points[1], 40);
    EXPECT_GT(painted().size(), 100u) << "intensity map";
    set_2D_contour_mode(1);
    EXPECT_GT(painted().size(), 100u) << "contours";
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

}  // namespace
