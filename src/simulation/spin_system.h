// The spin system of the NS simulation: 2 to 12 coupled spin-1/2 nuclei given by their chemical
// shifts and coupling constants, the transitions of its high-resolution spectrum, that spectrum
// digitised on the axis of the current data set, a simulated FID, and the misfit between
// simulation and measurement.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Capacity of the transition list, and of the list of connected basis pairs of one block pair.
inline constexpr int BI_MAX = 8192;
inline constexpr int MAX_SPINS = 12;
inline constexpr int MIN_SPINS = 2;

struct spin_system {
    int32_t rejected_count;  // transitions of the last calculation below threshold
    int32_t overflow_count;  // transitions at or above threshold that found the list full
    int32_t block_size;      // basis states of the block being calculated
    int32_t previous_block_size;
    int32_t spins;  // 2 to 12
    float shift_ppm[MAX_SPINS];
    float coupling_hz[MAX_SPINS][MAX_SPINS];  // symmetric; every writer stores both halves
    char nuclei[MAX_SPINS + 1];               // one letter per spin; equal letters are strongly coupled
    char blank_text[5];                       // shown in dialog cells of spins and pairs beyond `spins`
    float threshold;                          // smallest intensity kept
    float line_width;                         // full width at half height, Hz
    int32_t points;                           // points of the digitised spectrum
    float sweep_width;                        // Hz
    float low_edge;                           // Hz, low edge of the window
    float scale;                              // factor on intensities when digitised or drawn
    float spectrometer_mhz;                   // turns ppm into Hz for every spin
    int32_t transition_count;                 // 0 to BI_MAX; falling frequency after a calculation
    float transition_hz[BI_MAX];
    float transition_intensity[BI_MAX];
};

// The one record, or null before NS was first entered.
spin_system* get_spin_system();
// Fills the record (creating it on the first call) with its start values: 2 spins "HH",
// shifts and couplings 0, line width 0.25 Hz, threshold 0.0001, scale 10000, a window of 500 Hz
// from 0 Hz. Without a data set (show.cvNMRdata null) dimension 1 of `header` first gets 100 MHz;
// the record then takes that frequency. Returns the record.
spin_system* init_spin_system(cdff_header& header, const show_record& shown);

// Eigen-solver of the calculation: 0 Jacobi, 1 Householder + QL (the start value).
int get_NS_solver();
void set_NS_solver(int solver);

// The digitised spectrum: `points` complex points (only the real parts are used), held while NS is
// active. allocate_NS_digitized frees any old one first; 0 when memory is short.
fcomplex* get_NS_digitized();
int allocate_NS_digitized(long points);
void free_NS_digitized();

// Recomputes the transition list from the record and redigitises, drawing its progress on
// `window`. Done; failed (after a message) or cancelled when the abort key stopped it (the
// transitions collected so far stay, the spectrum is not redigitised). A full list is merged to make
// room; lines that still find none fail the calculation with their count and share of the
// intensity (overflow_count), never silently.
outcome NS_calculate(HWND window);
// Orders the list by falling frequency, then merges each line closer than line_width / 10 to the
// last line kept into it (the higher frequency stays, the intensities add up).
void sort_merge_transitions(spin_system& s);
// The real parts of the digitised spectrum: scale x the sum of every transition's Lorentzian at
// each point's frequency. 0 (nothing changed) when there is no digitised spectrum.
int digitize_NS_spectrum();
// Overwrites the n points of `fid` with the FID of the transitions inside the window, decaying
// with the line width, over the points of dimension 1 of headerA (any further points stay 0); all
// zero when the line width is not above 0.
void synthesize_NS_FID(fcomplex* fid, long n);
// sqrt(sum (d - s)^2) / sqrt(sum d^2) over the zoom region (display layout 3) or all points, d the
// measured and s the digitised spectrum; sqrt(sum (d - s)^2) when the measured one is all zero.
float NS_normalized_variance();

// Warns that the simulation's spectrometer frequency differs from the data's by more than 1%.
void NS_SF_warning();

// The record and the NS state at their start values (no record, no digitised spectrum).
void reset_spin_system_state();
