// Automatic integration: the shown region of the current 1D slice is cut into equal segments; the
// segments whose spread or area stands out from the quietest one are marked, runs of marked
// segments holding a point above the peak threshold (MH) become integrals, widened by two segments
// on either side; integrals that straddle 0 ppm are dropped and the smallest kept one reads 1. In the
// zoom layout the integrals already set are kept, and no new one shares a point with them.
#pragma once

#include <cstdint>
#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

struct AI_segment {
    int32_t marked = 0;       // taken as signal
    int32_t above = 0;        // some point lies above the peak threshold
    int32_t marked_copy = 0;  // set with marked
    int32_t start = 0;        // first point
    int32_t end = 0;          // last point
    float min = 0, max = 0;   // smallest and largest real value
    float sd = 0;             // standard deviation of the real values (divisor n - 1)
    float sum = 0;            // sum of the real values
};

// The typed command AI / AutoIntegrate: done (some words with a reply), or refused (a word not of
// ours) or failed with the reason.
outcome AI_command(HWND window, const char* word);
// AI's sub-words, which AI dispatches from.
std::span<const sub_word> AI_sub_words();
// Runs over `n` points of `data` (the zoom region in the zoom layout). 1 when at least one
// integral was found before the 0-ppm pass, else 0 (also for a null vector, too few points or
// short memory).
int auto_integrate(const fcomplex* data, int n);
// Fills min and max of `record` over a..b; 1 when some real value lies above the peak threshold.
int AI_segment_stats(const fcomplex* data, int a, int b, AI_segment* record);

// The table of the last run (null before the first) and its segment count.
const AI_segment* get_AI_segment_table();
int get_AI_segment_count();
void free_AI_segments();

void set_AI_segments(int n);  // values below 4 are ignored
int get_AI_segments();
void set_AI_show(int on);
int get_AI_show();

// Start values: 256 segments, overlay off, no table.
void reset_AI_state();
