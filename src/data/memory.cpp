/*
 * Allocates zeroed or uninitialised vectors, nested pointer tables and tables of A/B pairs, and
 * releases or copies them. New blocks go through storage(), which checks the sizes and applies a
 * countdown that can make a chosen allocation fail; resize_cvector repeats those checks because it
 * calls realloc itself. Tables carry one extra null entry, so the freeing functions need no count
 * and can also release a table that was only partly filled. A builder that fails part way frees
 * what it has made and returns null.
 */
#include "data/memory.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "data/services.h"

namespace {

// Zero or less means no failure is injected. A positive value n makes the nth counted allocation
// from now fail.
long failure_countdown = 0;

// With a countdown of 3 the calls give false, false, true; the counter is then 0, so later
// allocations proceed normally until it is set again.
bool injected_failure() {
    if (failure_countdown <= 0) return false;
    return --failure_countdown == 0;
}

// Storage for count elements of size bytes each, zeroed unless the caller overwrites it; null on
// overflow or a short heap.
void* storage(size_t count, size_t size, new_rows start) {
    // Rejected sizes return before the countdown is touched, so they do not use up a count.
    if (count == 0 || size == 0) return nullptr;
    // Dividing the limit avoids computing count * size, which could wrap round and yield a block
    // that is too small.
    if (count > std::numeric_limits<size_t>::max() / size) return nullptr;
    if (injected_failure()) return nullptr;
    return start == new_rows::zeroed ? std::calloc(count, size) : std::malloc(count * size);
}

void* zeroed(size_t count, size_t size) {
    return storage(count, size, new_rows::zeroed);
}

template <typename T>
T* alloc_vector(long n, new_rows start = new_rows::zeroed) {
    // Must come before the cast: a negative n would turn into a huge size_t.
    if (n <= 0) return nullptr;
    return static_cast<T*>(storage(static_cast<size_t>(n), sizeof(T), start));
}

// Frees the rows of a null-terminated table, then the table.
template <typename T>
void free_rows(T** table) {
    if (!table) return;
    // Stops at the first null row, so a null stored in the middle of a table would leave the later
    // rows unfreed.
    for (T** row = table; *row; ++row) std::free(*row);
    std::free(table);
}

template <typename T>
T** alloc_matrix(long rows, long n, new_rows start = new_rows::zeroed) {
    if (rows <= 0 || n <= 0) return nullptr;
    // The table is zeroed even when the rows are not, since its nulls mark the end: 3 rows take 4
    // pointers, the last staying null.
    T** table = static_cast<T**>(zeroed(static_cast<size_t>(rows) + 1, sizeof(T*)));
    if (!table) {
        message_beep(0);
        return nullptr;
    }
    for (long r = 0; r < rows; ++r) {
        table[r] = alloc_vector<T>(n, start);
        if (!table[r]) {
            message_beep(0);
            // Entry r is null here, so this frees rows 0 to r - 1 and then the table.
            free_rows(table);
            return nullptr;
        }
    }
    return table;
}

// A table of `count` entries, each made by `make` (which beeps for itself); the last is null.
template <typename Entry, typename Make, typename Free>
Entry* alloc_table_of(long count, Make make, Free release) {
    if (count <= 0) return nullptr;
    Entry* table = static_cast<Entry*>(zeroed(static_cast<size_t>(count) + 1, sizeof(Entry)));
    if (!table) {
        message_beep(0);
        return nullptr;
    }
    for (long i = 0; i < count; ++i) {
        table[i] = make();
        if (!table[i]) {
            for (long j = 0; j < i; ++j) release(table[j]);
            std::free(table);
            return nullptr;
        }
    }
    return table;
}

template <typename Entry, typename Free>
void free_table_of(Entry* table, Free release) {
    if (!table) return;
    for (Entry* e = table; *e; ++e) release(*e);
    std::free(table);
}

template <typename Pair, typename T>
Pair** alloc_pairs(long pairs, long n, new_rows start = new_rows::zeroed) {
    if (pairs <= 0 || n <= 0) return nullptr;
    Pair** table = static_cast<Pair**>(zeroed(static_cast<size_t>(pairs) + 1, sizeof(Pair*)));
    if (!table) return nullptr;
    // Works at any stage of building: a new pair is zeroed, so an A or B not yet allocated is
    // null, which std::free ignores.
    auto release_all = [&] {
        for (long i = 0; i < pairs && table[i]; ++i) {
            std::free(table[i]->A);
            std::free(table[i]->B);
            std::free(table[i]);
        }
        std::free(table);
    };
    for (long i = 0; i < pairs; ++i) {
        table[i] = static_cast<Pair*>(zeroed(1, sizeof(Pair)));
        if (!table[i]) {
            release_all();
            return nullptr;
        }
    }
    for (long i = 0; i < pairs; ++i) {
        table[i]->A = alloc_vector<T>(n, start);
        table[i]->B = table[i]->A ? alloc_vector<T>(n, start) : nullptr;
        // B is also null when A failed, so this one test covers both vectors.
        if (!table[i]->B) {
            message_beep(0);
            release_all();
            return nullptr;
        }
    }
    return table;
}

template <typename Pair>
void free_pairs(Pair** table) {
    if (!table) return;
    for (Pair** p = table; *p; ++p) {
        std::free((*p)->A);
        std::free((*p)->B);
        std::free(*p);
    }
    std::free(table);
}

template <typename T>
T* copy_vector(const T* source, long n) {
    if (!source) return nullptr;
    // The memcpy fills every element, so zeroing first would be wasted work.
    T* v = alloc_vector<T>(n, new_rows::overwritten);
    if (v) std::memcpy(v, source, sizeof(T) * static_cast<size_t>(n));
    return v;
}

template <typename T>
T** copy_matrix(T* const* source, long rows, long n) {
    if (!source) return nullptr;
    T** m = alloc_matrix<T>(rows, n, new_rows::overwritten);
    if (!m) return nullptr;
    // Each row is a separate block, so the copy goes row by row. The source is read by count and
    // needs no null entry at its end.
    for (long r = 0; r < rows; ++r) std::memcpy(m[r], source[r], sizeof(T) * static_cast<size_t>(n));
    return m;
}

}  // namespace

// Tables and rows count separately: alloc_fmatrix(2, n) makes three allocations, so a countdown of
// 2 fails its first row.
void set_alloc_failure_countdown(long countdown) {
    failure_countdown = countdown;
}

void* alloc_mem(size_t bytes) {
    return zeroed(bytes, 1);
}

int free_mem(void* block) {
    if (!block) return 0;
    std::free(block);
    return 1;
}

fcomplex* alloc_cvector(long n) {
    return alloc_vector<fcomplex>(n);
}

// Takes the pointer's address so that it can be nulled; a second call on the same variable then
// returns 0 instead of freeing twice.
int free_cvector(fcomplex** vector) {
    if (!vector || !*vector) return 0;
    std::free(*vector);
    *vector = nullptr;
    return 1;
}

// On a 0 return the old vector and its pointer are unchanged. Elements gained by growing are not
// zeroed, unlike those from alloc_cvector.
int resize_cvector(fcomplex** vector, long n) {
    if (!vector || !*vector || n <= 0) return 0;
    if (size_t(n) > std::numeric_limits<size_t>::max() / sizeof(fcomplex) || injected_failure()) return 0;
    void* resized = std::realloc(*vector, size_t(n) * sizeof(fcomplex));
    if (!resized) return 0;
    *vector = static_cast<fcomplex*>(resized);
    return 1;
}

dcomplex* alloc_zcvector(long n) {
    return alloc_vector<dcomplex>(n);
}
void free_zcvector(dcomplex* vector) {
    std::free(vector);
}

float** alloc_fmatrix(long rows, long n) {
    return alloc_matrix<float>(rows, n);
}
void free_fmatrix(float** m) {
    free_rows(m);
}
double** alloc_dmatrix(long rows, long n) {
    return alloc_matrix<double>(rows, n);
}
void free_dmatrix(double** m) {
    free_rows(m);
}
fcomplex** alloc_cvmx(long rows, long n, new_rows start) {
    return alloc_matrix<fcomplex>(rows, n, start);
}
void free_cvmx(fcomplex** m) {
    free_rows(m);
}
dcomplex** alloc_zcvmx(long rows, long n) {
    return alloc_matrix<dcomplex>(rows, n);
}
void free_zcvmx(dcomplex** m) {
    free_rows(m);
}

fcomplex*** alloc_cvmx3(long planes, long rows, long n, new_rows start) {
    // Checked here so that bad inner sizes fail before a table is allocated; alloc_table_of checks
    // planes.
    if (rows <= 0 || n <= 0) return nullptr;
    return alloc_table_of<fcomplex**>(
        planes, [&] { return alloc_cvmx(rows, n, start); }, free_cvmx);
}
void free_cvmx3(fcomplex*** a) {
    free_table_of(a, free_cvmx);
}

dcomplex*** alloc_zcvmx3(long planes, long rows, long n) {
    if (rows <= 0 || n <= 0) return nullptr;
    return alloc_table_of<dcomplex**>(
        planes, [&] { return alloc_zcvmx(rows, n); }, free_zcvmx);
}
void free_zcvmx3(dcomplex*** a) {
    free_table_of(a, free_zcvmx);
}

fcomplex**** alloc_cvmx4(long cubes, long planes, long rows, long n, new_rows start) {
    if (planes <= 0 || rows <= 0 || n <= 0) return nullptr;
    // Each level adds its own table: 2 cubes of 3 planes of 4 rows take 1 + 2 * (1 + 3 * (1 + 4))
    // = 33 allocations. If one fails, each level releases its finished entries.
    return alloc_table_of<fcomplex***>(
        cubes, [&] { return alloc_cvmx3(planes, rows, n, start); }, free_cvmx3);
}
void free_cvmx4(fcomplex**** a) {
    free_table_of(a, free_cvmx3);
}

cvpair** alloc_cvpairs(long pairs, long n, new_rows start) {
    return alloc_pairs<cvpair, fcomplex>(pairs, n, start);
}
void free_cvpairs(cvpair** t) {
    free_pairs(t);
}
zcvpair** alloc_zcvpairs(long pairs, long n) {
    return alloc_pairs<zcvpair, dcomplex>(pairs, n);
}
void free_zcvpairs(zcvpair** t) {
    free_pairs(t);
}

float* copy_fvector(const float* source, long n) {
    return copy_vector(source, n);
}
double* copy_dvector(const double* source, long n) {
    return copy_vector(source, n);
}
// The copy gets its own null end entry, so free_fmatrix can release it.
float** copy_fmatrix(float* const* source, long rows, long n) {
    return copy_matrix(source, rows, n);
}
double** copy_dmatrix(double* const* source, long rows, long n) {
    return copy_matrix(source, rows, n);
}
