// What the read-out cursor last measured, for the data table's keys that put it into a cell: the
// ppm under the cursor (1) and under the 2D display's second axis (2), and the Hz difference
// between the cursor and the reference cursor (the coupling J).
#pragma once

// cursor 1 or 2; any other is ignored (0 when read).
void set_cursor_ppm_value(int cursor, double ppm);
double get_cursor_ppm_value(int cursor);
void set_cursor_J_value(float hz);
float get_cursor_J_value();
void reset_cursor_values();
