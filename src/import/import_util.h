// Helpers that the translators share beyond those of the data model.
#pragma once

// The frequency of point i of n points whose centre is `centre` and whose span is `width`:
// centre - ((n / 2 + 0.5) - i) x width / (n - 1), n / 2 a real division, stored in `result` as a
// float. 0, leaving `result` alone, for n = 1.
int point_to_frequency(int i, int n, float centre, float width, float* result);
