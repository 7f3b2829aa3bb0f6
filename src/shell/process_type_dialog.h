// PT / ProcessType and the PROCESSTYPE dialog over a header's process type.
#pragma once

#include "data/cdff_header.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// PT on `header`: no word opens the dialog (Cancel fails the command); one of the eight process
// types, in any case, is stored as typed; anything else is refused with the list of types.
outcome process_type_command(HWND window, cdff_header& header);
// Opens PROCESSTYPE on `header`: a click stores its type at once, a 1D type on a data set of
// more dimensions is given a proposal on opening. OK keeps the last type, asks for a redraw and
// returns 1; Cancel (or a dialog gone without an answer) puts the opening text back and returns 0.
int process_type_dialog(HWND window, cdff_header& header);
