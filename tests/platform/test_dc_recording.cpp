// The device-independent half of the drawing context, seen through the recording DC: mapping,
// saved states, clipping, object selection, text layout with fixed metrics, and replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dc_recording.h"

namespace {

// One mapping set-up and a point seen from both sides. The extents give the scale and the origins
// the shift: device = (logical - window_org) * viewport_ext / window_ext + viewport_org, worked
// out for x and y apart.
struct mapping_case {
    const char* name;
    int mode;
    dc_size window_ext, viewport_ext;
    dc_point window_org, viewport_org;
    dc_point logical, device;
};

class MappingTest : public ::testing::TestWithParam<mapping_case> {};

// The point is converted forward and then back in place, so one case checks both directions. The
// way back is exact only because the chosen points divide evenly: at four logical units to the
// pixel, a logical 1001 could not be recovered from a whole device pixel. New cases need points
// that survive the scale.
TEST_P(MappingTest, LogicalPointLandsOnDevicePointAndBack) {
    const mapping_case& c = GetParam();
    recording_dc dc;
    // The mode is set before the extents and stays in charge of them: the MM_TEXT case sets both
    // extents too and must still map one to one.
    dc.set_map_mode(c.mode);
    dc.set_window_ext(c.window_ext.cx, c.window_ext.cy);
    dc.set_viewport_ext(c.viewport_ext.cx, c.viewport_ext.cy);
    dc.set_window_org(c.window_org.x, c.window_org.y);
    dc.set_viewport_org(c.viewport_org.x, c.viewport_org.y);
    dc_point p = c.logical;
    dc.lp_to_dp(&p, 1);
    EXPECT_EQ(p, c.device);
    dc.dp_to_lp(&p, 1);
    EXPECT_EQ(p, c.logical);
}

// Worked through: the quarter case gives x = 1000 * 250 / 1000 + 100 = 350 and y = 800 * 200 / 800
// + 50 = 250. The negative viewport height in y_axis_up gives 100 * -100 / 100 + 100 = 0, so
// larger logical y lies higher up. The isotropic case offers scales of 2 across and 0.5 down, and
// the smaller one serves both axes, which takes (100, 100) to (50, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingTest,
    ::testing::Values(
        mapping_case{"anisotropic_quarter",
                     MM_ANISOTROPIC,
                     {1000, 800},
                     {250, 200},
                     {0, 0},
                     {100, 50},
                     {1000, 800},
                     {350, 250}},
        mapping_case{"anisotropic_origin",
                     MM_ANISOTROPIC,
                     {1000, 800},
                     {250, 200},
                     {0, 0},
                     {100, 50},
                     {0, 0},
                     {100, 50}},
        mapping_case{
            "window_origin_moves", MM_ANISOTROPIC, {10, 10}, {10, 10}, {30, 40}, {0, 0}, {35, 45}, {5, 5}},
        mapping_case{
            "y_axis_up", MM_ANISOTROPIC, {100, 100}, {100, -100}, {0, 0}, {0, 100}, {20, 100}, {20, 0}},
        mapping_case{
            "text_mode_ignores_extents", MM_TEXT, {1000, 800}, {250, 200}, {0, 0}, {0, 30}, {7, 9}, {7, 39}},
        mapping_case{"isotropic_takes_smaller_scale",
                     MM_ISOTROPIC,
                     {100, 100},
                     {200, 50},
                     {0, 0},
                     {0, 0},
                     {100, 100},
                     {50, 50}},
        mapping_case{"printer_page_isotropic",
                     MM_ISOTROPIC,
                     {4009, 7008},
                     {4009, 7008},
                     {0, 0},
                     {471, 0},
                     {10, 10},
                     {481, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// With two logical units to a pixel, odd coordinates fall halfway between pixels: 1 gives 0.5 and
// becomes 1, 3 gives 1.5 and becomes 2. The negative points must mirror these, -1 to -1 and -3 to
// -2; adding a half and rounding down would give 0 and -1 instead.
TEST(DcMapping, RoundsHalvesAwayFromZero) {
    recording_dc dc;
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(2, 2);
    dc.set_viewport_ext(1, 1);
    dc_point points[] = {{1, 3}, {-1, -3}, {2, -2}};
    dc.lp_to_dp(points, 3);
    EXPECT_EQ(points[0], (dc_point{1, 2}));
    EXPECT_EQ(points[1], (dc_point{-1, -2}));
    EXPECT_EQ(points[2], (dc_point{1, -1}));
}

// A zero in either direction refuses the whole call, so the good half of the pair must not be
// stored either. The last check shows the viewport extent is still 1 by 1: the full window extent
// of 100 by 50 lands on device point (1, 1).
TEST(DcMapping, ZeroExtentIsRefusedAndChangesNothing) {
    recording_dc dc;
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(100, 50);
    EXPECT_FALSE(dc.set_window_ext(0, 10));
    EXPECT_FALSE(dc.set_viewport_ext(10, 0));
    EXPECT_EQ(dc.get_window_ext(), (dc_size{100, 50}));
    EXPECT_EQ(dc.to_device(100, 50), (dc_point{1, 1}));
}

// set_map_mode answers with the mode that was in force before, and with 0 when it refuses. The
// final call therefore returns MM_TEXT, which proves that the refused mode never became current.
TEST(DcMapping, UnknownModeIsRefused) {
    recording_dc dc;
    EXPECT_EQ(dc.set_map_mode(3), 0);
    EXPECT_EQ(dc.get_map_mode(), MM_TEXT);
    EXPECT_EQ(dc.set_map_mode(MM_ANISOTROPIC), MM_TEXT);
}

// Each attribute is moved off its default after the save, so an attribute that save_dc or
// restore_dc forgets shows up as a leftover value. An attribute added to the saved state should be
// changed and checked here as well.
TEST(DcState, RestoreBringsBackEverythingSaved) {
    recording_dc dc;
    const HPEN red = create_pen(PS_SOLID, 2, RGB(255, 0, 0));
    const int level = dc.save_dc();
    EXPECT_EQ(level, 1);
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(10, 10);
    dc.set_viewport_org(5, 7);
    dc.select_object(red);
    dc.set_text_color(RGB(1, 2, 3));
    dc.set_bk_mode(TRANSPARENT);
    dc.set_rop2(R2_XORPEN);
    dc.set_text_align(TA_RIGHT | TA_BOTTOM);
    dc.intersect_clip_rect(0, 0, 10, 10);
    dc.move_to(3, 4);
    // A negative level counts back from the newest save, so -1 undoes the last save_dc whatever
    // its depth is.
    ASSERT_TRUE(dc.restore_dc(-1));
    EXPECT_EQ(dc.get_map_mode(), MM_TEXT);
    EXPECT_EQ(dc.get_viewport_org(), (dc_point{0, 0}));
    EXPECT_EQ(dc.current_pen(), get_stock_pen(BLACK_PEN));
    EXPECT_EQ(dc.get_text_color(), RGB(0, 0, 0));
    EXPECT_EQ(dc.get_bk_mode(), OPAQUE);
    EXPECT_EQ(dc.get_rop2(), R2_COPYPEN);
    EXPECT_EQ(dc.get_text_align(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.get_current_position(), (dc_point{0, 0}));
    dc_rect clip;
    dc.get_clip_box(&clip);
    // The clip belongs to the saved state too, so the box is again the whole default device of
    // 1024 by 768.
    EXPECT_EQ(clip, (dc_rect{0, 0, 1024, 768}));
    EXPECT_TRUE(delete_object(red));
}

// A positive argument names a level by the number save_dc returned, a negative one counts back
// from the top. With three levels saved, 0, 4 and -4 name no level and must leave the stack alone.
// Restoring level 2 brings back the colour stored there and removes levels 2 and 3, so only level
// 1 is left for the next -1.
TEST(DcState, RestoreByDepthDropsDeeperLevelsAndRefusesBadLevels) {
    recording_dc dc;
    dc.set_text_color(RGB(1, 0, 0));
    dc.save_dc();  // 1: colour 1
    dc.set_text_color(RGB(2, 0, 0));
    dc.save_dc();  // 2: colour 2
    dc.set_text_color(RGB(3, 0, 0));
    EXPECT_EQ(dc.save_dc(), 3);
    EXPECT_FALSE(dc.restore_dc(0));
    EXPECT_FALSE(dc.restore_dc(4));
    EXPECT_FALSE(dc.restore_dc(-4));
    ASSERT_TRUE(dc.restore_dc(2));
    EXPECT_EQ(dc.get_text_color(), RGB(2, 0, 0));
    EXPECT_FALSE(dc.restore_dc(2));  // gone with the restore
    ASSERT_TRUE(dc.restore_dc(-1));
    EXPECT_EQ(dc.get_text_color(), RGB(1, 0, 0));
    // The stack is empty by now, so even the relative form has nothing to restore.
    EXPECT_FALSE(dc.restore_dc(-1));
}

// Selecting hands back the object that was selected before, as callers need it to put the old one
// back. The count of live objects is compared with its value at the start, not with a fixed
// number, because it is kept outside this DC and other objects may exist already.
TEST(DcObjects, SelectReturnsThePreviousObject) {
    recording_dc dc;
    const int objects_before = drawing_object_count();
    const HPEN pen = create_pen(PS_DOT, 1, RGB(128, 128, 128));
    const HBRUSH brush = create_solid_brush(RGB(0, 128, 128));
    log_font lf;
    lf.height = -16;
    const HFONT font = create_font_indirect(lf);
    EXPECT_EQ(drawing_object_count(), objects_before + 3);

    EXPECT_EQ(dc.select_object(pen), get_stock_pen(BLACK_PEN));
    EXPECT_EQ(dc.select_object(brush), get_stock_brush(WHITE_BRUSH));
    EXPECT_EQ(dc.select_object(font), get_stock_font(SYSTEM_FONT));
    EXPECT_EQ(dc.select_object(get_stock_pen(BLACK_PEN)), pen);
    EXPECT_EQ(dc.select_object(get_stock_brush(NULL_BRUSH)), brush);

    EXPECT_TRUE(delete_object(pen));
    // A handle is good for one delete; the second delete reports failure and must not disturb the
    // count checked at the end.
    EXPECT_FALSE(delete_object(pen));
    EXPECT_EQ(dc.select_object(pen), nullptr);              // a deleted pen is refused ...
    EXPECT_EQ(dc.current_pen(), get_stock_pen(BLACK_PEN));  // ... and nothing changes
    // The cast chooses the pen overload of select_object, which a bare nullptr could not do.
    EXPECT_EQ(dc.select_object(static_cast<HPEN>(nullptr)), nullptr);
    EXPECT_TRUE(delete_object(get_stock_pen(BLACK_PEN)));  // stock objects stay usable
    EXPECT_NE(dc.select_object(get_stock_pen(BLACK_PEN)), nullptr);

    EXPECT_TRUE(delete_object(brush));
    EXPECT_TRUE(delete_object(font));
    EXPECT_EQ(drawing_object_count(), objects_before);
}

// The DC must not depend on the handle once the pen is selected: deleting it succeeds while it is
// in use, and the line drawn afterwards is still recorded under the pen's style, width and colour.
// No second select_pen entry may appear in the log.
TEST(DcObjects, DeletingTheSelectedPenKeepsTheDcDrawingWithIt) {
    recording_dc dc;
    const HPEN pen = create_pen(PS_SOLID, 3, RGB(0, 0, 255));
    dc.select_object(pen);
    ASSERT_TRUE(delete_object(pen));
    dc.move_to(0, 0);
    dc.line_to(10, 0);
    const std::vector<std::string> expected = {"select_pen solid 3 rgb(0,0,255)", "move_to 0 0",
                                               "line_to 10 0"};
    EXPECT_EQ(dc.log(), expected);
}

// A clip rectangle in logical units with the region kind and box it should leave. The box counts
// only for SIMPLEREGION, so the case with an empty region leaves it blank.
struct clip_case {
    const char* name;
    dc_rect logical_clip;
    int expected_result;
    dc_rect expected_box;
};

// The case supplies both the result code of the intersection and the box read back, and the two
// calls must agree on the kind of region.
class ClipTest : public ::testing::TestWithParam<clip_case> {};

TEST_P(ClipTest, IntersectInLogicalUnitsUnderTheMapping) {
    const clip_case& c = GetParam();
    recording_dc dc;  // 1024 x 768
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(100, 100);
    dc.set_viewport_ext(200, 200);  // one logical unit = two pixels
    const dc_rect& r = c.logical_clip;
    // The rectangle is scaled to device pixels for clipping and get_clip_box scales it back, so an
    // untouched rectangle returns with its own numbers: left 10 is pixel 20 and reads as 10 again.
    EXPECT_EQ(dc.intersect_clip_rect(r.left, r.top, r.right, r.bottom), c.expected_result);
    dc_rect box;
    EXPECT_EQ(dc.get_clip_box(&box), c.expected_result);
    if (c.expected_result == SIMPLEREGION) {
        EXPECT_EQ(box, c.expected_box);
    }
}

// The device edge of 1024 by 768 pixels is 512 by 384 in logical units at this scale, which is
// where cut_by_device ends. A left edge of 600 is pixel 1200, beyond the device, so nothing
// remains. Corners given in reverse are put in order first and do not count as an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTest,
    ::testing::Values(clip_case{"inside", {10, 20, 30, 40}, SIMPLEREGION, {10, 20, 30, 40}},
                      clip_case{"reversed_corners", {30, 40, 10, 20}, SIMPLEREGION, {10, 20, 30, 40}},
                      clip_case{"cut_by_device", {500, 300, 600, 500}, SIMPLEREGION, {500, 300, 512, 384}},
                      clip_case{"outside_device", {600, 0, 700, 10}, NULLREGION, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Intersections can only shrink the clip: two rectangles that do not touch leave nothing, and no
// further intersection could widen it. select_clip_rect replaces the clip instead, so it recovers
// from the empty one, and a null pointer takes the clip away and leaves the full device.
TEST(DcClip, SuccessiveIntersectionsNarrowAndDeviceClipReplaces) {
    recording_dc dc;
    dc.intersect_clip_rect(0, 0, 100, 100);
    EXPECT_EQ(dc.intersect_clip_rect(200, 200, 300, 300), NULLREGION);
    const dc_rect device{10, 10, 20, 20};
    EXPECT_EQ(dc.select_clip_rect(&device), SIMPLEREGION);
    dc_rect box;
    dc.get_clip_box(&box);
    EXPECT_EQ(box, device);
    dc.select_clip_rect(nullptr);
    dc.get_clip_box(&box);
    EXPECT_EQ(box, (dc_rect{0, 0, 1024, 768}));
}

// The mapping here shrinks by four, yet the log must show the coordinates as they were passed, for
// example text_out at 7 8, so that a recording can be played under another mapping. Pens, brushes
// and fonts appear by their properties and not by handle, which keeps the log readable after they
// are deleted.
TEST(DcRecording, LogKeepsCallsInLogicalUnitsAndObjectsByValue) {
    recording_dc dc;
    const HPEN pen = create_pen(PS_DASH, 1, RGB(255, 0, 0));
    const HBRUSH brush = create_solid_brush(RGB(0, 128, 128));
    log_font lf;
    lf.height = -16;
    lf.escapement = 900;
    std::snprintf(lf.face_name, LF_FACESIZE, "Arial");
    const HFONT font = create_font_indirect(lf);

    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(1000, 800);
    dc.set_viewport_ext(250, 200);
    dc.select_object(pen);
    dc.select_object(brush);
    dc.select_object(font);
    dc.select_object(static_cast<HPEN>(nullptr));  // refused: not in the log
    dc.set_rop2(R2_NOTXORPEN);
    const dc_point line[] = {{0, 0}, {100, 50}, {200, 0}};
    dc.polyline(line, 3);
    dc.pat_blt(10, 20, 30, 40, PATINVERT);
    dc.set_pixel(5, 6, RGB(1, 2, 3));
    dc.text_out(7, 8, "12.5");
    // The rectangle is passed by address to draw_text and used again by fill_rect; without
    // DT_CALCRECT it must come back unchanged, and both log entries show 0 0 100 20.
    dc_rect box{0, 0, 100, 20};
    dc.draw_text("a\tb", &box, DT_EXPANDTABS);
    dc.fill_rect(box, get_stock_brush(BLACK_BRUSH));
    delete_object(pen);
    delete_object(brush);
    delete_object(font);

    const std::vector<std::string> expected = {"set_map_mode 8",
                                               "set_window_ext 1000 800",
                                               "set_viewport_ext 250 200",
                                               "select_pen dash 1 rgb(255,0,0)",
                                               "select_brush solid rgb(0,128,128)",
                                               "select_font \"Arial\" -16 0 900",
                                               "set_rop2 10",
                                               "polyline (0,0) (100,50) (200,0)",
                                               "pat_blt 10 20 30 40 0x5a0049",
                                               "set_pixel 5 6 rgb(1,2,3)",
                                               "text_out 7 8 \"12.5\"",
                                               "draw_text 0 0 100 20 64 \"a\tb\"",
                                               "fill_rect 0 0 100 20 rgb(0,0,0)"};
    // The order counts as well as the text. Constants are logged as numbers, so DT_EXPANDTABS
    // shows as 64 and MM_ANISOTROPIC as 8.
    EXPECT_EQ(dc.log(), expected);
}

// A target without pixels of its own takes a row of pixels as its runs of one colour: a lone pixel
// as set_pixel, a longer run or a band of rows as one fill_rect, what is left alone not at all.
TEST(RecordingDc, PixelRowsAreRecordedAsRunsOfOneColour) {
    const COLORREF a = RGB(1, 2, 3), b = RGB(4, 5, 6);
    // CLR_INVALID marks a pixel to be left alone and also ends a run. Starting at x = 10, the
    // three equal pixels cover 10 to 13 with the right edge excluded, the next one is at 13,
    // pixels 14 and 15 are skipped and the last is at 16.
    const COLORREF row[] = {a, a, a, b, CLR_INVALID, CLR_INVALID, a};
    recording_dc dc;
    dc.set_pixel_row(10, 20, row, 7);
    // The same row repeated over four rows reaches from y = 30 to 34, so even a run one pixel wide
    // is now a rectangle and set_pixel no longer fits.
    dc.set_pixel_rows(10, 30, row, 7, 4);
    const std::vector<std::string> expected = {
        "fill_rect 10 20 13 21 rgb(1,2,3)", "set_pixel 13 20 rgb(4,5,6)",
        "set_pixel 16 20 rgb(1,2,3)",       "fill_rect 10 30 13 34 rgb(1,2,3)",
        "fill_rect 13 30 14 34 rgb(4,5,6)", "fill_rect 16 30 17 34 rgb(1,2,3)"};
    EXPECT_EQ(dc.log(), expected);
}

// A recording DC that also notes the pieces of text its layout hands the device.
class text_probe_dc : public recording_dc {
   public:
    // The origin is the start of the baseline, not the corner of the text cell, after alignment
    // and rotation have been applied.
    struct piece {
        dc_point origin;
        std::string text;
        int angle;
    };
    std::vector<piece> pieces;

   protected:
    // Overriding the device hook catches text after layout, while the public calls are still
    // logged by the base class. The text arrives as a view, so it is copied into the piece, which
    // is read only after the drawing call has returned.
    void dev_text(dc_point origin, std::string_view text, const log_font&, int angle,
                  const dev_text_paint&) override {
        pieces.push_back(piece{origin, std::string(text), angle});
    }
};

// The caller owns the font and deletes it. A negative height asks for a character height, a
// positive one for a cell height that includes the internal leading, and 0 for the default. The
// escapement is in tenths of a degree and is also used as the orientation, so the glyphs turn with
// their line.
HFONT make_font(int height, const char* face, int escapement = 0) {
    log_font lf;
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    std::snprintf(lf.face_name, LF_FACESIZE, "%s", face);
    return create_font_indirect(lf);
}

// A font request with the metrics expected from it, all in logical units.
struct metrics_case {
    const char* name;
    int height;
    const char* face;
    int window_to_viewport;  // logical units per pixel
    int expected_height, expected_ascent, expected_ave, expected_internal;
    bool variable_pitch;
};

class FixedMetricsTest : public ::testing::TestWithParam<metrics_case> {};

// Metrics are reported through the mapping, and the extent of a string must agree with them: four
// characters measure four average widths, since the fixed metrics give each character the same
// width even in a face marked as variable pitch.
TEST_P(FixedMetricsTest, MetricsAndExtentsFollowTheFontAndMapping) {
    const metrics_case& c = GetParam();
    recording_dc dc;
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(c.window_to_viewport, c.window_to_viewport);
    dc.set_viewport_ext(1, 1);
    const HFONT font = make_font(c.height, c.face);
    dc.select_object(font);
    const text_metrics m = dc.get_text_metrics();
    EXPECT_EQ(m.height, c.expected_height);
    EXPECT_EQ(m.ascent, c.expected_ascent);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_EQ(m.ave_char_width, c.expected_ave);
    EXPECT_EQ(m.internal_leading, c.expected_internal);
    EXPECT_EQ((m.pitch_and_family & TMPF_VARIABLE_PITCH) != 0, c.variable_pitch);
    EXPECT_EQ(dc.get_text_extent("abcd"), (dc_size{4 * c.expected_ave, c.expected_height}));
    delete_object(font);
}

// A character height of 16 plus 2 of internal leading makes the cell of 18, so -16 and +18 ask for
// the same font. In the scaled case two logical units make one pixel: the cell is 9 pixels with an
// ascent of 8, which read back as 18 and 16. The ascent is 16 there and not 15 because whole
// pixels come back as even numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedMetricsTest,
    ::testing::Values(metrics_case{"character_height", -16, "Arial", 1, 18, 15, 8, 2, true},
                      metrics_case{"cell_height", 18, "Arial", 1, 18, 15, 8, 2, true},
                      metrics_case{"fixed_pitch_face", -16, "Courier New", 1, 18, 15, 9, 2, false},
                      metrics_case{"default_height_is_12_points", 0, "SYSTEM", 1, 16, 13, 7, 1, true},
                      metrics_case{"scaled_by_mapping", -16, "Arial", 2, 18, 16, 8, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct align_case {
    const char* name;
    unsigned align;
    int escapement;
    dc_point expected_origin;  // baseline start of "abcd" (32 x 18, ascent 15, descent 3) at (100, 50)
};

// The probe DC keeps its default one to one mapping, so the device origins can be compared
// directly with the logical reference point.
class TextAlignTest : public ::testing::TestWithParam<align_case> {};

TEST_P(TextAlignTest, ReferencePointPlacesTheBaseline) {
    const align_case& c = GetParam();
    text_probe_dc dc;
    const HFONT font = make_font(-16, "Arial", c.escapement);
    dc.select_object(font);
    dc.set_text_align(c.align);
    dc.text_out(100, 50, "abcd");
    ASSERT_EQ(dc.pieces.size(), 1u);
    EXPECT_EQ(dc.pieces[0].origin, c.expected_origin);
    EXPECT_EQ(dc.pieces[0].angle, c.escapement);
    delete_object(font);
}

// For level text, TA_TOP puts the baseline at 50 + 15 = 65 and TA_BOTTOM at 50 - 3 = 47, while
// TA_RIGHT starts 32 to the left at 68 and TA_CENTER 16 to the left at 84. At 900 the text runs
// upwards, so the ascent moves the origin right to 115, and right alignment starts it 32 lower at
// y = 82.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignTest,
                         ::testing::Values(align_case{"left_top", TA_LEFT | TA_TOP, 0, {100, 65}},
                                           align_case{"right_top", TA_RIGHT | TA_TOP, 0, {68, 65}},
                                           align_case{
                                               "center_baseline", TA_CENTER | TA_BASELINE, 0, {84, 50}},
                                           align_case{"left_bottom", TA_LEFT | TA_BOTTOM, 0, {100, 47}},
                                           align_case{"turned_left_top", TA_LEFT | TA_TOP, 900, {115, 50}},
                                           align_case{"turned_right_top", TA_RIGHT | TA_TOP, 900, {115, 82}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With TA_UPDATECP the coordinates given to text_out are ignored and the current position is used.
// Each call moves it on by the width of the text: from 10, two characters of 8 give 26 and one
// more gives 34. The y stays at 40 because the text is aligned on its baseline.
TEST(DcText, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    text_probe_dc dc;
    const HFONT font = make_font(-16, "Arial");
    dc.select_object(font);
    dc.set_text_align(TA_UPDATECP | TA_BASELINE);
    dc.move_to(10, 40);
    dc.text_out(0, 0, "ab");
    dc.text_out(0, 0, "c");
    ASSERT_EQ(dc.pieces.size(), 2u);
    EXPECT_EQ(dc.pieces[0].origin, (dc_point{10, 40}));
    EXPECT_EQ(dc.pieces[1].origin, (dc_point{26, 40}));
    EXPECT_EQ(dc.get_current_position(), (dc_point{34, 40}));
    delete_object(font);
}

// A string with its format flags and box, the pieces expected at the device in drawing order, and
// the height that draw_text should return.
struct layout_case {
    const char* name;
    std::string text;
    unsigned format;
    dc_rect box;
    std::vector<std::pair<dc_point, std::string>> pieces;  // baseline origins (ascent 15, line 18)
    int height;
};

class DrawTextTest : public ::testing::TestWithParam<layout_case> {};

TEST_P(DrawTextTest, LaysOutLinesTabsAndAlignment) {
    const layout_case& c = GetParam();
    text_probe_dc dc;
    const HFONT font = make_font(-16, "Arial");  // 8 per character, tab stops every 64
    dc.select_object(font);
    // draw_text takes a pointer it may write through, so it works on a copy and the case itself
    // stays constant.
    dc_rect box = c.box;
    EXPECT_EQ(dc.draw_text(c.text, &box, c.format), c.height);
    std::vector<std::pair<dc_point, std::string>> got;
    for (const auto& p : dc.pieces) got.emplace_back(p.origin, p.text);
    EXPECT_EQ(got, c.pieces);
    delete_object(font);
}

// Tab stops count from the left of the box: with left 10, the first is at 74 and two further tabs
// after "c" lead to 10 + 192 = 202; the empty stretch between them yields no piece. Single line
// mode drops the line break, so "abcd" is centred at (100 - 32) / 2 = 34 with its baseline at 11 +
// 15 = 26. Word breaking fits seven characters into 60 and drops the space at the break, but a
// word too long for the box stays whole and overhangs.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextTest,
    ::testing::Values(
        layout_case{"tabs_expand_to_stops",
                    "ab\tc\t\td",
                    DT_EXPANDTABS,
                    {10, 0, 400, 100},
                    {{{10, 15}, "ab"}, {{74, 15}, "c"}, {{202, 15}, "d"}},
                    18},
        layout_case{"lines_break_at_cr_lf",
                    "one\r\ntwo\nthree",
                    DT_LEFT,
                    {0, 0, 400, 100},
                    {{{0, 15}, "one"}, {{0, 33}, "two"}, {{0, 51}, "three"}},
                    54},
        layout_case{"right_aligned_lines",
                    "ab\nabcd",
                    DT_RIGHT,
                    {0, 0, 100, 100},
                    {{{84, 15}, "ab"}, {{68, 33}, "abcd"}},
                    36},
        layout_case{"single_line_centred",
                    "ab\ncd",
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                    {0, 0, 100, 40},
                    {{{34, 26}, "abcd"}},
                    18},
        layout_case{
            "single_line_bottom", "ab", DT_SINGLELINE | DT_BOTTOM, {0, 0, 100, 40}, {{{0, 37}, "ab"}}, 18},
        layout_case{"word_break",
                    "aaa bbb ccc",
                    DT_WORDBREAK,
                    {0, 0, 60, 100},
                    {{{0, 15}, "aaa bbb"}, {{0, 33}, "ccc"}},
                    36},
        layout_case{"word_longer_than_box",
                    "aaaaaaaaaa b",
                    DT_WORDBREAK,
                    {0, 0, 40, 100},
                    {{{0, 15}, "aaaaaaaaaa"}, {{0, 33}, "b"}},
                    36},
        layout_case{"tab_kept_without_expansion", "a\tb", DT_LEFT, {0, 0, 100, 20}, {{{0, 15}, "a\tb"}}, 18}),
    [](const auto& info) { return std::string(info.param.name); });

// The box grows from its top left corner to the longest line and all lines: 5 + 6 * 8 = 53 across
// and 5 + 2 * 18 = 41 down. A measuring call must leave no trace in the log either, or a replay
// would repeat it as drawing.
TEST(DcText, CalcRectMeasuresWithoutDrawing) {
    text_probe_dc dc;
    const HFONT font = make_font(-16, "Arial");
    dc.select_object(font);
    dc_rect box{5, 5, 5, 5};
    EXPECT_EQ(dc.draw_text("abc\nabcdef", &box, DT_CALCRECT), 36);
    EXPECT_EQ(box, (dc_rect{5, 5, 53, 41}));
    EXPECT_TRUE(dc.pieces.empty());
    EXPECT_TRUE(dc.log().size() == 1);  // only the font selection
    delete_object(font);
}

// The replay wraps the recorded calls in its own save and restore, so the mapping, pen and colours
// they set do not leak into the target. The recorded pen is deleted beforehand, so the replay has
// to make its objects from the recorded values, and the unchanged object count shows that it
// releases them again.
TEST(DcReplay, ReplayRepeatsTheCallsAndLeavesTheTargetAsItWas) {
    recording_dc source;
    const HPEN pen = create_pen(PS_SOLID, 2, RGB(255, 0, 0));
    source.set_map_mode(MM_ANISOTROPIC);
    source.set_window_ext(100, 100);
    source.set_viewport_ext(50, 50);
    source.save_dc();
    source.select_object(pen);
    source.select_object(get_stock_brush(NULL_BRUSH));
    source.rectangle(0, 0, 10, 10);
    source.restore_dc(1);
    source.move_to(1, 1);
    source.line_to(5, 5);
    delete_object(pen);

    recording_dc target;
    target.save_dc();  // the target is one level deep before the replay
    target.set_text_color(RGB(9, 9, 9));
    const int objects = drawing_object_count();
    replay(source.records(), target);
    EXPECT_EQ(drawing_object_count(), objects);
    EXPECT_EQ(target.get_map_mode(), MM_TEXT);
    EXPECT_EQ(target.get_text_color(), RGB(9, 9, 9));
    EXPECT_EQ(target.current_pen(), get_stock_pen(BLACK_PEN));

    // Between the replay's own save and restore, the calls are the recorded ones.
    std::vector<std::string> got = target.log();
    ASSERT_GE(got.size(), 3u);
    // The target had one saved level, the replay's own save became level 2, and restoring 2
    // returns the target to the state it had just before the replay.
    EXPECT_EQ(got[got.size() - 1], "restore_dc 2");
    EXPECT_EQ(got[2], "save_dc");
    // The first three entries are the target's save and text colour and the replay's save; the
    // last is its restore. What lies between must match the source log.
    std::vector<std::string> middle(got.begin() + 3, got.end() - 1);
    std::vector<std::string> expected = source.log();
    // Entry 7 is the restore after three mapping calls, the save, two selections and the
    // rectangle. Absolute levels have to be shifted on replay, or restore_dc 1 would undo the
    // target's own save.
    expected[7] = "restore_dc 3";  // the recorded depth 1 lies two levels deeper in the target
    EXPECT_EQ(middle, expected);
}

}  // namespace
