/*
 * Turns presses, moves and releases of the mouse into the work of whichever mode is active. The
 * handlers test the modes in a fixed order, so where two modes are on together the first one
 * tested takes the event. A drag runs over several messages: the press stores an anchor or corner,
 * moves measure against it, and the release applies the result or clears it. That state lives in
 * the records below and in shared values such as click_x, click_y and cursor_mode. Positions are
 * kept both as the message gives them and with y counted from below the tool bar, and the two must
 * not be mixed.
 */
#include "shell/mouse.h"

#include <cstdlib>
#include <optional>

#include "analysis/line_fit.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/buffer_display.h"
#include "display/data_table_display.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/fb_view.h"
#include "display/geometry.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/ip_levels.h"
#include "display/line_fit_display.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/readout.h"
#include "display/zoom.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/keys.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "processing/phase_expanded.h"
#include "resources/menu_ids.h"
#include "shell/command_outcome.h"
#include "shell/key_dispatch.h"
#include "shell/scroll.h"
#include "shell/state.h"
#include "simulation/molecules.h"

// Set by a double click and used up by the button-up that follows, so the zoom command runs only
// once the button is released.
int dblclick_zoom_pending = 0;

namespace {

constexpr int ZOOM_REGION_LAYOUT = 3;
constexpr int FULL_SPECTRUM_LAYOUT = 1;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SHOW_ZOOM = 5;  // Ctrl+E
constexpr int KEY_SHOW_FULL = 6;  // Ctrl+F
// The rubber bands of the mouse handlers are drawn with the device context's brush.
const HBRUSH RUBBER_BAND_BRUSH = nullptr;
// The ID baseline drag changes the bias and the slope by this share of the real sum per pixel.
constexpr float ID_DRAG_SCALE = 0.000001f;

// PE steps per pixel of movement. set_mouse_scaling_PE keeps it at 1 or more.
int mouse_scaling_PE = 10;

// The zoom drag's two corners (y below the tool bar) and whether a box is being drawn.
struct zoom_drag {
    // The first corner stays where the press put it and the second follows the pointer. They are
    // not sorted: after a drag to the left x2 is smaller than x1.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool drawing = false;
} zoom;

// The pointer's place at the last PE press or move, with y below the tool bar.
mouse_point pe_anchor;
// The left button drags the bias and the right one the slope. Each press replaces the whole
// record, so at most one flag is on and the later button takes over.
struct id_drag {
    bool bias = false, slope = false;
    int anchor_x = 0;
} id_baseline;

struct point {
    int x, y;  // as the message gives it
    int y_tb;  // y less the tool bar's height
};
// With a tool bar 30 high, y 130 gives y_tb 100. Over the tool bar itself y_tb is negative.
point at(msg_lparam lparam) {
    const int x = param_low(lparam), y = param_high(lparam);
    return {x, y, y - toolbar_height};
}
mouse_point mp(int x, int y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
// click_y holds whichever y the caller passes: the read-out stores the message's y, the other
// modes the y below the tool bar. Code that reads it must know which mode wrote it.
void take_click(int x, int y) {
    click_x = static_cast<int16_t>(x);
    click_y = static_cast<int16_t>(y);
}
void redraw(HWND window) {
    redraw_after_command(window);
}
// Sets both the cursor shown now and the one the window keeps, so that the two agree.
void cursor_everywhere(HWND window, cursor_kind kind) {
    set_cursor(kind);
    set_window_cursor(window, kind);
}
bool layout_is_zoom() {
    return show.display_layout == ZOOM_REGION_LAYOUT;
}

// Two equal ends step apart: `moving` one pixel back, and when that is below 0 it is 0 and the
// other 1, so that a click without movement still gives a box one pixel wide.
void separate_x(int& moving, int& other) {
    // Equal ends at 50 become 49 and 50; equal ends at 0 become 0 and 1. Ends that differ are left
    // alone.
    if (moving != other) return;
    moving -= 1;
    if (moving < 0) {
        moving = 0;
        other = 1;
    }
}
// Two equal y: the second one pixel up, or down when that leaves the drawing area.
void separate_y(int y1, int& y2) {
    // Equal rows at 40 make y2 39; at 0 the step up would give -1, so y2 becomes 1.
    if (y1 != y2) return;
    y2 -= 1;
    if (y2 < 0) y2 += 2;
}

// ---- Left button down, mode by mode -----------------------------------------------------------------

void insert_button_down(HWND window, const point& p) {
    // A press on an insert starts dragging it. The active drag is what later tells
    // rubber_band_moves to move the insert and not to stretch a frame.
    if (find_insert_at(p.x, p.y_tb)) {
        drag_current_insert();
        set_drag_anchor(mp(p.x, p.y));
        set_drag_active();
        return;
    }
    // On empty ground a new frame begins as a rectangle without size. The anchor keeps the
    // message's y, while the rectangle counts y from below the tool bar.
    set_drag_anchor(mp(p.x, p.y));
    set_drag_rect(p.x, p.x, p.y_tb, p.y_tb, 1);
    // Without a device context the first outline is not drawn, but the frame is begun all the
    // same.
    if (std::unique_ptr<DC> dc = get_window_dc(window)) {
        set_drawing_mapping(*dc, draw_width, draw_height);
        draw_drag_rect(*dc, RUBBER_BAND_BRUSH);
    }
    // Read at button-up, where it decides that a new insert is added.
    set_insert_moving(1);
}

void zoom_button_down(HWND window, const point& p) {
    zoom_dragging = 0;
    // A box still on show is given up: the limits that zoom_button_up saved before applying it are
    // put back, and the box is erased before a new one is drawn.
    if (is_zoom_box_shown()) {
        show.zoom_x0 = saved_zoom_x0;
        show.zoom_x1 = saved_zoom_x1;
        erase_zoom_box(window);
    }
    if (layout_is_zoom()) {
        zoom_dragging = 1;
        set_capture(window);
    }
    // Both corners start at the pointer and are then parted, here by moving x1. A press at x 50
    // gives 49 and 50.
    zoom = {p.x, p.y_tb, p.x, p.y_tb, true};
    separate_x(zoom.x1, zoom.x2);
    separate_y(zoom.y1, zoom.y2);
    draw_zoom_box(window, zoom.x1, zoom.x2, zoom.y1, zoom.y2);
}

// Shared by both buttons; the number picks which of the two steps the drag changes. The steps
// start at 0, so a press without movement changes nothing.
void PE_button_down(HWND window, const point& p, int button) {
    set_capture(window);
    PE_drag_1 = button == 1;
    PE_drag_2 = button == 2;
    PE_step_1 = PE_step_2 = 0;
    pe_anchor = mp(p.x, p.y_tb);
    redraw(window);
}

void ID_button_down(HWND window, const point& p) {
    // With the baseline active a press starts a bias drag. Otherwise the clicks go round in three:
    // the first shows the cursor line, the second begins an integral there, and the third ends it
    // and restores the arrow.
    if (ID_baseline_active) {
        set_capture(window);
        id_baseline = {true, false, p.x};
        return;
    }
    switch (cursor_mode) {
        case 0:
            set_capture(window);
            cursor_mode = 1;
            cursor_everywhere(window, CURSOR_HIDDEN);
            click_x = static_cast<int16_t>(p.x);
            draw_ID_cursor_line(window, click_x);
            show_ID_cursor_readout(window, click_x);
            break;
        case 1:
            cursor_mode = 2;
            // The integral begins at click_x, where the cursor line was last drawn, and not at the
            // point of this press. Its end below is taken in the same way.
            begin_integral(window, click_x);
            break;
        default:
            cursor_mode = 0;
            end_integral(window, click_x);
            clear_readout_box(window);
            cursor_everywhere(window, CURSOR_ARROW);
            release_capture();
    }
}

// The read-out measures the pointer as the message gives it; the crosshair is drawn in the view,
// whose origin lies below the tool bar.
void readout_button_down(HWND window, const point& p) {
    cursor_everywhere(window, CURSOR_HIDDEN);
    // Mode 1 makes WM_MouseMove carry the read-out along and the button-up end it.
    cursor_mode = 1;
    take_click(p.x, p.y);
    draw_crosshair(window, click_x, p.y_tb);
    show_cursor_readout(window, click_x, click_y);
}

// ---- Moves ------------------------------------------------------------------------------------------

// The movement since the anchor along the configured direction; the anchor follows.
int directed_motion(mouse_point& anchor, int x, int y) {
    // From anchor (100, 50) to (103, 48) the result is -2 for direction 1, 3 - 2 = 1 for direction
    // 2 and 3 otherwise. As the anchor moves along, each call gives the movement since the last
    // call and not since the press.
    int d;
    switch (get_mouse_direction()) {
        case 1:
            d = y - anchor.y;
            break;
        case 2:
            d = (x - anchor.x) + (y - anchor.y);
            break;
        default:
            d = x - anchor.x;
    }
    anchor = mp(x, y);
    return d;
}

void PE_move(HWND window, const point& p) {
    const int d = directed_motion(pe_anchor, p.x, p.y_tb);
    int factor = mouse_scaling_PE;
    // Ctrl makes the drag five times finer, but never stops it: scaling 10 gives 2, and scaling 4
    // would give 0 and is raised to 1.
    if (is_key_down(VKEY_CONTROL)) factor = std::max(1, factor / 5);
    // The step is replaced, not added to, because d covers only the latest movement. Three pixels
    // at scaling 10 make a step of 30. If both flags are off no step changes.
    if (PE_drag_1)
        PE_step_1 = factor * d;
    else if (PE_drag_2)
        PE_step_2 = factor * d;
    redraw(window);
}

void ID_move(HWND window, const point& p) {
    if (ID_baseline_active) {
        // The change grows with the spectrum's real sum: 5 pixels at a sum of 2,000,000 change the
        // value by 10. It is added up move by move, which is why the anchor must follow the
        // pointer below.
        const float change = static_cast<float>(p.x - id_baseline.anchor_x) * ID_DRAG_SCALE * show.real_sum;
        if (id_baseline.bias) ID_bias += change;
        if (id_baseline.slope) ID_slope += change;
        id_baseline.anchor_x = p.x;
        redraw(window);
    } else if (cursor_mode > 0) {
        // The line is drawn once more at its old place, which takes it away, before click_x
        // changes. Changing click_x first would leave the old line on the screen.
        draw_ID_cursor_line(window, click_x);
        click_x = static_cast<int16_t>(p.x);
        draw_ID_cursor_line(window, click_x);
        show_ID_cursor_readout(window, click_x);
    }
}

// Runs ahead of the mode chain in WM_MouseMove. With the button held a frame is dragged; without
// it the pointer is only tested against the frame. The three modes are tested independently of
// each other.
void rubber_band_moves(HWND window, const point& p) {
    const bool held = is_left_button_down() != 0;
    drag_rect_record rect;
    if (is_MO_mode()) {
        if (held) {
            // In the brush the paint draws the object's frame with, so the first move erases it.
            drag_rect_update(window, mp(p.x, p.y), ZoomBrush, 0);
            get_drag_rect(&rect);
            set_Meta_object_rect(rect);
        } else {
            drag_rect_hit_test(window, mp(p.x, p.y));
        }
    }
    if (is_molecule_active()) {
        take_click(p.x, p.y_tb);
        set_molecule_mouse_position(click_x, click_y);
        // The hit test stands first so that it runs on every move, whether or not the button is
        // held; the frame changes only when both are true.
        if (drag_rect_hit_test(window, mp(p.x, p.y)) && held) {
            drag_rect_update(window, mp(p.x, p.y), RUBBER_BAND_BRUSH, 0);
            get_drag_rect(&rect);
            fit_molecule_to_rect(rect.left, rect.right, rect.top, rect.bottom);
        }
    }
    if (is_inserts_mode()) {
        // Three cases: button up tests the frame under the pointer, an active drag moves the
        // insert taken at the press, and otherwise the new frame begun there is stretched.
        if (!held) {
            hit_insert_frame(window, mp(p.x, p.y));
        } else if (is_drag_active()) {
            drag_rect_update(window, mp(p.x, p.y), RUBBER_BAND_BRUSH, 0);
            get_drag_rect(&rect);
            move_insert(rect);
        } else {
            drag_rect_stretch(window, mp(p.x, p.y), RUBBER_BAND_BRUSH);
        }
    }
}

void readout_move(HWND window, const point& p) {
    // The old crosshair has to go before the new position is stored and drawn.
    erase_crosshair(window);
    if (is_2D_display() && get_2D_cursor_state() && is_left_button_down())
        draw_slice_trace_at(window, click_y);
    take_click(p.x, p.y);
    draw_crosshair(window, click_x, p.y_tb);
    show_cursor_readout(window, click_x, click_y);
}

// ---- Button up --------------------------------------------------------------------------------------

void zoom_button_up(HWND window) {
    // A drag can end in the column or row where it began, so the corners are parted again; this
    // time x2 gives way.
    separate_x(zoom.x2, zoom.x1);
    separate_y(zoom.y1, zoom.y2);
    // Saved before zoom_to_rect applies the box, because the next press in the zoom puts these
    // limits back.
    saved_zoom_x0 = show.zoom_x0;
    saved_zoom_x1 = show.zoom_x1;
    zoom_to_rect(zoom.x1, zoom.x2, zoom.y1, zoom.y2);
    // The scroll bar takes the middle of the box as a percentage of the width: corners 200 and 300
    // in a width of 1000 give 25. The test keeps a width of 0 out of the division.
    if (draw_width > 0) {
        const float middle = static_cast<float>(zoom.x1 + zoom.x2) / 2.0f;
        hscroll_pos = static_cast<int>(middle / static_cast<float>(draw_width) * 100.0f);
        set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, hscroll_pos, true);
    }
    release_capture();
    zoom.drawing = false;
}

void end_drags(bool& a, bool& b) {
    a = b = false;
    release_capture();
}

}  // namespace

// ---- PH's window -------------------------------------------------------------------------------------

namespace {
// The cursors PH replaced with the cross, put back when it ends.
cursor_kind PH_kept_cursor = CURSOR_ARROW;
cursor_kind PH_kept_window_cursor = CURSOR_ARROW;
}  // namespace

// The window's cursor must be read before it is replaced. Each entry needs its PH_window_left: a
// second entry in between would keep the cross as the cursor to restore.
void PH_window_entered(HWND window) {
    PH_kept_window_cursor = get_window_cursor(window);
    set_window_cursor(window, CURSOR_CROSS);
    PH_kept_cursor = set_cursor(CURSOR_CROSS);
}

// The display lays itself out again for the data it now shows.
void send_client_size(HWND window) {
    // Sends the size message with the present size, so the size handler has done its work when
    // this returns.
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

void PH_window_left(HWND window) {
    set_window_cursor(window, PH_kept_window_cursor);
    set_cursor(PH_kept_cursor);
    send_client_size(window);
}

// PE keeps the cursors as PH does and lays the display out again on entering as well.
void PE_window_entered(HWND window) {
    // PE stores its cursors in the same two variables as PH, so the two cannot be entered one
    // inside the other.
    PH_window_entered(window);
    send_client_size(window);
}

void install_PH_window() {
    // PE has its own way in but leaves by PH's function, which restores the cursors and lays the
    // display out again.
    install_PH_window_hooks({PH_window_entered, PH_window_left});
    install_PE_window_hooks({PE_window_entered, PH_window_left});
}

// ---- Left button -------------------------------------------------------------------------------------

void WM_LButtonDown(HWND window, msg_lparam lparam) {
    const point p = at(lparam);
    set_left_button_down(1);
    // With the capture the release reaches this window even when the pointer has left it, so a
    // drag is not left hanging.
    set_capture(window);
    if (is_BU_active()) {
        take_click(p.x, p.y_tb);
        // The drag line appears only when the press hit a buffer.
        if (select_buffer_at_cursor(click_x, click_y)) draw_buffer_drag_line(window, click_y);
    } else if (is_MO_mode()) {
        set_drag_anchor(mp(p.x, p.y));
    } else if (is_molecule_active()) {
        set_drag_anchor(mp(p.x, p.y));
        set_drag_active();
    } else if (is_inserts_mode()) {
        insert_button_down(window, p);
    } else if (is_FB_active()) {
        toggle_FB_segment(window, p.x);
    } else if (ZO_active && !ID_active) {
        // ID may be on while the zoom is active; its clicks then pass this branch and reach ID's
        // own further down.
        zoom_button_down(window, p);
    } else if (is_PH_active()) {
        PH_button_down(0, p.x, p.y_tb);
    } else if (PE_active) {
        PE_button_down(window, p, 1);
    } else if (ID_active) {
        ID_button_down(window, p);
    } else if (is_note_mode()) {
        set_note_position(p.x, p.y_tb);
        // A press on an existing note takes that one for dragging; only empty ground gets a new
        // note.
        if (!find_note_at(p.x, p.y_tb)) add_note_at(window, p.x, p.y_tb);
    } else if (is_DP_active()) {
        track_cursor_position(p.x, p.y_tb);
        // A press that does not catch a peak label defines a peak at that place.
        if (!start_peak_label_drag(window, p.x, p.y_tb)) define_peak_at_cursor(window, p.x, p.y_tb);
    } else if (get_LF_state() != 0) {
        // State 1 waits for a press and state 2 has the crosshair out. The button-up adds the line
        // and returns to 1, so a press in another state is ignored.
        if (get_LF_state() == 1) {
            set_LF_state(2);
            take_click(p.x, p.y_tb);
            draw_crosshair(window, click_x, click_y);
        }
    } else {
        if (is_data_table_shown()) {
            take_click(p.x, p.y_tb);
            // A press on a cell ends here. One beside the table goes on to the read-out, which
            // stores the click again with its own y.
            if (select_cell_at_cursor(window, click_x, click_y)) return;
        }
        readout_button_down(window, p);
    }
}

void WM_LButtonUp(HWND window, msg_lparam lparam) {
    const point p = at(lparam);
    set_left_button_down(0);
    release_capture();
    // The tests for inserts, notes and DP stand outside the chain below: after their work the
    // chain is still gone through.
    if (is_inserts_mode()) {
        // The insert is added while the flag is still set; clearing it first would lose the new
        // frame.
        if (is_insert_moving()) add_insert_at(window);
        set_insert_moving(0);
        drop_insert();
        clear_drag_active();
        redraw(window);
    }
    if (is_note_mode()) {
        drop_note();
        redraw(window);
    }
    if (is_DP_active()) {
        end_peak_label_drag();
        redraw(window);
    }
    if (is_BU_active() && is_buffer_dragging()) {
        drop_current_buffer();
        erase_buffer_drag_line(window);
        redraw(window);
    } else if (is_molecule_active()) {
        clear_drag_active();
        redraw(window);
    } else if (is_MO_mode()) {
        redraw(window);
    } else if (get_2D_cursor_state()) {
        // The left button went up before the right one: the trace is drawn over once more and the
        // state cleared here.
        draw_slice_trace_at(window, click_y);
        set_2D_cursor_state(0);
    } else if (ZO_active && !ID_active) {
        // Only a box begun by this button becomes the zoom region.
        if (zoom.drawing) zoom_button_up(window);
    } else if (dblclick_zoom_pending) {
        // The command goes through WM_Command, which enters the zoom, as this branch is reached
        // only when the zoom is off or ID is active.
        send_message(window, MSG_COMMAND, make_word_pair(IDM_ZOOM, COMMAND_FROM_MENU), 0);
        dblclick_zoom_pending = 0;
    } else if (is_PH_active()) {
        PH_button_up();
    } else if (PE_active) {
        PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
        release_capture();
    } else if (ID_active) {
        // Only a baseline drag ends with the button. The integral clicks carry on from press to
        // press.
        if (ID_baseline_active) end_drags(id_baseline.bias, id_baseline.slope);
    } else if (get_LF_state() != 0) {
        if (get_LF_state() == 2) {
            take_click(p.x, p.y_tb);
            add_LF_line_at_cursor(window, click_x, click_y);
            set_LF_state(1);
        }
    } else if (cursor_mode > 0) {
        // Ends the read-out begun by the press: the second cursor, if a right click set one, goes
        // first, then the crosshair and the read-out box, and the arrow returns.
        if (is_reference_marker_set()) clear_second_cursor(window);
        erase_crosshair(window);
        clear_readout_box(window);
        cursor_mode = 0;
        cursor_everywhere(window, CURSOR_ARROW);
    }
}

void WM_MouseMove(HWND window, msg_lparam lparam) {
    const point p = at(lparam);
    set_mouse_position(p.x, p.y);
    const bool held = is_left_button_down() != 0;
    // While BU is active nothing below is reached. With the button held the drag line follows the
    // pointer; without it the buffer under the pointer flashes.
    if (is_BU_active()) {
        take_click(p.x, p.y_tb);
        if (held) {
            erase_buffer_drag_line(window);
            draw_buffer_drag_line(window, click_y);
        } else if (select_buffer_at_cursor(click_x, click_y)) {
            flash_current_buffer(window);
        }
        return;
    }
    rubber_band_moves(window, p);
    if (is_note_mode()) {
        set_note_position(p.x, p.y_tb);
        if (held) drag_note(window);
    } else if (is_DP_active()) {
        track_cursor_position(p.x, p.y_tb);
        if (held && is_peak_label_dragging()) drag_peak_label(window, p.x, p.y_tb);
    } else if (ZO_active && zoom.drawing) {
        // The box on the screen is erased before the second corner changes, then drawn with the
        // new one.
        erase_zoom_box(window);
        zoom.x2 = p.x;
        zoom.y2 = p.y_tb;
        draw_zoom_box(window, zoom.x1, zoom.x2, zoom.y1, zoom.y2);
    } else if (is_PH_active()) {
        PH_mouse_move(window, p.x, p.y_tb, is_key_down(VKEY_CONTROL));
    } else if (PE_active) {
        PE_move(window, p);
    } else if (ID_active) {
        ID_move(window, p);
    } else if (get_LF_state() > 1) {
        // Drawn again at the stored position to remove the crosshair, then at the new one. The
        // stored position must be the one last drawn.
        draw_crosshair(window, click_x, click_y);
        take_click(p.x, p.y_tb);
        draw_crosshair(window, click_x, click_y);
    } else {
        if (is_2D_display() && is_PPM_line_mode()) {
            take_click(p.x, p.y_tb);
            if (find_PPM_line_at(click_x, click_y)) flash_PPM_line(window);
            track_PPM_line_cursor(click_x, click_y);
        }
        if (cursor_mode == 1) readout_move(window, p);
    }
}

// ---- Right button -------------------------------------------------------------------------------------

void WM_RButtonDown(HWND window, msg_lparam lparam) {
    const point p = at(lparam);
    set_right_button_down(1);
    if (is_molecule_active()) {
        // This and the other edits started by the right button hand their outcome to the same
        // report as a typed command.
        report_key_outcome(window, pattern_search_at_point(window, p.x, p.y_tb));
    } else if (is_BU_active()) {
        if (select_buffer_at_cursor(p.x, p.y_tb)) report_key_outcome(window, edit_current_buffer(window));
    } else if (is_inserts_mode()) {
        if (find_insert_at(p.x, p.y_tb)) edit_insert(window);
    } else if (is_note_mode()) {
        if (find_note_at(p.x, p.y_tb)) edit_note(window);
    } else if (is_DP_active()) {
        show_peak_info_at_cursor(window, p.x, p.y_tb);
    } else if (is_2D_display() && !ZO_active && is_left_button_down()) {
        // A right press while the left is held starts the slice trace. The state lets either
        // button's release take it away again.
        set_2D_cursor_state(1);
        draw_slice_trace_at(window, p.y_tb);
    } else if (ZO_active && !ID_active) {
        // Outside the zoom layout, or with a box on show, the zoom region is shown; in the zoom
        // layout without a box the full spectrum is. The key is sent, so the change is made before
        // this returns.
        const int key = !layout_is_zoom() || is_zoom_box_shown() ? KEY_SHOW_ZOOM : KEY_SHOW_FULL;
        send_message(window, MSG_CHAR, key, 0);
    } else if (is_PH_active()) {
        set_capture(window);
        PH_button_down(1, p.x, p.y_tb);
    } else if (PE_active) {
        PE_button_down(window, p, 2);
    } else if (ID_active && ID_baseline_active) {
        set_capture(window);
        id_baseline = {false, true, p.x};
    } else if (get_LF_state() != 0) {
        set_LF_width_at_cursor(window, p.x, p.y_tb);
        redraw(window);
    } else if (is_2D_display() && is_PPM_line_mode()) {
        if (find_PPM_line_at(p.x, p.y_tb)) report_key_outcome(window, edit_PPM_line(window));
    } else {
        if (is_data_table_shown()) {
            // An empty result means that no cell took the click, which then goes on to the second
            // cursor. An outcome ends the click here, whether the edit worked or not.
            if (const std::optional<outcome> edited = edit_cell_at_cursor(window, p.x, p.y)) {
                report_key_outcome(window, *edited);
                return;
            }
        }
        // The second cursor is set where the first now stands. One already set stays until the
        // left button ends the read-out.
        if (cursor_mode > 0 && !is_reference_marker_set()) set_second_cursor(window, click_x);
    }
}

// The slice trace drawn at the button-down is drawn again at the same row, which removes it.
void WM_RButtonUp(HWND window, msg_lparam lparam) {
    const point p = at(lparam);
    set_right_button_down(0);
    if (is_2D_display() && !ZO_active && is_left_button_down()) {
        draw_slice_trace_at(window, p.y_tb);
        set_2D_cursor_state(0);
    }
    if (is_PH_active()) {
        PH_button_up();
        release_capture();
    } else if (PE_active) {
        PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
        release_capture();
    } else if (ID_active && ID_baseline_active) {
        end_drags(id_baseline.bias, id_baseline.slope);
    }
}

// ---- Double clicks and the middle button ---------------------------------------------------------------

void WM_LButtonDblClk(HWND window, msg_wparam, msg_lparam) {
    // The second press of a double click arrives as this message in place of a button-down. ID and
    // LF count presses, so one is posted for it; otherwise two quick clicks would count as one.
    if (ID_active || get_LF_state() > 0) {
        post_message(window, MSG_LBUTTON_DOWN, MOUSE_LBUTTON, make_point_param(0, 0));
    } else if (!is_FB_active() && !is_DP_active() && !is_PH_active() && !ZO_active) {
        // Only noted here: the button is still down, and WM_LButtonUp starts the zoom.
        dblclick_zoom_pending = 1;
    }
}

void WM_RButtonDblClk(HWND window, msg_wparam, msg_lparam) {
    if (get_LF_state() != 0 || is_DP_active()) return;
    // Enter is only queued, so the layout below has already changed when it is handled.
    if (ZO_active) post_message(window, MSG_CHAR, KEY_ENTER, 0);
    // A layout other than the zoom region, not just the full spectrum, switches to the zoom
    // region.
    show.display_layout = layout_is_zoom() ? FULL_SPECTRUM_LAYOUT : ZOOM_REGION_LAYOUT;
    redraw(window);
}

void WM_MButtonDown(HWND window, msg_wparam, msg_lparam) {
    post_message(window, MSG_CHAR, KEY_ENTER, 0);
}

// ---- Accessors ------------------------------------------------------------------------------------------

int get_saved_zoom_x0() {
    return saved_zoom_x0;
}
int get_saved_zoom_x1() {
    return saved_zoom_x1;
}
void set_saved_zoom_x0(int x) {
    saved_zoom_x0 = x;
}
void set_saved_zoom_x1(int x) {
    saved_zoom_x1 = x;
}

void set_mouse_scaling_PE(int scaling) {
    // The sign is dropped and 0 becomes 1, so a drag always has an effect: -7 gives 7.
    mouse_scaling_PE = std::abs(scaling);
    if (mouse_scaling_PE == 0) mouse_scaling_PE = 1;
}
int get_mouse_scaling_PE() {
    return mouse_scaling_PE;
}

// Restores the values that belong to the mouse handlers. Shared state such as cursor_mode, the PE
// drag flags and the mouse capture is left as it is.
void reset_mouse_state() {
    dblclick_zoom_pending = 0;
    saved_zoom_x0 = saved_zoom_x1 = 0;
    mouse_scaling_PE = 10;
    zoom = {};
    pe_anchor = {};
    id_baseline = {};
}
