// The drawing context on an image: exact mixes, lines without their end pixel, shapes, clipping,
// pens, and marks that vanish when drawn twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_dc_support.h"

using namespace dc_test;

namespace {

// Base of all the fixtures below. SetUp runs ensure_application before the test body, so the
// parameterised fixtures that derive from this one get it too; Qt needs an application object
// before it can draw text.
class RasterTest : public ::testing::Test {
   protected:
    void SetUp() override { ensure_application(); }
};

// XOR with the brush acts bit by bit: white 255 against (0, 128, 128) gives (255, 127, 127). The
// same XOR again gives white back, so the second pat_blt must restore the image exactly.
TEST_F(RasterTest, PatInvertOfTealOnWhiteGivesItsInverseAndTwiceRestores) {
    QImage image = white_image(64, 64);
    auto dc = create_image_dc(&image);
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    dc->select_object(brush.handle);
    // Assigning a QImage only shares its pixels, so copy() takes a separate snapshot that later
    // drawing through the context cannot touch.
    const QImage before = image.copy();
    ASSERT_TRUE(dc->pat_blt(10, 10, 20, 20, PATINVERT));
    EXPECT_EQ(pixel(image, 10, 10), RGB(255, 127, 127));
    // The last two arguments before the operation are a width and a height. The box from 10 with
    // size 20 ends at pixel 29, and 30 is already outside, which makes 20 * 20 = 400 changed
    // pixels.
    EXPECT_EQ(pixel(image, 29, 29), RGB(255, 127, 127));
    EXPECT_EQ(pixel(image, 30, 30), RGB(255, 255, 255));
    EXPECT_EQ(pixel(image, 9, 9), RGB(255, 255, 255));
    EXPECT_EQ(count_changed(image, before), 400);
    dc->pat_blt(10, 10, 20, 20, PATINVERT);
    EXPECT_TRUE(image == before);
}

// One raster operation for pat_blt, with the colour it must leave inside the box.
struct pattern_case {
    const char* name;
    std::uint32_t operation;
    COLORREF expected;  // on (10, 20, 30) with a (0, 128, 128) brush
};

// Only the parameter interface is added here, because RasterTest already derives from
// ::testing::Test and TestWithParam would bring in a second Test base.
class PatternOpTest : public RasterTest, public ::testing::WithParamInterface<pattern_case> {};

TEST_P(PatternOpTest, ActsOnTheBoxWhateverTheLineMix) {
    const pattern_case& c = GetParam();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    auto dc = create_image_dc(&image);
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    dc->select_object(brush.handle);
    dc->set_rop2(R2_NOP);  // pattern operations do not use the line mix
    // The box covers pixels 2 to 4 in both directions, so (3, 3) is its centre and (5, 5) lies
    // just past its corner and must keep the ground colour.
    ASSERT_TRUE(dc->pat_blt(2, 2, 3, 3, c.operation));
    EXPECT_EQ(pixel(image, 3, 3), c.expected);
    EXPECT_EQ(pixel(image, 5, 5), RGB(10, 20, 30));
}

// The patinvert values are XORs per channel: 10 ^ 0 = 10, 20 ^ 128 = 148, 30 ^ 128 = 158.
// dstinvert ignores the brush and gives 255 minus the ground. The name field becomes part of the
// test name, so it must be unique within the list and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, PatternOpTest,
                         ::testing::Values(pattern_case{"patcopy", PATCOPY, RGB(0, 128, 128)},
                                           pattern_case{"patinvert", PATINVERT, RGB(10, 148, 158)},
                                           pattern_case{"dstinvert", DSTINVERT, RGB(245, 235, 225)},
                                           pattern_case{"blackness", BLACKNESS, RGB(0, 0, 0)},
                                           pattern_case{"whiteness", WHITENESS, RGB(255, 255, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

// One of the sixteen binary mixes, with the result of combining pen and destination bit by bit.
struct mix_case {
    const char* name;
    int rop2;
    COLORREF expected;  // pen (F0, 0F, FF) over (3C, 3C, 3C)
};

class MixTest : public RasterTest, public ::testing::WithParamInterface<mix_case> {};

TEST_P(MixTest, LinesAndFillsCombinePenAndDestination) {
    const mix_case& c = GetParam();
    // The red channel alone tells all sixteen mixes apart: F0 over 3C pairs pen and destination
    // bits as 1 with 0, 1 with 1, 0 with 1 and 0 with 0, so the result spells out the whole truth
    // table of the mix. Changing either colour means working out the whole expected list again.
    const COLORREF ink = RGB(0xF0, 0x0F, 0xFF), ground = RGB(0x3C, 0x3C, 0x3C);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(qRgb(0x3C, 0x3C, 0x3C));
    auto dc = create_image_dc(&image);
    object_guard pen(create_pen(PS_SOLID, 0, ink));
    object_guard brush(create_solid_brush(ink));
    dc->select_object(pen.handle);
    dc->select_object(brush.handle);
    dc->set_rop2(c.rop2);
    dc->move_to(2, 2);
    dc->line_to(8, 2);  // a one-pixel line
    EXPECT_EQ(pixel(image, 2, 2), c.expected);
    EXPECT_EQ(pixel(image, 7, 2), c.expected);
    EXPECT_EQ(pixel(image, 8, 2), ground);
    // Without an outline, the pixels inside the rectangle come from the brush alone, so the check
    // below tests the mix on fills separately from the mix on lines.
    dc->select_object(get_stock_pen(NULL_PEN));
    dc->rectangle(2, 10, 8, 16);  // a brush fill
    EXPECT_EQ(pixel(image, 4, 12), c.expected);
    EXPECT_EQ(pixel(image, 8, 12), ground);
}

// Worked for red, with pen F0 and destination 3C: xorpen gives F0 ^ 3C = CC, maskpennot gives F0 &
// ~3C = C0, and mergenotpen gives ~F0 | 3C = 3F. Green uses 0F and blue FF in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, MixTest,
                         ::testing::Values(mix_case{"black", R2_BLACK, RGB(0x00, 0x00, 0x00)},
                                           mix_case{"notmergepen", R2_NOTMERGEPEN, RGB(0x03, 0xC0, 0x00)},
                                           mix_case{"masknotpen", R2_MASKNOTPEN, RGB(0x0C, 0x30, 0x00)},
                                           mix_case{"notcopypen", R2_NOTCOPYPEN, RGB(0x0F, 0xF0, 0x00)},
                                           mix_case{"maskpennot", R2_MASKPENNOT, RGB(0xC0, 0x03, 0xC3)},
                                           mix_case{"not", R2_NOT, RGB(0xC3, 0xC3, 0xC3)},
                                           mix_case{"xorpen", R2_XORPEN, RGB(0xCC, 0x33, 0xC3)},
                                           mix_case{"notmaskpen", R2_NOTMASKPEN, RGB(0xCF, 0xF3, 0xC3)},
                                           mix_case{"maskpen", R2_MASKPEN, RGB(0x30, 0x0C, 0x3C)},
                                           mix_case{"notxorpen", R2_NOTXORPEN, RGB(0x33, 0xCC, 0x3C)},
                                           mix_case{"nop", R2_NOP, RGB(0x3C, 0x3C, 0x3C)},
                                           mix_case{"mergenotpen", R2_MERGENOTPEN, RGB(0x3F, 0xFC, 0x3C)},
                                           mix_case{"copypen", R2_COPYPEN, RGB(0xF0, 0x0F, 0xFF)},
                                           mix_case{"mergepennot", R2_MERGEPENNOT, RGB(0xF3, 0xCF, 0xFF)},
                                           mix_case{"mergepen", R2_MERGEPEN, RGB(0xFC, 0x3F, 0xFF)},
                                           mix_case{"white", R2_WHITE, RGB(0xFF, 0xFF, 0xFF)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mark to be drawn twice. The test sets rop2 once, before the first call of draw. draw runs
// twice on the same context, so whatever state it leaves behind must not change what its second
// run paints.
struct twice_case {
    const char* name;
    int rop2;
    std::function<void(DC&)> draw;
};

class DrawnTwiceTest : public RasterTest, public ::testing::WithParamInterface<twice_case> {};

// XOR undoes itself, (d ^ p) ^ p = d, and so do NOTXORPEN and NOT. A pixel hit several times in
// one pass, as at a crossing, is still restored, provided the second pass hits the same pixels
// with the same colours as often as the first.
TEST_P(DrawnTwiceTest, MarkChangesTheImageAndVanishesWhenDrawnAgain) {
    const twice_case& c = GetParam();
    QImage image = patterned_image(100, 80);
    const QImage before = image.copy();
    auto dc = create_image_dc(&image);
    dc->set_rop2(c.rop2);
    c.draw(*dc);
    // Without this check a mark that draws nothing would pass, since an untouched image also
    // equals its snapshot.
    EXPECT_GT(count_changed(image, before), 0);
    c.draw(*dc);
    EXPECT_EQ(count_changed(image, before), 0);
}

// Runs draw with a temporary pen selected. The old pen is selected again before the new one is
// deleted, so the context is not left holding a deleted handle and the next pass starts from the
// same pen.
void with_pen(DC& dc, int style, int width, COLORREF color, const std::function<void()>& draw) {
    const HPEN pen = create_pen(style, width, color);
    const HPEN old = dc.select_object(pen);
    draw();
    dc.select_object(old);
    delete_object(pen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnTwiceTest,
    ::testing::Values(
        twice_case{"self_crossing_polyline", R2_NOTXORPEN,
                   [](DC& dc) {
                       // The path crosses itself and returns to its start, and the repeated (5, 5)
                       // adds a segment of no length. Such points must be treated alike in both
                       // passes or stray pixels stay behind.
                       const dc_point p[] = {{5, 5}, {50, 50}, {50, 5}, {5, 50}, {5, 5}, {5, 5}, {30, 30}};
                       with_pen(dc, PS_SOLID, 0, RGB(0, 0, 255), [&] { dc.polyline(p, 7); });
                   }},
        twice_case{"line_to_sequence", R2_NOTXORPEN,
                   [](DC& dc) {
                       // line_to leaves the position at its last point, so without this move the
                       // second pass would start with a different segment. The remainder makes a
                       // zigzag: at x = 12, 144 % 60 = 24 and y = 46.
                       dc.move_to(10, 70);
                       for (int x = 12; x < 90; x += 2) dc.line_to(x, 70 - (x * x) % 60);
                   }},
        twice_case{"wide_polyline", R2_XORPEN,
                   [](DC& dc) {
                       const dc_point p[] = {{10, 10}, {60, 40}, {20, 70}, {90, 15}};
                       with_pen(dc, PS_SOLID, 5, RGB(255, 0, 0), [&] { dc.polyline(p, 4); });
                   }},
        twice_case{"dashed_line_with_opaque_gaps", R2_NOTXORPEN,
                   [](DC& dc) {
                       // In opaque mode the gaps are painted as well, in the background colour, so
                       // both the dashes and the gaps have to cancel on the second pass.
                       dc.set_bk_mode(OPAQUE);
                       dc.set_bk_color(RGB(200, 0, 0));
                       const dc_point p[] = {{0, 40}, {99, 41}, {0, 79}};
                       with_pen(dc, PS_DASHDOT, 0, RGB(0, 90, 0), [&] { dc.polyline(p, 3); });
                   }},
        twice_case{"rectangle_with_brush", R2_XORPEN,
                   [](DC& dc) {
                       object_guard brush(create_solid_brush(RGB(0, 128, 128)));
                       dc.select_object(brush.handle);
                       with_pen(dc, PS_SOLID, 0, RGB(255, 0, 0), [&] { dc.rectangle(10, 10, 60, 50); });
                       // The stock brush is selected again before the guard's scope ends, so the
                       // context does not keep the temporary brush between the two passes.
                       dc.select_object(get_stock_brush(WHITE_BRUSH));
                   }},
        twice_case{"one_pixel_wide_rectangle", R2_NOT, [](DC& dc) { dc.rectangle(30, 10, 31, 60); }},
        twice_case{"wide_rectangle_frame", R2_NOTXORPEN,
                   [](DC& dc) {
                       // With no fill, only the four-pixel frame is drawn, and its corners, where
                       // two sides meet, must cancel too.
                       dc.select_object(get_stock_brush(NULL_BRUSH));
                       with_pen(dc, PS_SOLID, 4, RGB(0, 0, 0), [&] { dc.rectangle(10, 10, 60, 50); });
                   }},
        twice_case{"ellipse", R2_XORPEN, [](DC& dc) { dc.ellipse(5, 5, 90, 70); }},
        twice_case{"winding_star", R2_XORPEN,
                   [](DC& dc) {
                       // The star's edges cross, and winding mode also fills the centre that
                       // alternate mode would leave empty. The context starts with a white brush,
                       // so XOR inverts the filled pixels.
                       dc.set_poly_fill_mode(WINDING);
                       const dc_point p[] = {{50, 5}, {70, 75}, {10, 30}, {90, 30}, {30, 75}};
                       dc.polygon(p, 5);
                   }},
        twice_case{"mapped_polyline", R2_NOTXORPEN,
                   [](DC& dc) {
                       // The mapping scales by 2/3, so logical points fall between pixels: (140,
                       // 50) becomes about (93.3, 33.3). Rounding must come out the same in both
                       // passes. The last point, (149, 119), lands at about (99.3, 79.3), at the
                       // very corner of the 100 by 80 image.
                       dc.set_map_mode(MM_ANISOTROPIC);
                       dc.set_window_ext(3, 3);
                       dc.set_viewport_ext(2, 2);
                       const dc_point p[] = {{0, 0}, {140, 50}, {10, 110}, {149, 119}};
                       dc.polyline(p, 4);
                   }},
        twice_case{"pattern_invert", R2_COPYPEN,
                   [](DC& dc) {
                       object_guard brush(create_solid_brush(RGB(0, 128, 128)));
                       dc.select_object(brush.handle);
                       // PATINVERT does the cancelling here, since pat_blt takes no notice of the
                       // R2_COPYPEN set by the test. The two strips share pixel (20, 10), which is
                       // inverted twice in one pass and so looks unchanged even after the first.
                       dc.pat_blt(20, 10, 50, 1, PATINVERT);
                       dc.pat_blt(20, 10, 1, 40, PATINVERT);
                       dc.select_object(get_stock_brush(WHITE_BRUSH));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset of a line's end from its start at (20, 20).
struct line_case {
    const char* name;
    int dx, dy;
};

class LineEndTest : public RasterTest, public ::testing::WithParamInterface<line_case> {};

// Checks the pixel count, the end pixel and the new position for each direction. For (-7, 3) the
// line has 7 black pixels, starts at (20, 20) and leaves its end at (13, 23) white.
TEST_P(LineEndTest, LineToLeavesOutTheEndPixelAndReachesItsNeighbour) {
    const line_case& c = GetParam();
    QImage image = white_image(40, 40);
    auto dc = create_image_dc(&image);
    dc->move_to(20, 20);
    dc->line_to(20 + c.dx, 20 + c.dy);
    // A line sets one pixel for each step along its longer axis. With the end pixel left out, the
    // count is exactly the larger of the two distances.
    const int steps = std::max(std::abs(c.dx), std::abs(c.dy));
    int black = 0, next_to_end = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (pixel(image, x, y) == RGB(0, 0, 0)) {
                ++black;
                // This is true for the eight pixels around the end point. At least one must be
                // black, or the line has stopped too early. For a one-step line that neighbour is
                // the start pixel itself.
                if (std::max(std::abs(x - 20 - c.dx), std::abs(y - 20 - c.dy)) == 1) ++next_to_end;
            }
    EXPECT_EQ(black, steps);
    EXPECT_EQ(pixel(image, 20 + c.dx, 20 + c.dy), RGB(255, 255, 255));
    // A line of no length draws nothing, not even its start pixel, so these two checks apply only
    // when there is a step to take.
    if (steps > 0) {
        EXPECT_EQ(pixel(image, 20, 20), RGB(0, 0, 0));
        EXPECT_GE(next_to_end, 1);
    }
    // The position moves to the end point although that pixel is not drawn, so a following line_to
    // would start there and leave no hole.
    EXPECT_EQ(dc->get_current_position(), (dc_point{20 + c.dx, 20 + c.dy}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEndTest,
                         ::testing::Values(line_case{"right", 10, 0}, line_case{"left", -10, 0},
                                           line_case{"down", 0, 10}, line_case{"up", 0, -10},
                                           line_case{"diagonal", 7, 7}, line_case{"shallow_back", -7, 3},
                                           line_case{"steep_up", 3, -9}, line_case{"one_step", 1, 0},
                                           line_case{"no_length", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mapping, with one logical point and the device pixel it must land on: device = logical *
// viewport_ext / window_ext + viewport_org.
struct pixel_case {
    const char* name;
    int mode;
    dc_size window_ext, viewport_ext;
    dc_point viewport_org;
    dc_point logical, device;
};

class SetPixelTest : public RasterTest, public ::testing::WithParamInterface<pixel_case> {};

// Exactly one pixel must change at any scale, even when a logical unit covers a block of 4 by 4
// device pixels. get_pixel must find the same pixel through the same mapping.
TEST_P(SetPixelTest, SetsExactlyOneDevicePixel) {
    const pixel_case& c = GetParam();
    QImage image = white_image(400, 300);
    const QImage before = image.copy();
    auto dc = create_image_dc(&image);
    dc->set_map_mode(c.mode);
    dc->set_window_ext(c.window_ext.cx, c.window_ext.cy);
    dc->set_viewport_ext(c.viewport_ext.cx, c.viewport_ext.cy);
    dc->set_viewport_org(c.viewport_org.x, c.viewport_org.y);
    ASSERT_TRUE(dc->set_pixel(c.logical.x, c.logical.y, RGB(200, 10, 20)));
    EXPECT_EQ(count_changed(image, before), 1);
    EXPECT_EQ(pixel(image, c.device.x, c.device.y), RGB(200, 10, 20));
    EXPECT_EQ(dc->get_pixel(c.logical.x, c.logical.y), RGB(200, 10, 20));
}

// A row written at once lands on exactly the pixels that single set_pixel calls would set, inside
// the clip, leaving the CLR_INVALID entries alone.
TEST_P(SetPixelTest, ARowOfPixelsLandsWhereSinglePixelsWould) {
    const pixel_case& c = GetParam();
    QImage by_row = white_image(400, 300), by_pixel = white_image(400, 300);
    auto row_dc = create_image_dc(&by_row), pixel_dc = create_image_dc(&by_pixel);
    for (DC* dc : {row_dc.get(), pixel_dc.get()}) {
        dc->set_map_mode(c.mode);
        dc->set_window_ext(c.window_ext.cx, c.window_ext.cy);
        dc->set_viewport_ext(c.viewport_ext.cx, c.viewport_ext.cy);
        dc->set_viewport_org(c.viewport_org.x, c.viewport_org.y);
        // The clip is given in logical units, so it comes after the mapping calls. It runs from 30
        // left of the point to 12 right of it, while the row runs from 40 left to 19 right, so
        // both ends of the row are cut.
        dc->intersect_clip_rect(c.logical.x - 30, 0, c.logical.x + 12, c.logical.y + 50);
    }
    std::vector<COLORREF> row(60);
    // Every third entry is CLR_INVALID, so the row is broken up into pairs of pixels and the gaps
    // must keep what was on the image.
    for (size_t i = 0; i < row.size(); ++i) row[i] = i % 3 == 0 ? CLR_INVALID : RGB(int(i), 100, 200);
    const int x0 = c.logical.x - 40;
    // When the mapping shrinks by four, several entries fall on one device pixel, and the row must
    // leave the colour that separate calls from left to right would leave. When it magnifies by
    // four, the entries land apart with untouched pixels between them.
    row_dc->set_pixel_row(x0, c.logical.y, row.data(), int(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] != CLR_INVALID) pixel_dc->set_pixel(x0 + int(i), c.logical.y, row[i]);
    // Guards against a false match of two images that both stayed white, for instance because the
    // clip cut off everything.
    EXPECT_GT(count_changed(by_pixel, white_image(400, 300)), 0);
    EXPECT_TRUE(by_row == by_pixel);
}

// A band of rows painted at once lands on exactly the pixels its rows painted one by one would,
// on a window's mapping and on a mirrored one, inside the clip.
TEST_F(RasterTest, ABandOfPixelRowsLandsWhereItsRowsWould) {
    // The mirrored case has a negative vertical extent, so device y = 290 - y: logical rows 40 to
    // 69 land on device rows 250 up to 221. In the other case they land on 70 to 99.
    struct {
        const char* name;
        dc_size viewport_ext;
        dc_point viewport_org;
    } cases[] = {{"one to one", {400, 270}, {0, 30}}, {"mirrored", {400, -270}, {0, 290}}};
    std::vector<COLORREF> row(60);
    // Dividing by 4 gives runs of up to four equal colours, and the entries skipped at multiples
    // of 7 break into those runs at changing places.
    for (size_t i = 0; i < row.size(); ++i) row[i] = i % 7 == 0 ? CLR_INVALID : RGB(int(i / 4), 100, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage by_band = white_image(400, 300), by_row = white_image(400, 300);
        auto band_dc = create_image_dc(&by_band), row_dc = create_image_dc(&by_row);
        for (DC* dc : {band_dc.get(), row_dc.get()}) {
            dc->set_map_mode(MM_ANISOTROPIC);
            dc->set_window_ext(400, 270);
            dc->set_viewport_ext(c.viewport_ext.cx, c.viewport_ext.cy);
            dc->set_viewport_org(c.viewport_org.x, c.viewport_org.y);
            // The band covers x from 10 to 69 and y from 40 to 69, so this clip cuts ten columns
            // from each side and the last ten rows.
            dc->intersect_clip_rect(20, 0, 60, 60);
        }
        // The final argument is the number of rows. The one row of colours is repeated for all 30
        // of them, just as the loop below passes the same data for each y.
        band_dc->set_pixel_rows(10, 40, row.data(), int(row.size()), 30);
        for (int y = 40; y < 70; ++y) row_dc->set_pixel_row(10, y, row.data(), int(row.size()));
        EXPECT_GT(count_changed(by_row, white_image(400, 300)), 0);
        EXPECT_TRUE(by_band == by_row);
    }
}

// In the quarter case 1000 * 250 / 1000 + 100 = 350 and 800 * 200 / 800 + 50 = 250. In the
// magnified one, 5 * 40 / 10 = 20 and 6 * 40 / 10 = 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetPixelTest,
    ::testing::Values(
        pixel_case{"text_mode", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {17, 23}, {17, 23}},
        pixel_case{"toolbar_offset", MM_ANISOTROPIC, {400, 270}, {400, 270}, {0, 30}, {17, 23}, {17, 53}},
        pixel_case{"anisotropic_quarter",
                   MM_ANISOTROPIC,
                   {1000, 800},
                   {250, 200},
                   {100, 50},
                   {1000, 800},
                   {350, 250}},
        pixel_case{"magnified", MM_ANISOTROPIC, {10, 10}, {40, 40}, {0, 0}, {5, 6}, {20, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

// The right and bottom coordinates are exclusive, so the shape covers 10 * 5 = 50 pixels including
// its outline. The black outline sits on the outermost of these and the red fill starts one pixel
// further in.
TEST_F(RasterTest, RectangleCoversLeftAndTopButNotRightAndBottom) {
    QImage image = white_image(40, 40);
    const QImage before = image.copy();
    auto dc = create_image_dc(&image);
    object_guard brush(create_solid_brush(RGB(255, 0, 0)));
    dc->select_object(brush.handle);
    dc->rectangle(10, 10, 20, 15);
    EXPECT_EQ(count_changed(image, before), 50);
    EXPECT_EQ(pixel(image, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(pixel(image, 19, 14), RGB(0, 0, 0));
    EXPECT_EQ(pixel(image, 11, 11), RGB(255, 0, 0));
    EXPECT_EQ(pixel(image, 18, 13), RGB(255, 0, 0));
    EXPECT_EQ(pixel(image, 20, 12), RGB(255, 255, 255));
    EXPECT_EQ(pixel(image, 12, 15), RGB(255, 255, 255));
}

// With the XOR mix applied, blue on white would come out as (255, 255, 0), so plain blue shows
// that the mix was not used. The brush is only passed in, and the selected one must stay as it
// was.
TEST_F(RasterTest, FillRectUsesItsBrushAndIgnoresTheMix) {
    QImage image = white_image(40, 40);
    auto dc = create_image_dc(&image);
    object_guard brush(create_solid_brush(RGB(0, 0, 255)));
    dc->set_rop2(R2_XORPEN);
    ASSERT_TRUE(dc->fill_rect(dc_rect{5, 5, 10, 10}, brush.handle));
    EXPECT_EQ(pixel(image, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(pixel(image, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc->current_brush(), get_stock_brush(WHITE_BRUSH));
    // A handle that has already been deleted must make fill_rect return false and leave the image
    // alone, rather than fill with some other brush.
    const HBRUSH gone = create_solid_brush(RGB(1, 1, 1));
    delete_object(gone);
    EXPECT_FALSE(dc->fill_rect(dc_rect{0, 0, 40, 40}, gone));
    EXPECT_EQ(pixel(image, 0, 0), RGB(255, 255, 255));
}

// The shapes, the line and the text all reach past the 10 by 10 clip and the first set_pixel lies
// wholly outside it, so a single leaked pixel would show up in the ink box.
TEST_F(RasterTest, NothingIsDrawnOutsideTheClip) {
    QImage image = white_image(40, 40);
    const QImage before = image.copy();
    auto dc = create_image_dc(&image);
    dc->intersect_clip_rect(10, 10, 20, 20);
    dc->fill_rect(dc_rect{0, 0, 40, 40}, get_stock_brush(BLACK_BRUSH));
    dc->move_to(0, 15);
    dc->line_to(40, 15);
    dc->ellipse(0, 0, 40, 40);
    dc->set_pixel(5, 5, RGB(255, 0, 0));
    const HFONT font = make_font(-30, "Arial");
    dc->select_object(font);
    dc->text_out(0, 0, "WWWW");
    EXPECT_EQ(ink_box(image), (dc_rect{10, 10, 20, 20}));
    // Reading is clipped as well: get_pixel returns CLR_INVALID outside the clip, even for a point
    // that is on the image.
    EXPECT_EQ(dc->get_pixel(5, 5), CLR_INVALID);
    EXPECT_NE(dc->get_pixel(15, 15), CLR_INVALID);
    // A null rectangle removes the clip, after which the same set_pixel call takes effect.
    dc->select_clip_rect(nullptr);
    dc->set_pixel(5, 5, RGB(255, 0, 0));
    EXPECT_EQ(pixel(image, 5, 5), RGB(255, 0, 0));
    // The stock font is selected first, so that the context no longer uses the font when it is
    // deleted.
    dc->select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

// The dotted pen covers half of the 60 pixels. The other 30 must be red in opaque mode and stay
// white in transparent mode.
TEST_F(RasterTest, DashGapsTakeTheBackgroundOnlyWhenOpaque) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        QImage image = white_image(80, 10);
        auto dc = create_image_dc(&image);
        object_guard pen(create_pen(PS_DOT, 0, RGB(0, 0, 0)));
        dc->select_object(pen.handle);
        dc->set_bk_mode(mode);
        dc->set_bk_color(RGB(255, 0, 0));
        dc->move_to(0, 5);
        dc->line_to(60, 5);
        int ink = 0, gap = 0, white = 0;
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = pixel(image, x, 5);
            // Each comparison adds 0 or 1, so the three counters sort the pixels by colour.
            ink += c == RGB(0, 0, 0);
            gap += c == RGB(255, 0, 0);
            white += c == RGB(255, 255, 255);
        }
        EXPECT_EQ(ink, 30);
        EXPECT_EQ(mode == OPAQUE ? gap : white, 30);
    }
}

// The dash pattern must carry on from one line_to to the next. If it restarted, the picture would
// repeat every four pixels, the length of a piece, and would differ from the single line of 72.
TEST_F(RasterTest, DashPatternRunsOnAcrossLineToCalls) {
    QImage one = white_image(80, 10), pieces = white_image(80, 10);
    object_guard pen(create_pen(PS_DASH, 0, RGB(0, 0, 0)));
    {
        auto dc = create_image_dc(&one);
        dc->select_object(pen.handle);
        dc->move_to(0, 5);
        dc->line_to(72, 5);
    }
    {
        auto dc = create_image_dc(&pieces);
        dc->select_object(pen.handle);
        dc->move_to(0, 5);
        for (int x = 4; x <= 72; x += 4) dc->line_to(x, 5);
    }
    EXPECT_TRUE(one == pieces);
}

// A pen width and a mapping scale, with the thickness in device rows that they must give.
struct width_case {
    const char* name;
    int pen_width;
    int scale;  // device pixels per logical unit
    int expected_rows;
};

class PenWidthTest : public RasterTest, public ::testing::WithParamInterface<width_case> {};

// The thickness is the logical width times the scale, so width 2 at scale 2 gives 4 rows. Width 0
// gives one row at either scale.
TEST_P(PenWidthTest, WidthIsLogicalAndZeroIsOnePixel) {
    const width_case& c = GetParam();
    QImage image = white_image(100, 60);
    auto dc = create_image_dc(&image);
    dc->set_map_mode(MM_ANISOTROPIC);
    dc->set_window_ext(1, 1);
    dc->set_viewport_ext(c.scale, c.scale);
    object_guard pen(create_pen(PS_SOLID, c.pen_width, RGB(0, 0, 0)));
    dc->select_object(pen.handle);
    // Dividing by the scale keeps the line between device columns 10 and 80 in all cases, so
    // column 40 always cuts through its middle, away from the ends.
    dc->move_to(10 / c.scale, 30 / c.scale);
    dc->line_to(80 / c.scale, 30 / c.scale);
    int rows = 0;
    for (int y = 0; y < 60; ++y) rows += pixel(image, 40, y) == RGB(0, 0, 0);
    EXPECT_EQ(rows, c.expected_rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, PenWidthTest,
                         ::testing::Values(width_case{"cosmetic", 0, 1, 1},
                                           width_case{"cosmetic_scaled", 0, 2, 1}, width_case{"one", 1, 1, 1},
                                           width_case{"three", 3, 1, 3}, width_case{"two_scaled", 2, 2, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing with enormous coordinates, checked at a few chosen pixels of a 100 by 100 white image.
struct far_case {
    const char* name;
    std::function<void(DC&)> draw;
    std::vector<dc_point> black;  // pixels that must be drawn
    std::vector<dc_point> white;  // pixels that must not
};

class FarOffTest : public RasterTest, public ::testing::WithParamInterface<far_case> {};

// Coordinates from wild data values (a scale gone huge) draw their visible part and nothing else,
// without overflow and without walking the invisible length.
TEST_P(FarOffTest, DrawsTheVisiblePartOfHugeShapes) {
    const far_case& c = GetParam();
    QImage image = white_image(100, 100);
    auto dc = create_image_dc(&image);
    // Filled shapes come out black unless a case picks another brush, so inside and outside can be
    // told apart on the white image.
    dc->select_object(get_stock_brush(BLACK_BRUSH));
    c.draw(*dc);
    for (const dc_point& p : c.black) EXPECT_EQ(pixel(image, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    for (const dc_point& p : c.white)
        EXPECT_EQ(pixel(image, p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
}

// It still fits in a 32-bit int, whose limit is 2147483647, but the distance from -far to far is
// 4000000000 and does not. Widths and differences of such coordinates need a wider type.
constexpr int far = 2000000000;

INSTANTIATE_TEST_SUITE_P(
    Cases, FarOffTest,
    ::testing::Values(far_case{"horizontal_line",
                               [](DC& dc) {
                                   dc.move_to(-far, 50);
                                   dc.line_to(far, 50);
                               },
                               {{0, 50}, {50, 50}, {99, 50}},
                               {{50, 49}, {50, 51}}},
                      far_case{"diagonal_line_xor",
                               [](DC& dc) {
                                   // XOR with the context's black pen leaves white pixels white,
                                   // so no pixel can be listed as black here.
                                   dc.set_rop2(R2_XORPEN);
                                   const dc_point p[] = {{-far, -far}, {far, far}};
                                   dc.polyline(p, 2);
                               },
                               {},
                               {{10, 11}, {60, 59}}},
                      far_case{"wide_vertical_line",
                               [](DC& dc) {
                                   // A width of 5 centred on x = 50 covers columns 48 to 52. The
                                   // checks for white keep one column away from that edge.
                                   object_guard pen(create_pen(PS_SOLID, 5, RGB(0, 0, 0)));
                                   dc.select_object(pen.handle);
                                   dc.move_to(50, -far);
                                   dc.line_to(50, far);
                                   dc.select_object(get_stock_pen(BLACK_PEN));
                               },
                               {{48, 0}, {52, 99}},
                               {{46, 50}, {54, 50}}},
                      far_case{"huge_triangle",
                               [](DC& dc) {
                                   // At y = 0, halfway down, the triangle still reaches from -far
                                   // / 2 to far / 2. It covers the whole image, so there is no
                                   // pixel that must stay white.
                                   const dc_point p[] = {{-far, -far}, {far, -far}, {0, far}};
                                   dc.polygon(p, 3);
                               },
                               {{50, 0}, {50, 99}, {10, 10}},
                               {}},
                      far_case{"huge_ellipse",
                               [](DC& dc) {
                                   dc.select_object(get_stock_pen(NULL_PEN));
                                   // The image sits at the centre of this circle, far inside its
                                   // edge, so the black fill must cover it from corner to corner.
                                   dc.ellipse(-far, -far, far, far);
                               },
                               {{0, 0}, {99, 99}},
                               {}},
                      far_case{"huge_rectangle_frame",
                               [](DC& dc) {
                                   // The empty brush replaces the black one set by the test, so
                                   // the middle stays white. Only the top and bottom edges cross
                                   // the image, on rows 20 and 79, since the bottom coordinate is
                                   // exclusive.
                                   dc.select_object(get_stock_brush(NULL_BRUSH));
                                   dc.rectangle(-far, 20, far, 80);
                               },
                               {{0, 20}, {99, 79}},
                               {{50, 50}, {50, 19}}},
                      far_case{"magnified_mapping",
                               [](DC& dc) {
                                   dc.set_map_mode(MM_ANISOTROPIC);
                                   dc.set_window_ext(1, 1);
                                   // One logical unit becomes 2000000000 device pixels, so far
                                   // maps to 4 * 10^18, well beyond 32 bits. The line must still
                                   // cross row 0, while the pixel, the box and the text at (far,
                                   // far) must not wrap round onto the image.
                                   dc.set_viewport_ext(far, far);
                                   dc.move_to(0, 0);
                                   dc.line_to(far, 0);
                                   dc.set_pixel(far, far, RGB(0, 0, 0));
                                   dc.pat_blt(far, far, far, far, PATINVERT);
                                   dc.text_out(far, far, "far");
                               },
                               {{0, 0}, {99, 0}},
                               {{50, 50}}},
                      far_case{"text_far_away",
                               [](DC& dc) {
                                   dc.text_out(far, -far, "far");
                                   // Row 50 is on the image but the text starts far to its left,
                                   // so it must not appear at (50, 50).
                                   dc.text_out(-far, 50, "far");
                               },
                               {},
                               {{50, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RasterTest, CapsDescribeTheImage) {
    QImage image = white_image(960, 480, 96);
    auto dc = create_image_dc(&image);
    EXPECT_EQ(dc->get_device_caps(HORZRES), 960);
    EXPECT_EQ(dc->get_device_caps(VERTRES), 480);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSY), 96);
    // The size is in millimetres and follows from the resolution: 960 pixels at 96 per inch are 10
    // inches, or 254 mm.
    EXPECT_EQ(dc->get_device_caps(HORZSIZE), 254);
    EXPECT_EQ(dc->get_device_caps(TECHNOLOGY), DT_RASDISPLAY);
    // An image is not a printer, so starting a document reports failure with -1 and ending one
    // returns 0.
    EXPECT_EQ(dc->start_doc("x"), -1);
    EXPECT_EQ(dc->end_doc(), 0);
}

// Both counts are read after the context has gone out of scope, so the test holds whether the
// callback runs while drawing or when the context is destroyed. It does require exactly one call
// for one pixel, and none for a context that drew nothing.
TEST_F(RasterTest, ChangedCallbackRunsOnlyAfterDrawing) {
    QImage image = white_image(10, 10);
    int calls = 0;
    {
        auto dc = create_image_dc(&image, [&] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
    {
        auto dc = create_image_dc(&image, [&] { ++calls; });
        dc->set_pixel(1, 1, RGB(0, 0, 0));
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
