// Metafile recording and the writers of the three file forms. Both writers walk the recorded
// calls once; the objects the calls select by value become objects of the file, made when first
// selected and deleted as soon as neither the current state nor a saved one holds them.
#include <algorithm>
#include <cstring>

#include "platform/metafile.h"
#include "platform/metafile_format.h"

using namespace metafile_format;

// ---- The recorder --------------------------------------------------------------------------------

void metafile_recorder::close_text_block() {
    // Calls the base class's record directly: going through this class's own record would come
    // back here. The restore undoes the alignment and clip that record() set up for the text.
    if (!in_text_block_) return;
    in_text_block_ = false;
    recording_dc::record(dc_call{dc_op::restore_dc, {-1}});
}

// Closes an open text block before looking at the call, so a later call never lands inside the
// saved state of a draw_text. Two operations are rewritten; the others go to the base class
// unchanged.
void metafile_recorder::record(const dc_call& call) {
    close_text_block();
    if (call.op == dc_op::select_clip_rect && call.v[0]) {
        // The rectangle is in device units but intersect_clip_rect takes logical ones, so the
        // corners are converted with the mapping in force now. The clip is first reset with {0},
        // then narrowed.
        dc_point corners[2] = {{call.v[1], call.v[2]}, {call.v[3], call.v[4]}};
        dp_to_lp(corners, 2);
        recording_dc::record(dc_call{dc_op::select_clip_rect, {0}});
        recording_dc::record(
            dc_call{dc_op::intersect_clip_rect,
                    {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)}});
        return;
    }
    if (call.op != dc_op::draw_text) return recording_dc::record(call);
    // The lines follow as text placed by their baseline, inside a saved state.
    recording_dc::record(dc_call{dc_op::save_dc});
    recording_dc::record(dc_call{dc_op::set_text_align, {int(TA_LEFT | TA_BASELINE)}});
    if (!(unsigned(call.v[4]) & DT_NOCLIP))
        recording_dc::record(
            dc_call{dc_op::intersect_clip_rect, {call.v[0], call.v[1], call.v[2], call.v[3]}});
    in_text_block_ = true;
}

void metafile_recorder::dev_text(dc_point origin, std::string_view text, const log_font&, int,
                                 const dev_text_paint&) {
    if (!in_text_block_) return;  // text_out is recorded as it was called
    // The line arrives in device units and text_out is stored in logical ones. It is recorded
    // through the base class, because this class's record would close the block after the first
    // line.
    dp_to_lp(&origin, 1);
    dc_call line{dc_op::text_out, {origin.x, origin.y}};
    line.text = text;
    recording_dc::record(line);
}

// The open block is closed first so that its save gets its restore. The calls are copied before
// clear() empties the recorder, which can then be used again.
std::vector<dc_record> metafile_recorder::finish() {
    close_text_block();
    std::vector<dc_record> calls = records();
    clear();
    return calls;
}

// ---- Shared helpers --------------------------------------------------------------------------------

namespace metafile_format {

// Copies the bit pattern of the float into an integer, so it goes out in the byte order that u32
// writes.
void byte_writer::f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t utf8_length(std::string_view text, std::size_t i, char32_t* code) {
    // Bytes are read as unsigned, since a signed char above 0x7F would turn negative and upset the
    // mask tests.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = b(i);
    std::size_t n = 0;
    // `least` is the smallest code that needs n bytes. It rejects overlong forms: C0 80 decodes to
    // 0, below 0x80.
    char32_t v = 0, least = 0;
    if (c < 0x80) {
        *code = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2, v = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, v = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, v = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Surrogate values and codes above 0x10FFFF are not characters, so they are refused, and *code
    // stays untouched.
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *code = v;
    return n;
}

bool valid_utf8(std::string_view text) {
    char32_t code = 0;
    // A valid sequence is at least one byte long, so the loop always moves on. Empty text counts
    // as valid.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i, &code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Writes the shortest form and does not check the code: 0x20AC becomes E2 82 AC. Its caller
// from_utf16 replaces lone surrogates before they get here.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The choice is made for the whole string: one bad sequence makes each byte a character of the
    // same value, so text in a single-byte encoding still gives one unit per byte.
    if (!valid_utf8(text)) {
        for (char c : text) out += char16_t(static_cast<unsigned char>(c));
        return out;
    }
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The text was validated above, so the length is never 0 here and the loop ends.
        i += utf8_length(text, i, &code);
        if (code < 0x10000) {
            out += char16_t(code);
        } else {
            // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
            // gives D83D and DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        }
    }
    return out;
}

std::string from_utf16(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // The reverse of the split in to_utf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600. The extra step of i skips the second half.
            append_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Half of a pair on its own has no UTF-8 form, so the replacement character stands in
            // for it.
            append_utf8(out, 0xFFFD);
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace metafile_format

// ---- Placeable header --------------------------------------------------------------------------------

std::uint16_t placeable_checksum(const std::uint8_t* header) {
    // XORs the first ten little-endian words, so `header` must hold at least 20 bytes. The
    // checksum's own word comes after them and takes no part.
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= std::uint16_t(header[2 * i] | (header[2 * i + 1] << 8));
    return sum;
}

std::vector<std::uint8_t> placeable_header_bytes(const placeable_header& h) {
    byte_writer w;
    w.u32(PLACEABLE_KEY);
    w.u16(0);
    w.i16(h.left);
    w.i16(h.top);
    w.i16(h.right);
    w.i16(h.bottom);
    w.u16(h.units_per_inch);
    w.u32(0);
    // The fields so far make 4 + 2 + 8 + 2 + 4 = 20 bytes, just what the checksum covers, so it
    // has to be computed last. The finished header is 22 bytes.
    w.u16(placeable_checksum(w.bytes.data()));
    return w.bytes;
}

// ---- The walk shared by both writers -------------------------------------------------------------------

namespace {

// What is selected: the file object holding each (-1: the player's default) and its description.
struct selection {
    // Pens, brushes and fonts share one numbering of slots, so a slot appears in at most one of
    // these.
    int pen = -1, brush = -1, font = -1;
    log_pen pen_desc;
    log_brush brush_desc;
    log_font font_desc;
};

// Turns recorded calls into a file by passing each through one(), which keeps track of selected
// and saved objects and calls the virtual functions for the bytes. A derived class knows its
// record layouts, and this class decides when objects are made, selected and deleted.
class file_writer {
   public:
    explicit file_writer(int first_slot) : first_slot_(first_slot) {
        // The descriptions start as the objects a player has selected at first. They matter even
        // while the slots are -1, since fill_rect may have to build the brush from its
        // description.
        get_object(get_stock_pen(BLACK_PEN), &current_.pen_desc);
        get_object(get_stock_brush(WHITE_BRUSH), &current_.brush_desc);
        get_object(get_stock_font(SYSTEM_FONT), &current_.font_desc);
    }
    virtual ~file_writer() = default;
    void write(const std::vector<dc_record>& calls);

   protected:
    // used_ never shrinks, so this covers the highest slot ever taken, plus the numbers below
    // first_slot_. The file headers need it to size the player's object table.
    int slots_used() const { return first_slot_ + int(used_.size()); }

    // Coordinates are passed here as x before y and left, top, right, bottom; a form that stores
    // them otherwise reorders them itself.
    virtual void map_mode(int mode) = 0;
    virtual void window_ext(int cx, int cy) = 0;
    virtual void window_org(int x, int y) = 0;
    virtual void viewport_ext(int cx, int cy) = 0;
    virtual void viewport_org(int x, int y) = 0;
    virtual void offset_viewport_org(int dx, int dy) = 0;
    virtual void save() = 0;
    // `relative` is negative: -1 goes back to the latest saved state.
    virtual void restore(int relative) = 0;
    virtual void intersect_clip(const dc_rect& r) = 0;
    virtual void remove_clip() = 0;
    virtual void create_pen(int slot, const log_pen& pen) = 0;
    virtual void create_brush(int slot, const log_brush& brush) = 0;
    virtual void create_font(int slot, const log_font& font) = 0;
    virtual void select(int slot) = 0;
    virtual void remove(int slot) = 0;
    virtual void colour(dc_op which, COLORREF c) = 0;
    virtual void mode(dc_op which, int value) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void poly(bool closed, const std::vector<dc_point>& points) = 0;
    virtual void shape(dc_op which, const dc_rect& r) = 0;
    virtual void pat_blt(int x, int y, int w, int h, std::uint32_t rop) = 0;
    virtual void pixel(int x, int y, COLORREF c) = 0;
    virtual void text(int x, int y, const std::string& text) = 0;

   private:
    int take_slot();
    void collect();
    void select_pen(const log_pen& pen);
    void select_brush(const log_brush& brush);
    void select_font(const log_font& font);
    void restore_level(int level);
    void fill_rect(const dc_rect& r, const log_brush& brush);
    void draw_text(const dc_record& r);
    void one(const dc_record& r);

    // The slot number of used_[0]: 0 in the 16-bit form, 1 in the enhanced one, where slot 0
    // cannot be given to an object.
    int first_slot_;
    std::vector<bool> used_;
    selection current_;
    // Copies of current_, one for each save_dc not yet restored. The slots they name must stay
    // alive, because a restore selects them again.
    std::vector<selection> saved_;
};

// The lowest free slot must be the one taken. Create records of the 16-bit form carry no number,
// and a player puts the new object into its lowest free place. With 0, 1 and 2 in use and 1
// deleted, both sides choose 1 next. For the same reason each slot taken must be followed by its
// create record before another is taken.
int file_writer::take_slot() {
    const auto free = std::find(used_.begin(), used_.end(), false);
    const int i = int(free - used_.begin());
    if (free == used_.end())
        used_.push_back(true);
    else
        *free = true;
    return first_slot_ + i;
}

// Deletes every object that no state holds any more.
void file_writer::collect() {
    for (std::size_t i = 0; i < used_.size(); ++i) {
        if (!used_[i]) continue;
        const int slot = first_slot_ + int(i);
        const auto holds = [slot](const selection& s) {
            return s.pen == slot || s.brush == slot || s.font == slot;
        };
        // Runs after the new object is selected and current_ is updated, so the file never deletes
        // an object that is still selected or that a later restore brings back.
        if (holds(current_) || std::any_of(saved_.begin(), saved_.end(), holds)) continue;
        remove(slot);
        used_[i] = false;
    }
}

void file_writer::select_pen(const log_pen& pen) {
    // While the slot is -1 nothing in the file holds the pen, so the first selection makes an
    // object even if its description equals the default. After that, selecting an equal pen writes
    // nothing.
    if (current_.pen >= 0 && current_.pen_desc == pen) return;
    const int slot = take_slot();
    create_pen(slot, pen);
    select(slot);
    // current_ has to name the new slot before collect() runs, or the new pen would be deleted at
    // once. The old pen goes there unless a saved state holds it.
    current_.pen = slot;
    current_.pen_desc = pen;
    collect();
}

void file_writer::select_brush(const log_brush& brush) {
    // An equal brush is reused only while it is the current one; going back to an earlier brush
    // creates it afresh.
    if (current_.brush >= 0 && current_.brush_desc == brush) return;
    const int slot = take_slot();
    create_brush(slot, brush);
    select(slot);
    current_.brush = slot;
    current_.brush_desc = brush;
    collect();
}

void file_writer::select_font(const log_font& font) {
    if (current_.font >= 0 && current_.font_desc == font) return;
    const int slot = take_slot();
    create_font(slot, font);
    select(slot);
    // Follows the same order as the pen: create, select, note, collect.
    current_.font = slot;
    current_.font_desc = font;
    collect();
}

// A level that names no saved state is left out, as the DC refused it.
void file_writer::restore_level(int level) {
    // Level is turned into a number of steps back from the latest save; 0 means nothing to
    // restore.
    const std::size_t back = levels_back(level, saved_.size());
    if (back == 0) return;
    restore(-int(back));
    // With three states saved and two steps back, saved_[1] becomes current and one state is left.
    // The restore record is written before collect(), so objects of the abandoned states are no
    // longer selected when they are deleted.
    current_ = saved_[saved_.size() - back];
    saved_.resize(saved_.size() - back);
    collect();
}

// The brush is selected for the fill only; the one selected before comes back.
void file_writer::fill_rect(const dc_rect& r, const log_brush& brush) {
    // A null brush paints nothing, so no object is made.
    if (brush.style == BS_NULL) return;
    // This slot is deliberately not noted in current_, so the collect() at the end finds no holder
    // and deletes the brush.
    const int slot = take_slot();
    create_brush(slot, brush);
    select(slot);
    pat_blt(r.left, r.top, r.width(), r.height(), PATCOPY);
    // A default brush has no object in the file to go back to, so one is made from its description
    // and kept as current. Later fills can select it again.
    if (current_.brush < 0) {
        current_.brush = take_slot();
        create_brush(current_.brush, current_.brush_desc);
    }
    select(current_.brush);
    collect();
}

// Laid-out text that did not come through a metafile recorder: one line at the box's corner.
void file_writer::draw_text(const dc_record& r) {
    std::string line;
    for (char c : r.text)
        if (c != '\r' && c != '\n') line += c;
    // Calls the writer's own save and restore, not the save_dc path, so saved_ stays as it is; the
    // pair is balanced here and brings back the earlier alignment.
    save();
    mode(dc_op::set_text_align, int(TA_LEFT | TA_TOP));
    text(r.args[0], r.args[1], line);
    restore(-1);
}

void file_writer::one(const dc_record& r) {
    // The cases index args directly, so a record must carry as many values as its operation uses.
    const std::vector<int>& a = r.args;
    switch (r.op) {
        case dc_op::set_map_mode:
            return map_mode(a[0]);
        case dc_op::set_window_ext:
            return window_ext(a[0], a[1]);
        case dc_op::set_viewport_ext:
            return viewport_ext(a[0], a[1]);
        case dc_op::set_window_org:
            return window_org(a[0], a[1]);
        case dc_op::set_viewport_org:
            return viewport_org(a[0], a[1]);
        case dc_op::offset_viewport_org:
            return offset_viewport_org(a[0], a[1]);
        case dc_op::save_dc:
            save();
            // The copy keeps the slots selected now from being collected until the state is
            // restored.
            saved_.push_back(current_);
            return;
        case dc_op::restore_dc:
            return restore_level(a[0]);
        case dc_op::intersect_clip_rect:
            return intersect_clip(dc_rect{a[0], a[1], a[2], a[3]});
        case dc_op::select_clip_rect:
            // Selecting a clip replaces the old one, while the forms are used here with an
            // intersection only. The clip is therefore removed first and then narrowed to the
            // rectangle, if there is one.
            remove_clip();
            if (a[0] && a.size() == 5) intersect_clip(dc_rect{a[1], a[2], a[3], a[4]});
            return;
        case dc_op::select_pen:
            return select_pen(r.pen);
        case dc_op::select_brush:
            return select_brush(r.brush);
        case dc_op::select_font:
            return select_font(r.font);
        case dc_op::set_text_color:
        case dc_op::set_bk_color:
            return colour(r.op, COLORREF(a[0]));
        case dc_op::set_bk_mode:
        case dc_op::set_text_align:
        case dc_op::set_rop2:
        case dc_op::set_poly_fill_mode:
            return mode(r.op, a[0]);
        case dc_op::move_to:
            return move_to(a[0], a[1]);
        case dc_op::line_to:
            return line_to(a[0], a[1]);
        case dc_op::polyline:
        case dc_op::polygon:
            return poly(r.op == dc_op::polygon, r.points);
        case dc_op::rectangle:
        case dc_op::ellipse:
            return shape(r.op, dc_rect{a[0], a[1], a[2], a[3]});
        case dc_op::fill_rect:
            return fill_rect(dc_rect{a[0], a[1], a[2], a[3]}, r.brush);
        case dc_op::pat_blt:
            return pat_blt(a[0], a[1], a[2], a[3], std::uint32_t(a[4]));
        case dc_op::set_pixel:
            return pixel(a[0], a[1], COLORREF(a[2]));
        case dc_op::text_out:
            return text(a[0], a[1], r.text);
        case dc_op::draw_text:
            return draw_text(r);
        case dc_op::draw_image:  // only decoded pictures hold it, and they are played, not written
        case dc_op::count:
            return;
    }
}

void file_writer::write(const std::vector<dc_record>& calls) {
    // Order matters: the selections and saved states left by one call decide what the next one
    // writes.
    for (const dc_record& r : calls) one(r);
}

// ---- The 16-bit form -----------------------------------------------------------------------------------

class wmf_writer : public file_writer {
   public:
    wmf_writer() : file_writer(0) {
        // The header: memory metafile, nine words, version 3.0; sizes filled in at the end.
        w_.u16(1);
        w_.u16(9);
        w_.u16(0x0300);
        w_.u32(0);
        w_.u16(0);
        w_.u32(0);
        w_.u16(0);
    }
    std::vector<std::uint8_t> finish() {
        // The end record is written before the totals are taken, so it counts in both the file
        // size and the largest record.
        begin(META_EOF);
        end();
        w_.put32_at(6, std::uint32_t(w_.size() / 2));
        w_.put16_at(10, unsigned(std::min(slots_used(), 0xFFFF)));
        w_.put32_at(12, max_record_);
        return std::move(w_.bytes);
    }

   protected:
    void map_mode(int mode) override { words(META_SETMAPMODE, {mode}); }
    void window_ext(int cx, int cy) override { words(META_SETWINDOWEXT, {cy, cx}); }
    void window_org(int x, int y) override { words(META_SETWINDOWORG, {y, x}); }
    void viewport_ext(int cx, int cy) override { words(META_SETVIEWPORTEXT, {cy, cx}); }
    void viewport_org(int x, int y) override { words(META_SETVIEWPORTORG, {y, x}); }
    void offset_viewport_org(int dx, int dy) override { words(META_OFFSETVIEWPORTORG, {dy, dx}); }
    void save() override { words(META_SAVEDC, {}); }
    void restore(int relative) override { words(META_RESTOREDC, {relative}); }
    void intersect_clip(const dc_rect& r) override {
        // The order is bottom, right, top, left, the reverse of the usual one.
        words(META_INTERSECTCLIPRECT, {r.bottom, r.right, r.top, r.left});
    }
    void remove_clip() override { words(META_SELECTCLIPREGION, {NO_REGION}); }
    // The slot is not written, since the place in the player's table follows from the order of
    // creates and deletes; see take_slot.
    void create_pen(int, const log_pen& pen) override {
        begin(META_CREATEPENINDIRECT);
        w_.u16(unsigned(pen.style));
        w_.i16(pen.width);
        // The width is stored as a point whose y is not used.
        w_.i16(0);
        w_.u32(pen.color);
        end();
    }
    void create_brush(int, const log_brush& brush) override {
        begin(META_CREATEBRUSHINDIRECT);
        w_.u16(unsigned(brush.style));
        w_.u32(brush.color);
        w_.u16(0);
        end();
    }
    void create_font(int, const log_font& f) override {
        begin(META_CREATEFONTINDIRECT);
        for (int v : {f.height, f.width, f.escapement, f.orientation, f.weight}) w_.i16(v);
        for (unsigned v : {f.italic, f.underline, f.strike_out, f.char_set, f.out_precision, f.clip_precision,
                           f.quality, f.pitch_and_family})
            w_.u8(v);
        char face[LF_FACESIZE] = {};
        // One byte fewer than the field is copied, so the zeroed array always leaves a terminator.
        // The name keeps its bytes as they are, without conversion.
        std::memcpy(face, f.face_name, LF_FACESIZE - 1);
        for (char c : face) w_.u8(static_cast<unsigned char>(c));
        end();
    }
    void select(int slot) override { words(META_SELECTOBJECT, {slot}); }
    void remove(int slot) override { words(META_DELETEOBJECT, {slot}); }
    void colour(dc_op which, COLORREF c) override {
        // A colour takes 32 bits, so words(), which writes 16-bit values, cannot be used.
        begin(which == dc_op::set_text_color ? META_SETTEXTCOLOR : META_SETBKCOLOR);
        w_.u32(c);
        end();
    }
    void mode(dc_op which, int value) override {
        const std::uint16_t function = which == dc_op::set_bk_mode      ? META_SETBKMODE
                                       : which == dc_op::set_text_align ? META_SETTEXTALIGN
                                       : which == dc_op::set_rop2       ? META_SETROP2
                                                                        : META_SETPOLYFILLMODE;
        words(function, {value});
    }
    void move_to(int x, int y) override { words(META_MOVETO, {y, x}); }
    void line_to(int x, int y) override { words(META_LINETO, {y, x}); }
    // A record holds at most 32767 points: a longer line goes on in the next record from the
    // point where the last one ended.
    void poly(bool closed, const std::vector<dc_point>& points) override {
        constexpr std::size_t most = 32767;
        std::size_t start = 0;
        // The loop body runs at least once, so an empty list still writes a record with a count of
        // 0.
        do {
            const std::size_t n = std::min(points.size() - start, most);
            begin(closed ? META_POLYGON : META_POLYLINE);
            w_.u16(unsigned(n));
            for (std::size_t i = start; i < start + n; ++i) {
                w_.i16(points[i].x);
                w_.i16(points[i].y);
            }
            end();
            if (closed || start + n >= points.size()) break;
            // Of 40000 points, the first record takes 0 to 32766; the next starts at 32766 again
            // and takes the remaining 7234, so no segment is lost between them.
            start += n - 1;
        } while (true);
    }
    void shape(dc_op which, const dc_rect& r) override {
        words(which == dc_op::ellipse ? META_ELLIPSE : META_RECTANGLE, {r.bottom, r.right, r.top, r.left});
    }
    void pat_blt(int x, int y, int w, int h, std::uint32_t rop) override {
        begin(META_PATBLT);
        w_.u32(rop);
        for (int v : {h, w, y, x}) w_.i16(v);
        end();
    }
    void pixel(int x, int y, COLORREF c) override {
        begin(META_SETPIXEL);
        w_.u32(c);
        w_.i16(y);
        w_.i16(x);
        end();
    }
    void text(int x, int y, const std::string& text) override {
        // The count is a 16-bit field, so longer text is cut at 0x7FFF bytes.
        const std::size_t n = std::min<std::size_t>(text.size(), 0x7FFF);
        begin(META_TEXTOUT);
        w_.u16(unsigned(n));
        for (std::size_t i = 0; i < n; ++i) w_.u8(static_cast<unsigned char>(text[i]));
        // The position must start on a word boundary. "abc" is written as count 3, three bytes and
        // one filler byte that the count leaves out.
        if (n % 2) w_.u8(0);
        w_.i16(y);
        w_.i16(x);
        end();
    }

   private:
    // Leaves room for the size and remembers where, so records cannot be nested: one must end
    // before the next begins.
    void begin(std::uint16_t function) {
        start_ = w_.size();
        w_.u32(0);
        w_.u16(function);
    }
    void end() {
        if (w_.size() % 2) w_.u8(0);
        // The size includes the record's own six bytes of size and function: a META_MOVETO has 4 +
        // 2 + 4 = 10 bytes, or 5 words.
        const auto words = std::uint32_t((w_.size() - start_) / 2);
        w_.put32_at(start_, words);
        max_record_ = std::max(max_record_, words);
    }
    void words(std::uint16_t function, std::initializer_list<int> values) {
        begin(function);
        for (int v : values) w_.i16(v);
        end();
    }

    byte_writer w_;
    std::size_t start_ = 0;
    std::uint32_t max_record_ = 0;
};

// ---- The enhanced form -----------------------------------------------------------------------------------

class emf_writer : public file_writer {
   public:
    explicit emf_writer(const enhanced_header& h) : file_writer(1), header_(h) {}
    std::vector<std::uint8_t> finish(const std::vector<dc_record>& calls);

   protected:
    void map_mode(int mode) override { values(EMR_SETMAPMODE, {mode}); }
    void window_ext(int cx, int cy) override { values(EMR_SETWINDOWEXTEX, {cx, cy}); }
    void window_org(int x, int y) override { values(EMR_SETWINDOWORGEX, {x, y}); }
    void viewport_ext(int cx, int cy) override { values(EMR_SETVIEWPORTEXTEX, {cx, cy}); }
    void viewport_org(int x, int y) override {
        // Noted here so that offset_viewport_org can add to it; both ways of moving the origin
        // pass through this function.
        viewport_org_ = {x, y};
        values(EMR_SETVIEWPORTORGEX, {x, y});
    }
    // The form has no relative move: the origin it comes to is written.
    void offset_viewport_org(int dx, int dy) override {
        viewport_org(viewport_org_.x + dx, viewport_org_.y + dy);
    }
    void save() override {
        // One origin is pushed for each save record, including those from draw_text that do not
        // appear in saved_. That keeps the stack level with the states in the file.
        origins_.push_back(viewport_org_);
        values(EMR_SAVEDC, {});
    }
    void restore(int relative) override {
        // relative is negative, so -2 gives two steps back. With three origins stored, origins_[1]
        // becomes current and one remains; min() keeps the index within the stack.
        const std::size_t back = std::min(origins_.size(), std::size_t(-relative));
        if (back > 0) {
            viewport_org_ = origins_[origins_.size() - back];
            origins_.resize(origins_.size() - back);
        }
        values(EMR_RESTOREDC, {relative});
    }
    void intersect_clip(const dc_rect& r) override {
        values(EMR_INTERSECTCLIPRECT, {r.left, r.top, r.right, r.bottom});
    }
    // A region size of 0 with RGN_COPY resets the clip; the enhanced reader takes the zero size
    // the same way.
    void remove_clip() override { values(EMR_EXTSELECTCLIPRGN, {0, int(RGN_COPY)}); }
    void create_pen(int slot, const log_pen& pen) override {
        // The 0 after the width is the unused y of the point that holds it.
        values(EMR_CREATEPEN, {slot, pen.style, pen.width, 0, int(pen.color)});
    }
    void create_brush(int slot, const log_brush& brush) override {
        values(EMR_CREATEBRUSHINDIRECT, {slot, brush.style, int(brush.color), 0});
    }
    void create_font(int slot, const log_font& f) override {
        begin(EMR_EXTCREATEFONTINDIRECTW);
        w_.i32(slot);
        for (int v : {f.height, f.width, f.escapement, f.orientation, f.weight}) w_.i32(v);
        for (unsigned v : {f.italic, f.underline, f.strike_out, f.char_set, f.out_precision, f.clip_precision,
                           f.quality, f.pitch_and_family})
            w_.u8(v);
        std::u16string face = to_utf16(std::string_view(f.face_name, strnlen(f.face_name, LF_FACESIZE)));
        // The field has a fixed length in UTF-16 units, so a short name is filled with zeros and a
        // long one cut; the last unit is then cleared to end the name in either case.
        face.resize(LF_FACESIZE, u'\0');
        face.back() = u'\0';
        for (char16_t c : face) w_.u16(c);
        end();
    }
    void select(int slot) override { values(EMR_SELECTOBJECT, {slot}); }
    void remove(int slot) override { values(EMR_DELETEOBJECT, {slot}); }
    void colour(dc_op which, COLORREF c) override {
        values(which == dc_op::set_text_color ? EMR_SETTEXTCOLOR : EMR_SETBKCOLOR, {int(c)});
    }
    void mode(dc_op which, int value) override {
        const std::uint32_t type = which == dc_op::set_bk_mode      ? EMR_SETBKMODE
                                   : which == dc_op::set_text_align ? EMR_SETTEXTALIGN
                                   : which == dc_op::set_rop2       ? EMR_SETROP2
                                                                    : EMR_SETPOLYFILLMODE;
        values(type, {value});
    }
    void move_to(int x, int y) override { values(EMR_MOVETOEX, {x, y}); }
    void line_to(int x, int y) override { values(EMR_LINETO, {x, y}); }
    void poly(bool closed, const std::vector<dc_point>& points) override;
    void shape(dc_op which, const dc_rect& r) override {
        values(which == dc_op::ellipse ? EMR_ELLIPSE : EMR_RECTANGLE, {r.left, r.top, r.right, r.bottom});
    }
    void pat_blt(int x, int y, int w, int h, std::uint32_t rop) override;
    void pixel(int x, int y, COLORREF c) override { values(EMR_SETPIXELV, {x, y, int(c)}); }
    void text(int x, int y, const std::string& text) override;

   private:
    void begin(std::uint32_t type) {
        start_ = w_.size();
        w_.u32(type);
        w_.u32(0);
    }
    void end() {
        while (w_.size() % 4) w_.u8(0);
        // The length field follows the type, hence start_ + 4. It counts the padding too, because
        // a reader adds it to reach the next record, which must start at a multiple of 4.
        w_.put32_at(start_ + 4, std::uint32_t(w_.size() - start_));
        // The header and the end record also pass through here, so the count covers the whole
        // file.
        ++records_;
    }
    void values(std::uint32_t type, std::initializer_list<int> v) {
        // The common case of a record made of 32-bit values: EMR_LINETO comes to 8 + 8 = 16 bytes.
        begin(type);
        for (int x : v) w_.i32(x);
        end();
    }
    void rect(const dc_rect& r) {
        for (int v : {r.left, r.top, r.right, r.bottom}) w_.i32(v);
    }
    void write_header();

    enhanced_header header_;
    byte_writer w_;
    std::size_t start_ = 0;
    std::uint32_t records_ = 0;
    dc_point viewport_org_;
    // Origins of the saved states, the latest last.
    std::vector<dc_point> origins_;
};

// Must be the first thing written, because finish() fills in its fields at fixed positions from
// the start of the file.
void emf_writer::write_header() {
    const std::u16string text = to_utf16(header_.description);
    begin(EMR_HEADER);
    const dc_size px = header_.device_pixels, mm = header_.device_mm;
    const auto to_px = [](int hundredths, int pixels, int millimetres) {
        // The frame counts hundredths of a millimetre: 10000 on a device of 1920 pixels over 480
        // mm is 10000 * 1920 / 48000 = 400. The 64-bit product cannot overflow, and a device
        // without a size gives 0 instead of a division by zero.
        return millimetres > 0 ? int(std::int64_t(hundredths) * pixels / (std::int64_t(millimetres) * 100))
                               : 0;
    };
    rect(dc_rect{to_px(header_.frame.left, px.cx, mm.cx), to_px(header_.frame.top, px.cy, mm.cy),
                 to_px(header_.frame.right, px.cx, mm.cx) - 1,
                 to_px(header_.frame.bottom, px.cy, mm.cy) - 1});
    rect(header_.frame);
    w_.u32(EMF_SIGNATURE);
    w_.u32(0x00010000);
    w_.u32(0);  // bytes, records and handles are filled in at the end
    w_.u32(0);
    w_.u16(0);
    w_.u16(0);
    w_.u32(std::uint32_t(text.size()));
    // The fixed fields come to 108 bytes and the description is written right behind them, so
    // EMF_HEADER_SIZE has to agree with what is written here.
    w_.u32(text.empty() ? 0 : EMF_HEADER_SIZE);
    w_.u32(0);  // no palette
    for (int v : {px.cx, px.cy, mm.cx, mm.cy}) w_.i32(v);
    w_.u32(0);  // no pixel format
    w_.u32(0);
    w_.u32(0);  // no OpenGL
    // The device size again, in micrometres; a negative size counts as 0 so that the unsigned
    // value stays sensible.
    w_.u32(std::uint32_t(std::max(0, mm.cx)) * 1000);
    w_.u32(std::uint32_t(std::max(0, mm.cy)) * 1000);
    for (char16_t c : text) w_.u16(c);
    end();
}

std::vector<std::uint8_t> emf_writer::finish(const std::vector<dc_record>& calls) {
    write_header();
    write(calls);
    // No palette entries, and the last value repeats the record's length: 8 bytes of head and
    // three values make 20.
    values(EMR_EOF, {0, 16, 20});
    // The totals are taken after the end record so that they include it. The handle count includes
    // the unused slot 0.
    w_.put32_at(48, std::uint32_t(w_.size()));
    w_.put32_at(52, records_);
    w_.put16_at(56, unsigned(std::min(slots_used(), 0xFFFF)));
    return std::move(w_.bytes);
}

// Points in 16 bits where they all fit, else in 32.
void emf_writer::poly(bool closed, const std::vector<dc_point>& points) {
    // An empty list keeps this box, whose right and bottom lie before its left and top.
    dc_rect box{0, 0, -1, -1};
    bool narrow = true;
    if (!points.empty()) box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const dc_point& p : points) {
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
        // One coordinate outside the 16-bit range moves the whole record to the wide form, as a
        // record has a single point size. 100 points take 400 bytes narrow and 800 wide.
        narrow = narrow && p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
    }
    begin(narrow ? (closed ? EMR_POLYGON16 : EMR_POLYLINE16) : (closed ? EMR_POLYGON : EMR_POLYLINE));
    rect(box);
    w_.u32(std::uint32_t(points.size()));
    for (const dc_point& p : points) {
        if (narrow) {
            w_.i16(p.x);
            w_.i16(p.y);
        } else {
            w_.i32(p.x);
            w_.i32(p.y);
        }
    }
    end();
}

void emf_writer::pat_blt(int x, int y, int w, int h, std::uint32_t rop) {
    begin(EMR_BITBLT);
    // The box includes its last column and row, so a width of 10 from x = 5 ends at 14.
    rect(dc_rect{x, y, x + w - 1, y + h - 1});
    for (int v : {x, y, w, h}) w_.i32(v);
    w_.u32(rop);
    // A fill is written as a bit block transfer without a source. The source origin, the identity
    // transform and the zeroed rest complete the 100 bytes of the record; the zero at 96, the size
    // of the source bits, is what tells a reader to fill.
    w_.i32(0);  // no source
    w_.i32(0);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) w_.f32(v);
    w_.zeros(6 * 4);
    end();
}

void emf_writer::text(int x, int y, const std::string& text) {
    const std::u16string units = to_utf16(text);
    begin(EMR_EXTTEXTOUTW);
    rect(dc_rect{0, 0, -1, -1});
    w_.u32(GM_COMPATIBLE);
    w_.f32(0.0f);
    w_.f32(0.0f);
    w_.i32(x);
    w_.i32(y);
    // The count is in UTF-16 units, not in bytes of the original text, so the conversion is done
    // before the record starts.
    w_.u32(std::uint32_t(units.size()));
    // 8 bytes of head, 16 of bounds, 12 of mode and scales, 8 of position, 12 of count, offset and
    // options, 16 of rectangle and 4 for the spacing offset make 76. A field added before the
    // string must change this number.
    w_.u32(76);  // the string follows the fixed fields
    w_.u32(0);   // no options, so no rectangle applies
    rect(dc_rect{0, 0, -1, -1});
    w_.u32(0);  // no spacing array: the player's font sets the advances
    for (char16_t c : units) w_.u16(c);
    // An odd number of units is padded by end(): three units reach 82 bytes, and the record
    // becomes 84.
    end();
}

}  // namespace

std::vector<std::uint8_t> encode_standard_metafile(const std::vector<dc_record>& calls) {
    // The writer's constructor has already put down the header, so the calls can follow at once.
    wmf_writer w;
    w.write(calls);
    return w.finish();
}

std::vector<std::uint8_t> encode_placeable_metafile(const std::vector<dc_record>& calls,
                                                    const placeable_header& header) {
    std::vector<std::uint8_t> bytes = placeable_header_bytes(header);
    // The placeable header goes in front of a complete standard file, whose size field counts the
    // body alone and needs no change.
    const std::vector<std::uint8_t> body = encode_standard_metafile(calls);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<std::uint8_t> encode_enhanced_metafile(const std::vector<dc_record>& calls,
                                                   const enhanced_header& header) {
    emf_writer w(header);
    // Unlike the 16-bit writer, finish() runs write() itself, because the header has to precede
    // the calls.
    return w.finish(calls);
}
