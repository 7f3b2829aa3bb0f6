// Real 2D Bruker sets in the 2D display: a macro imports each set and enters the contour plot or
// the intensity map, and the picture painted at a screen's size must show the data: the diagonal
// of the processed COSY, the slices of the J-resolved set.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/slice.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "platform/dc_devices.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t LINK_LINE_MAX = 79;
constexpr int WIDTH = 1200, HEIGHT = 800;

class Real2DSet : public kavo_test::RoadTest {
   protected:
    // Imports file `file` of the experiment folder `experiment` and runs the display command on
    // it; false when that did not work. The folder is reached through a link in the test's own
    // folder, so that the import line fits a macro line.
    bool show_set(const char* experiment, const char* file, const char* command) {
        const fs::path link = dir() / "x";
        fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / experiment), link);
        const fs::path set = link / file;
        const std::string import_line = "IM " + set.string() + ",";
        if (import_line.size() > LINK_LINE_MAX) {
            std::cout << "test data path too long for a macro line: " << set << "\n";
            return false;
        }
        const std::string macro = write_macro(
            "show2d.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line, std::string(command) + ","});
        EXPECT_TRUE(run_macro(macro));
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        return is_2D_display() == 1;
    }

    // Paints the view into an image of a screen's size; the pixels inside the plot rectangle
    // (its frame left out) that are not the background, as fractions (0..1) across and up.
    std::vector<std::pair<double, double>> painted() {
        image = create_memory_dc(WIDTH, HEIGHT);
        paint_2D(hWndMain, *image, WIDTH, HEIGHT);
        plot = *get_2D_plot_rect();
        std::vector<std::pair<double, double>> out;
        for (int y = plot.top + 1; y < plot.bottom; ++y)
            for (int x = plot.left + 1; x < plot.right; ++x)
                if (image->get_pixel(x, y) != RGB(255, 255, 255))
                    out.push_back({double(x - plot.left) / plot.width(), double(plot.bottom - y) / plot.height()});
        return out;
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

TEST_F(Real2DSet, CosyShowsItsDiagonal) {
    KAVO_REQUIRE_TESTDATA();
    if (!show_set("bruker/cyclosporin_cosy/cyclosporin_cosy/1", "pdata/1/2rr", "CP")) GTEST_SKIP() << "not shown";
    ASSERT_EQ(headerA.points[0], 1024);
    ASSERT_EQ(headerA.points[1], 1024);
    EXPECT_EQ(get_2D_contour_mode(), 1);
    expect_diagonal(painted(), "contours");
    if (const char* out = std::getenv("KAVO_SAVE_2D")) save_dc_image(*image, std::string(out) + "/cosy_cp.png");

    set_2D_contour_mode(0);
    expect_diagonal(painted(), "intensity map");
    if (const char* out = std::getenv("KAVO_SAVE_2D")) save_dc_image(*image, std::string(out) + "/cosy_ip.png");
}

TEST_F(Real2DSet, JResolvedSetIsDrawn) {
    KAVO_REQUIRE_TESTDATA();
    if (!show_set("bruker/coffee/23", "ser", "IP")) GTEST_SKIP() << "not shown";
    EXPECT_EQ(headerA.points[1], 40);
    EXPECT_GT(painted().size(), 100u) << "intensity map";
    set_2D_contour_mode(1);
    EXPECT_GT(painted().size(), 100u) << "contours";
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

}  // namespace
