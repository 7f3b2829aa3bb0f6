// Stand-ins for services of other subsystems that the import front end uses and whose owners have
// not landed yet. Each definition is weak, so the owner's real one takes over once it is linked.
#pragma once

// Display: 1 while the quick-display buffer holds the current data; whatever replaces the data
// sets it to 0 so that the next drawing refills the buffer.
extern int quick_display_filled;
