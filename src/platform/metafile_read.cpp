// Reading metafiles of the 16-bit form (standard and placeable) into the calls of a picture, the
// entry points of reading, and playing a picture into a rectangle. Every record is read through a
// reader bounded to the record itself, and every count is checked against the bytes the record
// has before anything is taken from it: a short or lying file is refused as a whole.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/metafile_builder.h"

using namespace metafile_format;

namespace {

// In bytes, so 268,435,456. read_metafile_file holds the size on disk to it before it allocates or
// decodes anything; decode_metafile, given bytes already in memory, does not apply it.
constexpr std::uintmax_t largest_file = 256u << 20;

// ---- The 16-bit form ---------------------------------------------------------------------------------

// The lowest free slot takes a new object, as the form expects.
bool add_object(std::vector<file_object>& table, const file_object& o) {
    // Later records name an object by its index in this table, so the slot chosen here decides
    // what they select or delete. With slots 0 and 2 taken and 1 free, the new object becomes
    // number 1.
    for (file_object& slot : table)
        if (slot.kind == file_object::none) {
            slot = o;
            return true;
        }
    // The table grows only when no slot is free, and never past most_objects; a file that wants
    // more is refused through wmf_record.
    if (table.size() >= most_objects) return false;
    table.push_back(o);
    return true;
}

// Points of a polygon or polyline: count at `at`, pairs of 16-bit words after it.
bool read_points16(byte_reader& p, std::size_t at, std::size_t count, picture_builder& b,
                   std::vector<dc_point>* out) {
    // The check comes before reserve, so a lying count cannot ask for memory the record has no
    // bytes for. Here x is stored before y, unlike the single coordinates of the other records.
    if (!p.has(at, count * 4)) return false;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i) out->push_back(b.point(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return true;
}

}  // namespace

std::string metafile_format::bytes_text(byte_reader& p, std::size_t at, std::size_t n) {
    // p.at checks no bounds itself, so this test must come before the copy. Returning empty text
    // alone would look like a string of length 0; the bad mark is what makes wmf_record refuse the
    // record.
    if (!p.has(at, n)) {
        p.u8(p.size());  // marks the record bad
        return {};
    }
    return std::string(reinterpret_cast<const char*>(p.at(at)), n);
}

namespace {

// The 18 bytes of fixed fields are read unchecked: if one is absent it reads as 0 and marks p bad,
// and wmf_record then refuses the record after the font has been added.
file_object wmf_font(byte_reader& p) {
    file_object o;
    o.kind = file_object::a_font;
    log_font& f = o.font;
    f.height = p.i16(0);
    f.width = p.i16(2);
    f.escapement = p.i16(4);
    f.orientation = p.i16(6);
    f.weight = p.i16(8);
    f.italic = p.u8(10);
    f.underline = p.u8(11);
    f.strike_out = p.u8(12);
    f.char_set = p.u8(13);
    f.out_precision = p.u8(14);
    f.clip_precision = p.u8(15);
    f.quality = p.u8(16);
    f.pitch_and_family = p.u8(17);
    // Stops one short of LF_FACESIZE, so the last element of face_name is never written. Testing
    // p.has instead of just reading lets a name that runs to the record's end without a zero byte
    // pass without marking the reader bad.
    for (std::size_t i = 0; i + 1 < std::size_t(LF_FACESIZE) && p.has(18 + i, 1); ++i) {
        const char c = char(p.u8(18 + i));
        if (c == 0) break;
        f.face_name[i] = c;
    }
    return o;
}

// A bitmap copied into a rectangle: source and destination as the three records give them (the
// stretched bitmap counts its source rows from the bottom of a bottom-up image). Only plain
// copies are drawn.
bool wmf_bitmap(std::uint16_t function, byte_reader& p, picture_builder& b) {
    const bool stretch_dib = function == META_STRETCHDIB, blit = function == META_DIBBITBLT;
    const std::size_t k = stretch_dib ? 2 : 0;  // the colour usage word
    // Where the packed bitmap starts. After the 4-byte operation come six words for the plain blit
    // (4 + 12 = 16) or eight for the stretched one (4 + 16 = 20); the usage word adds 2 more,
    // giving 22.
    const std::size_t at = stretch_dib ? 22 : blit ? 16 : 20;
    // Another raster operation, or a record with no bitmap bytes, is passed over and the file
    // still counts as sound. A record too short for the operation itself has marked p bad and is
    // refused.
    if (p.u32(0) != SRCCOPY || p.size() <= at) return !p.bad();
    dib_image image;
    const int read = read_packed_dib(p, at, &image);
    // -1 is a bitmap form that is not drawn, so the record is skipped and reading goes on; 0 is a
    // bitmap that does not fit its bytes, and that refuses the file.
    if (read <= 0) return read < 0;
    dc_rect source, destination;
    if (blit) {
        // This record has one size only, which serves both rectangles, so the copy is never
        // stretched.
        const int h = p.i16(8), w = p.i16(10);
        source = held_rect(p.i16(6), p.i16(4), w, h);
        destination = held_rect(p.i16(14), p.i16(12), w, h);
    } else {
        const int sh = p.i16(k + 4), sw = p.i16(k + 6), sy = p.i16(k + 8), sx = p.i16(k + 10);
        // Turns a row counted from the bottom into one counted from the top, as the decoded pixels
        // are stored. In an image 100 rows high, sy = 10 and sh = 20 give 100 - 10 - 20 = 70, so
        // rows 70 to 89 are taken.
        const int top = stretch_dib && image.bottom_up ? image.height - sy - sh : sy;
        source = held_rect(sx, top, sw, sh);
        const int dh = p.i16(k + 12), dw = p.i16(k + 14), dy = p.i16(k + 16), dx = p.i16(k + 18);
        destination = held_rect(dx, dy, dw, dh);
    }
    // May move the pixels out of image, so nothing after this call can rely on them.
    emit_bitmap(b, image, source, destination);
    return !p.bad();
}

// One record's parameters; false when the record is not sound.
bool wmf_record(std::uint16_t function, byte_reader& p, picture_builder& b) {
    std::vector<file_object>& table = b.objects;
    switch (function) {
        case META_SETWINDOWORG:
            b.window_org(p.i16(2), p.i16(0));
            break;
        case META_SETWINDOWEXT:
            b.window_ext(p.i16(2), p.i16(0));
            break;
        case META_SAVEDC:
            b.save();
            break;
        case META_RESTOREDC:
            b.restore(p.i16(0));
            break;
        case META_SETBKMODE:
            b.emit(dc_op::set_bk_mode, {p.u16(0)});
            break;
        case META_SETROP2:
            b.emit(dc_op::set_rop2, {p.u16(0)});
            break;
        case META_SETPOLYFILLMODE:
            b.emit(dc_op::set_poly_fill_mode, {p.u16(0)});
            break;
        case META_SETTEXTALIGN:
            b.emit(dc_op::set_text_align, {p.u16(0)});
            break;
        case META_SETTEXTCOLOR:
            b.emit(dc_op::set_text_color, {int(p.u32(0))});
            break;
        case META_SETBKCOLOR:
            b.emit(dc_op::set_bk_color, {int(p.u32(0))});
            break;
        case META_MOVETO:
        case META_LINETO: {
            const dc_point q = b.point(p.i16(2), p.i16(0));
            b.emit(function == META_MOVETO ? dc_op::move_to : dc_op::line_to, {q.x, q.y});
            break;
        }
        case META_POLYLINE:
        case META_POLYGON: {
            std::vector<dc_point> points;
            if (!read_points16(p, 2, p.u16(0), b, &points)) return false;
            b.emit_points(function == META_POLYGON ? dc_op::polygon : dc_op::polyline, std::move(points));
            break;
        }
        case META_POLYPOLYGON: {
            const std::size_t polygons = p.u16(0);
            // The counts stand together first and the points of all polygons follow. For polygons
            // of 3 and 4 points the counts are at 2 and 4, the first points at 6 and the second at
            // 6 + 12 = 18.
            std::size_t at = 2 + 2 * polygons;
            if (!p.has(2, 2 * polygons)) return false;
            for (std::size_t i = 0; i < polygons; ++i) {
                const std::size_t count = p.u16(2 + 2 * i);
                std::vector<dc_point> points;
                if (!read_points16(p, at, count, b, &points)) return false;
                b.emit_points(dc_op::polygon, std::move(points));
                at += 4 * count;
            }
            break;
        }
        case META_RECTANGLE:
        case META_ELLIPSE:
        case META_ROUNDRECT: {
            // The two corner words are only stepped over: a rounded rectangle is emitted as a
            // plain one.
            const std::size_t k = function == META_ROUNDRECT ? 4 : 0;  // corner sizes come first
            const dc_rect r = b.rect(p.i16(k + 6), p.i16(k + 4), p.i16(k + 2), p.i16(k));
            b.emit(function == META_ELLIPSE ? dc_op::ellipse : dc_op::rectangle,
                   {r.left, r.top, r.right, r.bottom});
            break;
        }
        case META_INTERSECTCLIPRECT: {
            const dc_rect r = b.rect(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
            b.emit(dc_op::intersect_clip_rect, {r.left, r.top, r.right, r.bottom});
            break;
        }
        case META_SETPIXEL: {
            const dc_point q = b.point(p.i16(6), p.i16(4));
            b.emit(dc_op::set_pixel, {q.x, q.y, int(p.u32(0))});
            break;
        }
        case META_PATBLT: {
            const dc_point q = b.point(p.i16(10), p.i16(8));
            b.emit(dc_op::pat_blt, {q.x, q.y, p.i16(6), p.i16(4), int(p.u32(0))});
            break;
        }
        case META_STRETCHDIB:
        case META_DIBSTRETCHBLT:
        case META_DIBBITBLT:
            return wmf_bitmap(function, p, b);
        case META_TEXTOUT: {
            // The text is padded to a whole word before y and x. For n = 5 it fills bytes 2 to 6,
            // byte 7 is padding, and y is read at 8 and x at 10.
            const std::size_t n = p.u16(0), at = 2 + ((n + 1) & ~std::size_t(1));
            std::string text = bytes_text(p, 2, n);
            b.emit_text(p.i16(at + 2), p.i16(at), std::move(text));
            break;
        }
        case META_EXTTEXTOUT: {
            const std::size_t n = p.u16(4);
            const unsigned options = p.u16(6);
            // The optional rectangle is four words, which moves the text from 8 to 16; its
            // coordinates are not used.
            const std::size_t at = (options & 0x6) ? 16 : 8;  // an opaque or clipping rectangle first
            b.emit_text(p.i16(2), p.i16(0), bytes_text(p, at, n));
            break;
        }
        case META_CREATEPENINDIRECT: {
            file_object o;
            o.kind = file_object::a_pen;
            // The mask keeps the line style and drops the cap and join bits above it. The width is
            // stored as a point, so its second word, at 4, is skipped and the colour starts at 6.
            o.pen = log_pen{p.u16(0) & 0x0F, p.i16(2), COLORREF(p.u32(6))};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            file_object o;
            o.kind = file_object::a_brush;
            // Every style but BS_NULL becomes solid, so a hatched brush fills with its plain
            // colour.
            o.brush = log_brush{p.u16(0) == BS_NULL ? BS_NULL : BS_SOLID, COLORREF(p.u32(2))};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEFONTINDIRECT:
            if (!add_object(table, wmf_font(p))) return false;
            break;
        case META_CREATEREGION: {
            file_object o;
            o.kind = file_object::a_region;
            // Only the region's bounding box is kept, so any other shape clips to that box. Its
            // words run left, top, right, bottom, not in the reversed order of the drawing
            // records.
            o.box = b.rect(p.i16(14), p.i16(16), p.i16(18), p.i16(20));
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH: {
            // Not drawn here, but the object takes its slot; a pattern is shown as grey.
            file_object o;
            o.kind = function == META_CREATEPALETTE ? file_object::other : file_object::a_brush;
            o.brush = log_brush{BS_SOLID, RGB(128, 128, 128)};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_SELECTOBJECT:
            if (const file_object* o = object_at(table, p.u16(0))) b.emit_select(*o);
            break;
        case META_DELETEOBJECT:
            // The entry is reset in place and not erased, since erasing would shift the index of
            // every object after it.
            if (file_object* o = object_at(table, p.u16(0))) *o = file_object{};
            break;
        case META_SELECTCLIPREGION: {
            const file_object* o = object_at(table, p.u16(0));
            // An index that names no region, NO_REGION among them, passes nullopt instead of
            // failing the record.
            b.clip_to(o && o->kind == file_object::a_region ? std::optional<dc_rect>(o->box) : std::nullopt);
            break;
        }
        default:
            break;  // mapping of the device, bitmaps, escapes: not ours to follow
    }
    return !p.bad();
}

}  // namespace

namespace metafile_format {

// Works on a local picture and moves it to *out only at the very end, so a refused file leaves the
// caller's picture as it was.
bool decode_wmf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out) {
    metafile_picture pic;
    std::size_t at = 0;
    if (size >= 4 && byte_reader(bytes, size).u32(0) == PLACEABLE_KEY) {
        if (size < PLACEABLE_HEADER_SIZE) return false;
        byte_reader h(bytes, size);
        pic.kind = metafile_kind::placeable;
        pic.placeable = placeable_header{std::int16_t(h.i16(6)), std::int16_t(h.i16(8)),
                                         std::int16_t(h.i16(10)), std::int16_t(h.i16(12)), h.u16(14)};
        at = PLACEABLE_HEADER_SIZE;
    }
    byte_reader r(bytes + at, size - at);
    const unsigned type = r.u16(0), header_words = r.u16(2), version = r.u16(4);
    if (r.bad() || r.size() < 18 || (type != 1 && type != 2) || header_words != 9 ||
        (version != 0x0100 && version != 0x0300))
        return false;
    // The header's own size of the picture: a file cut short of it is refused.
    if (std::uint64_t(r.u32(6)) * 2 > r.size()) return false;
    picture_builder b(pic, false);
    // The header's object count only prepares slots: it is capped at most_objects, and add_object
    // can still grow the table when the header named too few.
    b.objects.resize(std::min<std::size_t>(r.u16(10), most_objects));
    std::size_t pos = 18;
    // Ends at an end record or when the bytes run out exactly after a record; a leftover of fewer
    // than 6 bytes marks r bad and refuses the file.
    while (pos < r.size()) {
        const std::uint32_t words = r.u32(pos);
        const std::uint16_t function = r.u16(pos + 4);
        // The size and function take 3 words themselves. A smaller size would make the subtraction
        // of 6 below wrap around, and a size of 0 would keep pos where it is for ever.
        if (r.bad() || words < 3 || !r.has(pos, std::size_t(words) * 2)) return false;
        if (function == META_EOF) break;
        byte_reader params(r.at(pos + 6), std::size_t(words) * 2 - 6);
        if (!wmf_record(function, params, b)) return false;
        pos += std::size_t(words) * 2;
    }
    // Must come before the bounds are worked out and before pic, which b was built on, is moved
    // away.
    b.flush_lines();
    // The file's own window is preferred, then the placeable header's rectangle, then what was
    // drawn. The drawn extent includes its last pixel, hence the + 1: a single pixel at 5 gives 5
    // to 6, a width of 1, where 0 would make play_metafile refuse the picture.
    if (const auto window = b.window_bounds())
        pic.bounds = *window;
    else if (pic.kind == metafile_kind::placeable)
        pic.bounds =
            dc_rect{pic.placeable.left, pic.placeable.top, pic.placeable.right, pic.placeable.bottom};
    else if (const auto drawn = b.drawn_extent())
        pic.bounds = dc_rect{drawn->left, drawn->top, drawn->right + 1, drawn->bottom + 1};
    *out = std::move(pic);
    return true;
}

}  // namespace metafile_format

bool decode_metafile(const std::uint8_t* bytes, std::size_t size, metafile_picture* picture) {
    if (!bytes || !picture || size < 4) return false;
    if (is_enhanced(bytes, size)) return decode_emf(bytes, size, picture);
    return decode_wmf(bytes, size, picture);
}

namespace {

// An enhanced file read as its reader goes through it, a piece at a time into one buffer: a
// picture of many records costs the memory of its largest record, not of the whole file.
class file_source : public emf_source {
   public:
    file_source(std::ifstream& in, std::size_t size) : in_(in), size_(size) {}
    std::size_t size() const override { return size_; }
    // The pointer returned holds only until the next call, which may shift or reallocate the
    // buffer. Requests may not start before the previous buffer start: bytes left behind are gone,
    // and asking for them gives nullptr.
    const std::uint8_t* bytes(std::size_t at, std::size_t n) override {
        if (at > size_ || n > size_ - at || at < start_) return nullptr;
        if (at + n <= start_ + held_) return buffer_.data() + (at - start_);
        // Bytes already held from `at` on are moved to the front and only the rest is read. With
        // 1,048,576 bytes held from 0, a request for 2,000 at 1,048,000 keeps 576 and reads on
        // from 1,048,576.
        const std::size_t keep = at < start_ + held_ ? start_ + held_ - at : 0;
        if (keep > 0) std::copy_n(buffer_.data() + (at - start_), keep, buffer_.data());
        start_ = at;
        held_ = keep;
        // Reading at least a piece lets many small records share one read, and the cap at the
        // file's end keeps the read from failing for want of bytes. It always exceeds held_,
        // because a request already covered returned above.
        const std::size_t want = std::min(std::max(n, piece), size_ - at);
        if (buffer_.size() < want) buffer_.resize(want);
        if (!in_.seekg(std::streamoff(at + held_)) ||
            !in_.read(reinterpret_cast<char*>(buffer_.data() + held_), std::streamsize(want - held_)))
            return nullptr;
        held_ = want;
        return buffer_.data();
    }

   private:
    static constexpr std::size_t piece = std::size_t(1) << 20;
    std::ifstream& in_;
    std::size_t size_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0, held_ = 0;  // the bytes of the file in the buffer
};

}  // namespace

bool read_metafile_file(const std::string& path, metafile_picture* picture) {
    std::error_code error;
    if (!picture || !std::filesystem::is_regular_file(path, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > largest_file || size < 4) return false;
    std::ifstream in(path, std::ios::binary);
    std::uint8_t head[4] = {};
    if (!in || !in.read(reinterpret_cast<char*>(head), 4)) return false;
    // is_enhanced is told the whole file's size but given only its first four bytes, so its answer
    // must rest on those four.
    if (is_enhanced(head, std::size_t(size))) {
        file_source source(in, std::size_t(size));
        return decode_emf(source, picture);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Back to the start, since reading the head moved the stream on by four bytes.
    if (!in.seekg(0) || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    return decode_metafile(bytes.data(), bytes.size(), picture);
}

bool play_metafile(const metafile_picture& picture, DC& dc, const dc_rect& rect) {
    const dc_rect& b = picture.bounds;
    if (b.width() == 0 || b.height() == 0) return false;
    // The rectangle is in the caller's logical units, so it has to be turned into device units
    // before the mapping below replaces the caller's.
    dc_point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    dc.lp_to_dp(corners, 2);
    const int width = corners[1].x - corners[0].x, height = corners[1].y - corners[0].y;
    if (width == 0 || height == 0) return true;  // nothing of it can show
    const int level = dc.save_dc();
    // The mode is set before the extents because in GDI's model they take effect only in a
    // scalable mode. Bounds 1000 wide on a target of 200 pixels then put x = left + 500 at 100
    // pixels from the corner. A negative width or height is let through and mirrors the picture.
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_org(b.left, b.top);
    dc.set_window_ext(b.width(), b.height());
    dc.set_viewport_org(corners[0].x, corners[0].y);
    dc.set_viewport_ext(width, height);
    replay(picture.records, dc, true);
    // Going back to the saved level, not just one step, also undoes any saves the replayed records
    // left open, along with the mapping set above.
    dc.restore_dc(level);
    return true;
}
