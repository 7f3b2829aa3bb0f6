#include "simulation/state.h"

void reset_simulation_state() {}
