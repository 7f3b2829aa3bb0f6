// Reading metafiles of the enhanced form into the calls of a picture: coordinates are taken
// through the file's own mapping into its reference device's pixels.
#include "platform/metafile_builder.h"

using namespace metafile_format;

namespace {

// ---- The enhanced form -------------------------------------------------------------------------------

file_object stock_object(std::uint32_t index) {
    // Pens are tried first, then brushes, then the font range, so an index is resolved by the
    // first lookup that knows it. An index that fits none leaves a default file_object. The caller
    // has already stripped the stock flag from the index.
    file_object o;
    if (HPEN pen = get_stock_pen(int(index))) {
        o.kind = file_object::a_pen;
        get_object(pen, &o.pen);
    } else if (HBRUSH brush = get_stock_brush(int(index))) {
        o.kind = file_object::a_brush;
        get_object(brush, &o.brush);
    } else if (index >= 10 && index <= 17) {
        HFONT font = get_stock_font(int(index));
        o.kind = file_object::a_font;
        // A font index in the range that yields no handle falls back to SYSTEM_FONT, so the object
        // still carries a usable description.
        get_object(font ? font : get_stock_font(SYSTEM_FONT), &o.font);
    }
    return o;
}

// Slot 0 is refused, because numbering of created objects starts at 1 in this form, and
// most_objects bounds how far a file can make the table grow. Storing at 5 in a table of 3 grows
// it to 6 and leaves 3 and 4 as default objects. A false result goes back through
// emf_object_record and ends the decoding.
bool set_object(std::vector<file_object>& table, std::uint32_t index, const file_object& o) {
    if (index == 0 || index >= most_objects) return false;
    if (index >= table.size()) table.resize(index + 1);
    table[index] = o;
    return true;
}

// The record keeps its object index at 8, so the font description starts at 12 and the face name
// at 40.
file_object emf_font(byte_reader& p) {
    file_object o;
    o.kind = file_object::a_font;
    log_font& f = o.font;
    f.height = p.i32(12);
    f.width = p.i32(16);
    f.escapement = p.i32(20);
    f.orientation = p.i32(24);
    f.weight = p.i32(28);
    f.italic = p.u8(32);
    f.underline = p.u8(33);
    f.strike_out = p.u8(34);
    f.char_set = p.u8(35);
    f.out_precision = p.u8(36);
    f.clip_precision = p.u8(37);
    f.quality = p.u8(38);
    f.pitch_and_family = p.u8(39);
    std::u16string face;
    // The name ends at a zero unit, after LF_FACESIZE units or where the record stops. The has()
    // test comes before the read, so a record cut short inside the name gives a shorter name
    // instead of an error.
    for (std::size_t i = 0; i < std::size_t(LF_FACESIZE) && p.has(40 + 2 * i, 2); ++i) {
        const char16_t c = p.u16(40 + 2 * i);
        if (c == 0) break;
        face += c;
    }
    const std::string name = from_utf16(face);
    // The name may be longer in UTF-8 than it was in UTF-16, so the copy is limited by bytes and
    // leaves the last byte of face_name alone for the terminator.
    std::copy_n(name.begin(), std::min(name.size(), std::size_t(LF_FACESIZE - 1)), f.face_name);
    return o;
}

// Reads `count` points at `at`, 4 bytes each when narrow and 8 otherwise, and maps each with
// b.point as it goes. The mapping in force when the record is met is therefore the one that
// applies.
bool emf_points(byte_reader& p, std::size_t at, std::size_t count, bool narrow, picture_builder& b,
                std::vector<dc_point>* out) {
    const std::size_t each = narrow ? 4 : 8;
    // The division comes first so that count * each cannot wrap: a 40-byte record allows at most
    // 10 narrow points, and a huge count is turned away before the multiplication and before
    // reserve().
    if (count > p.size() / each || !p.has(at, count * each)) return false;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = at + each * i;
        out->push_back(narrow ? b.point(p.i16(k), p.i16(k + 2)) : b.point(p.i32(k), p.i32(k + 4)));
    }
    return true;
}

// The layout is the number of polygons at 24, the total of points at 28, one count per polygon
// from 32, then the points of the polygons end to end. With narrow counts 3 and 4, the points
// start at 32 + 8 = 40 and the second polygon at 40 + 12 = 52. Each polygon becomes a call of its
// own.
bool emf_polypolygon(byte_reader& p, bool narrow, picture_builder& b) {
    const std::size_t polygons = p.u32(24), total = p.u32(28);
    if (polygons > p.size() / 4 || !p.has(32, 4 * polygons)) return false;
    std::size_t at = 32 + 4 * polygons, used = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        const std::size_t count = p.u32(32 + 4 * i);
        // `used` never exceeds `total`, since this test runs before it grows, so the unsigned
        // subtraction cannot wrap.
        if (count > total - used) return false;
        std::vector<dc_point> points;
        if (!emf_points(p, at, count, narrow, b, &points)) return false;
        b.emit_points(dc_op::polygon, std::move(points));
        at += count * (narrow ? 4 : 8);
        used += count;
    }
    return true;
}

// The reference point is at 36, the number of characters at 44 and the string's offset, counted
// from the start of the record, at 48. Both encodings end up as one string handed to emit_text;
// the spacing array is not read.
bool emf_text(byte_reader& p, bool wide, picture_builder& b) {
    const std::size_t n = p.u32(44), at = p.u32(48);
    // Testing n against the record's size first keeps 2 * n from wrapping on a 32-bit size_t.
    if (n > p.size() || !p.has(at, wide ? 2 * n : n)) return false;
    std::string text;
    if (wide) {
        std::u16string units;
        for (std::size_t i = 0; i < n; ++i) units += char16_t(p.u16(at + 2 * i));
        text = from_utf16(units);
    } else {
        text = bytes_text(p, at, n);
    }
    b.emit_text(p.i32(36), p.i32(40), std::move(text));
    return true;
}

bool emf_mapping_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    emf_mapping& m = b.mapping();
    // A map mode record carries a single value, so y is not read for it: reading at 12 would run
    // past the end of a 12-byte record and spoil the reader.
    const int x = p.i32(8), y = type == EMR_SETMAPMODE ? 0 : p.i32(12);
    switch (type) {
        case EMR_SETMAPMODE:
            m.mode = x;
            break;
        case EMR_SETWINDOWEXTEX:
            // An extent of 0 gives no scale, so the record is passed over and the earlier extents
            // stay in force.
            if (x == 0 || y == 0) return true;
            m.window_ext = {x, y};
            break;
        case EMR_SETVIEWPORTEXTEX:
            if (x == 0 || y == 0) return true;
            m.viewport_ext = {x, y};
            break;
        case EMR_SETWINDOWORGEX:
            m.window_org = {x, y};
            break;
        case EMR_SETVIEWPORTORGEX:
            m.viewport_org = {x, y};
            break;
        default:
            return false;
    }
    // Later points go through the builder's mapping, so it is brought up to date after each change
    // and before the next record is read.
    b.update_mapping();
    return true;
}

// Create records fill a slot of the builder's table, select records emit a copy of what the slot
// holds, and delete records empty the slot. The table never shrinks here, so the other objects
// keep their indexes.
bool emf_object_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    std::vector<file_object>& table = b.objects;
    const std::uint32_t index = p.u32(8);
    file_object o;
    switch (type) {
        case EMR_CREATEPEN:
            o.kind = file_object::a_pen;
            // The width is stored as a point, of which x at 16 counts; the y at 20 is skipped,
            // which puts the colour at 24.
            o.pen = log_pen{int(p.u32(12) & 0x0F), p.i32(16), COLORREF(p.u32(24))};
            return set_object(table, index, o);
        case EMR_EXTCREATEPEN:
            o.kind = file_object::a_pen;
            // The low four bits keep the basic line style and drop the type, cap and join flags:
            // 0x00010201 becomes 1. Masking the top bit of the width keeps it from turning
            // negative as an int.
            o.pen = log_pen{int(p.u32(28) & 0x0F), int(p.u32(32) & 0x7FFFFFFF), COLORREF(p.u32(40))};
            // An extended pen draws with a brush, so a null brush means a pen that draws nothing.
            if (p.u32(36) == BS_NULL) o.pen.style = PS_NULL;
            return set_object(table, index, o);
        case EMR_CREATEBRUSHINDIRECT:
            o.kind = file_object::a_brush;
            // Brush styles other than BS_NULL, hatched ones included, are drawn as solid in the
            // colour of the record.
            o.brush = log_brush{p.u32(12) == BS_NULL ? BS_NULL : BS_SOLID, COLORREF(p.u32(16))};
            return set_object(table, index, o);
        case EMR_EXTCREATEFONTINDIRECTW:
            return set_object(table, index, emf_font(p));
        case EMR_SELECTOBJECT:
            // The flag bit tells a stock object from a slot of the table. Selecting a slot that
            // object_at does not find changes nothing and is not an error.
            if (index & EMF_STOCK_OBJECT)
                b.emit_select(stock_object(index & ~EMF_STOCK_OBJECT));
            else if (const file_object* held = object_at(table, index))
                b.emit_select(*held);
            return true;
        case EMR_DELETEOBJECT:
            if (file_object* held = object_at(table, index)) *held = file_object{};
            return true;
        default:
            return false;
    }
}

// A bitmap copied into a rectangle; only plain copies are drawn. The bits of the device-independent
// record count their source rows from the bottom of a bottom-up image.
bool emf_bitmap(std::uint32_t type, byte_reader& p, picture_builder& b) {
    // The two record families place the same facts at different offsets, so `dib` chooses the
    // offset for each read. Header and bits are found by offset and size.
    const bool dib = type == EMR_STRETCHDIBITS;
    const std::uint32_t rop = p.u32(dib ? 68 : 40);
    const std::size_t header_at = p.u32(dib ? 48 : 84), header_size = p.u32(dib ? 52 : 88);
    const std::size_t bits_at = p.u32(dib ? 56 : 92), bits_size = p.u32(dib ? 60 : 96);
    // A different raster operation or a missing header skips the record and lets the file go on; a
    // record too short for these fields fails it.
    if (p.bad() || rop != SRCCOPY || header_size == 0) return !p.bad();
    dib_image image;
    const int read = read_dib(p, header_at, header_size, bits_at, bits_size, &image);
    // A negative result from read_dib passes over this bitmap, while 0 fails the whole file.
    if (read <= 0) return read < 0;
    const std::int64_t x = p.i32(24), y = p.i32(28);
    std::int64_t sx, sy, sw, sh, dw, dh;
    if (dib) {
        sx = p.i32(32), sy = p.i32(36), sw = p.i32(40), sh = p.i32(44), dw = p.i32(72), dh = p.i32(76);
        // The row is turned to count from the top: in an image 100 high, a source of 20 rows
        // starting 10 from the bottom begins at 100 - 10 - 20 = 70. The 64-bit values hold this
        // for any 32-bit input.
        if (image.bottom_up) sy = image.height - sy - sh;
    } else {
        dw = p.i32(32), dh = p.i32(36), sx = p.i32(44), sy = p.i32(48);
        // EMR_BITBLT has no source size, so the destination's serves for both; EMR_STRETCHBLT adds
        // its source size at 100 and 104.
        sw = type == EMR_STRETCHBLT ? p.i32(100) : dw;
        sh = type == EMR_STRETCHBLT ? p.i32(104) : dh;
    }
    if (p.bad()) return false;
    emit_bitmap(b, image, held_rect(sx, sy, sw, sh), held_rect(x, y, dw, dh));
    return true;
}

// Fields start at 8, after the type and length. A false result makes decode_emf give up the file,
// while a record type not listed is passed over.
bool emf_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    switch (type) {
        case EMR_SETMAPMODE:
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
            emf_mapping_record(type, p, b);
            break;
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
        case EMR_SELECTOBJECT:
        case EMR_DELETEOBJECT:
            if (!emf_object_record(type, p, b)) return false;
            break;
        case EMR_SAVEDC:
            b.save();
            break;
        case EMR_RESTOREDC:
            b.restore(p.i32(8));
            break;
        case EMR_SETBKMODE:
            b.emit(dc_op::set_bk_mode, {p.i32(8)});
            break;
        case EMR_SETROP2:
            b.emit(dc_op::set_rop2, {p.i32(8)});
            break;
        case EMR_SETPOLYFILLMODE:
            b.emit(dc_op::set_poly_fill_mode, {p.i32(8)});
            break;
        case EMR_SETTEXTALIGN:
            b.emit(dc_op::set_text_align, {p.i32(8)});
            break;
        case EMR_SETTEXTCOLOR:
            b.emit(dc_op::set_text_color, {p.i32(8)});
            break;
        case EMR_SETBKCOLOR:
            b.emit(dc_op::set_bk_color, {p.i32(8)});
            break;
        case EMR_MOVETOEX:
        case EMR_LINETO: {
            const dc_point q = b.point(p.i32(8), p.i32(12));
            b.emit(type == EMR_MOVETOEX ? dc_op::move_to : dc_op::line_to, {q.x, q.y});
            break;
        }
        case EMR_SETPIXELV: {
            const dc_point q = b.point(p.i32(8), p.i32(12));
            b.emit(dc_op::set_pixel, {q.x, q.y, p.i32(16)});
            break;
        }
        case EMR_POLYLINE:
        case EMR_POLYGON:
        case EMR_POLYLINE16:
        case EMR_POLYGON16: {
            std::vector<dc_point> points;
            const bool narrow = type == EMR_POLYLINE16 || type == EMR_POLYGON16;
            // The bounding rectangle fills 8 to 23 and is not used, so the count is at 24 and the
            // points start at 28.
            if (!emf_points(p, 28, p.u32(24), narrow, b, &points)) return false;
            const bool closed = type == EMR_POLYGON || type == EMR_POLYGON16;
            b.emit_points(closed ? dc_op::polygon : dc_op::polyline, std::move(points));
            break;
        }
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16:
            if (!emf_polypolygon(p, type == EMR_POLYPOLYGON16, b)) return false;
            break;
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
        case EMR_ROUNDRECT: {
            // A rounded rectangle is drawn with square corners, as its corner size is not read.
            const dc_rect r = b.rect(p.i32(8), p.i32(12), p.i32(16), p.i32(20));
            b.emit(type == EMR_ELLIPSE ? dc_op::ellipse : dc_op::rectangle,
                   {r.left, r.top, r.right, r.bottom});
            break;
        }
        case EMR_INTERSECTCLIPRECT: {
            const dc_rect r = b.rect(p.i32(8), p.i32(12), p.i32(16), p.i32(20));
            b.emit(dc_op::intersect_clip_rect, {r.left, r.top, r.right, r.bottom});
            break;
        }
        case EMR_EXTSELECTCLIPRGN: {
            // A region is given in reference pixels, the picture's own units: its bounding box clips.
            if (p.u32(8) == 0) {
                // No region data means that the clip is taken away.
                b.clip_to(std::nullopt);
                break;
            }
            // The region's own header starts at 16 and holds its bounding box at 32 to 47.
            const dc_rect box{held(p.i32(32)), held(p.i32(36)), held(p.i32(40)), held(p.i32(44))};
            b.clip_to(box);
            break;
        }
        case EMR_STRETCHDIBITS:
        case EMR_STRETCHBLT:
            return emf_bitmap(type, p, b);
        case EMR_BITBLT: {
            // The size of the source bits is at 96. When it is 0 there is no source, and the
            // record is a pattern fill with the operation given at 40.
            if (p.u32(96) != 0) return emf_bitmap(type, p, b);
            const dc_point q = b.point(p.i32(24), p.i32(28));
            // Width and height go through length_x and length_y, not through point(), because a
            // length is scaled but must not be shifted by an origin.
            b.emit(dc_op::pat_blt, {q.x, q.y, b.length_x(p.i32(32)), b.length_y(p.i32(36)), int(p.u32(40))});
            break;
        }
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA:
            if (!emf_text(p, type == EMR_EXTTEXTOUTW, b)) return false;
            break;
        default:
            break;  // paths, bitmaps, transforms, comments: not ours to follow
    }
    // Reads past the record's end are collected in the reader, so this one test covers the cases
    // above that do not check for themselves.
    return !p.bad();
}

// The header, whose bytes `r` holds, of a file of `total` bytes.
bool read_emf_header(byte_reader& r, std::size_t total, metafile_picture& pic, std::size_t* header_size) {
    // The fixed part takes 88 bytes, the size must be a multiple of 4, and the file length stated
    // at 48 may not exceed the bytes at hand. Trailing bytes beyond that length are tolerated.
    const std::uint32_t size = r.u32(4);
    if (r.bad() || r.u32(0) != EMR_HEADER || size < 88 || size % 4 || !r.has(0, size) ||
        r.u32(40) != EMF_SIGNATURE || r.u32(48) > total)
        return false;
    enhanced_header& h = pic.enhanced;
    h.frame = dc_rect{r.i32(24), r.i32(28), r.i32(32), r.i32(36)};
    h.device_pixels = dc_size{r.i32(72), r.i32(76)};
    h.device_mm = dc_size{r.i32(80), r.i32(84)};
    const std::size_t chars = r.u32(60), offset = r.u32(64);
    if (chars > 0) {
        // The description must lie inside the header record, after the fixed fields. The test of
        // chars against size comes first so that 2 * chars cannot wrap.
        if (chars > size || offset < 88 || !r.has(offset, 2 * chars) || offset + 2 * chars > size)
            return false;
        std::u16string text;
        // The text is taken by its count and not up to a zero, so zeros between its parts are
        // kept.
        for (std::size_t i = 0; i < chars; ++i) text += char16_t(r.u16(offset + 2 * i));
        h.description = from_utf16(text);
    }
    *header_size = size;
    return !r.bad();
}

// Hands out pointers straight into the caller's buffer without copying or owning it, so the buffer
// must outlive the source.
class memory_source : public metafile_format::emf_source {
   public:
    memory_source(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::size_t size() const override { return size_; }
    const std::uint8_t* bytes(std::size_t at, std::size_t n) override {
        // The first test keeps size_ - at from wrapping. With 100 bytes, asking for 8 at 96 gives
        // null, since 4 are left.
        return at <= size_ && n <= size_ - at ? bytes_ + at : nullptr;
    }

   private:
    const std::uint8_t* bytes_;
    std::size_t size_;
};

}  // namespace

// A quick test of the length and the first record type; the signature and sizes are left to
// read_emf_header.
bool metafile_format::is_enhanced(const std::uint8_t* head, std::size_t size) {
    return size >= 88 && byte_reader(head, 4).u32(0) == EMR_HEADER;
}

bool metafile_format::decode_emf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out) {
    memory_source source(bytes, size);
    return decode_emf(source, out);
}

// Reads the header, sets the scale and bounds, then feeds the records one by one to a builder that
// fills a local picture. `out` is assigned at the very end, so a failure leaves it as it was.
bool metafile_format::decode_emf(emf_source& source, metafile_picture* out) {
    metafile_picture pic;
    pic.kind = metafile_kind::enhanced;
    const std::size_t size = source.size();
    const std::uint8_t* start = source.bytes(0, 8);
    if (!start) return false;
    // The header's length is learned from the first 8 bytes, and then the whole header is asked
    // for.
    const std::size_t header_size = byte_reader(start, 8).u32(4);
    const std::uint8_t* header = source.bytes(0, header_size);
    if (!header) return false;
    byte_reader r(header, header_size);
    std::size_t pos = 0;
    if (!read_emf_header(r, size, pic, &pos)) return false;
    picture_builder b(pic, true);
    const enhanced_header& h = pic.enhanced;
    const bool sized =
        h.device_pixels.cx > 0 && h.device_pixels.cy > 0 && h.device_mm.cx > 0 && h.device_mm.cy > 0;
    // For a device of 1920 pixels over 480 mm this gives 4 pixels per mm. Without usable sizes, 96
    // pixels per inch is assumed.
    const double px_x = sized ? double(h.device_pixels.cx) / h.device_mm.cx : 96 / 25.4;
    const double px_y = sized ? double(h.device_pixels.cy) / h.device_mm.cy : 96 / 25.4;
    b.set_pixels_per_mm(px_x, px_y);
    // The frame is in hundredths of a millimetre, hence the division by 100: an edge at 10000 with
    // 4 pixels per mm lands on pixel 400.
    pic.bounds = dc_rect{held(h.frame.left * px_x / 100), held(h.frame.top * px_y / 100),
                         held(h.frame.right * px_x / 100), held(h.frame.bottom * px_y / 100)};
    if (pic.bounds.width() == 0 || pic.bounds.height() == 0)  // no frame: the bounds in pixels
        pic.bounds = dc_rect{held(r.i32(8)), held(r.i32(12)), held(r.i32(16) + 1.0), held(r.i32(20) + 1.0)};
    // Room for the records the header counts, as far as the bytes can hold them.
    pic.records.reserve(std::min<std::size_t>(r.u32(52), (size - pos) / 8));
    while (pos < size) {
        const std::uint8_t* head = source.bytes(pos, 8);
        if (!head) return false;
        byte_reader start_of_record(head, 8);
        const std::uint32_t type = start_of_record.u32(0), length = start_of_record.u32(4);
        // A shorter length could not cover the record's own head, and a length of 0 would keep the
        // loop on the same record for ever.
        if (length < 8) return false;
        const std::uint8_t* bytes = source.bytes(pos, length);
        if (!bytes) return false;
        // The end record stops the reading even if bytes follow; a file whose records simply run
        // out at its last byte is accepted too.
        if (type == EMR_EOF) break;
        byte_reader record(bytes, length);
        if (!emf_record(type, record, b)) return false;
        pos += length;
    }
    // Lines still held by the builder must reach the picture before it is moved out.
    b.flush_lines();
    *out = std::move(pic);
    return true;
}
