// The commands whose work the interpreter does itself: small edits of the current slice, moving
// through slices, planes and cubes, reading files named on the command line, processing values and
// a few settings and replies. Each is a command handler (data/command_args.h): it reads its further
// words from the tokenizer position the interpreter left behind the command word and returns 1
// done, 2 a reply stands in the command line, 0 failed.
#pragma once

#include <span>

#include "data/sub_words.h"
#include "platform/window_handle.h"

// ---- Edits of the current slice --------------------------------------------------------------
outcome test_line_1_command(HWND window, const char* word);       // 21
outcome test_line_4096_command(HWND window, const char* word);    // 2L
outcome divide_command(HWND window, const char* word);            // DIVIDE
outcome multiply_command(HWND window, const char* word);          // MULTIPLY
outcome square_root_command(HWND window, const char* word);       // RO
outcome zero_imaginaries_command(HWND window, const char* word);  // ZI
outcome zero_reals_command(HWND window, const char* word);        // ZR
outcome zero_negatives_command(HWND window, const char* word);    // ZN

// ---- Slices, planes and cubes ------------------------------------------------------------------
outcome next_slice_command(HWND window, const char* word);     // IA
outcome slice_command(HWND window, const char* word);          // Slice, SL
std::span<const sub_word> slice_sub_words();                   // SL -z: its sub-words
outcome plane_command(HWND window, const char* word);          // Plane
std::span<const sub_word> plane_sub_words();                   // Plane + / -
outcome set_x_command(HWND window, const char* word);          // SETX: slice_index
outcome set_y_command(HWND window, const char* word);          // SETY: cube_index
outcome set_z_command(HWND window, const char* word);          // SETZ: plane_index
outcome xyz_command(HWND window, const char* word);            // XZY, XYZ
outcome zero_diagonal_command(HWND window, const char* word);  // ZeroDiagonal

// ---- Files --------------------------------------------------------------------------------------
outcome get_file_A_command(HWND window, const char* word);         // GetFile, GA, OpenFile
outcome get_file_B_command(HWND window, const char* word);         // GetFileB, GB, OpenFileB
outcome get_file_C_command(HWND window, const char* word);         // GC
outcome mail_file_command(HWND window, const char* word);          // EF
outcome directory_listing_command(HWND window, const char* word);  // DI, DIR2
outcome water_line_shape_command(HWND window, const char* word);   // Water
outcome interleave_command(HWND window, const char* word);         // Interleave
outcome read_ini_command(HWND window, const char* word);           // kavoini, ini
outcome header_command(HWND window, const char* word);             // header
std::span<const sub_word> header_sub_words();                      // header ? / length
outcome save_tags_command(HWND window, const char* word);          // ST

// ---- Processing values -------------------------------------------------------------------------
// With a word the value is set; without one the processing dialog opens on its field and the log
// gets the value chosen there.
outcome line_broadening_command(HWND window, const char* word);  // LineBroadening, LB
outcome phase_A_command(HWND window, const char* word);          // PhaseA, PA
outcome phase_B_command(HWND window, const char* word);          // PhaseB, PB
outcome phase_C_command(HWND window, const char* word);          // PhaseC
outcome min_height_command(HWND window, const char* word);       // MinHt, MH
std::span<const sub_word> min_height_sub_words();                // MH -p: its sub-words

// ---- Display ------------------------------------------------------------------------------------
outcome leave_2D_command(HWND window, const char* word);          // 1D
outcome amplitude_change_command(HWND window, const char* word);  // AC
outcome reset_scale_command(HWND window, const char* word);       // S0

// ---- Settings and replies ----------------------------------------------------------------------
outcome acq_order_command(HWND window, const char* word);        // ACQORDER
outcome clipboard_command(HWND window, const char* word);        // clipboard, CB
std::span<const sub_word> clipboard_sub_words();                 // clipboard on / off
outcome expert_mode_command(HWND window, const char* word);      // ExpertMode
std::span<const sub_word> expert_mode_sub_words();               // ExpertMode on / off
outcome sleep_command(HWND window, const char* word);            // Sleep
outcome stardate_command(HWND window, const char* word);         // Stardate
outcome calculator_command(HWND window, const char* word);       // MA
outcome signal_to_noise_command(HWND window, const char* word);  // SN
