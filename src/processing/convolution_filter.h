// Reference deconvolution of the current vector: the convolution filter made from one line of the
// spectrum (CF, XL), applied to the data set (CA), shown (CV), copied to and from the data (DB,
// BD) and kept in a file; and the CL reference lines of the 1D display.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/state.h"

// The filter (convolution_filter, convolution_filter_size: 0 and null when there is none; after
// CF the real parts hold the filter and the imaginary parts the reference FID it was made from) is
// processing state (processing/state.h).

// DB: copies n points into the filter buffer (made to n points). 1, or 0 after a message.
int data_to_filter_buffer(const fcomplex* v, long n);
// BD: copies the buffer back into v; failed after a message when there is none or its size differs.
outcome filter_buffer_to_data(fcomplex* v, long n);
// 1 when a filter was freed, 0 when there was none.
int free_convolution_filter();

// XL: keeps the line at the tallest point of the zoom region, centred at n/2, everything else 0;
// done, or why not.
outcome extract_line(HWND window, fcomplex* v, long n);
// CF: the filter from the line at the tallest point of the zoom region and LB; v keeps its points.
// Done, or why no filter was made (no data, no memory, a line without a positive maximum).
outcome calc_convolution_filter(HWND window, fcomplex* v, long n);
// CA: multiplies every vector of the data set (levels 0 to 3) by the filter's real parts.
outcome apply_convolution_filter();
// CV: the filter into v.
outcome view_convolution_filter(fcomplex* v, long n);

// The filter file: the points as little-endian 32-bit float pairs, no header. 1 done, 0 failed.
int write_convolution_filter(const char* path);
int read_convolution_filter(const char* path, long n);
// The same through the file choosers of the main menu.
int save_convolution_filter(HWND window);
int get_convolution_filter(HWND window);

// The CL lines: 1 while shown.
int get_CL_flag();
int set_CL_on(HWND window);
int set_CL_off(HWND window);

// Command handlers: CF, CA, CV, DB, BD, XL and CL.
outcome cf_command(HWND window, const char* word);
outcome ca_command(HWND window, const char* word);
outcome cv_command(HWND window, const char* word);
outcome db_command(HWND window, const char* word);
outcome bd_command(HWND window, const char* word);
outcome xl_command(HWND window, const char* word);
outcome cl_command(HWND window, const char* word);
