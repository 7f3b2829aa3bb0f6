// Rows a writer of a native file hands to the read of that file that follows at once: the import
// writes its output and keeps the rows it merged, and reading the output takes them instead of
// reading the file's data block again. The rows are only taken while the file is the one they were
// written to (same file, size and last-write time) and reading it would give these very points;
// otherwise the file is read as always.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/memory.h"

// Keeps `rows` (a table of `count` rows of `n` points made by alloc_cvmx or in the same way: each
// row and the table freed on their own, the table ended by a null entry) as the data block of the
// native file `path`, whose first point lies at byte `data_offset`. The rows are the points in
// memory order, as written, and every point of the file is a finite number (the read that takes
// them counts none that is not). An earlier hand-over is dropped. Ownership passes here; the rows are
// freed when the path cannot be looked at.
void hand_over_rows(fcomplex** rows, long count, long n, const char* path, int64_t data_offset);

// Frees rows handed over and not taken (reset_data_state too).
void drop_handed_rows();

// The handed rows as the first `needed` rows of `n` points of the data block at `data_offset` of
// the file open in `stream`; the rows after them are freed. Null (the rows stay handed) when no
// rows are handed for that file, its data or its size changed since, the shape differs, or the
// byte order of reading would not give back what was written. The caller owns the table.
fcomplex** take_handed_rows(std::FILE* stream, int64_t data_offset, long needed, long n);
