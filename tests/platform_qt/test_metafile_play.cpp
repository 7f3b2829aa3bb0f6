// A picture recorded into a metafile, written in each of the three forms, read back and played
// into the rectangle it was recorded for draws the same pixels as the drawing code drawing there
// directly; played into another rectangle it is scaled there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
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

// A 16-bit file of window 100 x 100 holding one bitmap of 24 bits, 150 x 120 pixels of noise (no
// two neighbours alike), stretched over the window.
std::vector<std::uint8_t> noise_bitmap_file() {
    constexpr int w = 150, h = 120, stride = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint16_t> dib = {40, 0, w, 0, h, 0, 1, 24};
    dib.resize(20, 0);  // no compression, sizes and colours left to their defaults
    for (int i = 0; i < stride * h; i += 2)
        dib.push_back(std::uint16_t((i * 37 % 251) | ((i + 1) * 37 % 251) << 8));
    std::vector<std::uint16_t> words = {1, 9, 0x0300, 0, 0, 0, 0, 0, 0, 5, 0, 0x020C, 100, 100};
    const std::uint32_t size = std::uint32_t(dib.size()) + 14;
    words.insert(words.end(), {std::uint16_t(size & 0xFFFF), std::uint16_t(size >> 16), 0x0F43, 0x0020,
                               0x00CC, 0, h, w, 0, 0, 100, 100, 0, 0});
    words.insert(words.end(), dib.begin(), dib.end());
    words.insert(words.end(), {3, 0, 0});
    words[3] = std::uint16_t(words.size() & 0xFFFF);
    words[4] = std::uint16_t(words.size() >> 16);
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : words) bytes.insert(bytes.end(), {std::uint8_t(v & 0xFF), std::uint8_t(v >> 8)});
    return bytes;
}

// A bitmap played onto a window's image is drawn as runs of colour bounded by the image's pixels;
// the pixels are those of its cells each drawn as it is, as the runs recorded one unit of the
// picture to a pixel draw them. Shrunk, enlarged, mirrored and placed off the image's corner.
TEST_F(MetafilePlayTest, BitmapRunsDrawTheirCellsPixels) {
    const std::vector<std::uint8_t> bytes = noise_bitmap_file();
    metafile_picture picture;
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &picture));
    metafile_picture cells;
    cells.bounds = picture.bounds;
    {
        recording_dc recorder;
        ASSERT_TRUE(play_metafile(picture, recorder, picture.bounds));
        for (const dc_record& r : recorder.records())
            if (r.op == dc_op::fill_rect) cells.records.push_back(r);
    }
    ASSERT_GT(cells.records.size(), 1000u);
    for (const dc_rect target :
         {dc_rect{3, 5, 40, 31}, dc_rect{0, 0, 250, 180}, dc_rect{40, 31, 3, 5}, dc_rect{-20, 7, 61, 70}}) {
        SCOPED_TRACE(testing::Message()
                     << target.left << " " << target.top << " " << target.right << " " << target.bottom);
        QImage played = white_image(260, 190), expected = white_image(260, 190);
        {
            auto dc = create_image_dc(&played);
            ASSERT_TRUE(play_metafile(picture, *dc, target));
        }
        {
            auto dc = create_image_dc(&expected);
            ASSERT_TRUE(play_metafile(cells, *dc, target));
        }
        EXPECT_EQ(count_changed(expected, played), 0);
        EXPECT_NE(ink_box(played), dc_rect{});
    }
}

}  // namespace
