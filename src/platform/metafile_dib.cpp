// Bitmaps inside metafiles (logos are often pictures of pixels): the uncompressed device-independent
// bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel, drawn as filled runs of one colour so that they
// scale with the picture, or as one image on targets that draw images at their own pixels. Every
// size the header gives is checked against the bytes there are.
#include <memory>

#include "platform/metafile_builder.h"

namespace metafile_format {

namespace {

constexpr std::uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
// More pixels than this are not drawn, in one bitmap nor in all of a picture's together: a picture
// of runs that large helps no one.
constexpr std::uint64_t most_pixels = std::uint64_t(1) << 22;

struct dib_header {
    std::int64_t width = 0, height = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    std::size_t colours = 0;     // palette entries
    std::size_t palette_at = 0;  // from the header's start
    std::size_t entry_size = 4;  // RGBQUAD, or RGBTRIPLE in the old core header
};

// 1 read, 0 when the header lies, -1 for a form not drawn here.
int read_header(byte_reader& p, std::size_t at, std::size_t size, dib_header* h) {
    const std::size_t header_size = p.u32(at);
    if (p.bad() || header_size > size || header_size < 12) return 0;
    if (header_size == 12) {  // the old core header
        h->width = p.u16(at + 4);
        h->height = p.u16(at + 6);
        h->bits = p.u16(at + 10);
        h->entry_size = 3;
    } else {
        if (header_size < 40) return 0;
        h->width = p.i32(at + 4);
        h->height = p.i32(at + 8);
        h->bits = p.u16(at + 14);
        h->compression = p.u32(at + 16);
        h->colours = p.u32(at + 32);
    }
    h->palette_at = header_size;
    if (h->compression == BI_BITFIELDS && header_size == 40) h->palette_at += 12;  // the three masks
    if (h->bits <= 8) {
        const std::size_t most = std::size_t(1) << h->bits;
        h->colours = h->colours == 0 || h->colours > most ? most : h->colours;
    } else {
        h->colours = 0;
    }
    if (p.bad()) return 0;
    const bool depth =
        h->bits == 1 || h->bits == 4 || h->bits == 8 || h->bits == 16 || h->bits == 24 || h->bits == 32;
    const bool plain = h->compression == BI_RGB || (h->compression == BI_BITFIELDS && h->bits >= 16);
    if (!depth || !plain || h->width <= 0 || h->height == 0) return -1;
    const std::uint64_t rows = std::uint64_t(h->height < 0 ? -h->height : h->height);
    if (std::uint64_t(h->width) * rows > most_pixels) return -1;
    return p.has(at, h->palette_at + h->colours * h->entry_size) ? 1 : 0;
}

COLORREF pixel_at(byte_reader& p, std::size_t row, std::int64_t x, const dib_header& h,
                  const std::vector<COLORREF>& palette) {
    switch (h.bits) {
        case 1:
        case 4:
        case 8: {
            const std::uint64_t bit = std::uint64_t(x) * h.bits;
            const unsigned byte = p.u8(row + std::size_t(bit / 8));
            const unsigned index = (byte >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
            return index < palette.size() ? palette[index] : RGB(0, 0, 0);
        }
        case 16: {  // 5 bits each of red, green and blue
            const unsigned v = p.u16(row + std::size_t(x) * 2);
            return RGB(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
        }
        default: {
            const std::size_t at = row + std::size_t(x) * (h.bits / 8);
            return RGB(p.u8(at + 2), p.u8(at + 1), p.u8(at));
        }
    }
}

// The source rectangle's pixels as an image of their own (the image's own pixels when it is the
// whole of it).
std::shared_ptr<const dc_image> cropped(dib_image& image, const dc_rect& s) {
    auto out = std::make_shared<dc_image>();
    out->width = s.width();
    out->height = s.height();
    if (s.left == 0 && s.top == 0 && s.right == image.width && s.bottom == image.height) {
        out->pixels = std::move(image.pixels);
        return out;
    }
    out->pixels.reserve(std::size_t(s.width()) * std::size_t(s.height()));
    for (int y = s.top; y < s.bottom; ++y) {
        const COLORREF* row = &image.pixels[std::size_t(y) * std::size_t(image.width)];
        out->pixels.insert(out->pixels.end(), row + s.left, row + s.right);
    }
    return out;
}

}  // namespace

int read_dib(byte_reader& p, std::size_t header_at, std::size_t header_size, std::size_t bits_at,
             std::size_t bits_size, dib_image* image) {
    dib_header h;
    if (!p.has(header_at, header_size) || !p.has(bits_at, bits_size)) return 0;
    const int read = read_header(p, header_at, header_size, &h);
    if (read != 1) return read;
    std::vector<COLORREF> palette;
    for (std::size_t i = 0; i < h.colours; ++i) {
        const std::size_t at = header_at + h.palette_at + i * h.entry_size;
        palette.push_back(RGB(p.u8(at + 2), p.u8(at + 1), p.u8(at)));
    }
    const std::uint64_t stride = (std::uint64_t(h.width) * h.bits + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(h.height < 0 ? -h.height : h.height);
    if (stride * rows > bits_size) return 0;
    image->width = int(h.width);
    image->height = int(rows);
    image->bottom_up = h.height > 0;
    image->pixels.resize(std::size_t(h.width) * std::size_t(rows));
    for (std::uint64_t r = 0; r < rows; ++r) {
        // Rows are stored from the bottom up unless the height is negative.
        const std::uint64_t stored = h.height > 0 ? rows - 1 - r : r;
        const std::size_t row = bits_at + std::size_t(stored * stride);
        for (std::int64_t x = 0; x < h.width; ++x)
            image->pixels[std::size_t(r) * std::size_t(h.width) + std::size_t(x)] =
                pixel_at(p, row, x, h, palette);
    }
    return p.bad() ? 0 : 1;
}

int read_packed_dib(byte_reader& p, std::size_t at, dib_image* image) {
    dib_header h;
    if (!p.has(at, 4)) return 0;
    const int read = read_header(p, at, p.size() - at, &h);
    if (read != 1) return read;
    const std::size_t bits_at = at + h.palette_at + h.colours * h.entry_size;
    return read_dib(p, at, bits_at - at, bits_at, p.size() - bits_at, image);
}

void emit_bitmap(picture_builder& b, dib_image& image, const dc_rect& source, const dc_rect& destination) {
    const dc_rect s{std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, image.width),
                    std::min(source.bottom, image.height)};
    if (s.empty() || source.width() <= 0 || source.height() <= 0) return;
    const std::uint64_t area = std::uint64_t(s.width()) * std::uint64_t(s.height());
    if (area > most_pixels - b.bitmap_pixels) return;
    b.bitmap_pixels += area;
    const auto across = [&](int x) {
        return destination.left + int(std::int64_t(x - source.left) * destination.width() / source.width());
    };
    const auto down = [&](int y) {
        return destination.top + int(std::int64_t(y - source.top) * destination.height() / source.height());
    };
    // No more cells than the destination covers in the picture's units: a bitmap shrunk onto fewer
    // units shows one pixel of each group of its source (the first). The cells are kept as their
    // edges in the picture's units, each with the column or row of the source it shows; the runs
    // of colour are made when the picture is played, at no more than the target's pixels.
    const dc_rect shown = b.rect(across(s.left), down(s.top), across(s.right), down(s.bottom));
    const int columns = std::clamp(shown.width(), 1, s.width());
    const int rows = std::clamp(shown.height(), 1, s.height());
    dc_record bitmap;
    bitmap.op = dc_op::draw_image;
    bitmap.args = {shown.left, shown.top, shown.right, shown.bottom, columns};
    bitmap.points.reserve(std::size_t(columns) + std::size_t(rows) + 2);
    for (int c = 0; c <= columns; ++c) {
        const int column = int(std::int64_t(c) * s.width() / columns);
        bitmap.points.push_back({b.point(across(s.left + column), down(s.top)).x, column});
    }
    for (int r = 0; r <= rows; ++r) {
        const int row = int(std::int64_t(r) * s.height() / rows);
        bitmap.points.push_back({b.point(across(s.left), down(s.top + row)).y, row});
    }
    bitmap.image = cropped(image, s);
    b.emit_record(std::move(bitmap));
}

}  // namespace metafile_format
