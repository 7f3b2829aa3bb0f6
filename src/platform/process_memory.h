// How the process keeps the memory it frees.
#pragma once

// Memory freed by one command stays with the process for the next one: a data set's rows, a
// zero-filled copy or an undo restore then reuse pages the process already has instead of asking
// the system for fresh ones, which are filled a page at a time and cost far more than the work
// done in them. Rows up to 32 MB come from the reused heap; up to 256 MB free at its top is kept.
// Called once when the program starts.
void keep_freed_memory();
