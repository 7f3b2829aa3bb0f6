// The bucket table of a 1D spectrum for pattern comparison: the ppm axis cut into buckets of a
// fixed width from high to low ppm, the real parts summed in each, the regions a histogram
// template names dropped, the kept buckets scaled to a total of 10000 and written as a two-column
// text file.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

struct histogram_bucket {
    double width = 0;  // the descriptor size when it was made
    double scale = 1.0;
    double raw_sum = 0;   // sum of the real parts of its points
    double value = 0;     // the raw sum, after normalisation the scaled value
    double position = 0;  // ppm of its first point, its upper edge
    histogram_bucket* next = nullptr;
};

struct histogram_region {
    double upper = 0, lower = 0;  // ppm, upper not below lower
    histogram_region* next = nullptr;
};

// The typed command histogram / HI [template [output]]: done (some words with a reply), or refused
// or failed with the reason.
outcome do_histogram(HWND window, const char* word);

// 1 when read, 0 after a warning.
int read_histogram_template(const char* file_name);
// The buckets of the current slice (any list before is freed); 1, or 0 when memory is short.
int build_histogram_list();
// 1, or 0 when the list is empty or the kept sum is 0.
int normalize_histogram_list();
// 1 when a bucket starting at `ppm` is dropped: outside the include range or inside an Eliminate
// region.
int is_point_excluded(double ppm);
// The table into `path`, or into a file asked with the save dialog when `path` is empty. 1, or 0
// after a warning.
int write_histogram_file(HWND window, const char* path);

// List upkeep: the adders warn "Could not allocate memory in histogra" and return 0 when memory
// is short; free_histogram_list returns non-zero when it released something.
int add_histogram_bucket(double width, double raw_sum, double position);
int free_histogram_list();
int add_histogram_region(double a, double b);
int free_histogram_regions();

const histogram_bucket* get_histogram_list();
// The bucket width in ppm (kept from run to run; 0.04 when not positive at the start of a run).
double get_descriptor_size();

// Both lists freed, the width 0.04 and no include range.
void reset_histogram_state();
