// A recording replayed on an image draws the same pixels as the drawing code drawing there
// directly; a recording referenced to a real target measures text as that target does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "test_dc_support.h"

using namespace dc_test;

namespace {

// Drawing code of the kind the display does: a mapping, pens, brushes, fonts, XOR marks,
// text with alignment and tabs, clipping and saved states.
void draw_scene(DC& dc) {
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(600, 400);
    dc.set_viewport_ext(300, 200);
    dc.set_viewport_org(0, 10);
    const HPEN blue = create_pen(PS_SOLID, 0, RGB(0, 0, 255));
    const HPEN dotted = create_pen(PS_DOT, 0, RGB(128, 128, 128));
    const HPEN thick = create_pen(PS_SOLID, 6, RGB(255, 0, 0));
    const HBRUSH teal = create_solid_brush(RGB(0, 128, 128));
    const HFONT axis = make_font(-24, "Arial");
    const HFONT vertical = make_font(-24, "Times New Roman", 900);

    const HPEN old_pen = dc.select_object(blue);
    dc_point trace[60];
    for (int i = 0; i < 60; ++i) trace[i] = dc_point{10 * i, 200 - (i * i * 7) % 150};
    dc.polyline(trace, 60);
    dc.select_object(dotted);
    dc.set_bk_mode(TRANSPARENT);
    for (int y = 50; y < 400; y += 100) {
        dc.move_to(0, y);
        dc.line_to(600, y);
    }
    const int saved = dc.save_dc();
    dc.intersect_clip_rect(100, 100, 500, 300);
    dc.select_object(thick);
    dc.select_object(teal);
    dc.rectangle(50, 50, 300, 250);
    dc.ellipse(250, 120, 550, 380);
    dc.restore_dc(saved);
    const HFONT old_font = dc.select_object(axis);
    dc.set_text_color(RGB(200, 0, 0));
    dc.set_text_align(TA_CENTER | TA_TOP);
    dc.text_out(300, 320, "12.5 ppm");
    dc.select_object(vertical);
    dc.set_text_align(TA_LEFT | TA_BASELINE);
    dc.text_out(560, 380, "Indirect");
    dc.select_object(axis);
    dc.set_bk_mode(OPAQUE);
    dc.set_bk_color(RGB(255, 255, 0));
    dc_rect box{20, 20, 400, 120};
    dc.draw_text("PEAK\tPOINT\tHEIGHT\n1\t512\t1.0", &box, DT_EXPANDTABS);
    dc.select_object(teal);
    dc.pat_blt(100, 60, 200, 30, PATINVERT);
    dc.set_rop2(R2_NOTXORPEN);
    dc.select_object(get_stock_pen(BLACK_PEN));
    dc.move_to(0, 0);
    dc.line_to(600, 390);
    dc.set_rop2(R2_COPYPEN);
    for (int i = 0; i < 20; ++i) dc.set_pixel(30 + i, 380, RGB(0, 10 * i, 0));
    dc.select_object(old_pen);
    dc.select_object(old_font);
    dc.select_object(get_stock_brush(WHITE_BRUSH));
    for (HPEN p : {blue, dotted, thick}) delete_object(p);
    delete_object(teal);
    delete_object(axis);
    delete_object(vertical);
}

class ReplayTest : public ::testing::Test {
   protected:
    void SetUp() override { ensure_application(); }
};

TEST_F(ReplayTest, ReplayedRecordingEqualsDirectDrawing) {
    QImage direct = patterned_image(320, 220), replayed = patterned_image(320, 220);
    const QImage untouched = direct.copy();
    {
        auto dc = create_image_dc(&direct);
        draw_scene(*dc);
    }
    recording_dc recorder;
    draw_scene(recorder);
    {
        auto dc = create_image_dc(&replayed);
        replay(recorder.records(), *dc);
    }
    EXPECT_GT(count_changed(direct, untouched), 1000);
    EXPECT_EQ(count_changed(direct, replayed), 0);
}

TEST_F(ReplayTest, ReplayingTwiceUndoesTheXorMarksOnly) {
    recording_dc recorder;
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    recorder.select_object(brush.handle);
    recorder.pat_blt(10, 10, 50, 30, PATINVERT);
    recorder.set_rop2(R2_NOTXORPEN);
    recorder.move_to(0, 50);
    recorder.line_to(90, 5);
    QImage image = patterned_image(100, 60);
    const QImage before = image.copy();
    auto dc = create_image_dc(&image);
    replay(recorder.records(), *dc);
    EXPECT_GT(count_changed(image, before), 0);
    EXPECT_EQ(dc->get_rop2(), R2_COPYPEN);  // the target's own state came back
    replay(recorder.records(), *dc);
    EXPECT_EQ(count_changed(image, before), 0);
}

TEST_F(ReplayTest, RecordingReferencedToATargetMeasuresTextThere) {
    auto target = create_memory_dc(100, 100, 600);
    recording_dc recorder(*target);
    EXPECT_EQ(recorder.get_device_caps(LOGPIXELSY), 600);
    EXPECT_EQ(recorder.get_device_caps(TECHNOLOGY), DT_METAFILE);
    const HFONT font = make_font(-100, "Arial");
    target->select_object(font);
    recorder.select_object(font);
    EXPECT_EQ(recorder.get_text_extent("12.5 ppm"), target->get_text_extent("12.5 ppm"));
    EXPECT_EQ(recorder.get_text_metrics().ave_char_width, target->get_text_metrics().ave_char_width);
    target->select_object(get_stock_font(SYSTEM_FONT));
    recorder.select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

}  // namespace
