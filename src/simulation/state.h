// The simulation's state as a whole: the simulation's globals that other files read or write, and
// the reset that puts them back to the values the program starts with, which lets test programs
// run their cases in any order. What a part keeps to itself lives in its own file and comes back
// through the part's reset, which reset_simulation_state calls.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "data/memory.h"

// ---- The archive database (archive_db.h) --------------------------------------------------------

// The fields of the record in NDB_record: lines 1 to 10.
struct ndb_fields {
    std::string record, user, date, name[3], comment, formula, nucleus[4], file_name;
    bool operator==(const ndb_fields&) const = default;
};

// The search criteria; they stay from one search to the next.
struct ndb_criteria {
    std::string user, date, file_name, name, formula, comment, nucleus[4];
    std::string shift[3], plus[3], minus[3];
    bool operator==(const ndb_criteria&) const = default;
};

extern std::vector<std::string> NDB_record;  // the lines of the record read last
extern ndb_fields NDB_fields;
extern ndb_criteria NDB_criteria;

// ---- The chemical-shift searches (shift_search.h) -----------------------------------------------

// One hit. `query` is the pattern searched (pattern hits only); `key` the row's first field
// (empty for name hits); `shift` 0 for name hits, which hold the formula and the name of the names
// table's row they were found in.
struct shift_hit {
    std::string query;
    std::string key;
    float shift = 0.0f;
    std::string reference;
    std::string formula, name;
};

// The hits of the latest search in the order found: the main table's rows, then the user table's.
extern std::vector<shift_hit> hit_list;
// The bounds of the latest range search, smallest first.
extern double range_low, range_high;

// ---- The water simulation (water.h) -------------------------------------------------------------

struct water_state_t {
    float freq = 0.0f;        // Hz, the triplet's centre below O1
    float lifetime = 0.002f;  // s, the protons' lifetime
    float linewidth = 48.0f;  // Hz, full width of each line
    float amp = 20.0f;        // an outer line's amplitude (the centre has twice it)
    float dc_offset = 0.1f;   // fraction of the plot height the drawing is raised by
    float coupling = 80.0f;   // Hz
    int show = 0;
    float standard_deviation = 0.0f;
    std::vector<fcomplex> data;  // the simulated spectrum; empty when there is none
    bool operator==(const water_state_t&) const = default;
};
extern water_state_t water_state;

// ---- The shimming simulator's model (shim_model.h) ---------------------------------------------

constexpr int SHIM_ORDERS = 9;

// One record of the model. `shim_model` uses every field; `magnet_gradients` only `setting` (the
// magnet's own error of each order) and `level` (the highest order a challenge disturbs).
struct shim_model_record {
    int32_t setting[SHIM_ORDERS] = {};
    int32_t increment[SHIM_ORDERS] = {};  // step of one key press, times `sensitivity`
    float coefficient[SHIM_ORDERS] = {};  // Hz per unit (Z0), Hz per unit per mm^n (Zn)
    int32_t lock_level = 0;
    int32_t previous_lock_level = 0;
    int32_t fid_area = 0;
    int32_t previous_fid_area = 0;
    int32_t sensitivity = 0;      // 1 to 10
    float line_width = 0.0f;      // Hz
    float sample_length = 0.0f;   // mm
    float sweep_width = 0.0f;     // Hz
    int32_t minisamples = 0;      // sample points per mm
    int32_t points = 0;           // complex points of FID and spectrum, a power of two
    int32_t level = 0;            // highest order automatic shimming adjusts / a challenge randomises
    int32_t scale_position = 0;   // vertical scroll units
    float vertical_scale = 0.0f;  // 2^(scale_position / 100)
    float spectrum_maximum = 0.0f;
    bool operator==(const shim_model_record&) const = default;
};

extern shim_model_record shim_model;
extern shim_model_record magnet_gradients;

// The FID and spectrum (`points` complex values each, null before the first build).
extern fcomplex* QEL_FID;
extern fcomplex* QEL_spectrum;
// One flag per order: the next profile rebuilds that order's term (and clears the flag).
extern int32_t term_changed[SHIM_ORDERS];
// 1 the spectrum picture, 2 the FID picture; also chooses the metric.
extern int32_t QEL_display_type;

// The timed challenge.
struct shim_challenge {
    std::time_t start_time = 0;  // 0 when no challenge runs
    int32_t elapsed_seconds = 0;
    int32_t start_lock_level = 0;  // the uniform field's lock level when the challenge began
    int32_t stop_lock_level = 0;   // the lock level when the clock stopped
    float lock_recovery_ratio = 0.0f;
    int16_t answer_display = 0;
    int32_t random_magnitude = 1000;  // bound of the magnet's random errors
    bool operator==(const shim_challenge&) const = default;
};
extern shim_challenge QEL_challenge;

// The model's references, taken at the first build.
struct shim_references {
    float FID_area = 0.0f;      // raw FID area of the uniform field
    float lock_maximum = 0.0f;  // raw spectrum maximum of the uniform field
    float spectrum = 0.0f;      // the pictures' normaliser once frozen
    int16_t spectrum_frozen = 0;
    bool operator==(const shim_references&) const = default;
};
extern shim_references QEL_references;

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_SIMULATION_RESET_GLOBALS(X)                                               \
    X(NDB_record) X(NDB_fields) X(NDB_criteria) X(hit_list) X(range_low) X(range_high) \
    X(water_state) X(shim_model) X(magnet_gradients) X(QEL_FID) X(QEL_spectrum)        \
    X(term_changed) X(QEL_display_type) X(QEL_challenge) X(QEL_references)
// clang-format on

// Every global above and every part's own state back to the start: no record read, no criteria,
// no hits, the water simulation's defaults, the shimming model empty with no buffers.
void reset_simulation_state();
