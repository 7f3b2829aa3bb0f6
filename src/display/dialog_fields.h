// Numbers in the fields of the display's dialogs: written with a printf format, read back as the
// user typed them (at most 80 characters; a text that does not parse reads as 0, as atof does).
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

void set_field_real(HWND dialog, int id, const char* format, double value);
// An index shown as "% 6ld".
void set_field_long(HWND dialog, int id, long value);
// A whole number as it is, "%ld".
void set_field_int(HWND dialog, int id, long value);
std::string get_field_text(HWND dialog, int id);
double get_field_real(HWND dialog, int id);
// A whole number as typed; one beyond the int32 range is held at its end.
int32_t get_field_int(HWND dialog, int id);
