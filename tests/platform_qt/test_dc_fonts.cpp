// Fonts on real targets: the faces the program names, heights from point sizes, metrics with
// the average width and the pitch flag, turned and aligned text, opaque backgrounds.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/dc_devices.h"
#include "platform/qt/fonts.h"
#include "test_dc_support.h"

using namespace dc_test;

namespace {

class FontTest : public ::testing::Test {
   protected:
    void SetUp() override { ensure_application(); }
};

struct face_case {
    const char* face;
    int pitch_and_family;
    const char* family;
};

class FaceTest : public FontTest, public ::testing::WithParamInterface<face_case> {};

TEST_P(FaceTest, NamedFacesMapToInstalledFaces) {
    const face_case& c = GetParam();
    EXPECT_EQ(installed_face_for(c.face, c.pitch_and_family), c.family);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceTest,
                         ::testing::Values(face_case{"Arial", 0, "Liberation Sans"},
                                           face_case{"arial", 0, "Liberation Sans"},
                                           face_case{"Times New Roman", 0, "Liberation Serif"},
                                           face_case{"Courier New", 0, "Liberation Mono"},
                                           face_case{"SYSTEM", 0, "DejaVu Sans"},
                                           face_case{"DejaVu Serif", 0, "DejaVu Serif"},
                                           face_case{";blank line", 0, "DejaVu Sans"},
                                           face_case{"", FIXED_PITCH, "DejaVu Sans Mono"},
                                           face_case{"No Such Face", FF_ROMAN, "DejaVu Serif"}));

// A 12-point size in tenths gives the height -(size x dpi / 720), and that height is the
// character height the target really draws.
TEST_F(FontTest, PointSizeGivesTheCharacterHeightOfTheTarget) {
    struct target {
        const char* name;
        std::unique_ptr<DC> dc;
        int expected_height;
    };
    target targets[] = {
        {"screen image", create_memory_dc(200, 100, 96), -16},
        {"600 dpi image", create_memory_dc(200, 100, 600), -100},
        {"600 dpi pdf page", create_pdf_dc("unused.pdf"), -100},
    };
    for (target& t : targets) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.dc, nullptr);
        const int height = -(120 * t.dc->get_device_caps(LOGPIXELSY) / 720);
        EXPECT_EQ(height, t.expected_height);
        const HFONT font = make_font(height, "Arial");
        t.dc->select_object(font);
        const text_metrics m = t.dc->get_text_metrics();
        EXPECT_EQ(m.height - m.internal_leading, -height);
        t.dc->select_object(get_stock_font(SYSTEM_FONT));
        delete_object(font);
    }
}

struct metrics_case {
    const char* face;
    int ave_char_width;  // at a 16-pixel character height
    bool variable_pitch;
};

class MetricsTest : public FontTest, public ::testing::WithParamInterface<metrics_case> {};

TEST_P(MetricsTest, AverageWidthAndPitchFlagMatchTheFace) {
    const metrics_case& c = GetParam();
    auto dc = create_memory_dc(100, 100);
    const HFONT font = make_font(-16, c.face);
    dc->select_object(font);
    const text_metrics m = dc->get_text_metrics();
    EXPECT_EQ(m.ave_char_width, c.ave_char_width);
    EXPECT_EQ((m.pitch_and_family & TMPF_VARIABLE_PITCH) != 0, c.variable_pitch);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_GE(m.max_char_width, m.ave_char_width);
    const dc_size narrow = dc->get_text_extent("iiii"), wide = dc->get_text_extent("WWWW");
    EXPECT_EQ(narrow.cy, m.height);
    if (c.variable_pitch)
        EXPECT_LT(narrow.cx, wide.cx);
    else
        EXPECT_EQ(narrow.cx, wide.cx);
    dc->select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetricsTest,
                         ::testing::Values(metrics_case{"Arial", 7, true},
                                           metrics_case{"Courier New", 10, false},
                                           metrics_case{"SYSTEM", 8, true}));

// A positive height is the character cell: the character height is the cell divided by the
// face's cell per em, as the face measures at 1000 px. Every installed face, upright and italic,
// normal and bold; the first height asked of a face rotates through the table, since the face's
// measure is kept from its first use.
TEST_F(FontTest, CellHeightsGiveTheCharacterHeightOfTheFace) {
    const int cells[] = {16, 1, 13, 23, 100, 1500};
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    int rotation = 0;
    for (const QString& family : families) {
        const std::string face = family.toStdString();
        if (face.size() >= LF_FACESIZE || installed_face_for(face.c_str(), 0) != face) continue;
        for (int weight : {FW_NORMAL, FW_BOLD})
            for (int italic : {0, 1}) {
                QFont reference(family);
                reference.setWeight(QFont::Weight(weight));
                reference.setItalic(italic != 0);
                reference.setHintingPreference(QFont::PreferFullHinting);
                reference.setPixelSize(1000);
                const QFontMetricsF fm(reference);
                const double cell_per_em = std::max(0.5, (fm.ascent() + fm.descent()) / 1000.0);
                ++rotation;
                for (size_t i = 0; i < std::size(cells); ++i) {
                    const int cell = cells[(i + rotation) % std::size(cells)];
                    SCOPED_TRACE(face + " weight " + std::to_string(weight) + " italic " +
                                 std::to_string(italic) + " cell " + std::to_string(cell));
                    log_font lf;
                    lf.height = cell;
                    lf.weight = weight;
                    lf.italic = static_cast<std::uint8_t>(italic);
                    std::snprintf(lf.face_name, LF_FACESIZE, "%s", face.c_str());
                    EXPECT_EQ(make_qfont(lf).pixelSize(), std::max(1, int(std::lround(cell / cell_per_em))));
                }
            }
    }
}

TEST_F(FontTest, MetricsAreLogicalUnderAMapping) {
    auto dc = create_memory_dc(200, 200);
    const HFONT font = make_font(-16, "Arial");
    dc->select_object(font);
    const text_metrics plain = dc->get_text_metrics();
    const dc_size plain_extent = dc->get_text_extent("Hello");
    dc->set_map_mode(MM_ANISOTROPIC);
    dc->set_window_ext(1, 1);
    dc->set_viewport_ext(2, 2);  // the same logical font is drawn twice as large
    const text_metrics mapped = dc->get_text_metrics();
    const dc_size mapped_extent = dc->get_text_extent("Hello");
    EXPECT_NEAR(mapped.height, plain.height, 1);
    EXPECT_NEAR(mapped.ave_char_width, plain.ave_char_width, 1);
    EXPECT_NEAR(mapped_extent.cx, plain_extent.cx, 2);
    dc->select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

auto heights_of(const text_metrics& m) {
    return std::tuple{m.height, m.ascent, m.descent, m.internal_leading, m.external_leading};
}
auto widths_of(const text_metrics& m) {
    return std::tuple{m.ave_char_width, m.max_char_width, m.weight, m.italic, m.pitch_and_family};
}

// Metrics taken to be read later are those of the font and the mapping in force when they were
// taken, whatever the DC selects or maps afterwards and once it is gone: on an image, which
// measures when read, as on a page, which measures at once.
TEST_F(FontTest, MetricsReadLaterAreThoseOfTheMomentTheyWereTaken) {
    struct target {
        const char* name;
        std::unique_ptr<DC> dc;
    };
    target targets[] = {{"image", create_memory_dc(200, 100)}, {"pdf page", create_pdf_dc("unused.pdf")}};
    for (target& t : targets) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.dc, nullptr);
        const HFONT font = make_font(-19, "Courier New");
        t.dc->select_object(font);
        t.dc->set_map_mode(MM_ANISOTROPIC);
        t.dc->set_window_ext(3, 2);
        t.dc->set_viewport_ext(1, 1);
        const text_metrics now = t.dc->get_text_metrics();
        later_text_metrics later = t.dc->get_text_metrics_later();
        t.dc->set_viewport_ext(5, 1);
        t.dc->select_object(get_stock_font(SYSTEM_FONT));
        t.dc.reset();
        delete_object(font);
        EXPECT_EQ(heights_of(later.get()), heights_of(now));
        EXPECT_EQ(widths_of(later.get()), widths_of(now));  // read again: scaled once
    }
}

// A font first used for a line of text is measured for its heights only; asking for all its
// metrics afterwards gives what one measure of all of them gives. The twin fonts differ only in
// the underline, which changes no metric.
TEST_F(FontTest, HeightsMeasuredFirstThenTheRestGiveTheWholeMetrics) {
    for (const char* face : {"Arial", "Courier New", "SYSTEM", "Times New Roman"}) {
        SCOPED_TRACE(face);
        log_font whole;
        whole.height = -21;
        std::snprintf(whole.face_name, LF_FACESIZE, "%s", face);
        log_font twin = whole;
        twin.underline = 1;
        const text_metrics expected = measure_qfont(whole, nullptr);
        EXPECT_EQ(heights_of(measure_qfont_heights(twin, nullptr)), heights_of(expected));
        const text_metrics m = measure_qfont(twin, nullptr);
        EXPECT_EQ(heights_of(m), heights_of(expected));
        EXPECT_EQ(widths_of(m), widths_of(expected));
    }
}

TEST_F(FontTest, EscapementTurnsTheText) {
    for (int escapement : {0, 900}) {
        SCOPED_TRACE(escapement);
        QImage image = white_image(300, 300);
        auto dc = create_image_dc(&image);
        const HFONT font = make_font(-20, "Arial", escapement);
        dc->select_object(font);
        dc->set_bk_mode(TRANSPARENT);
        dc->text_out(150, 150, "Escapement");
        const dc_rect ink = ink_box(image);
        ASSERT_FALSE(ink.empty());
        if (escapement == 900) {
            EXPECT_GT(ink.height(), ink.width());
            EXPECT_LE(ink.bottom, 151);  // it runs upwards from the reference point
            EXPECT_GE(ink.left, 150);    // its top faces left; the glyphs hang to the right
        } else {
            EXPECT_GT(ink.width(), ink.height());
        }
        dc->select_object(get_stock_font(SYSTEM_FONT));
        delete_object(font);
    }
}

struct place_case {
    const char* name;
    unsigned align;
    // Where the ink may lie, relative to the reference point (200, 100): each side as a bound.
    int min_left, max_right, min_top, max_bottom;
};

class PlaceTest : public FontTest, public ::testing::WithParamInterface<place_case> {};

TEST_P(PlaceTest, AlignmentPutsTheInkOnTheRightSideOfTheReference) {
    const place_case& c = GetParam();
    QImage image = white_image(400, 200);
    auto dc = create_image_dc(&image);
    const HFONT font = make_font(-20, "Arial");
    dc->select_object(font);
    dc->set_bk_mode(TRANSPARENT);
    dc->set_text_align(c.align);
    dc->text_out(200, 100, "Wahlg");
    const dc_size extent = dc->get_text_extent("Wahlg");
    const dc_rect ink = ink_box(image);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 200 + c.min_left * extent.cx / 2 - 2);
    EXPECT_LE(ink.right, 200 + c.max_right * extent.cx / 2 + 2);
    EXPECT_GE(ink.top, 100 + c.min_top * extent.cy - 1);
    EXPECT_LE(ink.bottom, 100 + c.max_bottom * extent.cy + 1);
    EXPECT_GT(ink.width(), extent.cx / 2);
    dc->select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

// Bounds in half extents horizontally and whole extents vertically.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceTest,
                         ::testing::Values(place_case{"left_top", TA_LEFT | TA_TOP, 0, 2, 0, 1},
                                           place_case{"right_top", TA_RIGHT | TA_TOP, -2, 0, 0, 1},
                                           place_case{"center_top", TA_CENTER | TA_TOP, -1, 1, 0, 1},
                                           place_case{"left_bottom", TA_LEFT | TA_BOTTOM, 0, 2, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, OpaqueBackgroundFillsTheTextCell) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        QImage image = white_image(200, 60);
        auto dc = create_image_dc(&image);
        const HFONT font = make_font(-20, "Arial");
        dc->select_object(font);
        dc->set_bk_mode(mode);
        dc->set_bk_color(RGB(255, 255, 0));
        dc->set_text_color(RGB(0, 0, 200));
        dc->text_out(10, 10, "ab");
        const dc_size extent = dc->get_text_extent("ab");
        int background = 0, text = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                background += pixel(image, x, y) == RGB(255, 255, 0);
                text += pixel(image, x, y) == RGB(0, 0, 200);
            }
        EXPECT_GT(text, 0);
        if (mode == OPAQUE) {
            EXPECT_EQ(pixel(image, 10, 10), RGB(255, 255, 0));
            EXPECT_EQ(pixel(image, 10 + extent.cx - 1, 10 + extent.cy - 1), RGB(255, 255, 0));
            EXPECT_EQ(pixel(image, 10 + extent.cx + 1, 10), RGB(255, 255, 255));
            EXPECT_GT(background, extent.cx * extent.cy / 2);
        } else {
            EXPECT_EQ(background, 0);
        }
        dc->select_object(get_stock_font(SYSTEM_FONT));
        delete_object(font);
    }
}

TEST_F(FontTest, DrawTextExpandsTabsOnTheImage) {
    QImage tabbed = white_image(400, 40), spaced = white_image(400, 40);
    const HFONT font = make_font(-16, "Courier New");
    auto tab_dc = create_image_dc(&tabbed);
    auto space_dc = create_image_dc(&spaced);
    tab_dc->select_object(font);
    space_dc->select_object(font);
    dc_rect box{0, 0, 400, 40};
    tab_dc->draw_text("a\tb", &box, DT_EXPANDTABS);  // stops every 8 characters of a fixed face
    space_dc->draw_text("a       b", &box, 0);
    EXPECT_TRUE(tabbed == spaced);
    tab_dc->select_object(get_stock_font(SYSTEM_FONT));
    space_dc->select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

}  // namespace
