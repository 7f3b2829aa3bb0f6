/*
 * Resets the simulation by calling the reset of one part after another. A part that gains state of
 * its own needs its reset called here, or its values carry over into the next run.
 */
#include "simulation/state.h"

#include "simulation/archive_db.h"
#include "simulation/molecules.h"
#include "simulation/ns_mode.h"
#include "simulation/shift_search.h"
#include "simulation/shim_model.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"
#include "simulation/vspec.h"
#include "simulation/water.h"

void reset_simulation_state() {
    reset_spin_system_state();
    reset_simulation_file_state();
    reset_NS_mode_state();
    reset_archive_state();
    reset_water_state();
    reset_molecule_state();
    reset_shift_search_state();
    reset_vspec_state();
    reset_shim_model_state();
}
