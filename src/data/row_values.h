// The per-row values of a set (the D1 list: row k's delay) follow their rows through every cut,
// selection and reorder of the rows of dimension 2.
#pragma once

#include "data/cdff_header.h"

// After a cut that keeps `count` rows from row `first` on, row k takes row first + k's value; a
// row whose source lies past the list has none (0).
void cut_row_values(cdff_header& header, long first, long count);
// Rows `first` to first + count - 1 made into one row (a sum, a projection, an average): the one
// row takes their value where all of them share it, and none (0) where they differ.
void merge_row_values(cdff_header& header, long first, long count);
// The rows in reversed order, `group` rows at a time (1, or 2 for the pairs of a pairwise set,
// each pair's rows kept in their order): each row takes the value of the row it now holds; a row
// whose source lies past the list has none (0).
void reverse_row_values(cdff_header& header, long rows, long group);
// Rows 2k and 2k + 1 become row k (k below `pairs`): each row takes its pair's value. False, with
// nothing changed and `pair` set to the first such pair (0-based), when the two rows of a pair
// hold different values: the row made of them has no one value.
bool pair_row_values(cdff_header& header, long pairs, long* pair);
// Two sets of `rows` rows interleaved (row 2k from the first, 2k + 1 from the second): each row
// takes the value it had in its own set.
void interleave_row_values(cdff_header& header, const float* first, const float* second, long rows);
