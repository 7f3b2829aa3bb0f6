// The simulation's state as a whole: back to the values the program starts with, which lets test
// programs run their cases in any order.
#pragma once

// The commands of this subsystem put their globals back here as they land.
void reset_simulation_state();
