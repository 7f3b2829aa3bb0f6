// Memory family of the data model: zeroed blocks, complex vectors, row tables of one to three
// indices. Every allocator returns null for a zero count or a short heap (after freeing whatever
// it had obtained); every table ends with a null entry so it can be freed without its size.
#pragma once

#include <complex>
#include <cstddef>

using fcomplex = std::complex<float>;   // real part first, 8 bytes
using dcomplex = std::complex<double>;  // 16 bytes

// One pair of the PairWise Complex Arrayed level: vectors A and B of equal length.
struct cvpair {
    fcomplex* A = nullptr;
    fcomplex* B = nullptr;
};
struct zcvpair {
    dcomplex* A = nullptr;
    dcomplex* B = nullptr;
};

// What the rows of a new table hold: zeros, or nothing yet, for a caller that writes every point
// of every row before anything reads one (a load, a transposed copy): no pass over the memory
// that the caller's own pass would overwrite.
enum class new_rows { zeroed, overwritten };

void* alloc_mem(size_t bytes);
int free_mem(void* block);

fcomplex* alloc_cvector(long n);
int free_cvector(fcomplex** vector);
// The vector at *vector (made by one of these allocators) made n points long in place where the
// heap can extend it, else moved: its first points kept, up to the count it had; the points
// beyond that hold nothing yet. 1 done; 0 for a zero count or a short heap, the vector as it was.
int resize_cvector(fcomplex** vector, long n);
dcomplex* alloc_zcvector(long n);
void free_zcvector(dcomplex* vector);

float** alloc_fmatrix(long rows, long n);
void free_fmatrix(float** m);
double** alloc_dmatrix(long rows, long n);
void free_dmatrix(double** m);
fcomplex** alloc_cvmx(long rows, long n, new_rows start = new_rows::zeroed);
void free_cvmx(fcomplex** m);
dcomplex** alloc_zcvmx(long rows, long n);
void free_zcvmx(dcomplex** m);

fcomplex*** alloc_cvmx3(long planes, long rows, long n, new_rows start = new_rows::zeroed);
void free_cvmx3(fcomplex*** a);
dcomplex*** alloc_zcvmx3(long planes, long rows, long n);
void free_zcvmx3(dcomplex*** a);
fcomplex**** alloc_cvmx4(long cubes, long planes, long rows, long n, new_rows start = new_rows::zeroed);
void free_cvmx4(fcomplex**** a);

cvpair** alloc_cvpairs(long pairs, long n, new_rows start = new_rows::zeroed);
void free_cvpairs(cvpair** t);
zcvpair** alloc_zcvpairs(long pairs, long n);
void free_zcvpairs(zcvpair** t);

float* copy_fvector(const float* source, long n);
double* copy_dvector(const double* source, long n);
float** copy_fmatrix(float* const* source, long rows, long n);
double** copy_dmatrix(double* const* source, long rows, long n);

// Test seam: the allocation `countdown` calls from now fails (0 switches failing off).
void set_alloc_failure_countdown(long countdown);
