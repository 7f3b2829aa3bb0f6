// Inserts: inset plots of a point range of the current 1D spectrum, each in a small rectangle of
// the main display with its own vertical scale, DC offset, axis, font and colour. The inserts
// sub-routine (IS) adds them from the zoom region or a dragged rectangle, moves, resizes, edits
// and deletes them; the 1D view draws them after the axes; the type-3 header saves them, with the
// zoom region and the layout, in an INSERT section.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "display/geometry.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

constexpr int INSERT_FACE_LIMIT = 31;

struct insert_record {
    int32_t x_position = 0;     // data point (dimension 1) of the left edge
    float y_position = 0;       // top edge, fraction of the drawing height
    float x_size = 0;           // width, fraction of the drawing width
    float y_size = 0;           // height, fraction of the drawing height
    float hz_per_cm = 0;        // horizontal scale asked for on paper; 0 none
    float creation_height = 0;  // drawing height in pixels when made
    float plot_fraction = 0;    // where the baseline sits: plot height / drawing height when made
    int32_t dc_offset = 0;      // percent
    float vertical_scale = 0;   // pixels per data unit at the creation height
    float printer_fudge = 0;    // correction of the printed width
    int32_t first_point = 0;    // the range shown, as stored (drawing keeps to the data)
    int32_t last_point = 0;
    int16_t axis_type = 0;    // 0 none, 1 points, 2 Hz, 3 ppm
    float tick_density = 0;   // minor ticks of the inset's axis
    int32_t pixel_shift = 0;  // horizontal pixels moved during a drag
    dc_rect frame{};          // left, top, right, bottom in pixels, set at every paint
    int32_t font_size = 0;    // tenths of a point
    log_font screen{};
    log_font printer{};
    COLORREF colour = 0;  // of the axis labels
    HFONT screen_font = nullptr;
    HFONT printer_font = nullptr;
};

// The defaults of new inserts (command insert, INSERT_PRINTER_FUDGE).
struct insert_defaults {
    float x_size = 0.25f;
    float y_size = 0.25f;
    float x_position = 0.1f;  // fraction of the shown point range
    float y_position = 0.01f;
    float printer_fudge = 1.0f;
};
const insert_defaults& get_insert_defaults();
void set_insert_printer_fudge(float fudge);

// The command insert / IS: no word enters the sub-routine; xsize, ysize, xpos, ypos with a
// fraction set a default (refused without the number); any other word is refused with the usage.
outcome do_insert(HWND window, const char* word);
// The sub-words of insert, which it dispatches from.
std::span<const sub_word> insert_sub_words();

// ---- The list ------------------------------------------------------------------------------------------
int has_inserts();
int insert_count();
insert_record* insert_at(int index);  // creation order; null past the end
insert_record* current_insert();      // the one the dialog, [ ] and Delete act on; null when none
insert_record* get_insert_record();   // a spare pointer kept with the list
void set_insert_record(insert_record* record);

// Key A: a new insert of the zoom region. Key-drag: a new insert of the dragged rectangle (none
// when it has no width or height). Both become the current insert. The key fails when memory is
// short (after the box INSERT_MEMORY_SHORT).
outcome add_zoom_insert(HWND window);
inline constexpr const char* INSERT_MEMORY_SHORT = "Could not allocate memory in Insert.CPP";
void add_insert_at(HWND window);
// Appends an insert read from a file: `values` as read, the font made from face and size.
insert_record* add_insert_record(HWND window, const insert_record& values, const char* face, int size,
                                 COLORREF colour);
// 1 when found (and gone); afterwards there is no current insert.
int delete_insert();
int delete_insert_record(insert_record* record);
void free_inserts();
void step_insert_dc_offset(int up);

// ---- The sub-routine and its switches ------------------------------------------------------------------
int is_inserts_mode();
void set_inserts_mode(int on);
int is_show_inserts();
void set_show_inserts(int on);
// The new-rectangle flag: a new insert is being dragged out (any positive value sets it).
int is_insert_moving();
void set_insert_moving(int moving);
void enter_inserts(HWND window);
void leave_inserts(HWND window);

// ---- Painting -------------------------------------------------------------------------------------------
// While one inset is drawn its fonts and colour stand in for the axis font: the painter hangs them
// on the context it was handed (view.insert) and takes them off when the inset is done.
void draw_inserts(view_context& view, HWND window, DC& dc, int width, int height);
void draw_insert(view_context& view, HWND window, DC& dc, insert_record& record, int width, int height);
// The XOR frame with 10-pixel corner handles.
void frame_insert(DC& dc, HBRUSH brush, const insert_record& record);

// ---- The mouse --------------------------------------------------------------------------------------------
// Hit test of the frames (y less the tool bar); the insert hit is the one under the mouse.
int find_insert_at(int x, int y);
// The cursor's shape over the frames, with the button up.
void hit_insert_frame(HWND window, mouse_point point);
// The frame of the insert under the mouse becomes the rubber band.
void drag_current_insert();
// The rubber band's new rectangle into the insert under the mouse.
void move_insert(const drag_rect_record& rect);
// The pixels moved become points; no insert is under the mouse any more.
void drop_insert();
double insert_points_per_pixel();

// ---- The INSERT dialog --------------------------------------------------------------------------------
// Right click: the insert under the mouse becomes current and the dialog opens.
void edit_insert(HWND window);
// 1 after OK or Delete, 0 after Cancel. After OK a Hz per cm above 0 sets the width for paper.
int insert_dialog(HWND window);
void choose_insert_font(HWND window);
// x size from the Hz per cm on the printer's page.
void update_insert_region(HWND window, insert_record& record);

// ---- The INSERT section of the type-3 header ------------------------------------------------------------
int write_inserts(std::FILE* file);
// From just after the section's first line. 1, or 0 on a damaged section (the inserts read
// before stay).
int read_inserts(HWND window, std::FILE* file);
void install_inserts_section();

// No inserts, shown, not in the sub-routine, the defaults of the start.
void reset_inserts_state();
