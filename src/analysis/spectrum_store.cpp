// The two-slot store of B1, B2, B+ and B- (declared in analysis/buffers.h).
#include <cstdio>
#include <cstring>

#include "analysis/buffers.h"
#include "data/dataset.h"
#include "data/nonfinite.h"
#include "data/services.h"

namespace {

// One slot: the copy of a level-0 spectrum and that of a level-1 slice matrix live side by side.
struct slot {
    // Null while the slot holds no spectrum; slots_fit tests this pointer, not the count, to tell
    // an empty buffer.
    fcomplex* vector = nullptr;
    int32_t vector_points = 0;
    // Row pointers: matrix_rows rows of matrix_points values each, null while no slices are
    // stored.
    fcomplex** matrix = nullptr;
    int32_t matrix_points = 0;
    int32_t matrix_rows = 0;
};

// Index 0 is the buffer the messages call Buffer1, index 1 is Buffer2.
slot slots[2];

// Empties both halves of a slot. The matrix pointer is set to null here because slots_fit takes a
// non-null pointer for stored data.
void release(slot& s) {
    free_cvector(&s.vector);
    s.vector_points = 0;
    free_cvmx(s.matrix);
    s.matrix = nullptr;
    s.matrix_points = 0;
    s.matrix_rows = 0;
}

// Ends store and combine_Buffer1_Buffer2 for a level that is neither LEVEL_NONE nor LEVEL_COMPLEX;
// nothing has been changed by then.
outcome warn_level(int level) {
    return fail_with_box(formatted_text("Not supported for Arrayed mode level = %d", level).c_str());
}

// Replaces only the half of the slot that matches the current level, so a slot can hold a spectrum
// and a slice matrix at once, and storing one leaves the other in place.
outcome store(int which) {
    slot& s = slots[which];
    const int n = headerA.points[0];
    const int level = get_arrayed_level();
    // A negative count cast to size_t would become a huge size, hence the floor of 0.
    const size_t bytes = sizeof(fcomplex) * static_cast<size_t>(n > 0 ? n : 0);
    if (level == LEVEL_NONE) {
        // The old copy goes before any check, so a store that fails leaves this half empty instead
        // of keeping the earlier spectrum.
        free_cvector(&s.vector);
        s.vector_points = 0;
        if (!show.cvNMRdata || n <= 0) {
            return fail_with_box("No current spectrum to store.");
        }
        s.vector = alloc_cvector(n);
        if (!s.vector) {
            return fail_with_box(which == 0 ? "Could not allocate memory for Buffer1!"
                                            : "Could not allocate memory for Buffer2!");
        }
        std::memcpy(s.vector, show.cvNMRdata, bytes);
        // Set only once the copy exists; after a failed allocation the count stays 0.
        s.vector_points = n;
        return outcome::done();
    }
    if (level == LEVEL_COMPLEX) {
        const int rows = headerA.points[1];
        free_cvmx(s.matrix);
        s.matrix = nullptr;
        s.matrix_points = s.matrix_rows = 0;
        if (!cvmxSlices || n <= 0 || rows <= 0) {
            return fail_with_box("No current spectrum to store.");
        }
        s.matrix = alloc_cvmx(rows, n);
        if (!s.matrix) {
            return fail_with_box(which == 0 ? "Could not allocate memory for cvmxBuffer1!"
                                            : "Could not allocate memory for cvmxBuffer2!");
        }
        // Copied row by row, as each row is reached through its own pointer and the rows need not
        // lie in one block.
        for (int r = 0; r < rows; ++r) std::memcpy(s.matrix[r], cvmxSlices[r], bytes);
        s.matrix_points = n;
        s.matrix_rows = rows;
        return outcome::done();
    }
    return warn_level(level);
}

// The checks of B+ and B- in their order: done when both slots fit the data.
outcome slots_fit(bool matrices, int n, int rows) {
    // Both slots are tested for being empty before either size is compared: with n = 1024, a
    // Buffer1 of 512 points and an empty Buffer2, the message is about the empty Buffer2.
    const char* empty[2] = {"Buffer1 is empty", "Buffer2 is empty"};
    for (int i = 0; i < 2; ++i) {
        if (matrices ? !slots[i].matrix : !slots[i].vector) {
            return fail_with_box(empty[i]);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int held = matrices ? slots[i].matrix_points : slots[i].vector_points;
        // The count must match exactly; a longer buffer is refused as well as a shorter one.
        if (held != n) {
            return fail_with_box(
                formatted_text("Pts1d = %d\nBuffer %d Points = %d\n They must be equal.", n, i + 1, held)
                    .c_str());
        }
    }
    // A matrix of other slices would be walked past its rows.
    for (int i = 0; matrices && i < 2; ++i) {
        if (slots[i].matrix_rows != rows) {
            return fail_with_box(formatted_text("Slices = %d\nBuffer %d Slices = %d\n They must be equal.",
                                                rows, i + 1, slots[i].matrix_rows)
                                     .c_str());
        }
    }
    return outcome::done();
}

void combine_row(fcomplex* out, const fcomplex* a, const fcomplex* b, int n, bool add) {
    for (int i = 0; i < n; ++i) out[i] = add ? a[i] + b[i] : a[i] - b[i];
}

// Points of `out` that combine_row would turn from finite into NaN or infinite ones.
long made_nonfinite_by_combining(const fcomplex* out, const fcomplex* a, const fcomplex* b, int n, bool add) {
    // Works out the same sum or difference as combine_row without writing it. The two formulas
    // must stay alike, or the count would no longer describe what combine_row writes.
    long bad = 0;
    for (int i = 0; i < n; ++i) bad += made_nonfinite(out[i], add ? a[i] + b[i] : a[i] - b[i]) ? 1 : 0;
    return bad;
}

constexpr const char* STORE_SOURCE = "the buffers B1 and B2";

}  // namespace

outcome store_Buffer1() {
    return store(0);
}

outcome store_Buffer2() {
    return store(1);
}

// A nonzero add gives B1 + B2, 0 gives B1 - B2. The result replaces the current data, whose old
// values do not enter it. Every check comes before the first write, so a refused combination
// leaves the data as they were.
outcome combine_Buffer1_Buffer2(int add) {
    constexpr const char* NO_DATA =
        "The buffers B1 and B2 could not be combined: there is no current spectrum.";
    const int n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) {
        // The row count is not looked at for vectors, so the 1 has no effect.
        if (const outcome fit = slots_fit(false, n, 1); !fit) return fit;
        if (!show.cvNMRdata) return outcome::failed(NO_DATA, told_by::status);
        if (const outcome finite = refuse_nonfinite_carried(
                made_nonfinite_by_combining(show.cvNMRdata, slots[0].vector, slots[1].vector, n, add != 0),
                STORE_SOURCE, add ? "B+" : "B-");
            !finite)
            return finite;
        combine_row(show.cvNMRdata, slots[0].vector, slots[1].vector, n, add != 0);
    } else if (level == LEVEL_COMPLEX) {
        const int rows = headerA.points[1];
        if (const outcome fit = slots_fit(true, n, rows); !fit) return fit;
        if (!cvmxSlices) return outcome::failed(NO_DATA, told_by::status);
        long bad = 0;
        // Counts over all rows before any is written; checking and combining row by row could stop
        // with some slices already replaced. A null row ends the loop, and the writing loop below
        // stops at the same place.
        for (int r = 0; r < rows && cvmxSlices[r]; ++r)
            bad += made_nonfinite_by_combining(cvmxSlices[r], slots[0].matrix[r], slots[1].matrix[r], n,
                                               add != 0);
        if (const outcome finite = refuse_nonfinite_carried(bad, STORE_SOURCE, add ? "B+" : "B-"); !finite)
            return finite;
        for (int r = 0; r < rows && cvmxSlices[r]; ++r)
            combine_row(cvmxSlices[r], slots[0].matrix[r], slots[1].matrix[r], n, add != 0);
    } else {
        return warn_level(level);
    }
    // Reached only after data were written, as each failure returns earlier.
    data_modified = 1;
    return outcome::done();
}

// Differs from reset_buffer_store_state by also calling clear_buffers.
void free_buffer_storage() {
    clear_buffers();
    release(slots[0]);
    release(slots[1]);
}

void reset_buffer_store_state() {
    release(slots[0]);
    release(slots[1]);
}
