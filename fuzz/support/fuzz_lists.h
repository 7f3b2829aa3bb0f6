// The owners of the lists a native file carries (peak list, integrals, Meta Objects, notes,
// inserts, buffers), installed as the program's start-up installs them, so that the native targets read
// those sections too, and their state put back after each input.
#pragma once

namespace kavo_fuzz {

// Installs the owners once and puts the data set, the lists and the display back to start values.
void fresh_native_state();

}  // namespace kavo_fuzz
