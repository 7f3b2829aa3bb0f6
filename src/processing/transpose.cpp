#include "processing/transpose.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/wait_cursor.h"
#include "platform/vector_units.h"
#include "processing/data_walk.h"
#include "processing/phase.h"

namespace {

// A failure whose text holds one number, shown in a warning box.
outcome fail_number(const char* format, long n) {
    return fail_with_box(formatted_text(format, n).c_str());
}

// Rows and columns of a tile: 32 x 32 complex points (8 KB) of source and of destination stay in
// the first-level cache together.
constexpr long TILE = 32;

// dst(c)[r] := src(r)[c] for r < rows and c < cols, a tile at a time, so that neither side is
// walked across its rows point by point.
template <class Src, class Dst>
void transpose_tiles(long rows, long cols, Src src, Dst dst) {
    fcomplex* out[TILE];
    for (long c0 = 0; c0 < cols; c0 += TILE) {
        const long c1 = std::min(cols, c0 + TILE);
        for (long c = c0; c < c1; ++c) out[c - c0] = dst(c);
        for (long r0 = 0; r0 < rows; r0 += TILE) {
            const long r1 = std::min(rows, r0 + TILE);
            for (long r = r0; r < r1; ++r) {
                const fcomplex* in = src(r);
                for (long c = c0; c < c1; ++c) out[c - c0][r] = in[c];
            }
        }
    }
}

// The same for a square table turned within itself: no second copy to allocate and fill.
void transpose_square_in_place(fcomplex* const* m, long n) {
    for (long i0 = 0; i0 < n; i0 += TILE)
        for (long j0 = i0; j0 < n; j0 += TILE) {
            const long i1 = std::min(n, i0 + TILE);
            const long j1 = std::min(n, j0 + TILE);
            for (long i = i0; i < i1; ++i) {
                fcomplex* row = m[i];
                for (long j = std::max(j0, i + 1); j < j1; ++j) std::swap(row[j], m[j][i]);
            }
        }
}

void swap_header_dims(cdff_header& h, int d) {
    const int i = d - 1;
    std::swap(h.points[0], h.points[i]);
    auto clamp_order = [](int32_t v) { return std::clamp<int32_t>(v, 1, 4); };
    const int32_t order0 = h.acq_order[0];
    h.acq_order[0] = clamp_order(h.acq_order[i]);
    h.acq_order[i] = clamp_order(order0);
    char name0[TEXT_SIZE];
    char name1[TEXT_SIZE];
    std::snprintf(name0, TEXT_SIZE, "%s", h.nucleus[0]);
    std::snprintf(name1, TEXT_SIZE, "%s", h.nucleus[i]);
    set_nucleus_name(h, name1, 1);
    set_nucleus_name(h, name0, d);
    std::swap(h.acquisition_mode[0], h.acquisition_mode[i]);
    std::swap(h.domain[0], h.domain[i]);
    std::swap(h.axis_type[0], h.axis_type[i]);
    std::swap(h.sweep_width[0], h.sweep_width[i]);
    std::swap(h.frequency[0], h.frequency[i]);
    std::swap(h.offset[0], h.offset[i]);
    std::swap(h.group_word19[0], h.group_word19[i]);
    std::swap(h.group_word20[0], h.group_word20[i]);
    std::swap(h.phase_A[0], h.phase_A[i]);
    std::swap(h.phase_B[0], h.phase_B[i]);
    std::swap(h.phase_C[0], h.phase_C[i]);
    set_last_total_phase({h.phase_A[0], h.phase_B[0], h.phase_C[0]});
    std::swap(h.total_lb[0], h.total_lb[i]);
    int* lower = d == 2 ? &show.zoom_y0 : d == 3 ? &show.zoom_z0 : &show.zoom_w0;
    int* upper = d == 2 ? &show.zoom_y1 : d == 3 ? &show.zoom_z1 : &show.zoom_w1;
    std::swap(show.zoom_x0, *lower);
    std::swap(show.zoom_x1, *upper);
}

// The header of the data set after an in-memory exchange of dimensions 1 and d: the exchanged
// dimension comes back complex.
void exchange_in_header(int d) {
    headerA.acquisition_mode[d - 1] = 1;
    swap_header_dims(headerA, d);
}

outcome out_of_memory(const char* module) {
    return fail_with_box(formatted_text("Failed to get ** memory in %s", module).c_str());
}

bool is_any_case(const char* word, const char* keyword) {
    return strcasecmp(word, keyword) == 0;
}

// The transpose code of a command word, 0 for a word outside the table.
int code_of_word(const char* word) {
    if (std::strcmp(word, "2") == 0) return TD_DIM2;
    if (std::strcmp(word, "3") == 0) return TD_DIM3;
    if (std::strcmp(word, "4") == 0 || is_any_case(word, "AiBr") || is_any_case(word, "hyper"))
        return TD_HYPER;
    if (is_any_case(word, "AiBi") || is_any_case(word, "echo")) return TD_ECHO;
    if (is_any_case(word, "noswap")) return TD_NOSWAP;
    return 0;
}

// Level 0: File A transposed into a new file, which becomes File A.
outcome transpose_file(HWND window, const char* path) {
    if (strcasecmp(path, fileA_name) != 0)
        return fail_with_box("TD operation must be on the current File A.");
    // Refused before anything is read again or asked, so that nothing is lost by the refusal.
    if (fileC_open) return fail_with_box("File C is already opened!\nClose it before doing TD.");
    if (const outcome go_on = may_drop_changes(window, "TD"); !go_on) return go_on;
    const std::string file = fileA_name;
    if (const outcome read =
            read_file_or_tell(window, file.c_str(), "Could not open file A - %s\nfor TD operation.");
        !read)
        return read;
    if (headerA.points[1] <= 1) {
        message_beep(0);
        return refuse_with_box("Not a 2D file");
    }
    // A file read as pairs comes back at the pairwise level, whose count is of pairs: taken as rows,
    // half of them would be left out of the transpose.
    if (get_arrayed_level() == LEVEL_PAIRWISE)
        return refuse_with_box(
            "TD in a file transposes rows: File A is read as pairs.\n"
            "It is at the PairWise arrayed level again, where TD transposes its pairs.");
    if (headerA.points[2] > 1 || headerA.points[3] > 1)
        return fail_with_box(
            "TD in a file transposes 2D files only.\nEnter the 3D or 4D arrayed mode to transpose this one.");
    if (const outcome chosen = choose_fileC_output(window, file.c_str()); !chosen) return chosen;
    if (!open_fileC(window, fileC_name))
        return outcome::failed("TD: File C could not be opened.", told_by::status);
    if (const outcome written = TD_2D_file(window, file.c_str()); !written) {
        // The output is left as it was: nothing of the failed transpose is written.
        discard_fileC();
        return written;
    }
    headerC.acquisition_mode[1] = 1;
    headerA.acquisition_mode[1] = 1;
    swap_header_dims_1_2(headerA);
    swap_header_dims_1_2(headerC);
    const std::string output = fileC_name;
    if (!close_fileC(window, -1)) return outcome::failed("TD: File C could not be closed.", told_by::status);
    remember_file_A_name(output.c_str());
    if (!FileRead(window, fileA_name))
        return outcome::failed("TD: the transposed file could not be read as File A.", told_by::status);
    set_window_title(window, fileA_title);
    data_modified = 1;
    return outcome::done();
}

// The slices of the file, read again from the first, each copied into rows [start, start + n)
// of the matrix by `take`; failed with the message.
template <class Take>
outcome read_all_slices(std::FILE* stream, const cdff_header& record, long p2, fcomplex* slice, Take take) {
    if (fseeko(stream, get_slice_offset(0, record), SEEK_SET) != 0)
        return outcome::failed("TD: the first slice of File A could not be found.", told_by::status);
    for (long k = 0; k < p2; ++k) {
        if (!read_slice(stream, slice, record)) return fail_number("Could not get slice number %ld", k + 1);
        take(k, slice);
    }
    return outcome::done();
}

}  // namespace

std::FILE* open_slices(const char* path, cdff_header& record) {
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) return nullptr;
    const int type = get_file_header_type(stream);
    if (type == 0 || !read_header_record(stream, type, record) ||
        fseeko(stream, get_slice_offset(0, record), SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

outcome choose_fileC_output(HWND window, const char* fileA) {
    if (!is_macro_or_link_running() || !fileC_name[0]) {
        if (!save_file_dialog(window, fileC_name, fileC_title))
            return fail_with_file_box(window, "Could not open File: %s", fileC_title);
    } else if (!fileC_title[0]) {
        title_of(fileC_name, fileC_title);
    }
    // File C is created empty before File A is read: File A itself as the output would be lost.
    return refuse_data_file_target(fileC_name, fileA, fileB_name);
}

outcome may_drop_changes(HWND window, const char* command) {
    if (!data_modified) return outcome::done();
    // Nobody is asked in a macro or link: the changes would be lost without a word.
    if (is_macro_or_link_running())
        return outcome::refused(std::string(command) +
                                    " works on File A as it is on disk, and the data in memory has changes "
                                    "that are not saved: save them first, or enter an arrayed mode (ARRAY 1) "
                                    "to work in memory.",
                                told_by::box);
    char caption[64];
    std::snprintf(caption, sizeof caption, "Continue with %s without saving current data?", command);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "%s works on File A as it is on disk: the changes not saved will be lost.", command);
    if (ask_yes_no(window, caption, message_buffer) == ID_YES) return outcome::done();
    return outcome::cancelled(std::string(command) + ": the changes not saved are kept.");
}

void swap_header_dims_1_2(cdff_header& header) {
    swap_header_dims(header, 2);
}
void swap_header_dims_1_3(cdff_header& header) {
    swap_header_dims(header, 3);
}
void swap_header_dims_1_4(cdff_header& header) {
    swap_header_dims(header, 4);
}

outcome TD_2D_file(HWND window, const char* path) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    if (p1 < 1 || p2 < 1) return outcome::failed("TD: File A holds no points to transpose.", told_by::status);
    cdff_header record;
    std::FILE* stream = open_slices(path, record);
    if (!stream || record.points[0] != p1) {
        if (stream) std::fclose(stream);
        return fail_with_file_box(window, "Could not open file A - %s\nfor TD operation.", path);
    }
    fcomplex* slice = alloc_cvector(std::max(p1, p2));
    if (!slice) {
        std::fclose(stream);
        return fail_with_box("Not enough memory for TD in TD");
    }
    // The largest block of output rows that fits: the whole transpose in one reading pass when
    // memory allows, else as many passes as blocks.
    long rows = p1;
    fcomplex** m = alloc_cvmx(rows, p2);
    while (!m && rows > 1) {
        rows /= 2;
        m = alloc_cvmx(rows, p2);
    }
    if (!m) {
        free_cvector(&slice);
        std::fclose(stream);
        return fail_with_box("Not enough memory for TD in TD");
    }
    if (get_debug_messages()) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Allocated an array of:\n Rows = %ld\n Columns = %ld Complex Words", p2, rows);
        warning_box(message_buffer);
    }
    outcome result;
    for (long start = 0; result && start < p1; start += rows) {
        const long n = std::min(rows, p1 - start);
        result = read_all_slices(stream, record, p2, slice, [&](long k, const fcomplex* s) {
            for (long r = 0; r < n; ++r) m[r][k] = s[start + r];
        });
        for (long r = 0; result && r < n; ++r)
            if (!write_vector_to_fileC(m[r], p2))
                result = fail_number("Could not save slice number %ld", start + r + 1);
    }
    free_cvmx(m);
    free_cvector(&slice);
    std::fclose(stream);
    return result;
}

outcome TD_2D() {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    fcomplex** old = cvmxSlices;
    if (old && p1 == p2) {
        transpose_square_in_place(old, p1);
        exchange_in_header(2);
        slice_index = 0;
        show.cvNMRdata = old[0];
        return outcome::done();
    }
    fcomplex** table = old ? alloc_cvmx(p1, p2, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD");
    transpose_tiles(
        p2, p1, [&](long k) { return old[k]; }, [&](long j) { return table[j]; });
    exchange_in_header(2);
    free_cvmx(old);
    cvmxSlices = table;
    slice_index = 0;
    show.cvNMRdata = table[0];
    return outcome::done();
}

namespace {

// A tile of pairs gathered from the table: vectors A and B of up to TILE pairs at up to TILE points.
struct pair_tile {
    fcomplex a[TILE][TILE];
    fcomplex b[TILE][TILE];
};

// Points [j0, j0 + jn) of pairs [k0, k0 + kn) into `t`, pair k at row k - k0.
void take_tile(cvpair* const* pairs, long k0, long kn, long j0, long jn, pair_tile& t) {
    const auto take = [&](long k, auto bytes) {
        std::memcpy(t.a[k], pairs[k0 + k]->A + j0, bytes);
        std::memcpy(t.b[k], pairs[k0 + k]->B + j0, bytes);
    };
    if (jn == TILE)
        for (long k = 0; k < kn; ++k) take(k, std::integral_constant<size_t, sizeof t.a[0]>());
    else
        for (long k = 0; k < kn; ++k) take(k, sizeof(fcomplex) * size_t(jn));
}

// Asks for the cache lines of a tile that take_tile will read next, so that they come from memory
// together while the tile before is turned.
void ask_for_tile(cvpair* const* pairs, long k0, long kn, long j0, long jn) {
    for (long k = 0; k < kn; ++k) {
        prefetch_points(pairs[k0 + k]->A + j0, jn);
        prefetch_points(pairs[k0 + k]->B + j0, jn);
    }
}

// The tile taken at pairs [k0, k0 + kn), points [j0, j0 + jn) turned into pairs [j0, j0 + jn) at
// points [k0, k0 + kn), each point's A and B recombined by `pair`.
template <class Recombine>
void put_tile(const pair_tile& t, long k0, long kn, long j0, long jn, cvpair* const* pairs, Recombine pair) {
    for (long j = 0; j < jn; ++j) {
        fcomplex* a = pairs[j0 + j]->A + k0;
        fcomplex* b = pairs[j0 + j]->B + k0;
        for (long k = 0; k < kn; ++k) pair(t.a[k][j], t.b[k][j], a[k], b[k]);
    }
}

// Four complex points as four 64-bit units, moved whole.
typedef uint64_t points4 __attribute__((vector_size(32)));

// The recombinations of TD at the pairwise level, each a point at a time and, on processors with
// eight-float registers, four points at a time: from vectors A and B of points p to p + 3 of one
// pair, `even` holds (new A, new B) of points p and p + 2 and `odd` those of points p + 1 and p + 3.
// Both only move bits (a sign at most), so the two give the same points to the bit.
struct hyper_pairs {
    void operator()(fcomplex a, fcomplex b, fcomplex& na, fcomplex& nb) const {
        na = {a.real(), b.real()};
        nb = {a.imag(), b.imag()};
    }
    [[gnu::target("avx2")]] static void split(float8 a, float8 b, points4& even, points4& odd) {
        even = points4(__builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13));
        odd = points4(__builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15));
    }
};

// Each pair holds the echo first and the anti-echo second, the two of opposite sign, as the
// spectrometers record them (conjugated by the import, t1 too): a = echo + anti-echo is 2i sin,
// b = echo - anti-echo 2 cos. The rows a States pair would hold are the cosine part b and minus the
// sine part, -a / i = i a; so the t1 signal of the F2 real parts is (Re b, -Im a) and that of the
// F2 imaginary parts (Im b, Re a), as `TD hyper` makes them.
struct echo_pairs {
    void operator()(fcomplex a, fcomplex b, fcomplex& na, fcomplex& nb) const {
        na = {b.real(), -a.imag()};
        nb = {b.imag(), a.real()};
    }
    [[gnu::target("avx2")]] static void split(float8 a, float8 b, points4& even, points4& odd) {
        typedef uint32_t bits8 __attribute__((vector_size(32)));
        constexpr uint32_t SIGN = 0x80000000u;
        const float8 minus_a = float8(bits8(a) ^ bits8{0, SIGN, 0, SIGN, 0, SIGN, 0, SIGN});
        const points4 na = points4(__builtin_shufflevector(b, minus_a, 0, 9, 2, 11, 4, 13, 6, 15));
        const points4 nb = points4(__builtin_shufflevector(b, a, 1, 8, 3, 10, 5, 12, 7, 14));
        even = __builtin_shufflevector(na, nb, 0, 4, 2, 6);
        odd = __builtin_shufflevector(na, nb, 1, 5, 3, 7);
    }
};

struct noswap_pairs {
    void operator()(fcomplex a, fcomplex b, fcomplex& na, fcomplex& nb) const {
        na = a;
        nb = b;
    }
    [[gnu::target("avx2")]] static void split(float8 a, float8 b, points4& even, points4& odd) {
        even = __builtin_shufflevector(points4(a), points4(b), 0, 4, 2, 6);
        odd = __builtin_shufflevector(points4(a), points4(b), 1, 5, 3, 7);
    }
};

// Rows r of `u` hold (new A, new B) of points p and q of pair k + r: pairs p and q receive them at
// points k to k + 3.
[[gnu::target("avx2")]] inline void put_columns(const points4 u[4], fcomplex* const p[2],
                                                fcomplex* const q[2], long k) {
    const points4 t0 = __builtin_shufflevector(u[0], u[1], 0, 4, 2, 6);
    const points4 t1 = __builtin_shufflevector(u[0], u[1], 1, 5, 3, 7);
    const points4 t2 = __builtin_shufflevector(u[2], u[3], 0, 4, 2, 6);
    const points4 t3 = __builtin_shufflevector(u[2], u[3], 1, 5, 3, 7);
    store_8(p[0] + k, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
    store_8(p[1] + k, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
    store_8(q[0] + k, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
    store_8(q[1] + k, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
}

// Pairs k to k + 3 at points j to j + 3 as (new A, new B) units, ready for put_columns.
template <class Recombine>
[[gnu::target("avx2")]] inline void split_block(cvpair* const* pairs, long k, long j, points4 even[4],
                                                points4 odd[4]) {
    for (long r = 0; r < 4; ++r)
        Recombine::split(load_8(pairs[k + r]->A + j), load_8(pairs[k + r]->B + j), even[r], odd[r]);
}

// The units of split_block(k, j) into pairs j to j + 3 at points k to k + 3.
[[gnu::target("avx2")]] inline void put_block(const points4 even[4], const points4 odd[4],
                                              cvpair* const* pairs, long j, long k) {
    fcomplex* const to[4][2] = {{pairs[j]->A, pairs[j]->B},
                                {pairs[j + 1]->A, pairs[j + 1]->B},
                                {pairs[j + 2]->A, pairs[j + 2]->B},
                                {pairs[j + 3]->A, pairs[j + 3]->B}};
    put_columns(even, to[0], to[2], k);
    put_columns(odd, to[1], to[3], k);
}

// A whole tile, pairs k0 to k0 + TILE at points j0 to j0 + TILE, turned in registers four pairs
// by four points at a time; within a square table (to == from) with its mirror image, each block
// read with its mirror image before either is written. No copy of either tile is made.
template <class Recombine>
[[gnu::target("avx2")]] void turn_whole_tile_8(cvpair* const* from, cvpair* const* to, long k0, long j0) {
    const bool within = to == from;
    for (long k = k0; k < k0 + TILE; k += 4)
        for (long j = within && j0 == k0 ? k : j0; j < j0 + TILE; j += 4) {
            const bool mirrored = within && j != k;
            points4 even[4], odd[4], mirror_even[4], mirror_odd[4];
            split_block<Recombine>(from, k, j, even, odd);
            if (mirrored) split_block<Recombine>(from, j, k, mirror_even, mirror_odd);
            put_block(even, odd, to, j, k);
            if (mirrored) put_block(mirror_even, mirror_odd, to, k, j);
        }
}

// The transpose of p2 pairs of p1 points into p1 pairs of p2 points, a tile at a time: into `to`,
// or, for a square table (to == from), within the table itself, a tile and its mirror image taken
// before either is written.
template <class Recombine>
void transpose_pairs(cvpair* const* from, cvpair* const* to, long p1, long p2, Recombine pair) {
    pair_tile t, mirror;
    const bool within = to == from;
    const bool wide = eight_float_lanes();
    // The tiles in the order they are taken: within a square table a row of tiles (k0, j0) from the
    // diagonal on, each with its mirror image (j0, k0); into a new table a column of tiles at a time,
    // so that the new pairs of the column are written whole while they stay in the cache.
    struct place {
        long k0, j0;
    };
    const auto next = [&](place at) {
        if (within) {
            at.j0 += TILE;
            if (at.j0 >= p1) at.j0 = at.k0 += TILE;
        } else {
            at.k0 += TILE;
            if (at.k0 >= p2) {
                at.k0 = 0;
                at.j0 += TILE;
            }
        }
        return at;
    };
    for (place at{0, 0}; at.k0 < p2 && at.j0 < p1; at = next(at)) {
        const long k0 = at.k0, j0 = at.j0;
        const long kn = std::min(TILE, p2 - k0), jn = std::min(TILE, p1 - j0);
        if (const place n = next(at); n.k0 < p2 && n.j0 < p1) {
            const long nkn = std::min(TILE, p2 - n.k0), njn = std::min(TILE, p1 - n.j0);
            ask_for_tile(from, n.k0, nkn, n.j0, njn);
            if (within && n.j0 != n.k0) ask_for_tile(from, n.j0, njn, n.k0, nkn);
        }
        if (wide && kn == TILE && jn == TILE) {
            turn_whole_tile_8<Recombine>(from, to, k0, j0);
            continue;
        }
        take_tile(from, k0, kn, j0, jn, t);
        const bool mirrored = within && j0 != k0;
        if (mirrored) take_tile(from, j0, jn, k0, kn, mirror);
        put_tile(t, k0, kn, j0, jn, to, pair);
        if (mirrored) put_tile(mirror, j0, jn, k0, kn, to, pair);
    }
}

void transpose_pairs_by_code(cvpair* const* from, cvpair* const* to, long p1, long p2, int code) {
    if (code == TD_ECHO)
        transpose_pairs(from, to, p1, p2, echo_pairs());
    else if (code == TD_NOSWAP)
        transpose_pairs(from, to, p1, p2, noswap_pairs());
    else
        transpose_pairs(from, to, p1, p2, hyper_pairs());
}

}  // namespace

outcome PairWise(int code) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    cvpair** old = cvmxPairs;
    // A square table is turned within itself: no second table to allocate and fill.
    cvpair** table = old && p1 == p2 ? old : old ? alloc_cvpairs(p1, p2, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("PairWise TD");
    transpose_pairs_by_code(old, table, p1, p2, code);
    exchange_in_header(2);
    if (table != old) free_cvpairs(old);
    cvmxPairs = table;
    slice_index = 0;
    show.cvNMRdata = table[0]->A;
    return outcome::done();
}

outcome TD_2to1() {
    const long p1 = headerA.points[0], p2 = headerA.points[1], p3 = headerA.points[2];
    fcomplex*** old = cvmx3D;
    if (old && p1 == p2) {
        for (long p = 0; p < p3; ++p) transpose_square_in_place(old[p], p1);
        exchange_in_header(2);
        slice_index = plane_index = 0;
        show.cvNMRdata = old[0][0];
        return outcome::done();
    }
    fcomplex*** table = old ? alloc_cvmx3(p3, p1, p2, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD_2to1 module of TD");
    for (long p = 0; p < p3; ++p)
        transpose_tiles(
            p2, p1, [&](long k) { return old[p][k]; }, [&](long j) { return table[p][j]; });
    exchange_in_header(2);
    free_cvmx3(old);
    cvmx3D = table;
    slice_index = plane_index = 0;
    show.cvNMRdata = table[0][0];
    return outcome::done();
}

outcome TD_3to1() {
    const long p1 = headerA.points[0], p2 = headerA.points[1], p3 = headerA.points[2];
    fcomplex*** old = cvmx3D;
    fcomplex*** table = old ? alloc_cvmx3(p1, p2, p3, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD_3to1 module of TD");
    for (long k = 0; k < p2; ++k)
        transpose_tiles(
            p3, p1, [&](long p) { return old[p][k]; }, [&](long j) { return table[j][k]; });
    exchange_in_header(3);
    free_cvmx3(old);
    cvmx3D = table;
    slice_index = plane_index = 0;
    show.cvNMRdata = table[0][0];
    return outcome::done();
}

namespace {

void install_4D(fcomplex**** table) {
    free_cvmx4(cvmx4D);
    cvmx4D = table;
    slice_index = plane_index = cube_index = 0;
    show.cvNMRdata = table[0][0][0];
}

}  // namespace

outcome TD_4D_2to1() {
    const long p1 = headerA.points[0], p2 = headerA.points[1], p3 = headerA.points[2], p4 = headerA.points[3];
    fcomplex**** old = cvmx4D;
    if (old && p1 == p2) {
        for (long c = 0; c < p4; ++c)
            for (long p = 0; p < p3; ++p) transpose_square_in_place(old[c][p], p1);
        exchange_in_header(2);
        slice_index = plane_index = cube_index = 0;
        show.cvNMRdata = old[0][0][0];
        return outcome::done();
    }
    fcomplex**** table = old ? alloc_cvmx4(p4, p3, p1, p2, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD_4D_2to1 module of TD");
    for (long c = 0; c < p4; ++c)
        for (long p = 0; p < p3; ++p)
            transpose_tiles(
                p2, p1, [&](long k) { return old[c][p][k]; }, [&](long j) { return table[c][p][j]; });
    exchange_in_header(2);
    install_4D(table);
    return outcome::done();
}

outcome TD_4D_3to1() {
    const long p1 = headerA.points[0], p2 = headerA.points[1], p3 = headerA.points[2], p4 = headerA.points[3];
    fcomplex**** old = cvmx4D;
    fcomplex**** table = old ? alloc_cvmx4(p4, p1, p2, p3, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD_4D_3to1 module of TD");
    for (long c = 0; c < p4; ++c)
        for (long k = 0; k < p2; ++k)
            transpose_tiles(
                p3, p1, [&](long p) { return old[c][p][k]; }, [&](long j) { return table[c][j][k]; });
    exchange_in_header(3);
    install_4D(table);
    return outcome::done();
}

outcome TD_4D_4to1() {
    const long p1 = headerA.points[0], p2 = headerA.points[1], p3 = headerA.points[2], p4 = headerA.points[3];
    fcomplex**** old = cvmx4D;
    fcomplex**** table = old ? alloc_cvmx4(p1, p3, p2, p4, new_rows::overwritten) : nullptr;
    if (!table) return out_of_memory("TD_4D_4to1 module of TD");
    for (long p = 0; p < p3; ++p)
        for (long k = 0; k < p2; ++k)
            transpose_tiles(
                p4, p1, [&](long c) { return old[c][p][k]; }, [&](long j) { return table[j][p][k]; });
    exchange_in_header(4);
    install_4D(table);
    return outcome::done();
}

outcome do_TD(HWND window, const char* path, int code) {
    const int level = get_arrayed_level();
    // A set of one slice in memory has no second dimension to exchange: its points would become
    // slices of one point each.
    if ((level == LEVEL_COMPLEX || level == LEVEL_PAIRWISE) && headerA.points[1] < 2) {
        message_beep(0);
        return refuse_with_box("Not a 2D file");
    }
    switch (level) {
        case LEVEL_NONE:
            return transpose_file(window, path ? path : "");
        case LEVEL_COMPLEX:
            return TD_2D();
        case LEVEL_PAIRWISE:
            return PairWise(code == TD_ECHO || code == TD_NOSWAP ? code : TD_HYPER);
        case LEVEL_3D:
            return code == TD_DIM3 ? TD_3to1() : TD_2to1();
        case LEVEL_4D:
            return code == TD_DIM3 ? TD_4D_3to1() : code == TD_HYPER ? TD_4D_4to1() : TD_4D_2to1();
        default:
            return fail_number("TD not supported in Arrayed mode level %ld", level);
    }
}

outcome TD_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    int code = 0;
    if (word) {
        code = code_of_word(word);
        if (!code) return refuse_reply("   TD %s: use 2, 3, 4 (hyper, AiBr), AiBi (echo) or noswap.", word);
        if (const outcome more = no_word_left("TD"); !more) return more;
    } else {
        const int type = process_type_index(headerA.validate_process_type());
        if (type == 0) {
            if (headerA.points[1] < 2) return refuse_with_box("PT set to 1D\nUse argument or reset PT");
            headerA.set_process_type("2D_MAGNITUDE");
        }
        static constexpr int codes[PROCESS_TYPE_COUNT] = {TD_DIM2, TD_DIM2,  TD_NOSWAP, TD_HYPER,
                                                          TD_ECHO, TD_HYPER, 0,         0};
        code = codes[std::max(0, type)];
        if (!code)
            return refuse_with_box(type == 6 ? "TD needs a 2 or 3 argument."
                                             : "TD needs a 2, 3 or 4 argument.");
    }
    outcome result;
    {
        wait_cursor_guard wait;
        result = do_TD(window, fileA_name, code);
    }
    redraw_after_command(window);
    return result;
}
