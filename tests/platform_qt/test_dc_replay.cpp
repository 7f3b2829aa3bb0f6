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

// The application object is started before each test body, because the tests build images, fonts
// and drawing contexts that rely on it.
class ReplayTest : public ::testing::Test {
   protected:
    void SetUp() override { ensure_application(); }
};

// Both images start from the same pattern, so a pixel that differs at the end comes from the
// recording or its replay and not from the background.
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
    // More than 1000 changed pixels proves the scene was really drawn; without this, two untouched
    // images would pass the equality below.
    EXPECT_GT(count_changed(direct, untouched), 1000);
    EXPECT_EQ(count_changed(direct, replayed), 0);
}

TEST_F(ReplayTest, ReplayingTwiceUndoesTheXorMarksOnly) {
    recording_dc recorder;
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    recorder.select_object(brush.handle);
    // PATINVERT XORs the brush with what is there, so a second pass restores it: a green of 5
    // becomes 5 ^ 128 = 133, then 133 ^ 128 = 5. The R2_NOTXORPEN line undoes itself in the same
    // way.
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
    // The resolution comes from the target, but the technology stays the recorder's own.
    EXPECT_EQ(recorder.get_device_caps(TECHNOLOGY), DT_METAFILE);
    const HFONT font = make_font(-100, "Arial");
    target->select_object(font);
    recorder.select_object(font);
    EXPECT_EQ(recorder.get_text_extent("12.5 ppm"), target->get_text_extent("12.5 ppm"));
    EXPECT_EQ(recorder.get_text_metrics().ave_char_width, target->get_text_metrics().ave_char_width);
    // A stock font goes back into both contexts first, so that neither still holds the font when
    // it is deleted.
    target->select_object(get_stock_font(SYSTEM_FONT));
    recorder.select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

}  // namespace
