// Edge spectra of the 2D display: up to four 1D spectra along the edges of the map, at the top and
// bottom on the dimension-1 scale, at the left and right on the dimension-2 scale. Each is either
// a skyline of the current data set (the largest real value met along the other dimension) or the
// first slice of another native data file. An edge spectrum keeps its own frequency scale and is
// placed by chemical shift under the displayed range, so a file with another number of points,
// sweep width or offset still lines up. Also the IP_DISPLAY dialog (EP): the amplitudes of the
// four spectra and the margins of the 2D plot.
#pragma once

#include <vector>

#include "data/cdff_header.h"
#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// The four sides, in the order of the commands P1 to P4 and of the proj side words.
enum projection_edge { EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM, EDGE_LEFT };

// Longest file name an edge spectrum keeps (with its terminator).
constexpr int EDGE_NAME_SIZE = 260;

struct edge_projection {
    int shown = 0;      // drawn while 1
    int from_file = 0;  // values read from a file (kept while hidden)
    int clip_on = 0;    // heights held to a tenth of the plot
    char file_name[EDGE_NAME_SIZE] = {};
    std::vector<float> values;  // empty when neither computed nor loaded
    float sweep_width = 0;      // Hz, of the spectrum's own scale
    float offset_hz = 0;        // Hz
    float frequency_mhz = 0;    // MHz
    int point_count = 0;
    float max_value = 0;  // at least 0
    float min_value = 0;  // at most 0
    float amplitude = 0;  // set to 1 when computed or loaded while not above 0
};

edge_projection* get_top_projection();
edge_projection* get_bottom_projection();
edge_projection* get_left_projection();
edge_projection* get_right_projection();
edge_projection* get_edge_projection(projection_edge edge);

// The skyline of the current data set on that side; 1, or 0 when it could not be allocated (the
// side is unchanged) or a slice could not be had (the values so far remain).
int compute_projection(projection_edge edge);
// Sets the shown flag. On without a file and without values computes the skyline; off without a
// file frees the values so that the next switch-on computes them afresh.
void show_edge_projection(projection_edge edge, int shown);
int is_projection_shown(projection_edge edge);
void toggle_clip_top_projection();
void toggle_clip_bottom_projection();
void toggle_clip_left_projection();
void toggle_clip_right_projection();
// Check marks of the 2D display's menu from the shown and clip flags (when that menu is up).
void check_projection_menu();
// Frees the values of all four sides and clears their file flags; the shown flags stay. Non-zero
// when anything was freed.
int clear_projections();
// Reads the first slice of a native data file into the side: `name`, or with none the one the
// open-file dialog gives (Cancel: 0). 1 when read; a file that cannot be opened beeps and says so.
int load_edge_projection(HWND window, projection_edge edge, const char* name);

// Draws every shown side that holds values around `plot` (called by the 2D display after the map).
void draw_projections(const view_context& view, HWND window, DC& dc, const dc_rect& plot);

// Commands. P1 to P4 (edge in `argument`): toggle the side; proj: -side -on/-off [file name].
outcome toggle_projection_command(HWND window, projection_edge edge);
outcome projection_command(HWND window, const char* word);
// EP: the IP_DISPLAY dialog, only while the 2D display is on (else refused).
outcome IP_display_command(HWND window);
void IP_display_dialog(HWND window);

// All four sides and the last picked name back to their start values.
void reset_projections_state();
