// The acquisition-parameter dialogs: "AcquisitionBox" for one- and two-dimensional data,
// "AcquisitionBox3D" and "AcquisitionBox4D". They edit headerA and the dimension labels in place;
// OK keeps the edits (a changed point count is put back with a warning), Cancel puts back what the
// dialog found, "&UH and Exit" also rewrites File A's header (and reads File A back when a point
// count changed). A command opens the dialog on one field by setting that field's pending focus
// first; the dialog that has the field takes the flag when it opens.
#pragma once

#include "display/axes.h"
#include "platform/window_handle.h"

// Pending-focus selectors: each marks one field to be focused when a dialog that has it opens.
void select_acq_UID();
void select_acq_CO();
void select_acq_SV();
void select_acq_US();
void select_acq_DA();
void select_acq_F1();
void select_acq_F2();
void select_acq_F3();
void select_acq_W1();
void select_acq_W2();
void select_acq_W3();
void select_acq_O1();
void select_acq_O2();
void select_acq_O3();
void select_acq_O4();
void select_acq_NA();
void select_acq_EX();
void select_acq_PW();
void select_acq_PD();
void select_acq_SL();
void select_acq_Plane();
// Clears every pending focus (a new session, a test).
void clear_acq_focus();

// Runs the template the data's dimensions call for (4D, then 3D, else the 1D/2D one); on OK or
// "&UH and Exit" asks for the redraw and gives 1, on Cancel 0.
int AcquisitionBox_open(HWND window);
// Runs the 1D/2D template whatever the dimensions; 1 OK or "&UH and Exit", 0 Cancel.
int run_AcquisitionBox(HWND window);
// The display's axes ask here when a sweep width or spectrometer frequency is missing: the 1D/2D
// template, focused on that field.
int acquisition_box_for_axis(HWND window, acquisition_field field);

// The "TimeArray" dialog on the 64 entries of headerA's d1_list; Cancel puts them back. 0 always.
int open_TimeArray_box(HWND window);
