// The display as a vector picture for other programs: an enhanced metafile to the clipboard or a
// file, a standard metafile to the clipboard, or a standard metafile to a file with or without the
// placeable header. Every picture is the paint dispatcher recorded against a reference device,
// the screen or (so that it carries printer fonts, pens and proportions) the printer.
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// The clipboard's names for the two forms.
inline constexpr const char* CLIPBOARD_STANDARD_METAFILE = "image/x-wmf";
inline constexpr const char* CLIPBOARD_ENHANCED_METAFILE = "image/x-emf";

// An enhanced metafile of the display, against the printer when `use_printer` (asking for one
// when none is held; without one, the screen); into `file_name`, or onto the clipboard when it is
// null. 1, or 0 when it could not be made or written.
int write_enhanced_metafile(HWND window, const char* file_name, int use_printer);
// A standard metafile of the display against the printer when one can be had; onto the clipboard
// when `file_name` is null (the exit then asks whether it is to stay), else into that file, after
// the 22-byte placeable header when `placeable`. 1, or 0.
int save_metafile(HWND window, const char* file_name, int placeable);

// The frame of an enhanced metafile in hundredths of a millimetre, for a reference of the given
// pixels and millimetres: one fifteenth wider against the printer.
dc_rect enhanced_metafile_frame(int width_px, int height_px, int width_mm, int height_mm, int line_height,
                                int printer);

// The command metafile [enhanced_standard_clipboard | enhanced_printer_clipboard].
outcome metafile_command(HWND window, const char* word);
std::span<const sub_word> metafile_sub_words();

// At exit: when a standard metafile was put on the clipboard, asks whether it is to stay there.
// The answer, or 0 when nothing was asked.
int keep_clipboard_prompt();
// 1 once a standard metafile was put on the clipboard.
int is_metafile_on_clipboard();
// Nothing on the clipboard of ours, as at start.
void reset_metafile_state();
