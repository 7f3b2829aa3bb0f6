// The metafile writers' bytes and the reader's refusals: the placeable header, files cut short or
// lying about their sizes, objects that do not pile up, and text in both encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/metafile.h"

namespace {

using bytes_t = std::vector<std::uint8_t>;

std::vector<dc_record> small_picture() {
    metafile_recorder rec;
    rec.set_map_mode(MM_ANISOTROPIC);
    rec.set_window_ext(1000, 800);
    rec.set_viewport_ext(1000, 800);
    const HPEN pen = create_pen(PS_SOLID, 2, RGB(0, 0, 255));
    const HPEN old = rec.select_object(pen);
    const dc_point trace[] = {{0, 400}, {100, 300}, {200, 500}, {999, 400}};
    rec.polyline(trace, 4);
    rec.save_dc();
    rec.intersect_clip_rect(10, 10, 500, 500);
    rec.rectangle(20, 20, 200, 100);
    rec.restore_dc(-1);
    rec.text_out(10, 700, "12.5 ppm");
    rec.select_object(old);
    delete_object(pen);
    return rec.finish();
}

bytes_t enhanced(const std::vector<dc_record>& calls) {
    enhanced_header h;
    h.frame = {0, 0, 27100, 20300};
    h.description = std::string("KAVO\0EMF File\0\0", 16);
    return encode_enhanced_metafile(calls, h);
}

struct form {
    const char* name;
    std::function<bytes_t(const std::vector<dc_record>&)> encode;
};
const form forms[] = {
    {"standard", [](const auto& c) { return encode_standard_metafile(c); }},
    {"placeable", [](const auto& c) { return encode_placeable_metafile(c); }},
    {"enhanced", enhanced},
};

TEST(MetafileBytes, PlaceableFileIsTheFixedHeaderThenTheStandardFile) {
    const bytes_t header = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10,
                            0x27, 0x40, 0x1F, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0xA9, 0x6C};
    EXPECT_EQ(placeable_header_bytes(), header);
    EXPECT_EQ(placeable_checksum(header.data()), 0x6CA9);
    const std::vector<dc_record> calls = small_picture();
    const bytes_t standard = encode_standard_metafile(calls), placeable = encode_placeable_metafile(calls);
    ASSERT_EQ(placeable.size(), header.size() + standard.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), placeable.begin()));
    EXPECT_TRUE(std::equal(standard.begin(), standard.end(), placeable.begin() + 22));
    // A standard file begins with its own header: memory metafile, nine words, version 3.0.
    EXPECT_EQ(bytes_t(standard.begin(), standard.begin() + 6), (bytes_t{1, 0, 9, 0, 0, 3}));
}

TEST(MetafileBytes, EveryFileCutShortIsRefused) {
    for (const form& f : forms) {
        SCOPED_TRACE(f.name);
        const bytes_t whole = f.encode(small_picture());
        metafile_picture pic;
        ASSERT_TRUE(decode_metafile(whole.data(), whole.size(), &pic));
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const bytes_t cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            EXPECT_FALSE(decode_metafile(cut.data(), cut.size(), &pic)) << "cut to " << n;
        }
    }
}

// A file of the enhanced form is read a piece at a time as its reader goes through it: a picture
// whose records cross the pieces, one of them larger than a piece, holds read from its file what
// it holds read from memory, and the file cut short anywhere is refused as the bytes are.
TEST(MetafileBytes, EnhancedFileReadPieceByPieceHoldsWhatItsBytesHold) {
    metafile_recorder rec;
    std::vector<dc_point> trace;
    for (int line = 0; line < 3000; ++line) {
        trace.clear();
        for (int i = 0; i < 60; ++i) trace.push_back({i * 10 + line % 7, (i * 37 + line) % 500});
        rec.polyline(trace.data(), int(trace.size()));
    }
    trace.clear();
    for (int i = 0; i < 200000; ++i) trace.push_back({i, (i * 7919) % 1000});
    rec.polyline(trace.data(), int(trace.size()));
    rec.text_out(10, 700, "end");
    const bytes_t whole = enhanced(rec.finish());
    ASSERT_GT(whole.size(), std::size_t(2) << 20);
    const std::string path = testing::TempDir() + "pieces.emf";
    const auto read_cut = [&](std::size_t n, metafile_picture* pic) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(n));
        return read_metafile_file(path, pic);
    };
    const auto log_of = [](const metafile_picture& pic) {
        std::vector<std::string> lines;
        for (const dc_record& r : pic.records) lines.push_back(to_text(r));
        return lines;
    };
    metafile_picture from_memory, from_file;
    ASSERT_TRUE(decode_metafile(whole.data(), whole.size(), &from_memory));
    ASSERT_TRUE(read_cut(whole.size(), &from_file));
    EXPECT_EQ(from_file.bounds, from_memory.bounds);
    EXPECT_EQ(log_of(from_file), log_of(from_memory));
    for (const std::size_t n :
         {std::size_t(5), std::size_t(87), std::size_t(100), (std::size_t(1) << 20) - 3,
          (std::size_t(1) << 20) + 5, whole.size() / 2, whole.size() - 21, whole.size() - 1}) {
        metafile_picture pic;
        EXPECT_FALSE(read_cut(n, &pic)) << "cut to " << n;
        EXPECT_FALSE(decode_metafile(whole.data(), n, &pic)) << "cut to " << n;
    }
    std::remove(path.c_str());
}

TEST(MetafileBytes, ChangedBytesNeverBreakTheReader) {
    for (const form& f : forms) {
        SCOPED_TRACE(f.name);
        const bytes_t whole = f.encode(small_picture());
        for (std::size_t i = 0; i < whole.size(); ++i)
            for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(whole[i] ^ 0x80)}) {
                bytes_t changed = whole;
                changed[i] = v;
                metafile_picture pic;
                if (!decode_metafile(changed.data(), changed.size(), &pic)) continue;
                recording_dc target;  // whatever was read plays without harm
                play_metafile(pic, target, dc_rect{0, 0, 100, 100});
            }
    }
}

// A 16-bit file of the given records (function and parameter words) after a sound header.
bytes_t wmf_with(const std::vector<std::vector<std::uint16_t>>& records) {
    std::vector<std::uint16_t> words = {1, 9, 0x0300, 0, 0, 0, 0, 0, 0};
    for (const auto& r : records) {
        const std::uint32_t size = std::uint32_t(r.size()) + 2;
        words.push_back(std::uint16_t(size & 0xFFFF));
        words.push_back(std::uint16_t(size >> 16));
        words.insert(words.end(), r.begin(), r.end());
    }
    words.insert(words.end(), {3, 0, 0});
    words[3] = std::uint16_t(words.size() & 0xFFFF);
    words[4] = std::uint16_t(words.size() >> 16);
    bytes_t bytes;
    for (std::uint16_t w : words) bytes.insert(bytes.end(), {std::uint8_t(w & 0xFF), std::uint8_t(w >> 8)});
    return bytes;
}

TEST(MetafileBytes, RecordsThatLieAreRefused) {
    bytes_t record_past_end = wmf_with({{0x0213, 5, 5}});
    record_past_end[18] = 200;  // the line's size runs past the end
    bytes_t empty_record = wmf_with({{0x0213, 5, 5}});
    empty_record[18] = 0;
    bytes_t enhanced_description = enhanced(small_picture());
    enhanced_description[64] = 0xF0;  // the description lies past the header
    bytes_t enhanced_record = enhanced(small_picture());
    enhanced_record[140 + 4] = 4;  // the first record after the header is shorter than its own fields
    const struct {
        const char* name;
        bytes_t bytes;
    } cases[] = {
        {"polyline_count_beyond_record", wmf_with({{0x0325, 0x7FFF, 1, 2, 3, 4}})},
        {"polypolygon_counts_beyond_record", wmf_with({{0x0538, 2, 3, 0xFFFF, 1, 2, 3, 4}})},
        {"text_longer_than_record", wmf_with({{0x0521, 40, 0x4141, 0, 0}})},
        {"record_past_end", record_past_end},
        {"record_of_no_words", empty_record},
        {"placeable_key_without_header", bytes_t{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0}},
        {"header_of_another_version", bytes_t{1, 0, 9, 0, 0, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"enhanced_description_outside", enhanced_description},
        {"enhanced_record_too_short", enhanced_record},
    };
    for (const auto& c : cases) {
        metafile_picture pic;
        EXPECT_FALSE(decode_metafile(c.bytes.data(), c.bytes.size(), &pic)) << c.name;
    }
}

// ---- Bitmaps of foreign files ----------------------------------------------------------------------

void put16(bytes_t& b, unsigned v) {
    b.insert(b.end(), {std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF)});
}
void put32(bytes_t& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A packed 2 x 2 bitmap of red, green (top row) and blue, white: 24 bits bottom-up, or 8 bits with
// a palette top-down; `compression` 1 is run-length coding, which is not drawn.
bytes_t two_by_two(int bits, std::uint32_t compression = 0) {
    bytes_t b;
    put32(b, 40);
    put32(b, 2);
    put32(b, bits == 24 ? 2u : std::uint32_t(-2));
    put16(b, 1);
    put16(b, unsigned(bits));
    put32(b, compression);
    for (int i = 0; i < 3; ++i) put32(b, 0);  // image size, resolution
    put32(b, bits == 24 ? 0 : 4);             // colours used
    put32(b, 0);
    if (bits == 24) {
        b.insert(b.end(), {255, 0, 0, 255, 255, 255, 0, 0});  // bottom row: blue, white (BGR), padded
        b.insert(b.end(), {0, 0, 255, 0, 255, 0, 0, 0});      // top row: red, green
    } else {
        put32(b, 0x00FF0000);  // palette entries (BGR0): red, green, blue, white
        put32(b, 0x0000FF00);
        put32(b, 0x000000FF);
        put32(b, 0x00FFFFFF);
        b.insert(b.end(), {0, 1, 0, 0, 2, 3, 0, 0});  // top-down rows of indices, padded
    }
    return b;
}

// A 16-bit record stretching the source (0, 0, width, height) of the bitmap over 100 x 100.
std::vector<std::uint16_t> stretch_dib_record(const bytes_t& dib, unsigned width = 2, unsigned height = 2) {
    std::vector<std::uint16_t> record = {
        0x0F43, 0x0020, 0x00CC, 0, std::uint16_t(height), std::uint16_t(width), 0, 0, 100, 100, 0, 0};
    for (std::size_t i = 0; i < dib.size(); i += 2)
        record.push_back(std::uint16_t(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0)));
    return record;
}

// A 16-bit file: window 100 x 100, then the bitmap stretched over it.
bytes_t wmf_stretch_dib(const bytes_t& dib) {
    return wmf_with({{0x020C, 100, 100}, stretch_dib_record(dib)});
}

// An enhanced file of no calls with the given records (type, a size filled in here, parameters)
// put before its end.
bytes_t emf_with(const std::vector<bytes_t>& records) {
    bytes_t file = enhanced({});
    for (bytes_t r : records) {
        while (r.size() % 4) r.push_back(0);
        for (int i = 0; i < 4; ++i) r[std::size_t(4 + i)] = std::uint8_t(r.size() >> (8 * i));
        file.insert(file.end() - 20, r.begin(), r.end());
        file[52] += 1;  // one record more
    }
    for (int i = 0; i < 4; ++i) file[std::size_t(48 + i)] = std::uint8_t(file.size() >> (8 * i));
    return file;
}

// A record of the enhanced form: its type, room for its size, then the words given and zeros up to
// `size` bytes.
bytes_t emf_record(std::uint32_t type, const std::vector<std::uint32_t>& words, std::size_t size = 0) {
    bytes_t r;
    put32(r, type);
    put32(r, 0);
    for (std::uint32_t w : words) put32(r, w);
    if (r.size() < size) r.resize(size);
    return r;
}

// An enhanced file with one device-independent bitmap record; the bitmap's header with its colours
// is `header` bytes long. `place` holds the bounds, the destination's corner and the source.
bytes_t emf_stretch_dib(const bytes_t& dib, std::uint32_t header,
                        const std::vector<std::uint32_t>& place = {0, 0, 99, 99, 0, 0, 0, 0, 2, 2}) {
    std::vector<std::uint32_t> words = place;
    for (std::uint32_t v :
         {80u, header, 80 + header, std::uint32_t(dib.size()) - header, 0u, 0x00CC0020u, 100u, 100u})
        words.push_back(v);
    bytes_t r = emf_record(81, words);
    r.insert(r.end(), dib.begin(), dib.end());
    return emf_with({r});
}

// The runs of colour a picture's bitmaps are played as, one unit of the picture to a pixel (a
// recorder takes no images).
std::vector<dc_record> played_fills(const metafile_picture& pic, const dc_rect& target) {
    recording_dc recorder;
    play_metafile(pic, recorder, target);
    std::vector<dc_record> fills;
    for (const dc_record& r : recorder.records())
        if (r.op == dc_op::fill_rect) fills.push_back(r);
    return fills;
}
std::vector<dc_record> played_fills(const metafile_picture& pic) {
    return played_fills(pic, pic.bounds);
}

TEST(MetafileBytes, BitmapsOfForeignFilesAreDrawnAsRunsOfColour) {
    const std::vector<std::string> quarters = {
        "fill_rect 0 0 50 50 rgb(255,0,0)", "fill_rect 50 0 100 50 rgb(0,255,0)",
        "fill_rect 0 50 50 100 rgb(0,0,255)", "fill_rect 50 50 100 100 rgb(255,255,255)"};
    bytes_t short_bits = two_by_two(24);
    short_bits.resize(short_bits.size() - 8);
    const struct {
        const char* name;
        bytes_t file;
        bool read;
        std::vector<std::string> fills;
    } cases[] = {
        {"standard_24_bits_bottom_up", wmf_stretch_dib(two_by_two(24)), true, quarters},
        {"enhanced_8_bits_top_down", emf_stretch_dib(two_by_two(8), 56), true, quarters},
        {"run_length_coded_is_passed_over", wmf_stretch_dib(two_by_two(8, 1)), true, {}},
        {"bits_shorter_than_the_header_says", wmf_stretch_dib(short_bits), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        metafile_picture pic;
        ASSERT_EQ(decode_metafile(c.file.data(), c.file.size(), &pic), c.read);
        std::vector<std::string> fills;
        if (c.read)
            for (const dc_record& r : played_fills(pic)) fills.push_back(to_text(r));
        EXPECT_EQ(fills, c.fills);
        if (!c.read) continue;
        for (std::size_t n = 0; n < c.file.size(); ++n)
            EXPECT_FALSE(decode_metafile(c.file.data(), n, &pic)) << "cut to " << n;
        for (std::size_t i = 0; i < c.file.size(); ++i) {
            bytes_t changed = c.file;
            changed[i] ^= 0xA5;
            recording_dc target;
            if (decode_metafile(changed.data(), changed.size(), &pic))
                play_metafile(pic, target, {0, 0, 50, 50});
        }
    }
}

// A target that draws images whole (as a page does) and keeps what it was given.
class image_target : public recording_dc {
   public:
    std::vector<std::string> images;

   protected:
    bool dev_image(const dc_rect& box, int width, int height, const COLORREF* pixels,
                   const dc_rect&) override {
        std::string line = std::to_string(box.left) + " " + std::to_string(box.top) + " " +
                           std::to_string(box.right) + " " + std::to_string(box.bottom) + " " +
                           std::to_string(width) + "x" + std::to_string(height);
        for (int i = 0; i < width * height; ++i) line += " " + std::to_string(pixels[i]);
        images.push_back(line);
        return true;
    }
};

// A foreign bitmap reaches a target that draws images as one image over the rectangle its runs
// would cover, and none of the runs; any other target (here a recorder) gets the runs alone.
TEST(MetafileBytes, BitmapIsOneImageWhereTheTargetDrawsImages) {
    const bytes_t file = wmf_stretch_dib(two_by_two(24));
    metafile_picture pic;
    ASSERT_TRUE(decode_metafile(file.data(), file.size(), &pic));
    const auto fills = [](const recording_dc& dc) {
        std::size_t n = 0;
        for (const dc_record& r : dc.records()) n += r.op == dc_op::fill_rect;
        return n;
    };
    recording_dc recorder;
    ASSERT_TRUE(play_metafile(pic, recorder, {0, 0, 50, 50}));
    EXPECT_EQ(fills(recorder), 4u);
    image_target page;
    ASSERT_TRUE(play_metafile(pic, page, {10, 20, 60, 70}));
    EXPECT_EQ(fills(page), 0u);
    const std::string red_green_blue_white = " 255 65280 16711680 16777215";
    EXPECT_EQ(page.images, std::vector<std::string>{"10 20 60 70 2x2" + red_green_blue_white});
    // Played mirrored, the image would come out the wrong way round: the runs draw it.
    image_target mirror;
    ASSERT_TRUE(play_metafile(pic, mirror, {60, 20, 10, 70}));
    EXPECT_EQ(fills(mirror), 4u);
    EXPECT_TRUE(mirror.images.empty());
}

// Values at the ends of the 32-bit range: the reader holds its coordinates where they can still be
// subtracted, and nothing it reads overflows.
TEST(MetafileBytes, NumbersAtTheEndsOfTheirRangeAreHeld) {
    const std::uint32_t most = 0x7FFFFFFF, least = 0x80000000;
    const auto put = [](bytes_t& b, std::initializer_list<std::size_t> offsets, std::uint32_t v) {
        for (std::size_t at : offsets)
            for (std::size_t i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    // No frame: the bounds in pixels name the picture, here to the right end.
    bytes_t frameless = enhanced({});
    put(frameless, {24, 28, 32, 36}, 0);
    put(frameless, {16}, most);
    // The frame from the lowest numbers to the highest, on a device of most pixels to a millimetre.
    bytes_t wide_device = enhanced({});
    put(wide_device, {24, 28}, least);
    put(wide_device, {32, 36, 72, 76}, most);
    put(wide_device, {80, 84}, 1);
    const struct {
        const char* name;
        bytes_t file;
    } cases[] = {
        {"bitmap_placed_at_the_right_end",
         emf_stretch_dib(two_by_two(24), 40, {0, 0, 99, 99, most - 10, least, 0, 0, 2, 2})},
        {"bitmap_source_from_the_lowest_row",
         emf_stretch_dib(two_by_two(24), 40, {0, 0, 99, 99, 0, 0, 0, least, 2, 2})},
        {"restore_to_the_lowest_level", emf_with({emf_record(33, {}), emf_record(34, {least})})},
        {"font_of_the_lowest_height",
         emf_with({emf_record(82, {1, least, least, 0, 0, 400}, 104), emf_record(37, {1})})},
        {"pattern_of_the_lowest_width",
         emf_with({emf_record(76, {0, 0, 0, 0, 0, 0, least, least, 0x00F00021}, 100)})},
        {"frameless_bounds_to_the_right_end", frameless},
        {"frame_wider_than_numbers_go", wide_device},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        metafile_picture pic;
        ASSERT_TRUE(decode_metafile(c.file.data(), c.file.size(), &pic));
        EXPECT_GT(pic.bounds.width(), 0);
        EXPECT_GT(pic.bounds.height(), 0);
        recording_dc target;
        EXPECT_TRUE(play_metafile(pic, target, dc_rect{0, 0, 100, 100}));
    }
}

// The header and two colours (blue, white) of a bottom-up bitmap of one bit a pixel.
bytes_t one_bit_dib_header(std::uint32_t width, std::uint32_t height) {
    bytes_t dib;
    for (std::uint32_t v : {40u, width, height}) put32(dib, v);
    put16(dib, 1);
    put16(dib, 1);
    for (std::uint32_t v : {0u, 0u, 0u, 0u, 2u, 0u, 0x000000FFu, 0x00FFFFFFu}) put32(dib, v);
    return dib;
}

// The bitmaps of a picture share one bound on the pixels drawn, so that a file of many large
// bitmaps cannot make a picture of runs without end: of two that together pass it, the first is drawn.
TEST(MetafileBytes, BitmapsOfAPictureShareOneBound) {
    // 2048 x 1100 pixels of one colour, a little over half the bound, over 100 x 100 units: a run
    // for each of the 100 rows it covers.
    bytes_t dib = one_bit_dib_header(2048, 1100);
    dib.resize(dib.size() + 256 * 1100);
    const std::vector<std::uint16_t> bitmap = stretch_dib_record(dib, 2048, 1100);
    const struct {
        const char* name;
        bytes_t file;
        std::size_t fills;
    } cases[] = {
        {"one", wmf_with({{0x020C, 100, 100}, bitmap}), 100},
        {"two", wmf_with({{0x020C, 100, 100}, bitmap, bitmap}), 100},
    };
    for (const auto& c : cases) {
        metafile_picture pic;
        ASSERT_TRUE(decode_metafile(c.file.data(), c.file.size(), &pic)) << c.name;
        EXPECT_EQ(played_fills(pic).size(), c.fills) << c.name;
    }
}

// A bitmap shrunk onto fewer units than it has pixels is drawn at no more cells than it covers,
// each the first pixel of its group: a 200 x 200 checkerboard over 100 x 100 units is 100 rows of
// one run of the colour of its even pixels, not 40,000 runs. The picture holds the bitmap once,
// whatever its cells: the runs are made when it is played.
TEST(MetafileBytes, ShrunkBitmapIsDrawnAtTheCellsItCovers) {
    bytes_t dib = one_bit_dib_header(200, 200);
    for (int stored = 0; stored < 200; ++stored)  // bottom-up: stored row s is row 199 - s
        for (int i = 0; i < 28; ++i) dib.push_back(stored % 2 ? 0x55 : 0xAA);
    const bytes_t file = wmf_with({{0x020C, 100, 100}, stretch_dib_record(dib, 200, 200)});
    metafile_picture pic;
    ASSERT_TRUE(decode_metafile(file.data(), file.size(), &pic));
    EXPECT_LE(pic.records.size(), 2u);
    const std::vector<dc_record> fills = played_fills(pic);
    for (const dc_record& r : fills) {
        EXPECT_EQ(r.brush.color, RGB(0, 0, 255));
        EXPECT_EQ(r.args[2] - r.args[0], 100);
    }
    EXPECT_EQ(fills.size(), 100u);
}

// Played onto fewer pixels than it has cells, a bitmap is drawn at no more runs than the target's
// pixels: 100 x 100 cells of colours alternating from column to column and from row to row, played
// into 10 x 10 pixels (upright and mirrored) or into 10 x 1000.
TEST(MetafileBytes, BitmapRunsAreBoundedByTheTargetsPixels) {
    bytes_t dib = one_bit_dib_header(100, 100);
    for (int stored = 0; stored < 100; ++stored)
        for (int i = 0; i < 16; ++i) dib.push_back(stored % 2 ? 0x55 : 0xAA);
    const bytes_t file = wmf_with({{0x020C, 100, 100}, stretch_dib_record(dib, 100, 100)});
    metafile_picture pic;
    ASSERT_TRUE(decode_metafile(file.data(), file.size(), &pic));
    ASSERT_EQ(played_fills(pic).size(), 100u * 100u);
    const struct {
        const char* name;
        dc_rect target;
        std::size_t most;
    } cases[] = {
        {"ten_by_ten", {0, 0, 10, 10}, 10 * 10},
        {"mirrored", {10, 10, 0, 0}, 10 * 10},
        {"ten_wide_a_thousand_high", {0, 0, 10, 1000}, 10 * 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<dc_record> fills = played_fills(pic, c.target);
        EXPECT_GE(fills.size(), 1u);
        EXPECT_LE(fills.size(), c.most);
    }
}

// A long run of lines is held as one polyline (between the line to its first point and the move
// to its last), and a polyline is played thinned to the target's pixels: of the points in one
// device column the first, lowest, highest and last remain. Short runs stay as they were.
TEST(MetafileBytes, LongRunsOfLinesAreThinnedToTheTargetsPixels) {
    std::vector<std::vector<std::uint16_t>> records = {{0x020C, 1000, 1000}};
    const auto lines = [&](int count) {
        std::vector<std::vector<std::uint16_t>> r = records;
        for (int i = 0; i < count; ++i)  // y then x
            r.push_back({0x0213, std::uint16_t(i * 37 % 1000), std::uint16_t(i)});
        return wmf_with(r);
    };
    metafile_picture few, many;
    const bytes_t short_run = lines(10), long_run = lines(1000);
    ASSERT_TRUE(decode_metafile(short_run.data(), short_run.size(), &few));
    ASSERT_TRUE(decode_metafile(long_run.data(), long_run.size(), &many));
    std::vector<std::string> ops;
    for (const dc_record& r : few.records) ops.push_back(to_text(r).substr(0, to_text(r).find(' ')));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "line_to"), 10);
    ops.clear();
    for (const dc_record& r : many.records) ops.push_back(to_text(r).substr(0, to_text(r).find(' ')));
    EXPECT_EQ(ops, (std::vector<std::string>{"set_window_ext", "line_to", "polyline", "move_to"}));
    EXPECT_EQ(many.records[2].points.size(), 1000u);
    EXPECT_EQ(to_text(many.records[3]), "move_to 999 " + std::to_string(999 * 37 % 1000));

    recording_dc target;
    ASSERT_TRUE(play_metafile(many, target, dc_rect{0, 0, 10, 10}));
    const dc_record* played = nullptr;
    for (const dc_record& r : target.records())
        if (r.op == dc_op::polyline) played = &r;
    ASSERT_NE(played, nullptr);
    EXPECT_LE(played->points.size(), 4u * 11);
    EXPECT_EQ(played->points.front(), (dc_point{0, 0}));
    EXPECT_EQ(played->points.back(), (dc_point{999, 999 * 37 % 1000}));
    int low = 1000, high = -1;
    for (const dc_point& p : played->points) low = std::min(low, p.y), high = std::max(high, p.y);
    EXPECT_LT(low, 50);  // on the target's top and bottom rows, as the lowest and highest points are
    EXPECT_GE(high, 950);
}

TEST(MetafileBytes, RestoreBeyondTheFilesOwnSavesIsLeftOut) {
    // Save once, restore three back, draw: the player's own saved state is never reached.
    const bytes_t bytes = wmf_with({{0x020C, 100, 100}, {0x001E}, {0x0127, 0xFFFD}, {0x0213, 50, 50}});
    metafile_picture pic;
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic));
    recording_dc target;
    EXPECT_TRUE(play_metafile(pic, target, dc_rect{0, 0, 10, 10}));
    for (const std::string& line : target.log()) EXPECT_EQ(line.find("restore_dc -3"), std::string::npos);
    EXPECT_EQ(target.get_map_mode(), MM_TEXT);
}

TEST(MetafileBytes, SelectingManyObjectsKeepsFewInTheFile) {
    metafile_recorder rec;
    for (int i = 0; i < 500; ++i) {
        const HPEN pen = create_pen(PS_SOLID, 0, RGB(i % 256, 0, 0));
        const HBRUSH brush = create_solid_brush(RGB(0, i % 256, 0));
        const HPEN old_pen = rec.select_object(pen);
        const HBRUSH old_brush = rec.select_object(brush);
        rec.fill_rect(dc_rect{0, 0, 5, 5}, brush);
        rec.line_to(i, i);
        rec.select_object(old_pen);
        rec.select_object(old_brush);
        delete_object(pen);
        delete_object(brush);
    }
    const std::vector<dc_record> calls = rec.finish();
    const bytes_t wmf = encode_standard_metafile(calls), emf = enhanced(calls);
    EXPECT_LE(wmf[10] | (wmf[11] << 8), 4);  // objects the player must hold at once
    EXPECT_LE(emf[56] | (emf[57] << 8), 5);  // handles, the reserved 0 among them
}

TEST(MetafileBytes, TextKeepsItsCharactersInEveryForm) {
    const struct {
        const char* name;
        std::string text;
        std::string read_back_enhanced;
    } cases[] = {
        {"ascii", "12.5 ppm", "12.5 ppm"},
        {"utf8", "\xC2\xB5s", "\xC2\xB5s"},
        {"latin1", "\xB5s", "\xC2\xB5s"},  // shown the same: the DC reads it as Latin-1
    };
    for (const auto& c : cases) {
        metafile_recorder rec;
        rec.text_out(1, 2, c.text);
        const std::vector<dc_record> calls = rec.finish();
        for (const form& f : forms) {
            const bytes_t bytes = f.encode(calls);
            metafile_picture pic;
            ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic));
            std::string read;
            for (const dc_record& r : pic.records)
                if (r.op == dc_op::text_out) read = r.text;
            EXPECT_EQ(read, pic.kind == metafile_kind::enhanced ? c.read_back_enhanced : c.text)
                << c.name << " " << f.name;
        }
    }
}

}  // namespace
