// Vectors of floats the compiler keeps in the processor's vector registers, and the choice of the
// wider registers at run time. A hot loop is written once as a template over the number of lanes;
// its four-lane copy runs on every processor, its eight-lane copy (built with
// [[gnu::target("avx2")]]) where eight_float_lanes() says the processor has them.
#pragma once

#include <cstdint>
#include <cstring>

template <int Width>
struct float_lanes {
    typedef float floats __attribute__((vector_size(4 * Width)));
    typedef int32_t ints __attribute__((vector_size(4 * Width)));
};

// A 32-byte vector (eight floats, four complex points) loaded from or stored to memory of any
// alignment, for code built for AVX2 only.
typedef float_lanes<8>::floats float8;
template <typename Vector = float8>
[[gnu::target("avx2")]] inline Vector load_8(const void* at) {
    Vector v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <typename Vector>
[[gnu::target("avx2")]] inline void store_8(void* at, Vector v) {
    static_assert(sizeof(Vector) == 32, "a 32-byte vector");
    std::memcpy(at, &v, sizeof v);
}

// Two complex floats (16 bytes) moved as one, from or to memory of any alignment, on every
// processor: their halves are taken apart and put together with __builtin_shufflevector.
typedef uint64_t point_pair __attribute__((vector_size(16)));
inline point_pair load_pair(const void* at) {
    point_pair v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void store_pair(void* at, point_pair v) {
    std::memcpy(at, &v, sizeof v);
}

// True where the processor runs AVX2 code and the wider copies have not been turned off.
bool eight_float_lanes();
// Off makes eight_float_lanes() false until it is on again: tests run the four-lane copies so on
// any processor.
void allow_eight_float_lanes(bool allowed);
