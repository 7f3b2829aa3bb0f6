// Phase correction: the one phase formula of the program, the commands that apply a phase given
// in degrees, the running total of the phase applied to File A (kept about point 0 in the header
// of dimension 1), and the state and logic of the interactive PH sub-routine, in which the mouse
// turns the phase of a preview copy and leaving applies what was found to the whole data set.
#pragma once

#include <cstdint>
#include <span>

#include "data/key_outcome.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Zero-, first- and second-order phase in degrees.
struct phase_triple {
    double A = 0;
    double B = 0;
    double C = 0;
};

// The phase PC and PI apply when given no numbers (configuration keys DEFAULT_PA/PB/PC, the PA,
// PB and PhaseC commands, the processing parameter dialog). All start at 0.
phase_triple get_default_phase();
void set_default_PA(float degrees);
void set_default_PB(float degrees);
void set_default_PC(float degrees);
// A copy of the header totals taken after each correction that updates them; PS applies it again.
phase_triple get_last_total_phase();
// Replaces that copy (the transposes, whose dimension 1 takes another dimension's phase).
void set_last_total_phase(const phase_triple& totals);

// Turns point i of v by A + B (i - pivot) / n + C (i / n)^2 degrees, that is multiplies it by
// exp(-j phi). Nothing happens for a null vector or n <= 0; the header is not touched.
void apply_phase(const phase_triple& phase, long pivot, fcomplex* v, long n);
void apply_phase_double(const phase_triple& phase, long pivot, dcomplex* v, long n);
// The same with integer millidegrees and the integer sine table (the PH preview and the cost
// functions of automatic phasing); the pivot is the PH pivot while PH is active, else 0. Adds
// a, b, c / 1000 to the PH increment.
void apply_phase_mdeg(int32_t a, int32_t b, int32_t c, fcomplex* v, long n);
// The integer-table turn alone, about `pivot`, leaving the PH increment as it is (the automatic
// phasing's cost functions, which must not disturb an active PH).
void turn_phase_mdeg(int32_t a, int32_t b, int32_t c, long pivot, fcomplex* v, long n);

// Applies the phase about `pivot` to every vector of the data set (levels 0 to 3; only the
// current vector while Shift is held) and, with add_to_header, adds it to the totals. Done, or
// refused (the level) or failed (no data).
outcome phase_correct(const phase_triple& phase, long pivot, int add_to_header);
// Adds the phase to the header totals and copies them to the last total phase; skipped while a
// macro or link runs on any slice but the first.
void add_to_total_phase(const phase_triple& phase);
// Brings the zero-order total (and its copy in the last total phase) into (-180, 180]: whole turns
// change nothing in the data. The automatic phasing keeps its record so, whatever its walk added.
void keep_zero_order_total_in_half_circle();
// Rewrites a phase given about the PH pivot as the equal phase about point 0.
phase_triple phase_about_first_point(const phase_triple& phase);
// Gives each vector the phase times a factor of its slice index (PI); done, refused or failed.
outcome do_phase_increment(int cosy, const phase_triple& phase);
// Negates every imaginary part at levels 0, 1 and 3 (II); the data are not marked modified.
void negate_imaginary();

// Command handlers (command_handler signature): PC/PhaseCorrect, PS, ZP, PI/PhaseIncrement,
// TP/TotalPhase, II and PH/PhaseMouse.
outcome pc_command(HWND window, const char* word);
outcome ps_command(HWND window, const char* word);
outcome zp_command(HWND window, const char* word);
outcome pi_command(HWND window, const char* word);
// PI's sub-words, which PI dispatches from.
std::span<const sub_word> pi_sub_words();
outcome tp_command(HWND window, const char* word);
std::span<const sub_word> tp_sub_words();
outcome ii_command(HWND window, const char* word);
outcome ph_command(HWND window, const char* word);

// PH mouse settings: millidegrees of phase per pixel (absolute value stored, 0 becomes 1; 500 at
// start) and the motion that counts (0 horizontal, 1 vertical, 2 both; others horizontal).
void set_mouse_scaling_PH(int millidegrees);
int get_mouse_scaling_PH();
void set_mouse_direction(int direction);
int get_mouse_direction();

// What PH asks of the window it runs in: `entered` when PH begins (the cross cursor), `left`
// when it ends (the cursor put back, the display laid out again for the whole data set). The
// program installs them at start-up; while none are installed PH changes no window.
struct PH_window_hooks {
    void (*entered)(HWND window) = nullptr;
    void (*left)(HWND window) = nullptr;
};
void install_PH_window_hooks(const PH_window_hooks& hooks);

// The PH sub-routine. PH starts only where the phase it finds can be applied: refused at an
// arrayed level the phase correction does not serve, failed without data.
[[nodiscard]] outcome PH_can_start();
int enter_PH(HWND window);  // points in the preview copy, 0 when not entered
// Leaves PH and applies the phase found (nothing to do when PH is not active). When the phase cannot
// be applied (the data set changed under PH), PH is left all the same, the totals and the log are
// left alone, and the reason is returned.
outcome exit_PH(HWND window);
int is_PH_active();
// The preview copy: the zoom region in the zoom-region layout, else at most 4096 points of the
// current vector picked at equal steps. Returns its points, 0 on failure.
int make_PH_work_copy();
void set_pivot_from_mouse(int x);
long get_pivot_point();
float get_pivot_ppm();
// The phase found since PH was entered, about the pivot, in degrees.
phase_triple get_PH_increment();
const fcomplex* get_phase_work();
int get_phase_work_points();

// Mouse and keys while PH is active (the shell hands them on, holding the mouse for the window
// between a button's down and up; y is measured from the top of the drawing area). Buttons: 0 left
// (turns A), 1 right (turns B). `fine` (Ctrl held) turns by a fifth of the configured change.
void PH_button_down(int button, int x, int y);
void PH_button_up();
void PH_mouse_move(HWND window, int x, int y, int fine);
// While PH is active it takes every key: 0, 1 and 2 choose the term the mouse turns, Q lets go of
// it, P moves the pivot to the mouse, Return leaves; any other key is none of its own. Outside PH
// the key passes.
key_outcome PH_key(HWND window, int key);

// What one paint of PH draws, apart from the device work: applies the pending mouse change to the
// preview, then gives the polyline of its real parts, the pivot line and the four text lines.
struct PH_frame {
    int draw_width = 0;
    int draw_height = 0;
    int base = 0;  // y of the zero line: plot height less the DC offset in pixels
    float data_max = 0;
    float data_min = 0;
    float vscale = 1;
};
void update_PH_preview();
// Fills x, y (room for capacity points) with the preview trace; returns the points written.
int PH_trace_polyline(const PH_frame& frame, int* x, int* y, int capacity);
// The real parts of `count` points spread over `draw_width` pixels (point i at column
// trunc(i x draw_width / count), summed in single precision) at y = base - trunc(k x re); the
// phasing views draw their copies with it. k = 0 draws the trace flat on the zero line.
void real_part_polyline(const fcomplex* v, int count, int draw_width, int base, float k, int* x, int* y);
// 1 with the pixel column of the pivot line, 0 when no line is drawn.
int PH_pivot_line_x(int draw_width, int* x);
// "A = ...", "B = ...", "C = ...", "Pivot pt = ... ppm".
void PH_text_lines(char lines[4][64]);
