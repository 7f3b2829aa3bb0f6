// The signal-to-noise ratio of the zoom region and the receiver noise figure from two noise
// recordings (a resistor at room temperature and one in liquid nitrogen).
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Largest real part of the zoom region / noise_rms(v, n) / 2; 0 when the zoom region reaches past
// the vector or holds no point, or when the vector has no noise.
float signal_to_noise(const fcomplex* v, long n);

// NoiseFigure/NF [warm file] [cold file]: with both names the figure from those files; with one,
// a reply; with none, the two files are chosen in the file dialog. 1, 2 (reply appended) or 0.
outcome do_noise_figure(HWND window);
// Opens the warm recording, then the cold one (which stays the data set), and shows the noise
// figure -1.279 - 10 log10(1 - C^2/W^2) with both standard deviations. Done when shown, else the
// failure of the file that did not open.
outcome noise_figure(HWND window, const char* warm, const char* cold);
outcome noise_figure_command(HWND window, const char* word);
// Forgets the two recordings named last.
void forget_noise_figure_files();
