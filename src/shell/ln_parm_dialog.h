// LN_Parm, the parameters of linear prediction that LN asks (registered with the processing at
// start).
#pragma once

#include "platform/window_handle.h"

// Shows the dialog on LNpts, LNmdim, LNnsig and LNdirection; every change is stored at once, as
// typed. OK gives 1; Cancel (or a dialog gone without an answer) puts the four values back and
// gives 0.
int show_LN_Parm(HWND window);
