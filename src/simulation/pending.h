// Entries of the simulation that the rest of the program calls before the simulation builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (not active); ending or clearing what cannot exist
// yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: shim simulator, molecules ------------------------------
int is_QEL_active();
void set_QEL_vertical_scale(int position);

// ---- Sub-routine modes of the simulation: their tables' operations, Return and leaving -----------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// Shim simulator
void exit_shim_sim_mode(HWND window);
void adjust_shim_by_key(int key);
int get_shim_sim_answer_display();
void set_shim_sim_answer_display(int on);
int is_Z1_profile_active();
void begin_Z1_profile();
void end_Z1_profile();
void remove_Z1_profile();
void negative_Z1_profile();
void positive_Z1_profile();
void randomize_shim();
void do_people_type_shimming(HWND window);
void do_CompUshim(HWND window);
void shim_sim_edit_parameters(HWND window);
void set_shim_sim_display_type(int type);  // 1 spectrum, 2 FID
void shim_sim_set_gradients(HWND window);
void shim_sim_set_increments(HWND window);
void zero_magnet_gradients();

// ---- Key road and shut-down: shim simulator, molecules, water, searches ----------------------------
int is_shim_sim_active();
void decrease_shim_sensitivity();
void increase_shim_sensitivity();
void free_QEL_buffers();

// ---- What the paint dispatcher and the 1D painter draw of the simulation: nothing while no
// simulation, molecule or shim model exists, with every switch off.
void draw_QEL_picture(HWND window, DC& dc, int width, int height);
