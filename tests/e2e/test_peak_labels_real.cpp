// The labels of a crowded real spectrum, picked as a user picks them: the shared cyclosporin 1H
// spectrum (the instrument's processed 1r) imported and picked, then drawn in a wide window and
// printed on a page. Every label the layout draws lies inside the window and inside the printed
// area, each one joined to its peak, and none left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/peak_labels.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "platform/dc_recording.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct label_box {
    int row, left, top, right, bottom;
    std::string text;
};

std::vector<label_box> boxes_of_list() {
    std::vector<label_box> out;
    char text[128];
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        peak_label_text(text, sizeof text, *r);
        out.push_back({r->label_row, r->label_left, r->label_top, r->label_right, r->label_bottom, text});
    }
    return out;
}

// The page as the printer received it: its printed area and the labels laid out for it.
struct printed_page {
    int width = 0, height = 0, left_out = -1;
    std::vector<label_box> labels;
} page;

class page_printer : public recording_dc {
   public:
    page_printer() : recording_dc(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600}) {}

   protected:
    int dev_start_doc(const char*) override { return 1; }
    int dev_start_page() override { return 1; }
    int dev_end_page() override {
        page.width = print_area_width(*this);
        page.height = print_area_height(*this);
        page.left_out = last_label_fit().left_out;
        page.labels = boxes_of_list();
        return 1;
    }
    int dev_end_doc() override { return 1; }
    int dev_abort_doc() override { return 1; }
};

std::unique_ptr<DC> make_page_printer(const printer_choice&) {
    return std::make_unique<page_printer>();
}

// Inside the area from (0, top) to (width, height); top is the foot of the window's tool bar, which
// lies over the top of the drawing.
void expect_inside(const std::vector<label_box>& labels, int width, int height, int top = 0) {
    for (const label_box& b : labels) {
        SCOPED_TRACE(b.text);
        EXPECT_GE(b.row, 0) << "left out";
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, width);
        EXPECT_GE(b.top, top);
        EXPECT_LE(b.bottom, height);
    }
    // No two labels printed over each other.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const label_box &a = labels[i], &b = labels[j];
            const bool apart = a.right < b.left || b.right < a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.text << " over " << b.text;
        }
}

class RealPeakLabels : public kavo_test::RoadTest {
   protected:
    void TearDown() override {
        toolbar_height = 0;
        set_printer_maker(nullptr);
        clear_peak_list();
        RoadTest::TearDown();
    }
};

TEST_F(RealPeakLabels, EveryLabelOfTheCyclosporinSpectrumLiesInsideTheWindowAndThePage) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path spectrum =
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r");
    ASSERT_TRUE(run_macro(write_macro("pick.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                                   "IM " + spectrum.string() + ",", "MH 4.8,", "PP,"})));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    const int picked = count_peaks();
    std::cout << "[ measured ] cyclosporin 1H: " << picked << " peaks picked\n";
    ASSERT_GE(picked, 100) << "the crowded spectrum this test is about";

    // The window: a wide one, and the narrow one the program opens with; without its tool bar, and
    // with the bar as a desktop draws it (a row of 24-pixel buttons) over the top of the drawing.
    for (const int bar : {0, 29})
        for (const auto& [w, h] : {std::pair{1400, 900}, std::pair{1000, 700}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", tool bar " + std::to_string(bar));
            toolbar_height = bar;
            recording_dc dc;
            paint_display(hWndMain, dc, w, h);
            EXPECT_EQ(last_label_fit().left_out, 0);
            expect_inside(boxes_of_list(), w, h, bar);
        }
    toolbar_height = 29;  // the page has no tool bar

    // The page.
    set_printer_maker(make_page_printer);
    std::string said;
    ASSERT_TRUE(run_lines({"PL,", "EndDoc,"}, said)) << said;
    ASSERT_GT(page.width, 0) << "no page was printed";
    EXPECT_EQ(page.left_out, 0);
    EXPECT_EQ(static_cast<int>(page.labels.size()), picked);
    expect_inside(page.labels, page.width, page.height);
}

// Windows made too small for the labels (lower than a row of them below the tool bar, narrower than
// one label, a thin strip): each label lies inside, or it is left out and counted, and the count is
// said in one line.
TEST_F(RealPeakLabels, AWindowTooSmallForTheLabelsCountsThoseLeftOut) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path spectrum =
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r");
    ASSERT_TRUE(run_macro(write_macro("pick.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                                   "IM " + spectrum.string() + ",", "MH 4.8,", "PP,"})));
    ASSERT_GE(count_peaks(), 100);
    const struct {
        int width, height, bar;
    } windows[] = {{120, 80, 29}, {300, 90, 0}, {2000, 150, 29}, {12, 400, 0}, {640, 480, 29}};
    for (const auto& win : windows) {
        SCOPED_TRACE(std::to_string(win.width) + " x " + std::to_string(win.height) + ", tool bar " +
                     std::to_string(win.bar));
        toolbar_height = win.bar;
        recording_dc dc;
        paint_display(hWndMain, dc, win.width, win.height);
        int left_out = 0;
        std::vector<label_box> drawn;
        for (const label_box& b : boxes_of_list()) (b.row < 0 ? ++left_out : (drawn.push_back(b), 0));
        EXPECT_EQ(left_out, last_label_fit().left_out);
        expect_inside(drawn, win.width, win.height, win.bar);
        const std::string line = std::to_string(left_out) + (left_out == 1 ? " peak label" : " peak labels") +
                                 " left out: no room";
        const std::vector<dc_record> records = dc.records();
        const bool said =
            std::any_of(records.begin(), records.end(), [&](const dc_record& r) { return r.text == line; });
        EXPECT_EQ(said, left_out > 0) << line;
    }
}

// A 1D spectrum read while the 2D display of a COSY is on: PP there would pick nothing, so it is
// refused with the way out; after 1D the spectrum's peaks are picked and every label lies inside the
// window.
TEST_F(RealPeakLabels, AOneDimensionalSpectrumAfterATwoDimensionalDisplay) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path cosy =
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_cosy/cyclosporin_cosy/1/pdata/1/2rr");
    const fs::path spectrum =
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r");
    ASSERT_TRUE(run_macro(write_macro(
        "cosy.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + cosy.string() + ",", "CP,"})));
    ASSERT_TRUE(is_2D_display());
    std::string said;
    EXPECT_FALSE(run_lines({"IM " + spectrum.string() + ",", "MH 4.8,", "PP,"}, said));
    EXPECT_NE(said.find("1D leaves the 2D display"), std::string::npos) << said;
    EXPECT_EQ(count_peaks(), 0);
    ASSERT_TRUE(run_lines({"1D,", "PP,"}, said)) << said;
    EXPECT_FALSE(is_2D_display());
    EXPECT_GE(count_peaks(), 100);
    recording_dc dc;
    paint_display(hWndMain, dc, 1000, 700);
    EXPECT_EQ(last_label_fit().left_out, 0);
    expect_inside(boxes_of_list(), 1000, 700);
}

}  // namespace
