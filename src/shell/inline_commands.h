// The commands whose work the interpreter does itself: small edits of the current slice, moving
// through slices, planes and cubes, reading files named on the command line, processing values and
// a few settings and replies. Each is a command handler (data/command_args.h): it reads its further
// words from the tokenizer position the interpreter left behind the command word and returns 1
// done, 2 a reply stands in the command line, 0 failed.
#pragma once

#include "platform/window_handle.h"

// ---- Edits of the current slice --------------------------------------------------------------
int test_line_1_command(HWND window, const char* word);       // 21
int test_line_4096_command(HWND window, const char* word);    // 2L
int divide_command(HWND window, const char* word);            // DIVIDE
int multiply_command(HWND window, const char* word);          // MULTIPLY
int square_root_command(HWND window, const char* word);       // RO
int zero_imaginaries_command(HWND window, const char* word);  // ZI
int zero_reals_command(HWND window, const char* word);        // ZR
int zero_negatives_command(HWND window, const char* word);    // ZN

// ---- Slices, planes and cubes ------------------------------------------------------------------
int next_slice_command(HWND window, const char* word);     // IA
int slice_command(HWND window, const char* word);          // Slice, SL
int plane_command(HWND window, const char* word);          // Plane
int set_x_command(HWND window, const char* word);          // SETX: slice_index
int set_y_command(HWND window, const char* word);          // SETY: cube_index
int set_z_command(HWND window, const char* word);          // SETZ: plane_index
int xyz_command(HWND window, const char* word);            // XZY, XYZ
int zero_diagonal_command(HWND window, const char* word);  // ZeroDiagonal

// ---- Files --------------------------------------------------------------------------------------
int get_file_A_command(HWND window, const char* word);         // GetFile, GA, OpenFile
int get_file_B_command(HWND window, const char* word);         // GetFileB, GB, OpenFileB
int get_file_C_command(HWND window, const char* word);         // GC
int mail_file_command(HWND window, const char* word);          // EF
int directory_listing_command(HWND window, const char* word);  // DI, DIR2
int water_line_shape_command(HWND window, const char* word);   // Water
int interleave_command(HWND window, const char* word);         // Interleave
int read_ini_command(HWND window, const char* word);           // kavoini, ini
int header_command(HWND window, const char* word);             // header
int save_tags_command(HWND window, const char* word);          // ST

// ---- Processing values -------------------------------------------------------------------------
// With a word the value is set; without one the processing dialog opens on its field and the log
// gets the value chosen there.
int line_broadening_command(HWND window, const char* word);  // LineBroadening, LB
int phase_A_command(HWND window, const char* word);          // PhaseA, PA
int phase_B_command(HWND window, const char* word);          // PhaseB, PB
int phase_C_command(HWND window, const char* word);          // PhaseC
int min_height_command(HWND window, const char* word);       // MinHt, MH

// ---- Display ------------------------------------------------------------------------------------
int leave_2D_command(HWND window, const char* word);          // 1D
int amplitude_change_command(HWND window, const char* word);  // AC
int reset_scale_command(HWND window, const char* word);       // S0

// ---- Settings and replies ----------------------------------------------------------------------
int acq_order_command(HWND window, const char* word);        // ACQORDER
int clipboard_command(HWND window, const char* word);        // clipboard, CB
int expert_mode_command(HWND window, const char* word);      // ExpertMode
int sleep_command(HWND window, const char* word);            // Sleep
int stardate_command(HWND window, const char* word);         // Stardate
int calculator_command(HWND window, const char* word);       // MA
int signal_to_noise_command(HWND window, const char* word);  // SN
