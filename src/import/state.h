// The import's state as a whole: puts the import settings and the names of the last import back
// to the values the program starts with, which lets test programs run their cases in any order.
#pragma once

// No names of a last import, the import settings at their defaults, no test format or clock.
void reset_import_state();
