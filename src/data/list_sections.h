// The lists that travel in the "##$" sections of a type-3 header, reached through their owners:
// peak list, integrals and buffers (analysis), Meta Objects, notes and inserts (display).
// Each writer writes its whole section at the stream's position; each reader is called with the
// stream just after the section's first line and reads up to the section's end line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/window_handle.h"

// Analysis: peak list, integrals, buffer list.
int16_t has_peak_list();
int16_t write_peak_list(std::FILE* file, int16_t mode);  // mode 1: the "##$PEAKLIST" form
int read_tailer_peak_list(HWND owner, std::FILE* file);
int16_t have_integrals();
int write_integrals(std::FILE* file, int style);  // style 1: the "##$INTEGRALS" form
int read_JCAMP_INTEGRALS_section(std::FILE* file);
int get_save_with_buffers();  // saving the buffer list with the data is on
int has_buffers();
int write_buffer_keywords(std::FILE* file);  // one "##$BUFFER=n=key=value" line per field
int clear_buffers();
void set_buffer_data_pending(int pending);
// `rest`: what follows "##$BUFFER=" on its line: buffer number, key and value joined by "=".
int read_buffer_keyword(char* rest);

// Display: Meta Objects, notes, inserts, and the frequency of a point.
int16_t has_Meta_list();
int16_t write_Meta_list(std::FILE* file, int mode);  // mode 1: the "##$MO_LIST" form
int read_Meta_list(std::FILE* file, int mode);
int has_notes();
int write_notes(std::FILE* file);
int read_notes(HWND owner, std::FILE* file);
int has_inserts();
int write_inserts(std::FILE* file);
int read_inserts(HWND owner, std::FILE* file);
