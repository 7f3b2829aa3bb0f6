// The buffer list: copies of spectra drawn over the current 1D spectrum on its ppm axis, each with
// its own pen, amplitude, baseline height and label, which can be added to, subtracted from,
// multiplied into or divided into the current slice point by point. The BU mode works on it
// (display/buffer_display.h); the buffers travel inside type-3 native files as "##$BUFFER" lines in
// the header and point blocks after the slices.
//
// Also the two-slot store of B1, B2, B+ and B-: two plain copies of the current spectrum (or, in
// Complex Arrayed mode, of the slice matrix), which is independent of the list.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// The base of the records drawn over the data (buffers, molecules): lists of them are freed
// through it without knowing what they hold.
struct DisplayObject {
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject() = default;
};

// Destroys every object of a list chained through `next`, in list order, through the base; the
// head is left null.
template <typename T>
void free_display_list(T*& head) {
    while (head) {
        DisplayObject* object = head;
        head = head->next;
        delete object;
    }
}

constexpr int BUFFER_COMMENT_SIZE = 128;

struct Buffer : DisplayObject {
    COLORREF colour = 0;
    int32_t penWscr = 1;  // pen widths, screen and printer, at least 1
    int32_t penWprt = 1;
    int32_t pen_style = 0;                   // 0 solid, 1 dash, 2 dot, 3 dash-dot
    char comment[BUFFER_COMMENT_SIZE] = {};  // a comment beginning with "!" is no label
    int32_t number = 0;                      // 1-based place in the list, set at every drawing
    int32_t pts = 0;
    double sf = 0;        // MHz of the spectrum it was taken from
    double startPPM = 0;  // shift of the first point
    double endPPM = 0;    // shift of the last point
    double PPMperpt = 0;  // ppm from one point to the next (positive)
    float amp = 1.0f;     // amplitude in drawing and arithmetic
    float scale = 1.0f;   // the display's vertical scale when taken (kept in files only)
    float dc = 0.05f;     // baseline above the spectrum's, fraction of the drawing height
    int32_t show = 1;
    int32_t transparent = 0;  // label background: 1 transparent, 0 opaque
    float offsety = 0.25f;    // label above the baseline, in text lines
    int32_t draw_width = 0;   // drawing area at the last drawing, pixels
    int32_t draw_height = 0;
    fcomplex* points = nullptr;  // pts points, owned
    Buffer* next = nullptr;

    explicit Buffer(COLORREF c) : colour(c) {}
    ~Buffer() override;
};

// ---- The list ---------------------------------------------------------------------------------------
Buffer* get_buffer_list();     // head, null when empty
Buffer* get_current_buffer();  // what edit, delete, scale, drag and the arithmetic act on
void set_current_buffer(Buffer* buffer);
int has_buffers();  // 1 when the list is not empty
// A new buffer with the start values and pen `colour`, appended and made current; null when
// memory is short.
Buffer* append_buffer(COLORREF colour);
// Appends a buffer made from the current spectrum (the zoom region when zoomed, else the whole
// slice) and makes it current: pen colour and widths as given, the title as comment, its baseline
// 0.05 higher than the one before (at most 0.61). Null when there is no slice or memory is short.
Buffer* add_buffer_from_spectrum(COLORREF colour, int pen_width_screen, int pen_width_print);
// BU key D: the current buffer unlinked and destroyed; its predecessor becomes current, or the new
// head when it was the head. Refused without a current buffer.
outcome delete_current_buffer(HWND window);
// Every buffer destroyed, in list order.
void clear_buffers();
// BU keys > and <: amp := factor x amp and a redraw; nothing without a current buffer.
void scale_current_buffer(HWND window, float factor);

// ---- Values on the ppm axis ---------------------------------------------------------------------------
// The point of `buffer` at `ppm` and the fraction beyond it; false when the shift lies outside.
bool buffer_index_at_ppm(double ppm, const Buffer& buffer, int* index, double* fraction);
// The interpolated point at `ppm`, 0 outside the buffer.
fcomplex buffer_value_at_ppm(double ppm, const Buffer& buffer);
// BU keys + - * /: the current buffer (times amp) added to (0), subtracted from (1), multiplied
// into (2) or divided into (3) every point of the current slice at the same ppm, each part by
// itself. A point whose divisor is 0 (outside the buffer's range, or a zero point) keeps its
// value. The data are marked modified. Refused without a current buffer or a frequency.
outcome buffer_math(HWND window, int operation);

// ---- Mode flags -------------------------------------------------------------------------------------
int is_BU_active();
// Buffers drawn also outside BU (BU menu item 1190).
int get_buffers_outside_BU();
void set_buffers_outside_BU(int on);
// The menu's check mark follows the flag through the mark the shell installs.
void install_buffers_outside_mark(void (*mark)(int on));
void mark_buffers_outside_BU();

// ---- The two-slot store (B1, B2, B+, B-) ----------------------------------------------------------------
// A copy of the current spectrum (level 0) or of every slice (level 1) in slot 1 or 2. Done, or
// failed with the warning shown.
outcome store_Buffer1();
outcome store_Buffer2();
// The current data := slot 1 plus (add 1) or minus (0) slot 2, slice by slice at level 1; marked
// modified. Done, or failed with the warning shown (a slot empty or of another size).
outcome combine_Buffer1_Buffer2(int add);
// Shut-down: the list cleared and both slots released.
void free_buffer_storage();

// ---- The sections of type-3 native files ----------------------------------------------------------
// The 15 "##$BUFFER=n=key=value" lines of every buffer holding points. 1, or 0 at the first failed
// write.
int write_buffer_keywords(std::FILE* stream);
// The blocks of points of every buffer holding points, after the slices. 1, or 0 at the first
// failed block.
int write_buffer_data(std::FILE* stream);
// What follows "##$BUFFER=" on a header line; always 1 (a line it cannot use is passed over).
int read_buffer_keyword(char* rest);
// The blocks announced by the header's lines, read into the buffers (their storage is provided
// here, once the rest of the file is known to hold them). 1 (also when none was announced), or 0
// when the file ends early or memory is short.
int read_buffer_data(std::FILE* stream);
int get_buffer_data_pending();
void set_buffer_data_pending(int pending);
// Installs the buffer list as the owner of those sections; `colour` gives the pen colour of a
// buffer read from a file (null: black).
void install_buffer_sections(COLORREF (*colour)());

// The list and the slots emptied, flags off, no section owner's state left (program start, test
// fixtures).
void reset_buffer_state();
void reset_buffer_list_state();   // the list and its flags only
void reset_buffer_store_state();  // the two slots only
