// Transforms of the data set beside FFTW alone on the same sizes, and the zero filling of a 2D set.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstring>
#include <vector>

#include "data/dataset.h"
#include "platform/fft.h"
#include "processing/ft.h"
#include "processing/zero_fill.h"
#include "support/must.h"

namespace {

constexpr long POINTS_1D = 65536;
constexpr long POINTS_2D = 4096;  // dimension 1
constexpr long SLICES_2D = 1024;  // dimension 2

fcomplex sample(long i, long j) {
    return {float((i * 7 + j * 3) % 11) - 5.0f, float((i + j) % 5) - 2.0f};
}

// A level-0 decay or a level-1 set of n1 points by n2 slices, complex, in the globals.
void make_data_set(long n1, long n2) {
    free_cvmx(cvmxSlices);
    headerA = cdff_header{};
    headerA.points[0] = int(n1);
    headerA.points[1] = int(n2);
    headerA.points[2] = headerA.points[3] = 1;
    for (int d = 0; d < 4; ++d) headerA.acquisition_mode[d] = 1;
    set_arrayed_level(n2 > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
    cvmxSlices = alloc_cvmx(n2, n1);
    for (long j = 0; j < n2; ++j)
        for (long i = 0; i < n1; ++i) cvmxSlices[j][i] = sample(i, j);
    show.cvNMRdata = cvmxSlices[0];
}

void release_data_set() {
    free_cvmx(cvmxSlices);
    cvmxSlices = nullptr;
    show.cvNMRdata = nullptr;
    set_arrayed_level(LEVEL_NONE);
}

// The points as they were, copied back between timed runs so that values never grow without bound.
struct saved_rows {
    std::vector<std::vector<fcomplex>> rows;
    saved_rows() {
        for (long j = 0; cvmxSlices[j]; ++j)
            rows.emplace_back(cvmxSlices[j], cvmxSlices[j] + headerA.points[0]);
    }
    void restore() const {
        for (size_t j = 0; j < rows.size(); ++j)
            std::memcpy(cvmxSlices[j], rows[j].data(), rows[j].size() * sizeof(fcomplex));
    }
};

// Times `transform` on a fresh copy of the set each run, with the plans the run keeps: one
// transform before the timing makes them, and the planner's best effort is waited for.
template <typename Transform>
void time_on_data_set(benchmark::State& state, long n1, long n2, Transform transform) {
    make_data_set(n1, n2);
    const saved_rows saved;
    transform();
    saved.restore();
    fft_wait_for_best_plans();
    for (auto _ : state) {
        transform();
        state.PauseTiming();
        saved.restore();
        state.ResumeTiming();
    }
    release_data_set();
}

void BM_FT_1D_64k(benchmark::State& state) {
    time_on_data_set(state, POINTS_1D, 1, [] { must(complex_ft_1D(1)); });
}
BENCHMARK(BM_FT_1D_64k)->Unit(benchmark::kMillisecond);

void BM_FT_4096x1024_dimension1(benchmark::State& state) {
    time_on_data_set(state, POINTS_2D, SLICES_2D, [] { must(complex_ft_1D(1)); });
}
BENCHMARK(BM_FT_4096x1024_dimension1)->Unit(benchmark::kMillisecond);

void BM_FT_complex_2D_4096x1024(benchmark::State& state) {
    time_on_data_set(state, POINTS_2D, SLICES_2D, [] { must(complex_ft_2D(1)); });
}
BENCHMARK(BM_FT_complex_2D_4096x1024)->Unit(benchmark::kMillisecond);

// What a first transform of a size meets in a run: no plan kept and nothing learnt by the planner,
// the caches filled by other work (32 MB written), the points as they were. As in the program, the
// planner is held while the command runs and let go when it ends.
struct first_transform_start {
    std::vector<char> other_work = std::vector<char>(size_t(32) << 20);
    void prepare() {
        fft_hold_planner(false);
        fft_wait_for_best_plans();
        fft_forget_plans();
        for (size_t i = 0; i < other_work.size(); i += 64) other_work[i] = char(other_work[i] + 1);
        benchmark::DoNotOptimize(other_work.data());
        fft_hold_planner(true);
    }
    ~first_transform_start() { fft_hold_planner(false); }
};

// Times `body` on a fresh copy of the set, each time as a first transform of its sizes: the quick
// plans are made and used; the planner's best effort they start is waited for outside the timing.
template <typename Body>
void time_first_transforms(benchmark::State& state, long points, long slices, Body body) {
    make_data_set(points, slices);
    const saved_rows saved;
    first_transform_start start;
    for (auto _ : state) {
        state.PauseTiming();
        start.prepare();
        saved.restore();
        state.ResumeTiming();
        body();
    }
    fft_hold_planner(false);
    fft_wait_for_best_plans();
    release_data_set();
}

// The first FT of a size in a run: /0 in the program (the planner improves the plan afterwards),
// /1 in a batch run (quick plans only).
void BM_FT_1D_64k_first(benchmark::State& state) {
    fft_plan_quick_only(state.range(0) != 0);
    time_first_transforms(state, POINTS_1D, 1, [] { must(complex_ft_1D(1)); });
    fft_plan_quick_only(false);
}
BENCHMARK(BM_FT_1D_64k_first)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Beside it, FFTW alone on the same decay, from the same start: an estimated plan made with nothing
// learnt before, the transform run, the plan destroyed.
void BM_FFTW_estimate_and_run_64k(benchmark::State& state) {
    std::vector<fcomplex> data(POINTS_1D), points(POINTS_1D);
    for (long i = 0; i < POINTS_1D; ++i) points[size_t(i)] = sample(i, 0);
    auto* d = reinterpret_cast<fftwf_complex*>(data.data());
    first_transform_start start;
    for (auto _ : state) {
        state.PauseTiming();
        start.prepare();
        fftwf_forget_wisdom();
        data = points;
        state.ResumeTiming();
        fftwf_plan p = fftwf_plan_dft_1d(int(POINTS_1D), d, d, FFTW_FORWARD, FFTW_ESTIMATE);
        fftwf_execute(p);
        fftwf_destroy_plan(p);
    }
}
BENCHMARK(BM_FFTW_estimate_and_run_64k)->Unit(benchmark::kMillisecond)->Iterations(5);

// A macro's FT along dimension 1 and then along dimension 2, the first of both sizes in a run: the
// second asks for its quick plan before the planner thread measures the first size.
void BM_FT_1D_then_2D_first(benchmark::State& state) {
    time_first_transforms(state, POINTS_2D, SLICES_2D, [] {
        must(complex_ft_1D(1));
        must(complex_ft_2D(1));
    });
}
BENCHMARK(BM_FT_1D_then_2D_first)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the planner thread spends on the best-effort plan of one size (64k points), from the first
// FT to the plan being ready.
void BM_best_plan_64k(benchmark::State& state) {
    make_data_set(POINTS_1D, 1);
    for (auto _ : state) {
        state.PauseTiming();
        fft_wait_for_best_plans();
        fft_forget_plans();
        state.ResumeTiming();
        must(complex_ft_1D(1));
        fft_wait_for_best_plans();
    }
    release_data_set();
}
BENCHMARK(BM_best_plan_64k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The points of the data set's n2 rows of n1 points into one block for FFTW.
void fill_block(fftwf_complex* v, long n1, long n2) {
    for (long j = 0; j < n2; ++j)
        for (long i = 0; i < n1; ++i) {
            v[j * n1 + i][0] = sample(i, j).real();
            v[j * n1 + i][1] = sample(i, j).imag();
        }
}

// Times `plan` over the n1 x n2 block `v`, which is filled again outside the timing after every
// run; then frees both.
void time_plan(benchmark::State& state, fftwf_plan plan, fftwf_complex* v, long n1, long n2) {
    fill_block(v, n1, n2);
    for (auto _ : state) {
        fftwf_execute(plan);
        state.PauseTiming();
        fill_block(v, n1, n2);
        state.ResumeTiming();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(v);
}

// FFTW alone on a contiguous block of n2 rows of n1 points: the rows (dimension 1), or the columns
// (dimension 2) as one strided batch.
void fftw_alone(benchmark::State& state, long n1, long n2, bool columns) {
    fft_wait_for_best_plans();  // FFTW's planner serves one caller at a time
    fftwf_complex* v = fftwf_alloc_complex(size_t(n1 * n2));
    int n = int(columns ? n2 : n1);
    const int howmany = int(columns ? n1 : n2);
    const int stride = columns ? int(n1) : 1;
    const int dist = columns ? 1 : int(n1);
    fftwf_plan plan = fftwf_plan_many_dft(1, &n, howmany, v, nullptr, stride, dist, v, nullptr, stride, dist,
                                          FFTW_FORWARD, FFTW_MEASURE);
    time_plan(state, plan, v, n1, n2);
}

void BM_FFTW_alone_1D_64k(benchmark::State& state) {
    fftw_alone(state, POINTS_1D, 1, false);
}
BENCHMARK(BM_FFTW_alone_1D_64k)->Unit(benchmark::kMillisecond);

void BM_FFTW_alone_4096x1024_rows(benchmark::State& state) {
    fftw_alone(state, POINTS_2D, SLICES_2D, false);
}
BENCHMARK(BM_FFTW_alone_4096x1024_rows)->Unit(benchmark::kMillisecond);

void BM_FFTW_alone_4096x1024_columns(benchmark::State& state) {
    fftw_alone(state, POINTS_2D, SLICES_2D, true);
}
BENCHMARK(BM_FFTW_alone_4096x1024_columns)->Unit(benchmark::kMillisecond);

// FT and FT complex 2D of a 256 x 256 set, with the run's plans, beside FFTW's own two-dimensional
// transform of the same points in one block.
constexpr long SIDE = 256;

void BM_FT_both_256x256(benchmark::State& state) {
    time_on_data_set(state, SIDE, SIDE, [] {
        must(complex_ft_1D(1));
        must(complex_ft_2D(1));
    });
}
BENCHMARK(BM_FT_both_256x256)->Unit(benchmark::kMicrosecond);

void BM_FFTW_alone_2D_256x256(benchmark::State& state) {
    fft_wait_for_best_plans();  // FFTW's planner serves one caller at a time
    fftwf_complex* v = fftwf_alloc_complex(size_t(SIDE * SIDE));
    fftwf_plan plan = fftwf_plan_dft_2d(int(SIDE), int(SIDE), v, v, FFTW_FORWARD, FFTW_MEASURE);
    time_plan(state, plan, v, SIDE, SIDE);
}
BENCHMARK(BM_FFTW_alone_2D_256x256)->Unit(benchmark::kMicrosecond);

// The anchor of BM_FT_both_256x256: FFTW alone with two batched plans on one block, the 256 rows
// (dimension 1) as one batch and then the 256 strided columns (dimension 2) as another, both
// measured. Goal: FT and FT complex 2D within 1.2x of it.
void BM_FFTW_two_batches_256x256(benchmark::State& state) {
    fft_wait_for_best_plans();  // FFTW's planner serves one caller at a time
    fftwf_complex* v = fftwf_alloc_complex(size_t(SIDE * SIDE));
    int n = int(SIDE);
    fftwf_plan rows =
        fftwf_plan_many_dft(1, &n, n, v, nullptr, 1, n, v, nullptr, 1, n, FFTW_FORWARD, FFTW_MEASURE);
    fftwf_plan columns =
        fftwf_plan_many_dft(1, &n, n, v, nullptr, n, 1, v, nullptr, n, 1, FFTW_FORWARD, FFTW_MEASURE);
    fill_block(v, SIDE, SIDE);
    for (auto _ : state) {
        fftwf_execute(rows);
        fftwf_execute(columns);
        state.PauseTiming();
        fill_block(v, SIDE, SIDE);
        state.ResumeTiming();
    }
    fftwf_destroy_plan(rows);
    fftwf_destroy_plan(columns);
    fftwf_free(v);
}
BENCHMARK(BM_FFTW_two_batches_256x256)->Unit(benchmark::kMicrosecond);

// The transforms of the 2D batch road (bench_shell_process_2d BM_SerToSavedSpectrum) at its size,
// 1024 rows of 2048 complex points (16 MB): FT of a sequentially sampled dimension 1 (each row's
// 4096 readings transformed as 4096 points, the first 2048 kept) and FT complex 2D, with the run's
// plans, beside FFTW alone doing the same transforms in one block.
constexpr long ROAD_POINTS = 2048, ROAD_ROWS = 1024;

void BM_FT_road_1024x2048(benchmark::State& state) {
    time_on_data_set(state, ROAD_POINTS, ROAD_ROWS, [] {
        must(do_sequential_ft());
        must(complex_ft_2D(1));
    });
}
BENCHMARK(BM_FT_road_1024x2048)->Unit(benchmark::kMillisecond);

// The road's first transform alone: FT of the sequentially sampled dimension 1 (each row's 4096
// readings), to tell its share of BM_FT_road_1024x2048.
void BM_FT_sequential_1024x2048(benchmark::State& state) {
    time_on_data_set(state, ROAD_POINTS, ROAD_ROWS, [] { must(do_sequential_ft()); });
}
BENCHMARK(BM_FT_sequential_1024x2048)->Unit(benchmark::kMillisecond);

// The anchor of BM_FT_road_1024x2048: FFTW alone with two batched plans, both measured: the 1024
// rows of 4096 readings as one batch over their block, then the 2048 strided columns of a block of
// 1024 x 2048 as another.
void BM_FFTW_two_batches_road_1024x2048(benchmark::State& state) {
    fft_wait_for_best_plans();  // FFTW's planner serves one caller at a time
    const long width = 2 * ROAD_POINTS;
    fftwf_complex* readings = fftwf_alloc_complex(size_t(width * ROAD_ROWS));
    fftwf_complex* v = fftwf_alloc_complex(size_t(ROAD_POINTS * ROAD_ROWS));
    int n = int(width), m = int(ROAD_ROWS), k = int(ROAD_POINTS);
    fftwf_plan rows = fftwf_plan_many_dft(1, &n, m, readings, nullptr, 1, n, readings, nullptr, 1, n,
                                          FFTW_FORWARD, FFTW_MEASURE);
    fftwf_plan columns =
        fftwf_plan_many_dft(1, &m, k, v, nullptr, k, 1, v, nullptr, k, 1, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : state) {
        state.PauseTiming();
        fill_block(readings, width, ROAD_ROWS);
        fill_block(v, ROAD_POINTS, ROAD_ROWS);
        state.ResumeTiming();
        fftwf_execute(rows);
        fftwf_execute(columns);
    }
    fftwf_destroy_plan(rows);
    fftwf_destroy_plan(columns);
    fftwf_free(readings);
    fftwf_free(v);
}
BENCHMARK(BM_FFTW_two_batches_road_1024x2048)->Unit(benchmark::kMillisecond);

// The floor under BM_FT_road_1024x2048: the same transforms with FFTW's measured plans on vectors
// that stay in the cache, as FT hands them over: one vector of 4096 points copied in and
// transformed in place 1024 times, then 256 blocks of 8 lines of 1024 points each transformed into
// a second block. What the road takes beyond it is the walk over the 16 MB of the set.
void BM_FFTW_in_cache_road_1024x2048(benchmark::State& state) {
    fft_wait_for_best_plans();  // FFTW's planner serves one caller at a time
    constexpr int LINES = 8;
    int n = int(2 * ROAD_POINTS), m = int(ROAD_ROWS);
    fftwf_complex* readings = fftwf_alloc_complex(size_t(n));
    fftwf_complex* vector = fftwf_alloc_complex(size_t(n));
    fftwf_complex* lines = fftwf_alloc_complex(size_t(2 * LINES * m));
    fftwf_complex* results = lines + LINES * m;
    fftwf_plan row = fftwf_plan_dft_1d(n, vector, vector, FFTW_FORWARD, FFTW_MEASURE);
    fftwf_plan block = fftwf_plan_many_dft(1, &m, LINES, lines, nullptr, 1, m, results, nullptr, 1, m,
                                           FFTW_FORWARD, FFTW_MEASURE);
    fill_block(readings, n, 1);
    fill_block(lines, m, LINES);
    for (auto _ : state) {
        for (long r = 0; r < ROAD_ROWS; ++r) {
            std::memcpy(vector, readings, sizeof(fftwf_complex) * size_t(n));
            fftwf_execute(row);
        }
        for (long b = 0; b < ROAD_POINTS / LINES; ++b) fftwf_execute(block);
    }
    fftwf_destroy_plan(row);
    fftwf_destroy_plan(block);
    fftwf_free(readings);
    fftwf_free(vector);
    fftwf_free(lines);
}
BENCHMARK(BM_FFTW_in_cache_road_1024x2048)->Unit(benchmark::kMillisecond);

// ZF of a 4096 x 1024 level-1 set (32 MB becomes 64 MB); halved back outside the timing.
void BM_ZF_4096x1024(benchmark::State& state) {
    make_data_set(POINTS_2D, SLICES_2D);
    for (auto _ : state) {
        must(do_zero_fill());
        state.PauseTiming();
        do_shrink(1);
        state.ResumeTiming();
    }
    release_data_set();
}
BENCHMARK(BM_ZF_4096x1024)->Unit(benchmark::kMillisecond);

}  // namespace
