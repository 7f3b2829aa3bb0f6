// A picture recorded into a metafile, written in each of the three forms, read back and played
// into the rectangle it was recorded for draws the same pixels as the drawing code drawing there
// directly; played into another rectangle it is scaled there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/dc_devices.h"
#include "platform/metafile.h"
#include "test_dc_support.h"

using namespace dc_test;

namespace {

constexpr int W = 320, H = 220;

// The scene, and a trace long enough to need more than one record of the 16-bit form.
void draw_long_scene(DC& dc) {
    draw_scene(dc);
    std::vector<dc_point> trace(40000);
    for (int i = 0; i < 40000; ++i) trace[std::size_t(i)] = dc_point{i * 600 / 40000, 300 + (i * 37) % 61};
    dc.polyline(trace.data(), int(trace.size()));
}

std::vector<std::uint8_t> enhanced_bytes(const std::vector<dc_record>& calls) {
    enhanced_header header;
    header.device_pixels = {W, H};
    header.device_mm = {W, H};  // a pixel a millimetre: the frame is the image
    header.frame = {0, 0, W * 100, H * 100};
    header.description = std::string("KAVO\0EMF File\0\0", 16);
    return encode_enhanced_metafile(calls, header);
}

struct form_case {
    const char* name;
    std::function<std::vector<std::uint8_t>(const std::vector<dc_record>&)> encode;
    metafile_kind kind;
    dc_rect target;  // where the picture space lands on the image, in its pixels
};

class MetafilePlayTest : public ::testing::TestWithParam<form_case> {
   protected:
    void SetUp() override { ensure_application(); }
};

TEST_P(MetafilePlayTest, PlayedFileEqualsDirectDrawing) {
    const form_case& c = GetParam();
    QImage direct = patterned_image(W, H), played = patterned_image(W, H);
    {
        auto dc = create_image_dc(&direct);
        draw_long_scene(*dc);
    }
    auto reference = create_memory_dc(W, H);
    metafile_recorder recorder(*reference);
    draw_long_scene(recorder);
    const std::vector<std::uint8_t> bytes = c.encode(recorder.finish());

    metafile_picture picture;
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &picture));
    EXPECT_EQ(picture.kind, c.kind);
    const int objects_before = drawing_object_count();
    {
        auto dc = create_image_dc(&played);
        ASSERT_TRUE(play_metafile(picture, *dc, c.target));
        EXPECT_EQ(dc->get_map_mode(), MM_TEXT);  // the target's own state came back
    }
    EXPECT_EQ(drawing_object_count(), objects_before);
    EXPECT_EQ(count_changed(direct, played), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MetafilePlayTest,
    ::testing::Values(
        // The window of a 16-bit file is its picture space; the scene's viewport put it at (0, 10).
        form_case{"standard", [](const auto& calls) { return encode_standard_metafile(calls); },
                  metafile_kind::standard, dc_rect{0, 10, 300, 210}},
        form_case{"placeable", [](const auto& calls) { return encode_placeable_metafile(calls); },
                  metafile_kind::placeable, dc_rect{0, 10, 300, 210}},
        form_case{"enhanced", enhanced_bytes, metafile_kind::enhanced, dc_rect{0, 0, W, H}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetafilePlayTest, PictureFillsTheRectangleItIsPlayedInto) {
    metafile_recorder recorder;
    recorder.set_map_mode(MM_ANISOTROPIC);
    recorder.set_window_ext(100, 100);
    recorder.set_viewport_ext(100, 100);
    object_guard brush(create_solid_brush(RGB(0, 0, 255)));
    recorder.select_object(brush.handle);
    recorder.select_object(get_stock_pen(NULL_PEN));
    recorder.rectangle(0, 0, 100, 100);
    const std::vector<std::uint8_t> bytes = encode_standard_metafile(recorder.finish());
    metafile_picture picture;
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &picture));

    QImage image = white_image(200, 100);
    {
        auto dc = create_image_dc(&image);
        play_metafile(picture, *dc, dc_rect{120, 30, 170, 80});
    }
    EXPECT_EQ(ink_box(image), (dc_rect{120, 30, 170, 80}));
}

}  // namespace
