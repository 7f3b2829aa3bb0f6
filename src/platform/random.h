// The program's own pseudo-random numbers. The C library's rand differs from system to system;
// this generator gives the same draws for a seed everywhere: the classic 15-bit linear congruence
// (state x 214013 + 2531011 modulo 2^32, the draw is bits 16 to 30 of the new state, 0 to 32767).
// Like srand and rand, the state is 1 until the program seeds it.
#pragma once

#include <cstdint>

inline constexpr int RANDOM_MAX = 32767;

// One stream of draws, for code that keeps its own.
struct random_stream {
    uint32_t state = 1;
    void seed(uint32_t value) { state = value; }
    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
};

// The program's one shared stream (srand and rand).
void seed_random(uint32_t seed);
int next_random();
// Back to the unseeded state 1 (the platform's state reset).
void reset_random();
