// The define-peaks mode as the user reaches it: DP and Return, its keys and menu, clicks that define
// peaks, the label drag, the peak information box, and the PP listing on the clipboard.
#include <cmath>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/define_peaks.h"
#include "display/mapping.h"
#include "display/zoom.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "resources/menu_ids.h"
#include "shell/help.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;

class DefinePeaksTyped : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_peak_list_state();
        set_interpolate_peaks(0);
        set_use_tabs(0);
        headless::resize(640, 480);
        ASSERT_TRUE(settle());
        headless::on_unscripted_dialog(
            [](const std::string& what) { ADD_FAILURE() << "unscripted " << what; });
    }
    void TearDown() override {
        headless::on_unscripted_dialog(nullptr);
        if (is_DP_active()) exit_DP(hWndMain);
        reset_peak_list_state();
        SubroutineTest::TearDown();
    }

    // A 1D spectrum with these real parts as File A (100 MHz, 1000 Hz wide).
    void load(const std::vector<float>& real) {
        make_fid(static_cast<int>(real.size()));
        headerA.domain[0] = 1;
        for (size_t i = 0; i < real.size(); ++i) cvmxSlices[0][i] = fcomplex(real[i], 0.0f);
        show.display_layout = LAYOUT_REAL;
        std::snprintf(fileA_name, PATH_SIZE, "%s", path("spectrum.dat").c_str());
        find_data_min_max();
    }
    // Two Lorentzian-like peaks of heights 1000 and 400 at points 40 and 90 of 128, small ripple.
    void load_two_peaks() {
        std::vector<float> real(128);
        for (int i = 0; i < 128; ++i) {
            const float a = float(i) - 40.0f, b = float(i) - 90.0f;
            real[size_t(i)] =
                1000.0f / (1.0f + a * a / 4.0f) + 400.0f / (1.0f + b * b / 4.0f) + ((i % 2) ? 0.5f : -0.5f);
        }
        load(real);
    }

    static void mouse(unsigned message, int x, int y, unsigned flags = 0) {
        headless::mouse(message, x, y, flags);
        ASSERT_TRUE(headless::pump().settled);
    }
    // A pixel the mouse handlers take for the point.
    static int x_of(long point) {
        for (int x = 0; x < draw_width; ++x)
            if (xpixel_to_point(x) == point) return x;
        ADD_FAILURE() << "no pixel for point " << point;
        return 0;
    }
    static void click(long point) {
        const int x = x_of(point);
        mouse(MSG_LBUTTON_DOWN, x, 200, MOUSE_LBUTTON);
        mouse(MSG_LBUTTON_UP, x, 200);
    }
    // A right click at a point measured below the tool bar.
    static void right_click(int x, int y) {
        mouse(MSG_RBUTTON_DOWN, x, y + toolbar_height);
        mouse(MSG_RBUTTON_UP, x, y + toolbar_height);
    }
    static std::string clipboard() {
        std::string text;
        EXPECT_TRUE(clipboard_get_text(&text));
        return text;
    }
    static std::string starting(const std::string& text, size_t n) { return text.substr(0, n); }
};

// DP puts up its title, menu and cursor; Return gives back the base title, the main menu and the
// arrow. A key the mode does not know beeps and still reaches the command line.
TEST_F(DefinePeaksTyped, EntersAndLeavesWithTitleMenuAndCursor) {
    load_two_peaks();
    type("DP");
    EXPECT_EQ(is_DP_active(), 1);
    EXPECT_EQ(headless::status_text(1), "Define Peaks");
    EXPECT_EQ(headless::menu(), "DP_Menu");
    EXPECT_EQ(current_cursor(), CURSOR_PEAK);
    clear_beep_log();
    type("F");
    EXPECT_EQ(beep_count(), 1u);
    EXPECT_EQ(line(), ">F");
    type("\b");
    type("\r");
    EXPECT_EQ(is_DP_active(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::menu(), "Main");
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);

    set_DP_light_cursor(1);
    type("DP");
    EXPECT_EQ(current_cursor(), CURSOR_PEAK_LIGHT);
    enter_zoom(hWndMain);
    EXPECT_EQ(is_DP_active(), 0) << "another mode's entry leaves DP";
    EXPECT_EQ(current_cursor(), CURSOR_ZOOM);
}

// A click defines a peak at the clicked point; with snap to peak it walks uphill to the right, or,
// when it cannot, to the left; the last point stays.
TEST_F(DefinePeaksTyped, ClickDefinesPeakAtOrUphillFromThePoint) {
    std::vector<float> real(64, 0.0f);
    for (int i = 0; i < 64; ++i) real[size_t(i)] = 100.0f - std::fabs(float(i) - 30.0f) * 3.0f;
    real[63] = 50.0f;
    load(real);
    type("DP");
    struct {
        const char* name;
        int snap;
        long clicked, peak;
    } cases[] = {
        {"snap off takes the point", 0, 20, 20},
        {"rising flank walks right", 1, 20, 30},
        {"falling flank walks left", 1, 40, 30},
        {"the last point stays", 1, 63, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_peak_list();
        set_DP_snap_to_peak(c.snap);
        click(c.clicked);
        ASSERT_EQ(count_peaks(), 1);
        EXPECT_EQ(peak_list->x_point, c.peak);
        EXPECT_EQ(peak_list->intensity, real[size_t(c.peak)]);
        EXPECT_EQ(peak_list->kind, PEAK_1D);
        EXPECT_STREQ(peak_list->label, "1");
    }
}

// A, T, S and G: the picker fills the list, T copies the full table, S writes the peak-list file
// and G reads it back.
TEST_F(DefinePeaksTyped, KeysPickCopySaveAndReadBack) {
    load_two_peaks();
    MH = 10.0f;
    type("DP");
    type("A");
    ASSERT_EQ(count_peaks(), 2);
    EXPECT_EQ(peak_list->x_point, 40);
    EXPECT_EQ(peak_list->next->x_point, 90);
    EXPECT_EQ(get_peak_labels_on(), 1);

    type("T");
    const std::string head =
        "PEAKLIST\r\nLINE    POINT       HZ        PPM   INTENSITY    REL_INT  LABEL\r\n";
    EXPECT_EQ(starting(clipboard(), head.size()), head);

    const std::string file = path("peaks.txt");
    headless::answer_save_file(file);
    type("S");
    const std::string banner =
        "KAVO DP Peak List\r\n1D peak listing of " + std::string(fileA_name) + "\r\nPEAKLIST\r\n";
    EXPECT_EQ(starting(kavo_test::read_file_bytes(file), banner.size()), banner);

    type("C");
    EXPECT_EQ(count_peaks(), 0);
    headless::answer_open_file(file);
    type("G");
    EXPECT_EQ(count_peaks(), 2);
    EXPECT_EQ(is_DP_active(), 1);
}

// U moves the nearest label up by a pixel; the menu's "Move Label UP" is a reminder only.
TEST_F(DefinePeaksTyped, LabelMovesAreKeyboardOnly) {
    load_two_peaks();
    type("DP");
    set_DP_snap_to_peak(0);
    click(40);
    ASSERT_EQ(count_peaks(), 1);
    headless::command(IDM_DP_LABEL_UP);
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(peak_list->y_offset, 0.0f);
    type("U");
    EXPECT_EQ(peak_list->y_offset, -1.0f);
    type("D");
    type("D");
    EXPECT_EQ(peak_list->y_offset, 1.0f);
}

// A label dragged 10 pixels right moves by 10 pixels while the button is down, and on release the
// pixels become data points of dimension 1.
TEST_F(DefinePeaksTyped, DraggedLabelBecomesAnOffsetInPoints) {
    load_two_peaks();
    type("DP");
    set_DP_snap_to_peak(0);
    click(40);
    ASSERT_EQ(count_peaks(), 1);
    PeakRecord& r = *peak_list;
    r.label_left = 100, r.label_right = 140, r.label_top = 50, r.label_bottom = 60, r.label_shift = 0;
    const int top = toolbar_height;  // label rectangles are measured below the tool bar
    mouse(MSG_LBUTTON_DOWN, 120, 55 + top, MOUSE_LBUTTON);
    EXPECT_EQ(is_peak_label_dragging(), 1);
    mouse(MSG_MOUSE_MOVE, 130, 57 + top, MOUSE_LBUTTON);
    EXPECT_EQ(r.label_shift, 10);
    EXPECT_EQ(r.label_left, 110);
    EXPECT_EQ(r.y_offset, 2.0f);
    EXPECT_EQ(count_peaks(), 1) << "a press on a label defines no peak";
    mouse(MSG_LBUTTON_UP, 130, 57 + top);
    EXPECT_EQ(is_peak_label_dragging(), 0);
    EXPECT_FLOAT_EQ(r.x_offset, 10.0f * 128.0f / float(draw_width));
    EXPECT_EQ(r.label_shift, 0) << "laid out again without a shift";
}

// The information box: the relative area typed for a peak of area 200 sets the scale of every
// peak's relative area; Cancel puts back only this peak's. OK takes the label's switches.
TEST_F(DefinePeaksTyped, InfoBoxRescalesRelativeAreasAndCancelRestoresThisPeak) {
    load_two_peaks();
    type("DP");
    set_DP_snap_to_peak(0);
    click(40);
    click(90);
    ASSERT_EQ(count_peaks(), 2);
    PeakRecord& a = *peak_list;
    PeakRecord& b = *peak_list->next;
    a.area = a.rel_area = 200.0f;
    b.area = b.rel_area = 80.0f;
    a.label_left = 100, a.label_right = 140, a.label_top = 50, a.label_bottom = 60;
    b.label_left = b.label_right = b.label_top = b.label_bottom = 0;
    std::string error;
    ASSERT_TRUE(headless::script_dialog("DPINFOBOX",
                                        "set 331 \"50\"; set 326 \"CH3 group\"; check 128; escape", &error))
        << error;
    right_click(120, 55);
    EXPECT_FLOAT_EQ(area_scale, 0.25f);
    EXPECT_FLOAT_EQ(b.rel_area, 20.0f) << "every relative area rescaled";
    EXPECT_FLOAT_EQ(a.rel_area, 200.0f) << "Cancel puts back this peak's";
    EXPECT_STREQ(a.label, "1");
    EXPECT_EQ(a.vertical, 1) << "the default orientation of 1D labels";

    const int16_t vertical = a.vertical;
    ASSERT_TRUE(headless::script_dialog("DPINFOBOX", "set 326 \"CH3 group\"; uncheck 128; check 127; click 1",
                                        &error))
        << error;
    right_click(120, 55);
    EXPECT_STREQ(a.label, "CH3 group");
    EXPECT_NE(a.vertical, vertical);
    EXPECT_EQ(a.at_top, 1);
    const auto& record = headless::dialogs().back();
    EXPECT_EQ(record.name, "DPINFOBOX");
}

// PP picks the shown spectrum, lists it on the clipboard (fixed columns with UseTabs off) and leaves
// DP off with the labels on. A height of millions is given in thousands.
TEST_F(DefinePeaksTyped, PeakListingGoesToTheClipboard) {
    std::vector<float> real(128, 0.0f);
    for (int i = 0; i < 128; ++i) real[size_t(i)] = (i % 2) ? 1.0f : -1.0f;
    real[30] = 2'500'000.0f;
    real[80] = 1'000'000'000.0f;
    load(real);
    MH = 0.1f;
    set_peak_labels_on(0);
    clipboard_empty();
    type("PP");
    EXPECT_EQ(is_DP_active(), 0);
    EXPECT_EQ(get_peak_labels_on(), 1);
    EXPECT_EQ(count_peaks(), 2);
    EXPECT_EQ(headless::menu(), "Main");
    const std::string text = clipboard();
    const std::string head =
        "Non-Interpolated Peak Listing\r\n  PEAK   POINT    HEIGHT    REL. HT         HZ        PPM\r\n";
    ASSERT_EQ(starting(text, head.size()), head);
    const std::string rows = text.substr(head.size());
    EXPECT_EQ(rows.substr(0, 25), "     1      31      2500K") << rows;
    EXPECT_NE(rows.find("\r\n     2      81      1000M  "), std::string::npos) << rows;
}

// M of the read-out cursor sets the threshold and, with DO_PP_WITH_M on, runs the listing.
TEST_F(DefinePeaksTyped, ThresholdKeyRunsTheListingWhenAsked) {
    load_two_peaks();
    for (int with_listing : {0, 1}) {
        SCOPED_TRACE(with_listing);
        clipboard_empty();
        set_DO_PP_WITH_M(with_listing);
        cursor_mode = 1;
        click_x = 300;
        click_y = 300;
        type("M");
        std::string text;
        EXPECT_EQ(clipboard_get_text(&text) && text.rfind("Non-Interpolated Peak Listing\r\n", 0) == 0,
                  with_listing == 1);
    }
}

}  // namespace
