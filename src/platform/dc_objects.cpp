// Pens, brushes and fonts. Each handle points at a small heap record; a table of the live records
// lets every call check a handle before reading through it, so a deleted or made-up handle fails
// instead of touching freed memory. The stock objects live for the whole run.
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/dc.h"

// Creates, reads and deletes the pens, brushes and fonts that drawing contexts select. The create
// functions check and normalise a description, then make_object copies it to the heap and enters
// the address in one table shared by the three kinds. get_object and delete_object look the
// address up there first, under one mutex. Stock objects sit in the same table, built together on
// the first request for any of them, and their flag keeps them from being freed.
struct pen_object {
    log_pen desc;
    bool stock = false;
};
struct brush_object {
    log_brush desc;
    bool stock = false;
};
struct font_object {
    log_font desc;
    bool stock = false;
};

namespace {

std::mutex registry_mutex;
// Holds plain addresses, so a lookup never reads the record behind a handle.
std::unordered_set<const void*>& live_objects() {
    static std::unordered_set<const void*> live;
    return live;
}

template <typename Object, typename Desc>
Object* make_object(const Desc& desc) {
    auto* object = new Object{desc, false};
    std::lock_guard lock(registry_mutex);
    live_objects().insert(object);
    return object;
}

// False for null or for an address not in the table, so a second delete of the same handle
// normally fails.
template <typename Object>
bool destroy_object(Object* object) {
    if (object == nullptr) return false;
    std::lock_guard lock(registry_mutex);
    if (live_objects().count(object) == 0) return false;
    // Deleting a stock object reports success but leaves the record and its table entry in place,
    // so callers need not tell stock handles from their own.
    if (object->stock) return true;
    live_objects().erase(object);
    delete object;
    return true;
}

// Copies the description while the lock is held, so another thread cannot delete the record
// midway. With a null `out` it only tells whether the handle is live.
template <typename Object, typename Desc>
bool read_object(const Object* object, Desc* out) {
    if (object == nullptr) return false;
    std::lock_guard lock(registry_mutex);
    if (live_objects().count(object) == 0) return false;
    if (out != nullptr) *out = object->desc;
    return true;
}

template <typename Object, typename Desc>
Object* make_stock(const Desc& desc) {
    auto* object = new Object{desc, true};
    std::lock_guard lock(registry_mutex);
    live_objects().insert(object);
    return object;
}

int& stock_count() {
    static int count = 0;
    return count;
}

struct stock_set {
    HPEN pens[3];
    HBRUSH brushes[6];
    HFONT fonts[4];
};

log_font stock_font(const char* face, int pitch_and_family, int weight) {
    log_font f;
    f.weight = weight;
    f.pitch_and_family = std::uint8_t(pitch_and_family);
    std::strncpy(f.face_name, face, LF_FACESIZE - 1);
    return f;
}

// The first caller builds the set and others wait for it. Building goes through make_stock, which
// takes registry_mutex, so never call this with that mutex held.
const stock_set& stock() {
    static const stock_set set = [] {
        stock_set s{};
        s.pens[0] = make_stock<pen_object>(log_pen{PS_SOLID, 0, RGB(255, 255, 255)});
        s.pens[1] = make_stock<pen_object>(log_pen{PS_SOLID, 0, RGB(0, 0, 0)});
        s.pens[2] = make_stock<pen_object>(log_pen{PS_NULL, 0, RGB(0, 0, 0)});
        const int greys[] = {255, 192, 128, 64, 0};
        // White down to black in slots 0 to 4; get_stock_brush indexes this array directly, so the
        // order matters.
        for (int i = 0; i < 5; ++i)
            s.brushes[i] = make_stock<brush_object>(log_brush{BS_SOLID, RGB(greys[i], greys[i], greys[i])});
        s.brushes[5] = make_stock<brush_object>(log_brush{BS_NULL, 0});
        s.fonts[0] = make_stock<font_object>(stock_font("Courier New", FIXED_PITCH | FF_MODERN, FW_NORMAL));
        s.fonts[1] = make_stock<font_object>(stock_font("Arial", VARIABLE_PITCH | FF_SWISS, FW_NORMAL));
        s.fonts[2] = make_stock<font_object>(stock_font("SYSTEM", VARIABLE_PITCH | FF_SWISS, FW_BOLD));
        s.fonts[3] = make_stock<font_object>(stock_font("Arial", VARIABLE_PITCH | FF_SWISS, FW_NORMAL));
        // Must equal the number of make_stock calls above, or drawing_object_count is off by the
        // difference.
        stock_count() = 3 + 6 + 4;
        return s;
    }();
    return set;
}

}  // namespace

// Face names compare case-sensitively and only up to their terminator, so leftover bytes after it
// do not make two fonts differ. Replay uses this to share one handle between equal fonts.
bool operator==(const log_font& a, const log_font& b) {
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strike_out == b.strike_out && a.char_set == b.char_set &&
           a.out_precision == b.out_precision && a.clip_precision == b.clip_precision &&
           a.quality == b.quality && a.pitch_and_family == b.pitch_and_family &&
           std::strncmp(a.face_name, b.face_name, LF_FACESIZE) == 0;
}

HPEN create_pen(int style, int width, COLORREF color) {
    return create_pen_indirect(log_pen{style, width, color});
}

HPEN create_pen_indirect(const log_pen& pen) {
    if (pen.style < PS_SOLID || pen.style > PS_NULL) return nullptr;
    log_pen desc = pen;
    // A negative width becomes 0, so -3 is stored and read back as 0.
    desc.width = pen.width < 0 ? 0 : pen.width;
    // Keeps the three colour bytes: 0x02FF0000 is stored as 0xFF0000.
    desc.color &= 0xFFFFFF;
    return make_object<pen_object>(desc);
}

HBRUSH create_solid_brush(COLORREF color) {
    return create_brush_indirect(log_brush{BS_SOLID, color});
}

HBRUSH create_brush_indirect(const log_brush& brush) {
    if (brush.style != BS_SOLID && brush.style != BS_NULL) return nullptr;
    log_brush desc = brush;
    desc.color &= 0xFFFFFF;
    return make_object<brush_object>(desc);
}

HFONT create_font_indirect(const log_font& font) {
    log_font desc = font;
    // A caller's name may fill the whole array; the last byte is overwritten so that later reads
    // as a C string stop inside it.
    desc.face_name[LF_FACESIZE - 1] = '\0';
    return make_object<font_object>(desc);
}

bool delete_object(HPEN pen) {
    return destroy_object(pen);
}
bool delete_object(HBRUSH brush) {
    return destroy_object(brush);
}
bool delete_object(HFONT font) {
    return destroy_object(font);
}
bool get_object(HPEN pen, log_pen* out) {
    return read_object(pen, out);
}
bool get_object(HBRUSH brush, log_brush* out) {
    return read_object(brush, out);
}
bool get_object(HFONT font, log_font* out) {
    return read_object(font, out);
}

int drawing_object_count() {
    // Builds the stock set before the lock is taken: doing it under the lock would deadlock, and
    // the subtraction needs its count. With two pens created and none deleted, 15 - 13 gives 2.
    stock();
    std::lock_guard lock(registry_mutex);
    return int(live_objects().size()) - stock_count();
}

HPEN get_stock_pen(int which) {
    switch (which) {
        case WHITE_PEN:
            return stock().pens[0];
        case BLACK_PEN:
            return stock().pens[1];
        case NULL_PEN:
            return stock().pens[2];
        default:
            return nullptr;
    }
}

HBRUSH get_stock_brush(int which) {
    // The constant itself is the index, unlike for pens and fonts, whose constants are mapped one
    // by one.
    if (which >= WHITE_BRUSH && which <= NULL_BRUSH) return stock().brushes[which];
    return nullptr;
}

HFONT get_stock_font(int which) {
    switch (which) {
        case ANSI_FIXED_FONT:
            return stock().fonts[0];
        case ANSI_VAR_FONT:
            return stock().fonts[1];
        case SYSTEM_FONT:
            return stock().fonts[2];
        case DEFAULT_GUI_FONT:
            return stock().fonts[3];
        default:
            return nullptr;
    }
}
