// A picture recorded into a metafile, written in each of the three forms, read back and played
// into the rectangle it was recorded for draws the same pixels as the drawing code drawing there
// directly; played into another rectangle it is scaled there.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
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

// A polyline read from a file keeps only the first, lowest, highest and last of its points of one
// x: a trace of 24,000 points over 300 columns, scattered over a hundred rows, is held in at most four points
// a column, and played shrunk, mirrored, enlarged or off the image's corner it draws the pixels of all its
// points.
TEST_F(MetafilePlayTest, PolylinesReadFromFilesDrawThePixelsOfAllTheirPoints) {
    std::vector<dc_point> trace(24000);
    for (std::size_t i = 0; i < trace.size(); ++i)
        trace[i] = dc_point{int(i / 80), int(40 + i * 7919 % 97 + i / 400)};
    auto reference = create_memory_dc(W, H);
    metafile_recorder recorder(*reference);
    recorder.polyline(trace.data(), int(trace.size()));
    const std::vector<std::uint8_t> bytes = enhanced_bytes(recorder.finish());
    metafile_picture picture;
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &picture));
    metafile_picture whole = picture;
    std::size_t polylines = 0;
    for (std::size_t i = 0; i < picture.records.size(); ++i) {
        if (picture.records[i].op != dc_op::polyline) continue;
        ++polylines;
        EXPECT_LE(picture.records[i].points.size(), 4u * 300);
        whole.records[i].points = trace;
    }
    ASSERT_EQ(polylines, 1u);
    for (const dc_rect target : {dc_rect{3, 5, 90, 61}, dc_rect{0, 0, 310, 37}, dc_rect{300, 200, 7, 11},
                                 dc_rect{0, 0, 2 * W, 3 * H}, dc_rect{-50, -90, 120, 150}}) {
        SCOPED_TRACE(testing::Message()
                     << target.left << " " << target.top << " " << target.right << " " << target.bottom);
        QImage played = white_image(W, H), expected = white_image(W, H);
        {
            auto dc = create_image_dc(&played);
            ASSERT_TRUE(play_metafile(picture, *dc, target));
        }
        {
            auto dc = create_image_dc(&expected);
            ASSERT_TRUE(play_metafile(whole, *dc, target));
        }
        EXPECT_EQ(count_changed(expected, played), 0);
        EXPECT_NE(ink_box(played), dc_rect{});
    }
}

// A page of w x h pixels that keeps the images drawn on it (unlit pixels left as they are) and
// records every other call.
class image_page : public recording_dc {
   public:
    explicit image_page(QImage* image)
        : recording_dc(device_caps{DT_RASPRINTER, image->width(), image->height(), 100, 100, 600, 600, 24}),
          image_(image) {}
    int images = 0;

   protected:
    bool dev_image(const dc_rect& box, int width, int height, const COLORREF* pixels,
                   const dc_rect& clip) override {
        EXPECT_EQ(box.width(), width);
        EXPECT_EQ(box.height(), height);
        ++images;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                const int px = box.left + x, py = box.top + y;
                if (c == CLR_INVALID || px < clip.left || px >= clip.right || py < clip.top ||
                    py >= clip.bottom)
                    continue;
                image_->setPixel(px, py, qRgb(red_of(c), green_of(c), blue_of(c)));
            }
        return true;
    }

   private:
    QImage* image_;
};

// Traces of 12,000 points each over a picture 100 units wide, in the colours and pen given.
metafile_picture dense_traces(const std::vector<COLORREF>& colours, int pen_width) {
    metafile_picture picture;
    picture.kind = metafile_kind::enhanced;
    picture.bounds = {0, 0, 100, 100};
    for (std::size_t t = 0; t < colours.size(); ++t) {
        dc_record pen;
        pen.op = dc_op::select_pen;
        pen.pen = log_pen{PS_SOLID, pen_width, colours[t]};
        picture.records.push_back(pen);
        dc_record line;
        line.op = dc_op::polyline;
        for (int i = 0; i < 12000; ++i)
            line.points.push_back({i / 120, int(20 + 25 * t + (i * 7919 + 31 * int(t)) % 23 + i / 400)});
        picture.records.push_back(line);
    }
    return picture;
}

std::vector<dc_point> lit_pixels(const QImage& image) {
    std::vector<dc_point> lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) lit.push_back({x, y});
    return lit;
}

// How many pixels lit in `a` have no pixel lit in `b` within one pixel of them.
int lit_beyond_a_pixel(const QImage& a, const QImage& b) {
    int far = 0;
    for (const dc_point& p : lit_pixels(a)) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                near = x >= 0 && y >= 0 && x < b.width() && y < b.height() && qGray(b.pixel(x, y)) < 128;
            }
        far += !near;
    }
    return far;
}

// Polylines whose points far outnumber the page's pixels under them reach a page as images of
// those pixels, with the pixels left out that they do not light. One pixel wide they are the
// pixels a window draws for them, colour over colour in their order; played shrunk, mirrored
// and off the page's corner. A wider pen (one unit of a picture enlarged four times) lights
// within one pixel what the page's own antialiased lines of that width cover.
TEST_F(MetafilePlayTest, DenseLinesReachAPageAsTheirPixels) {
    const struct {
        const char* name;
        std::vector<COLORREF> colours;
        int pen_width;
        dc_rect target;
    } cases[] = {
        {"one_pixel_in_three_colours", {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 120, 0)}, 0, {5, 8, 205, 158}},
        {"mirrored", {RGB(0, 0, 0), RGB(0, 0, 200)}, 0, {205, 158, 5, 8}},
        {"off_the_corner", {RGB(0, 0, 0)}, 0, {-60, -40, 140, 110}},
        {"four_pixels_wide", {RGB(0, 0, 0)}, 1, {0, 0, 400, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const metafile_picture picture = dense_traces(c.colours, c.pen_width);
        QImage page = white_image(420, 420), window = white_image(420, 420);
        image_page dc(&page);
        ASSERT_TRUE(play_metafile(picture, dc, c.target));
        EXPECT_GT(dc.images, 0);
        for (const dc_record& r : dc.records()) EXPECT_NE(r.op, dc_op::polyline);
        EXPECT_EQ(dc.get_map_mode(), MM_TEXT);
        if (c.pen_width == 0) {
            auto image_dc = create_image_dc(&window);
            ASSERT_TRUE(play_metafile(picture, *image_dc, c.target));
            EXPECT_EQ(count_changed(window, page), 0);
            EXPECT_NE(ink_box(page), dc_rect{});
            continue;
        }
        // The page's own lines: the points enlarged, stroked four pixels wide with round ends and
        // joins about the corners of the pixels.
        QPainter painter(&window);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const dc_record& r : picture.records) {
            if (r.op != dc_op::polyline) continue;
            QPainterPath path;
            path.moveTo(r.points[0].x * 4, r.points[0].y * 4);
            for (const dc_point& p : r.points) path.lineTo(p.x * 4, p.y * 4);
            painter.drawPath(path);
        }
        painter.end();
        EXPECT_GT(lit_pixels(page).size(), 10000u);
        EXPECT_EQ(lit_beyond_a_pixel(page, window), 0);
        EXPECT_EQ(lit_beyond_a_pixel(window, page), 0);
    }
}

// Printed to a PDF file, such a picture is a small image, losslessly packed, with a mask of the
// pixels it lights.
TEST_F(MetafilePlayTest, DenseLinesPrintAsAMaskedImage) {
    const metafile_picture picture = dense_traces({RGB(0, 0, 0), RGB(0, 0, 200)}, 0);
    const std::string path = testing::TempDir() + "dense-lines.pdf";
    {
        auto pdf = create_pdf_dc(path, page_setup{100, 100, 600, false});
        ASSERT_NE(pdf, nullptr);
        ASSERT_GT(pdf->start_doc("dense"), 0);
        ASSERT_GT(pdf->start_page(), 0);
        ASSERT_TRUE(play_metafile(picture, *pdf, dc_rect{100, 100, 400, 400}));
        ASSERT_GT(pdf->end_page(), 0);
        ASSERT_GT(pdf->end_doc(), 0);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("/ImageMask true"), std::string::npos);
    EXPECT_EQ(bytes.find("/DCTDecode"), std::string::npos);
    EXPECT_LT(bytes.size(), 200000u);
    std::remove(path.c_str());
}

}  // namespace
