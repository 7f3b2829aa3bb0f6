// The named fonts: sizes and heights, the select operations and their text colours, size steps,
// the choose commands, deletion, and the page-measuring record.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "display/fonts.h"
#include "display/pens.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Checks how named fonts turn sizes in tenths of a point into device heights, how selecting one
// sets the text colour and the shared text metrics, and how steps, scaling and dialogs change the
// stored fonts. Cases set a font by name and read it back by id, or select it into a device
// context and look at the result. The printing flag and the scripted dialog answers are global, so
// the fixture clears them around its cases. The recorder built here stands for a device of 8 by 11
// inches at the given resolution.
recording_dc at_dpi(int dpi) {
    device_caps caps;
    caps.dpi_x = caps.dpi_y = dpi;
    caps.horz_res = 8 * dpi;
    caps.vert_res = 11 * dpi;
    return recording_dc(caps);
}

class FontTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        headless::reset();
        // font_choosers counts the log's entries, so an empty log makes its result the number of
        // dialogs opened by one case.
        clear_chooser_log();
    }
    void TearDown() override {
        set_printing(0);
        headless::reset();
        DisplayTest::TearDown();
    }
    // The text colour in effect when the first text was drawn.
    COLORREF text_colour_of(void (*select)(DC&)) {
        recording_dc dc;
        select(dc);
        dc.text_out(0, 0, "x");
        // This value survives if the selection sets no colour, and it equals none of the expected
        // colours. Otherwise the last colour recorded is returned.
        COLORREF colour = CLR_INVALID;
        for (const dc_record& r : dc.records())
            if (r.op == dc_op::set_text_color) colour = static_cast<COLORREF>(r.args[0]);
        return colour;
    }
    size_t font_choosers() const {
        size_t n = 0;
        for (const chooser_record& c : headless::choosers()) n += c.kind == "font";
        return n;
    }
};

TEST(FontHeight, TenthsOfAPointOnTheDevice) {
    // A tenth of a point is 1/720 inch, so the height is size * dpi / 720, negated: 120 * 96 / 720
    // = 16 gives -16. A negative size gives the same height as its positive twin. Fractions are
    // dropped: INT_MAX at 96 dpi is 286331152.9. At 2400 dpi the result would exceed an int and is
    // held at -INT_MAX.
    const struct {
        int size, dpi, height;
    } cases[] = {{120, 96, -16},
                 {120, 600, -100},
                 {0, 96, 0},
                 {100, 72, -10},
                 {-120, 96, -16},
                 // a configured size as large as an int holds (an overflow once)
                 {INT_MAX, 96, -286331152},
                 {INT_MIN, 96, -286331153},
                 {INT_MAX, 2400, -INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(font_height(at_dpi(c.dpi), c.size), c.height) << c.size << " " << c.dpi;
    EXPECT_EQ(font_width(at_dpi(96), 120), 0);
}

TEST_F(FontTest, SetFontMakesBothVariantsOfTheNamedFont) {
    // The size is given as -150 but stored as 150, which makes 150 * 96 / 720 = 20 pixels. The
    // escapement of 900, a quarter turn in tenths of a degree, follows from the font's name and is
    // not passed in.
    EXPECT_NE(set_font(nullptr, -150, 700, 1, "Courier", "peak_ver"), nullptr);
    const log_font lf = get_screen_log_font(PEAK_VER_FONT_ID);
    EXPECT_EQ(get_font_size(PEAK_VER_FONT_ID), 150);
    EXPECT_EQ(lf.height, -20);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.italic, 1);
    EXPECT_EQ(lf.escapement, 900);
    EXPECT_STREQ(lf.face_name, "Courier");
    EXPECT_EQ(lf.out_precision, OUT_STROKE_PRECIS);
    EXPECT_EQ(lf.quality, DRAFT_QUALITY);
    EXPECT_EQ(get_printer_log_font(PEAK_VER_FONT_ID), lf);
    // An unknown font name yields null and leaves the fonts already set as they were.
    EXPECT_EQ(set_font(nullptr, 100, 0, 0, "Courier", "Sideways"), nullptr);
    EXPECT_EQ(get_font_size(PEAK_VER_FONT_ID), 150);
}

TEST_F(FontTest, FaceNamesThatDoNotFitAreReportedAndLeftEmpty) {
    log_font lf;
    // LF_FACESIZE is 32 with the terminating zero, so 31 characters is the longest face name that
    // fits.
    FontName(nullptr, -16, 0, 0, 0, 0, std::string(31, 'f').c_str(), &lf);
    EXPECT_EQ(std::string(lf.face_name), std::string(31, 'f'));
    const std::string long_face(40, 'g');
    // A longer name is not cut to fit: the face stays empty and one message box reports it.
    FontName(nullptr, -16, 0, 0, 0, 0, long_face.c_str(), &lf);
    EXPECT_STREQ(lf.face_name, "");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"FontName - " + long_face + " - too long, max = 32"});
}

TEST_F(FontTest, TextColourFollowsTheTargetAndTheColourSwitches) {
    set_axis_font_color("0 0 255");
    // On the screen the mono switch turns the text black. When printing, only the print colour
    // switch counts, so the last row stays blue although mono is set.
    const struct {
        int printing, print_colour, mono;
        COLORREF colour;
    } cases[] = {{0, 0, 0, RGB(0, 0, 255)},
                 {0, 0, 1, 0},
                 {1, 0, 0, 0},
                 {1, 1, 0, RGB(0, 0, 255)},
                 {1, 1, 1, RGB(0, 0, 255)}};
    for (const auto& c : cases) {
        set_printing(c.printing);
        set_print_color(c.print_colour);
        set_display_mono(c.mono);
        EXPECT_EQ(text_colour_of(select_axis_font), c.colour) << c.printing << c.print_colour << c.mono;
    }
    // Two numbers do not make a colour, so the earlier blue must remain.
    set_axis_font_color("9 9");
    EXPECT_EQ(get_axis_font_color(), RGB(0, 0, 255));
}

TEST_F(FontTest, SelectingAFontRefreshesTheTextMetrics) {
    // 24 points at 96 dpi are 32 pixels. The caps width is one and a half times the average
    // character width: 3 * 16 / 2 = 24.
    set_font(nullptr, 240, 0, 0, "Arial", "Clip");
    recording_dc dc;
    select_clip_font(dc);
    EXPECT_EQ(line_height, 36);
    EXPECT_EQ(char_width, 16);
    EXPECT_EQ(caps_width, 24);
}

// A selection's metrics are measured when first read: still those of the font and the mapping it
// selected, after the DC moved on or went; a metric set while they wait keeps the other two.
TEST_F(FontTest, StoredMetricsAreThoseOfTheSelectionWhenRead) {
    set_font(nullptr, 240, 0, 0, "Arial", "Clip");
    auto dc = create_memory_dc(200, 100);
    dc->set_map_mode(MM_ANISOTROPIC);
    dc->set_window_ext(2, 2);
    dc->set_viewport_ext(1, 1);
    select_clip_font(*dc);
    const text_metrics selected = dc->get_text_metrics();
    // The 3/2 ratio expected for the caps width belongs to a variable-pitch face, so the test
    // first makes sure that it has one.
    ASSERT_TRUE(selected.pitch_and_family & TMPF_VARIABLE_PITCH);
    // From here the mapping, the selected font and finally the DC itself are taken away. A
    // measurement that used the DC's present state would go wrong at one of these steps.
    dc->set_viewport_ext(1, 3);
    dc->select_object(get_stock_font(SYSTEM_FONT));
    dc.reset();
    EXPECT_EQ(char_width, selected.ave_char_width);
    EXPECT_EQ(line_height, selected.height + selected.external_leading);
    EXPECT_EQ(caps_width, 3 * selected.ave_char_width / 2);

    dc = create_memory_dc(200, 100);
    select_clip_font(*dc);
    const text_metrics plain = dc->get_text_metrics();
    // Writing one metric before any has been read must neither be overwritten by the pending
    // measurement nor cancel it for the other two.
    line_height = 5;
    EXPECT_EQ(line_height, 5);
    EXPECT_EQ(char_width, plain.ave_char_width);
    EXPECT_EQ(caps_width, 3 * plain.ave_char_width / 2);
}

TEST_F(FontTest, PrinterVariantsTakeThePrintersResolution) {
    recording_dc printer = at_dpi(600);
    rebuild_printer_fonts(&printer, ALL_FONTS);
    // The axis font's 120 tenths give 120 * 600 / 720 = 100 on this printer, against 16 on the 96
    // dpi screen. get_axis_font_height returns the positive height of whichever variant the
    // printing flag picks.
    EXPECT_EQ(get_printer_log_font(AXIS_FONT_ID).height, -100);
    EXPECT_EQ(get_printer_log_font(AXIS_VER_FONT_ID).escapement, 900);
    EXPECT_EQ(get_axis_font_height(), 16);
    set_printing(1);
    EXPECT_EQ(get_axis_font_height(), 100);
    set_printing(0);
    // Without a device context and not printing, nothing changes.
    step_axis_font(nullptr, 0);
    rebuild_printer_fonts(nullptr, AXIS_FONT_ID);
    // The printer variant is back at the screen's resolution: 120 * 96 / 720 = 16 in place of 100.
    EXPECT_EQ(get_printer_log_font(AXIS_FONT_ID).height, -16);
}

TEST_F(FontTest, SizeStepsNeverGoBelowZero) {
    // 120 - 200 would be negative, and the size becomes 100 instead. Landing exactly on zero is
    // allowed. The height of 100 tenths is 13.3 pixels, cut to 13.
    const struct {
        int start, step, size, height;
    } cases[] = {{120, -200, 100, -13}, {120, 30, 150, -20}, {120, -120, 0, 0}};
    for (const auto& c : cases) {
        set_font(nullptr, c.start, 0, 0, "Arial", "Axis");
        step_axis_font(nullptr, c.step);
        EXPECT_EQ(get_font_size(AXIS_FONT_ID), c.size) << c.step;
        EXPECT_EQ(get_screen_log_font(AXIS_FONT_ID).height, c.height) << c.step;
    }
    // This setter takes whole points, so 9.5 is stored as 95 tenths.
    set_molecule_font_size(nullptr, 9.5f);
    EXPECT_EQ(get_font_size(MOLE_FONT_ID), 95);
}

TEST_F(FontTest, ScalingThereAndBackRestoresBothFontsOfThePair) {
    // The pair starts with different sizes to show that each font is scaled from its own.
    set_font(nullptr, 120, 0, 0, "Arial", "Axis");
    set_font(nullptr, 90, 0, 0, "Arial", "Axis_Ver");
    scale_axis_fonts(nullptr, 3.0f);
    EXPECT_EQ(get_font_size(AXIS_FONT_ID), 360);
    EXPECT_EQ(get_font_size(AXIS_VER_FONT_ID), 270);
    // A negative factor divides by its magnitude: 360 / 3 = 120 and 270 / 3 = 90.
    scale_axis_fonts(nullptr, -3.0f);
    EXPECT_EQ(get_font_size(AXIS_FONT_ID), 120);
    EXPECT_EQ(get_font_size(AXIS_VER_FONT_ID), 90);
}

TEST_F(FontTest, AxisFontChooserAsksForTheVerticalFontOnTwoDimensionalData) {
    font_choice choice;
    std::snprintf(choice.font.face_name, LF_FACESIZE, "%s", "Courier");
    choice.font.height = -24;
    choice.point_size = 180;
    choice.color = RGB(0, 128, 0);
    headless::answer_font(choice);
    // One point in the second dimension means 1D data, for which a single dialog is enough.
    headerA.points[1] = 1;
    EXPECT_EQ(choose_axis_font(nullptr, "FA").result(), 1);
    EXPECT_EQ(font_choosers(), 1u);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(get_font_size(AXIS_FONT_ID), 180);
    EXPECT_EQ(get_axis_font_color(), RGB(0, 128, 0));
    EXPECT_STREQ(get_printer_log_font(AXIS_FONT_ID).face_name, "Courier");

    headerA.points[1] = 16;
    EXPECT_TRUE(choose_axis_font(nullptr, "FA").ok());
    // The log runs on from the first call: one dialog then, two more now.
    EXPECT_EQ(font_choosers(), 3u);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Next you need to set the Vertical Axis Font for 2D axis label"});
    // The scripted answer sets no escapement, yet the vertical font is still turned by 900.
    EXPECT_EQ(get_screen_log_font(AXIS_VER_FONT_ID).escapement, 900);
}

TEST_F(FontTest, IntegralFontsAreChosenInTwoDialogsEvenAfterACancel) {
    // The answers are used in order: the horizontal dialog is cancelled and keeps its 120, then
    // the vertical one gets 200.
    headless::cancel_chooser("font");
    font_choice choice;
    std::snprintf(choice.font.face_name, LF_FACESIZE, "%s", "Arial");
    choice.point_size = 200;
    headless::answer_font(choice);
    EXPECT_EQ(choose_integral_fonts(nullptr, "FI").result(), 1);
    EXPECT_EQ(font_choosers(), 2u);
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{
                  "Need to choose both the horizontal and vertical Integral Fonts.\nFirst choose Horizontal.",
                  "Now choose Vertical."}));
    EXPECT_EQ(get_font_size(INTEGRAL_HORIZONTAL_FONT_ID), 120);
    EXPECT_EQ(get_font_size(INTEGRAL_VERTICAL_FONT_ID), 200);
    EXPECT_EQ(get_screen_log_font(INTEGRAL_VERTICAL_FONT_ID).escapement, 900);
}

TEST_F(FontTest, DeletingTheFontsReleasesEveryHandleQuietly) {
    const int before = drawing_object_count();
    // Creating the fonts again must release the old handles, so the object count does not grow.
    init_fonts();
    EXPECT_EQ(drawing_object_count(), before);
    delete_fonts();
    EXPECT_EQ(drawing_object_count(), before - 20);
    // Deleting twice is allowed and raises no message box.
    delete_fonts();
    EXPECT_TRUE(services().boxes.empty());
}

TEST(TextLayout, MeasuresAPage) {
    recording_dc printer = at_dpi(600);
    log_font lf;
    lf.height = -100;
    HFONT font = create_font_indirect(lf);
    printer.select_object(font);
    text_layout page;
    text_layout_init(page, printer);
    // The page is 8 * 600 by 11 * 600 pixels, and the caps width is 3 * 50 / 2 = 75.
    EXPECT_EQ(std::vector<int>(
                  {page.page_width, page.page_height, page.char_width, page.line_height, page.caps_width}),
              std::vector<int>({4800, 6600, 50, 112, 75}));
    text_layout_add_width(page, -8);
    text_layout_add_height(page, 4);
    EXPECT_EQ(std::vector<int>({page.page_width, page.page_height}), std::vector<int>({4792, 6604}));
    text_layout_clear(page);
    EXPECT_EQ(page.page_width + page.page_height + page.char_width + page.line_height + page.caps_width, 0);
    // A font must not be deleted while a DC has it selected, so the stock font replaces it first.
    printer.select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

}  // namespace
