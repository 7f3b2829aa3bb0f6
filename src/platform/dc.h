// The drawing context: the one interface through which every picture of the program is drawn,
// whether it lands on the window's backing image, any other image, a PDF page, a printer or a
// recording. Drawing code never learns the target; it sets a mapping, selects pens, brushes and
// fonts (each select returns the object it replaced), and draws in logical units.
//
// Conventions kept by every implementation:
// - Logical to device: device = (logical - window origin) * viewport extent / window extent
//   + viewport origin, rounded to the nearest integer (halves away from zero), and held within
//   +-2^29 so that far-off shapes (a scale gone wild) draw their visible part and nothing breaks.
// - Lines leave out their end pixel, so a polyline touches each vertex once and a shape drawn
//   twice with an XOR mix vanishes. Rectangles and ellipses leave out their right and bottom edge.
// - Clipping and the backing store work in device units; text heights, pen widths and metrics
//   are logical and follow the mapping.
// - Raster operations act exactly on images. Targets without pixels (PDF, printer) evaluate the
//   mix as if the paper beneath were white.
// - Text is 8-bit: UTF-8 when it is valid UTF-8, else Latin-1 (files from other systems).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

using COLORREF = std::uint32_t;  // 0x00bbggrr: red in the lowest byte

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int red_of(COLORREF c) {
    return int(c & 0xFF);
}
constexpr int green_of(COLORREF c) {
    return int((c >> 8) & 0xFF);
}
constexpr int blue_of(COLORREF c) {
    return int((c >> 16) & 0xFF);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct dc_point {
    int x = 0;
    int y = 0;
    friend bool operator==(const dc_point&, const dc_point&) = default;
};
struct dc_size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const dc_size&, const dc_size&) = default;
};
struct dc_rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const dc_rect&, const dc_rect&) = default;
};

// ---- Objects: pens, brushes, fonts -------------------------------------------------------------

enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum : int { BS_SOLID = 0, BS_NULL = 1 };

struct log_pen {
    int style = PS_SOLID;
    int width = 0;  // logical units; 0 is always one device pixel
    COLORREF color = 0;
    friend bool operator==(const log_pen&, const log_pen&) = default;
};

struct log_brush {
    int style = BS_SOLID;
    COLORREF color = 0;
    friend bool operator==(const log_brush&, const log_brush&) = default;
};

enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { ANSI_CHARSET = 0 };
enum : int { OUT_DEFAULT_PRECIS = 0, OUT_STROKE_PRECIS = 3 };
enum : int { CLIP_DEFAULT_PRECIS = 0, CLIP_STROKE_PRECIS = 2 };
enum : int {
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4
};
// pitch_and_family: the pitch in the low two bits, the family in the high nibble.
enum : int {
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30
};

constexpr int LF_FACESIZE = 32;  // the face name with its terminator

// The logical-font record. A negative height asks for that character (em) height, a positive
// one for that cell height (ascent + descent), 0 for the device's default size. Escapement and
// orientation are in tenths of a degree, counter-clockwise.
struct log_font {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_DONTCARE;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = ANSI_CHARSET;
    std::uint8_t out_precision = OUT_DEFAULT_PRECIS;
    std::uint8_t clip_precision = CLIP_DEFAULT_PRECIS;
    std::uint8_t quality = DEFAULT_QUALITY;
    std::uint8_t pitch_and_family = DEFAULT_PITCH | FF_DONTCARE;
    char face_name[LF_FACESIZE] = {};
};
bool operator==(const log_font& a, const log_font& b);

// Handles. Opaque; a handle is valid from its creation until delete_object. Selecting a deleted
// or unknown handle fails and changes nothing.
struct pen_object;
struct brush_object;
struct font_object;
using HPEN = pen_object*;
using HBRUSH = brush_object*;
using HFONT = font_object*;

HPEN create_pen(int style, int width, COLORREF color);
HPEN create_pen_indirect(const log_pen& pen);
HBRUSH create_solid_brush(COLORREF color);
HBRUSH create_brush_indirect(const log_brush& brush);
HFONT create_font_indirect(const log_font& font);
// False for a handle that is not (or no longer) valid. Stock objects are never freed. A DC that
// still has the object selected keeps drawing with it until something else is selected.
bool delete_object(HPEN pen);
bool delete_object(HBRUSH brush);
bool delete_object(HFONT font);
bool get_object(HPEN pen, log_pen* out);
bool get_object(HBRUSH brush, log_brush* out);
bool get_object(HFONT font, log_font* out);
// Objects created and not yet deleted (stock objects excluded): lets tests catch leaks.
int drawing_object_count();

enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17
};
HPEN get_stock_pen(int which);  // null for an index that names no pen
HBRUSH get_stock_brush(int which);
HFONT get_stock_font(int which);

// ---- Modes and flags ----------------------------------------------------------------------------

enum : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };

// Line and fill mixes of pen (P) and destination (D).
enum : int {
    R2_BLACK = 1,         // 0
    R2_NOTMERGEPEN = 2,   // ~(P | D)
    R2_MASKNOTPEN = 3,    // ~P & D
    R2_NOTCOPYPEN = 4,    // ~P
    R2_MASKPENNOT = 5,    // P & ~D
    R2_NOT = 6,           // ~D
    R2_XORPEN = 7,        // P ^ D
    R2_NOTMASKPEN = 8,    // ~(P & D)
    R2_MASKPEN = 9,       // P & D
    R2_NOTXORPEN = 10,    // ~(P ^ D)
    R2_NOP = 11,          // D
    R2_MERGENOTPEN = 12,  // ~P | D
    R2_COPYPEN = 13,      // P
    R2_MERGEPENNOT = 14,  // P | ~D
    R2_MERGEPEN = 15,     // P | D
    R2_WHITE = 16         // 1
};

// Pattern operations of pat_blt (pattern = the selected brush).
constexpr std::uint32_t PATCOPY = 0x00F00021;    // P
constexpr std::uint32_t PATINVERT = 0x005A0049;  // P ^ D
constexpr std::uint32_t DSTINVERT = 0x00550009;  // ~D
constexpr std::uint32_t BLACKNESS = 0x00000042;  // 0
constexpr std::uint32_t WHITENESS = 0x00FF0062;  // 1

// Text alignment: one horizontal and one vertical choice, optionally TA_UPDATECP.
enum : unsigned {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24
};

// draw_text formats.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,  // with DT_SINGLELINE only
    DT_BOTTOM = 0x8,   // with DT_SINGLELINE only
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,  // tab stops every eight average character widths
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,  // measure only: right and bottom of the rectangle grow to fit
    DT_NOPREFIX = 0x800   // accepted; '&' is never treated specially
};

// Clip results.
enum : int { REGION_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2 };

// Device capabilities.
enum : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,  // millimetres
    VERTSIZE = 6,
    HORZRES = 8,  // device pixels
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90
};
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };

// Text metrics, in logical units. pitch_and_family has TMPF_VARIABLE_PITCH set for a
// proportional font and clear for a fixed-pitch one.
enum : int { TMPF_VARIABLE_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04 };
struct text_metrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;  // height less the character (em) height
    int external_leading = 0;  // recommended gap between lines
    int ave_char_width = 0;
    int max_char_width = 0;
    int weight = 0;
    int italic = 0;
    int pitch_and_family = 0;
};

// A measure of fonts that needs nothing but the font (its height in device units).
using font_measure = text_metrics (*)(const log_font& device_font);

// The text metrics of a DC's selected font, measured when first read. It keeps the font and the
// DC's extents rather than the DC, so it may be read after the DC is gone; a target that measures
// with its own device measures when it is made.
class later_text_metrics {
   public:
    // The metrics in the DC's logical units, measured at the first call.
    const text_metrics& get();

   private:
    friend class DC;
    log_font font_;
    font_measure measure_ = nullptr;  // null: metrics_ holds the device's answer
    dc_size window_ext_{1, 1};
    dc_size viewport_ext_{1, 1};
    text_metrics metrics_;
    bool logical_ = false;  // metrics_ is the answer of get()
};

class DC;
// Called while a page is finished; returning 0 cancels the document.
using abort_proc = int (*)(DC* dc, int error);

// ---- Calls as seen by recorders -----------------------------------------------------------------

// Every state change and drawing call that reaches a DC, in its logical form. Recorders (the
// recording DC, the metafile writers) receive these; the texts are the names of the calls.
enum class dc_op : int {
    set_map_mode,
    set_window_ext,
    set_viewport_ext,
    set_window_org,
    set_viewport_org,
    offset_viewport_org,
    save_dc,
    restore_dc,
    intersect_clip_rect,
    select_clip_rect,  // v[0] = 1 with a rectangle in v[1..4], 0 to remove the clip
    select_pen,        // pen in `pen`
    select_brush,      // brush in `brush`
    select_font,       // font in `font`
    set_text_color,
    set_bk_color,
    set_bk_mode,
    set_text_align,
    set_rop2,
    set_poly_fill_mode,
    move_to,
    line_to,
    polyline,  // points
    polygon,   // points
    rectangle,
    ellipse,
    fill_rect,  // rectangle in v[0..3], brush in `brush`
    pat_blt,    // x, y, w, h, operation
    set_pixel,  // x, y, colour
    text_out,   // x, y, text
    draw_text,  // rectangle in v[0..3], format in v[4], text
    // A decoded picture's bitmap: the rectangle in args[0..3], the pixels in `image`, and the
    // cells that show it where the target draws no images: in `points` the args[4] + 1 edges of
    // its columns ({x, the image's column shown right of it}), then the edges of its rows ({y,
    // the image's row shown below it}). Only pictures read from files hold it; drawing code calls
    // draw_image, which nothing records.
    draw_image,
    count
};
const char* dc_op_name(dc_op op);

struct dc_call {
    explicit dc_call(dc_op o, std::initializer_list<int> values = {}) : op(o) {
        int i = 0;
        for (int value : values)
            if (i < 6) v[i++] = value;
    }
    dc_op op = dc_op::count;
    int v[6] = {};
    const dc_point* points = nullptr;
    int count = 0;
    std::string_view text;
    const log_pen* pen = nullptr;
    const log_brush* brush = nullptr;
    const log_font* font = nullptr;
};

// ---- The drawing context ------------------------------------------------------------------------

class DC {
   public:
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;
    virtual ~DC();

    int get_device_caps(int index) const;

    // Mapping. set_map_mode returns the previous mode (0 for a mode it does not know). Extents
    // are ignored under MM_TEXT; under MM_ISOTROPIC the viewport extent is narrowed so that
    // both axes keep one scale (set the window extent first). A zero extent is refused.
    int set_map_mode(int mode);
    int get_map_mode() const;
    bool set_window_ext(int cx, int cy, dc_size* previous = nullptr);
    bool set_viewport_ext(int cx, int cy, dc_size* previous = nullptr);
    bool set_window_org(int x, int y, dc_point* previous = nullptr);
    bool set_viewport_org(int x, int y, dc_point* previous = nullptr);
    bool offset_viewport_org(int dx, int dy, dc_point* previous = nullptr);
    dc_size get_window_ext() const;
    dc_size get_viewport_ext() const;
    dc_point get_viewport_org() const;
    void lp_to_dp(dc_point* points, int count) const;
    void dp_to_lp(dc_point* points, int count) const;

    // Save returns the new depth (1 for the first save); restore takes a depth, or a negative
    // number counting back from the last save (-1 = the last). Saved: mapping, objects, colours,
    // modes, alignment, clip and the current position.
    int save_dc();
    bool restore_dc(int level);

    // Clipping. intersect_clip_rect takes logical units; select_clip_rect a rectangle in device
    // units, or null to remove the clip. Both answer NULLREGION, SIMPLEREGION or REGION_ERROR.
    int intersect_clip_rect(int left, int top, int right, int bottom);
    int select_clip_rect(const dc_rect* device_rect);
    int get_clip_box(dc_rect* logical) const;

    // Select returns the object that was selected before, or null (and changes nothing) when
    // the handle is not valid. A new DC holds BLACK_PEN, WHITE_BRUSH and SYSTEM_FONT.
    HPEN select_object(HPEN pen);
    HBRUSH select_object(HBRUSH brush);
    HFONT select_object(HFONT font);
    HPEN current_pen() const;
    // How many device pixels wide a pen of the logical width draws under the mapping (at least 1).
    int pen_width_on_device(int logical_width) const;
    HBRUSH current_brush() const;
    HFONT current_font() const;

    // Attributes; each setter returns the previous value. Defaults: black text on a white,
    // opaque background, TA_LEFT | TA_TOP, R2_COPYPEN, ALTERNATE.
    COLORREF set_text_color(COLORREF color);
    COLORREF get_text_color() const;
    COLORREF set_bk_color(COLORREF color);
    int set_bk_mode(int mode);  // 0 for a mode it does not know
    int get_bk_mode() const;
    unsigned set_text_align(unsigned align);
    unsigned get_text_align() const;
    int set_rop2(int mix);  // 0 for a mix it does not know
    int get_rop2() const;
    int set_poly_fill_mode(int mode);

    // Lines and shapes. line_to draws from the current position and leaves out the end pixel;
    // polyline and polygon neither use nor move the current position. Shapes are outlined
    // with the pen and filled with the brush, with the mix of set_rop2.
    bool move_to(int x, int y, dc_point* previous = nullptr);
    dc_point get_current_position() const;
    bool line_to(int x, int y);
    bool polyline(const dc_point* points, int count);
    bool polygon(const dc_point* points, int count);
    bool rectangle(int left, int top, int right, int bottom);
    bool ellipse(int left, int top, int right, int bottom);
    // Fills with the given brush, whatever is selected and whatever the mix.
    bool fill_rect(const dc_rect& rect, HBRUSH brush);
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS or WHITENESS over (x, y, width, height) with the
    // selected brush; unaffected by set_rop2.
    bool pat_blt(int x, int y, int width, int height, std::uint32_t operation);
    bool set_pixel(int x, int y, COLORREF color);
    // A row of pixels from (x, y) rightwards: colours[i] for (x + i, y), CLR_INVALID leaving that
    // pixel as it is. set_pixel_rows paints the same row on `rows` rows from y downwards (the pixel
    // rows of a picture that show one row of data). Images drawn one logical pixel to one device
    // pixel take the rows at once; every other target (recorders among them) receives each run of
    // one colour as one fill_rect with a brush of that colour, a lone pixel as one set_pixel, so
    // what a picture costs them is bounded by its runs, not by its pixels.
    void set_pixel_row(int x, int y, const COLORREF* colours, int count);
    void set_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows);
    // CLR_INVALID outside the clip or on targets without pixels.
    COLORREF get_pixel(int x, int y) const;
    // An image of width x height pixels (rows from the top) stretched over the rectangle, clipped,
    // whatever the mix; a CLR_INVALID pixel leaves the target as it is. True when the target drew it in one
    // piece (or nothing of it can show); false on targets without images of their own (recorders, pixel
    // images) and for a mirrored rectangle: the caller draws it otherwise.
    bool draw_image(const dc_rect& rect, int width, int height, const COLORREF* pixels);
    // The same over a rectangle in device pixels, whatever the mapping.
    bool draw_device_image(const dc_rect& box, int width, int height, const COLORREF* pixels);

    // Text. text_out places the text by the alignment at (x, y), or at the current position
    // with TA_UPDATECP (which it then advances); the font's escapement turns it. draw_text lays
    // the text out in the rectangle (lines at line breaks, DT_WORDBREAK wrapping, tab expansion)
    // always unrotated, and returns the height of the text in logical units (0 on failure).
    bool text_out(int x, int y, std::string_view text);
    int draw_text(std::string_view text, dc_rect* rect, unsigned format);
    // Width and height of one line of text in the selected font (height = text height).
    dc_size get_text_extent(std::string_view text) const;
    text_metrics get_text_metrics() const;
    // The same, measured when first read.
    later_text_metrics get_text_metrics_later() const;

    // Documents (printers and PDF files). start_doc answers a job number above 0, every call
    // answers a value above 0 on success and 0 or less on failure; end_doc answers 0 when no
    // document is open. Other targets refuse them all.
    int start_doc(const char* document_name);
    int start_page();
    int end_page();
    int end_doc();
    int abort_doc();
    void set_abort_proc(abort_proc proc);

    // Device-unit forms used by the devices and recorders. The font of the measuring calls
    // carries its height in device units.
    dc_point to_device(int x, int y) const;
    dc_size device_size() const;
    text_metrics measure_font(const log_font& device_font) const;
    int measure_text(const log_font& device_font, std::string_view text) const;

   protected:
    DC();

    struct dev_pen {
        int style = PS_SOLID;
        int width = 1;  // device pixels, at least 1
        COLORREF color = 0;
    };
    struct dev_brush {
        bool null = false;
        COLORREF color = 0;
    };
    struct dev_paint {
        dc_rect clip;  // device units, inside the device
        int rop2 = R2_COPYPEN;
        int bk_mode = OPAQUE;
        COLORREF bk_color = 0;
        int poly_fill = ALTERNATE;
    };
    struct dev_text_paint {
        dc_rect clip;
        COLORREF text_color = 0;
        bool opaque = false;
        COLORREF bk_color = 0;
    };

    // What a target provides. Coordinates are device units; clips are already inside the device.
    virtual int dev_caps(int index) const = 0;
    // Line segments through the points, each without its end pixel. `style_phase` carries the
    // dash pattern from one call to the next (in pixels).
    virtual void dev_polyline(const dc_point* points, int count, const dev_pen& pen, int& style_phase,
                              const dev_paint& paint) = 0;
    virtual void dev_polygon(const dc_point* points, int count, const dev_pen& pen, const dev_brush& brush,
                             const dev_paint& paint) = 0;
    // Rectangle and ellipse in the box [left, right) x [top, bottom).
    virtual void dev_rectangle(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                               const dev_paint& paint) = 0;
    virtual void dev_ellipse(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                             const dev_paint& paint) = 0;
    // Fill [left, right) x [top, bottom) with a colour under a mix.
    virtual void dev_fill(const dc_rect& box, COLORREF color, int rop2, const dc_rect& clip) = 0;
    virtual COLORREF dev_get_pixel(int x, int y) const = 0;
    // Writes colours[i] to device pixels (x + i, y) to (x + i, y + rows - 1) inside the clip,
    // skipping CLR_INVALID; false when the target has no way faster than run by run (the default).
    virtual bool dev_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows,
                                const dc_rect& clip);
    // Draws the image stretched over the box inside the clip; false when the target cannot (the
    // default).
    virtual bool dev_image(const dc_rect& box, int width, int height, const COLORREF* pixels,
                           const dc_rect& clip);
    // Draw one line of text whose baseline starts at `origin`, turned by `angle` tenths of a
    // degree counter-clockwise; the font height is in device units and never 0.
    virtual void dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                          const dev_text_paint& paint) = 0;
    virtual text_metrics dev_text_metrics(const log_font& font) const = 0;
    // The part of dev_text_metrics a line of text needs: height, ascent, descent and the leadings;
    // a target may leave the widths and the pitch out. The default measures them all.
    virtual text_metrics dev_line_metrics(const log_font& font) const;
    // A measure that gives dev_text_metrics's answer without the target, or null (the default)
    // when the target measures with its own device.
    virtual font_measure dev_font_measure() const;
    virtual int dev_text_width(const log_font& font, std::string_view text) const = 0;

    virtual int dev_start_doc(const char* document_name);
    virtual int dev_start_page();
    virtual int dev_end_page();
    virtual int dev_end_doc();
    virtual int dev_abort_doc();

    // Recorders see every call here, after it has been checked and applied.
    virtual void record(const dc_call& call);

    // The selected font as it is handed to the device (height in device units, never 0).
    log_font device_font() const;
    abort_proc current_abort_proc() const;

   private:
    struct state;
    struct impl;
    std::unique_ptr<impl> p_;
    void note(dc_call call);
    dev_paint paint() const;
    dev_pen device_pen() const;
    dev_brush device_brush() const;
    dc_rect device_clip() const;
    dc_rect to_device_box(int left, int top, int right, int bottom) const;
    int to_logical_cx(int cx) const;
    int to_logical_cy(int cy) const;
    void draw_text_line(std::string_view line, int x, int baseline, int tab_width, const log_font& font,
                        const dev_text_paint& paint);
    int text_line_width(std::string_view line, int tab_width, const log_font& font) const;
};
