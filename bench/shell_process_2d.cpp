// A raw 2D set from the file to the saved spectrum, as a user's batch run takes it: a synthetic
// States set of 1024 rows (512 increments, cosine and sine) of 2048 complex points (16 MB) read
// (GA), turned into its 2D spectrum by the shipped States macro and saved (SA), and a TopSpin ser
// of the same size imported (IM), transformed in both dimensions and saved. Beside each road its
// floor, the same work with none of the program's code (BM_StatesRoadFloor, BM_SerRoadFloor and
// BM_SerRoadFloorInFreshMemory), whose pieces are its counters, and the read of the same file once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fftw3.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/services.h"
#include "data/slice.h"
#include "platform/fft.h"
#include "platform/headless.h"
#include "platform/vector_units.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "support/process_usage.h"
#include "support/program_folder.h"

namespace {

constexpr long POINTS = 2048, PAIRS = 512;

std::string scratch(const std::string& name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : ".") + "/" + name;
}

void write_text(const std::string& file, const std::string& text) {
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// Three lines in both dimensions, cosine and sine rows of each increment.
bool write_states_set(const std::string& file) {
    free_arrayed_data();
    headerA = cdff_header{};
    headerA.points[0] = POINTS;
    headerA.points[1] = PAIRS;
    headerA.points[2] = headerA.points[3] = 1;
    for (int d = 0; d < 2; ++d) {
        headerA.frequency[d] = 500.0f;
        headerA.sweep_width[d] = 5000.0f;
        headerA.acquisition_mode[d] = 1;
    }
    headerA.set_process_type("2D_HYPERCOMPLEX");
    cvmxPairs = alloc_cvpairs(PAIRS, POINTS);
    if (!cvmxPairs) return false;
    const double f[3] = {0.11, -0.23, 0.31};
    for (long k = 0; k < PAIRS; ++k)
        for (long j = 0; j < POINTS; ++j) {
            std::complex<double> a = 0, b = 0;
            for (double x : f) {
                const std::complex<double> t2 = std::polar(std::exp(-j / 800.0), -2 * M_PI * x * j);
                const double w = 2 * M_PI * -x * k, e = std::exp(-k / 300.0);
                a += e * std::cos(w) * t2;
                b -= e * std::sin(w) * t2;
            }
            cvmxPairs[k]->A[j] = fcomplex(a);
            cvmxPairs[k]->B[j] = fcomplex(b);
        }
    show.cvNMRdata = cvmxPairs[0]->A;
    set_arrayed_level(LEVEL_PAIRWISE);
    const bool written = write_MD_file(nullptr, file.c_str()) == 1;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    headerA = cdff_header{};
    return written;
}

// Runs a macro of `lines` to its end; false when it did not end.
bool run_lines(const std::string& name, const std::string& lines) {
    const std::string macro = scratch(name);
    write_text(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + lines);
    run_macro(hWndMain, macro.c_str());
    headless::pump(100000000);
    return !macro_running;
}

// The processor time of a floor's pieces, each summed over the timed passes and given as a counter
// in ms a pass ("<piece>_ms"). `untimed` work inside a piece (a flush) is left out of it.
class floor_pieces {
   public:
    explicit floor_pieces(benchmark::State& state) : state_(state) {}
    ~floor_pieces() {
        const double passes = std::max<double>(1, double(state_.iterations()));
        for (const auto& [name, ms] : totals_) state_.counters[name + "_ms"] = ms / passes;
    }
    // Runs `work` as the piece `name`; `timing` says whether it counts (the untimed first pass does not).
    template <class Work>
    auto time(const char* name, bool timing, Work work) {
        const double start = now(), left_out = left_out_;
        auto result = work();
        if (timing) totals_[name] += now() - start - (left_out_ - left_out);
        return result;
    }
    // Time inside a piece that the piece leaves out.
    void leave_out(double ms) { left_out_ += ms; }
    // Runs `work` apart from the measure: neither the process's usage nor the piece it falls in
    // counts it.
    template <class Work>
    void apart(process_usage& usage, Work work) {
        const double start = now();
        usage.untimed(work);
        leave_out(now() - start);
    }
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

   private:
    benchmark::State& state_;
    std::map<std::string, double> totals_;
    double left_out_ = 0;
};

class states_program {
   public:
    states_program() {
        kavo_bench::start_program();
        ok = write_states_set(input);
    }
    ~states_program() { kavo_bench::stop_program(); }
    kavo_bench::program_folder folder;
    const std::string input = scratch("states.ser.dat");
    const std::string output = scratch("states.spectrum.dat");
    bool ok = false;
};

void BM_ReadStatesSetOnce(benchmark::State& state) {
    states_program program;
    if (!program.ok) state.SkipWithError("could not write the set");
    process_usage usage(state);
    for (auto _ : state)
        if (!FileRead(nullptr, program.input.c_str())) state.SkipWithError("could not read the set");
}
BENCHMARK(BM_ReadStatesSetOnce)->Unit(benchmark::kMillisecond);

void BM_StatesSetToSavedSpectrum(benchmark::State& state) {
    states_program program;
    if (!program.ok) state.SkipWithError("could not write the set");
    const std::string macro = std::string(KAVO_SOURCE_DIR "/MAC/2d_states.mac");
    const std::string road = "GA " + program.input + ",\nRU " + macro + ",\n";
    // A road before the timed ones takes the process's one-time work, and the planner's best effort
    // for the road's transforms is waited for: made on the planner thread while the timed roads ran,
    // it would count in their processor time, in some repetitions hundreds of milliseconds, in
    // others none (a batch run plans no best effort at all).
    data_modified = 0;
    if (program.ok && !run_lines("read.mac", road)) state.SkipWithError("the macro did not end");
    fft_wait_for_best_plans();
    process_usage usage(state);
    for (auto _ : state) {
        usage.untimed([&] { std::remove(program.output.c_str()); });
        data_modified = 0;
        if (!run_lines("read.mac", road) || !run_lines("save.mac", "SA " + program.output + ",\n"))
            state.SkipWithError("the macro did not end");
        if (headerA.domain[1] != 1) state.SkipWithError("F1 was not transformed");
    }
}
BENCHMARK(BM_StatesSetToSavedSpectrum)->Unit(benchmark::kMillisecond);

// The floor beneath the road, its pieces each timed alone in the same program (the read is
// BM_ReadStatesSetOnce): the 5,120 transforms of 2,048 points the road cannot leave out, on vectors
// in memory as FT finds them (the 1,024 of the set, then the 4,096 of the spectrum, 80 MB in all),
// forward and back on alternate passes so that the values stay bounded.
void BM_StatesRoadTransformsAlone(benchmark::State& state) {
    states_program program;
    cvpair** set = alloc_cvpairs(PAIRS, POINTS);
    cvpair** spectrum = alloc_cvpairs(4 * PAIRS, POINTS);
    if (!program.ok || !set || !spectrum) state.SkipWithError("no memory for the vectors");
    for (cvpair** table : {set, spectrum})
        for (long k = 0; table && table[k]; ++k)
            for (long j = 0; j < POINTS; ++j) {
                table[k]->A[j] = {float(std::sin(0.01 * double(j * (k + 1)))), float(j % 7) - 3.0f};
                table[k]->B[j] = {float(k % 5) - 2.0f, float(std::cos(0.02 * double(j + k)))};
            }
    int16_t direction = -1;
    const auto transform_all = [&] {
        bool done = true;
        for (cvpair** table : {set, spectrum})
            for (long k = 0; table && table[k]; ++k)
                done = float_fft_4_2(table[k]->A, POINTS, direction) == 1 &&
                       float_fft_4_2(table[k]->B, POINTS, direction) == 1 && done;
        direction = int16_t(-direction);
        return done;
    };
    // The plans the road uses after its first passes: the planner's best effort.
    if (!transform_all()) state.SkipWithError("the vectors were not transformed");
    fft_wait_for_best_plans();
    process_usage usage(state);
    for (auto _ : state)
        if (!transform_all()) state.SkipWithError("the vectors were not transformed");
    free_cvpairs(set);
    free_cvpairs(spectrum);
}
BENCHMARK(BM_StatesRoadTransformsAlone)->Unit(benchmark::kMillisecond);

// The road's save alone: the spectrum made once by the road, then saved (SA) each pass into a file
// that does not exist yet, as the road saves it.
void BM_SaveStatesSpectrumAlone(benchmark::State& state) {
    states_program program;
    const std::string macro = std::string(KAVO_SOURCE_DIR "/MAC/2d_states.mac");
    if (!program.ok || !run_lines("read.mac", "GA " + program.input + ",\nRU " + macro + ",\n"))
        state.SkipWithError("the spectrum was not made");
    fft_wait_for_best_plans();  // as in BM_StatesSetToSavedSpectrum
    const auto spectrum_bytes = uintmax_t(4 * PAIRS) * 2 * POINTS * sizeof(fcomplex);  // vectors A and B
    process_usage usage(state);
    for (auto _ : state) {
        usage.untimed([&] { std::remove(program.output.c_str()); });
        if (!run_lines("save.mac", "SA " + program.output + ",\n"))
            state.SkipWithError("the macro did not end");
        usage.untimed([&] {
            std::error_code ec;
            if (std::filesystem::file_size(program.output, ec) < spectrum_bytes)
                state.SkipWithError("the spectrum was not saved");
        });
    }
}
BENCHMARK(BM_SaveStatesSpectrumAlone)->Unit(benchmark::kMillisecond);

// A TopSpin set in a scratch folder: a ser of `rows` decays of `points` complex 32-bit points with
// its acqus and acqu2s, or for one row a fid with its acqus; the program started beside it.
class topspin_program {
   public:
    topspin_program(long rows, long points) {
        kavo_bench::start_program();
        namespace fs = std::filesystem;
        fs::create_directories(root + "/1");
        const std::string title = "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1\r\n";
        const std::string rate = "\r\n##$SFO1= 600.13\r\n##$SW_h= 6000\r\n";
        std::ofstream(root + "/1/acqus") << title << "##$TD= " << 2 * points << rate << "##$BYTORDA= 0\r\n";
        if (rows > 1)
            std::ofstream(root + "/1/acqu2s") << title << "##$TD= " << rows << rate << "##$FnMODE= 1\r\n";
        data = root + (rows > 1 ? "/1/ser" : "/1/fid");
        std::ofstream out(data, std::ios::binary);
        std::vector<int32_t> row(2 * static_cast<size_t>(points));
        for (long r = 0; r < rows; ++r) {
            for (long j = 0; j < points; ++j) {
                const double e = 1e6 * std::exp(-j / (points / 4.0) - r / 400.0);
                row[size_t(2 * j)] = static_cast<int32_t>(e * std::cos(0.3 * j + 0.11 * r));
                row[size_t(2 * j + 1)] = static_cast<int32_t>(e * std::sin(0.3 * j + 0.11 * r));
            }
            out.write(reinterpret_cast<const char*>(row.data()),
                      static_cast<std::streamsize>(row.size() * 4));
        }
        ok = static_cast<bool>(out);
    }
    ~topspin_program() {
        kavo_bench::stop_program();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    kavo_bench::program_folder folder;
    const std::string root = scratch("topspin");
    const std::string output = scratch("topspin.spectrum.dat");
    std::string data;
    bool ok = false;
};

// The raw road of the instrument's file: a TopSpin ser of 1024 decays of 2048 complex 32-bit
// points (16 MB) imported (IM), every slice put in memory (ARRAY), both dimensions transformed
// (FT, FT complex 2D) and saved (SA); beside it the floor, reading a native set of the same size
// once (GA).
constexpr long SER_ROWS = 1024, SER_POINTS = 2048;

// The memory every pass touches given back to the system before it (untimed): the data set freed
// and the heap's free pages returned, so that the rows of both the read and the road are fresh
// pages touched for the first time, as in a batch run of either. Their page faults are the first
// touch the two share.
void give_memory_back(process_usage& usage) {
    usage.untimed([] {
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        malloc_trim(0);
    });
}

// The read of the native set of the road's size, the road's own output read back as a whole; with
// `fresh`, into fresh memory each pass.
void read_ser_sized_set(benchmark::State& state, bool fresh) {
    topspin_program program(SER_ROWS, SER_POINTS);
    if (!program.ok || !run_lines("make.mac", "IM " + program.data + ",\nSA " + program.output + ",\n") ||
        !FileRead(nullptr, program.output.c_str()))
        state.SkipWithError("could not make the set");
    process_usage usage(state);
    for (auto _ : state) {
        if (fresh) give_memory_back(usage);
        if (!FileRead(nullptr, program.output.c_str())) state.SkipWithError("could not read the set");
    }
}

// The road; with `fresh`, in fresh memory each pass.
void ser_to_saved_spectrum(benchmark::State& state, bool fresh) {
    topspin_program program(SER_ROWS, SER_POINTS);
    const std::string road =
        "IM " + program.data + ",\nARRAY 1,\nFT,\nFT complex 2D,\nSA " + program.output + ",\n";
    // A pass before the timed ones takes the process's one-time work (and, unless `fresh`, the
    // first touch of the memory the road reuses; a fresh process's road is timed whole by `kavo -m`).
    if (!program.ok || !run_lines("road.mac", road)) state.SkipWithError("could not run the road");
    process_usage usage(state);
    for (auto _ : state) {
        usage.untimed([&] { std::remove(program.output.c_str()); });  // the last pass's spectrum
        if (fresh) give_memory_back(usage);
        data_modified = 0;
        if (!run_lines("road.mac", road)) state.SkipWithError("the macro did not end");
        if (headerA.domain[1] != 1 || headerA.points[0] != SER_POINTS)
            state.SkipWithError("the set was not transformed in both dimensions");
    }
}

void BM_ReadSerSizedSetOnce(benchmark::State& state) {
    read_ser_sized_set(state, false);
}
BENCHMARK(BM_ReadSerSizedSetOnce)->Unit(benchmark::kMillisecond);

void BM_SerToSavedSpectrum(benchmark::State& state) {
    ser_to_saved_spectrum(state, false);
}
BENCHMARK(BM_SerToSavedSpectrum)->Unit(benchmark::kMillisecond);

void BM_ReadSerSizedSetIntoFreshMemory(benchmark::State& state) {
    read_ser_sized_set(state, true);
}
BENCHMARK(BM_ReadSerSizedSetIntoFreshMemory)->Unit(benchmark::kMillisecond);

void BM_SerToSavedSpectrumInFreshMemory(benchmark::State& state) {
    ser_to_saved_spectrum(state, true);
}
BENCHMARK(BM_SerToSavedSpectrumInFreshMemory)->Unit(benchmark::kMillisecond);

// Rows written as a file beside the one they replace, flushed and moved over it, with no more
// than the system calls that takes: the floor's stand-in for a save. 64 rows of the road's 2048
// points are 1 MB, one gathered write.
class file_of_rows {
   public:
    explicit file_of_rows(std::string name) : target_(std::move(name)), beside_(target_ + ".new") {}
    // `untimed` runs the flush.
    template <class Untimed>
    bool write(const std::vector<fcomplex*>& rows, long points, Untimed untimed) const {
        const int fd = ::open(beside_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        char header[512] = {};
        bool ok = ::write(fd, header, sizeof header) == ssize_t(sizeof header);
        constexpr size_t ROWS_A_WRITE = 64;
        iovec pieces[ROWS_A_WRITE];
        for (size_t r = 0; ok && r < rows.size(); r += ROWS_A_WRITE) {
            const size_t k = std::min(ROWS_A_WRITE, rows.size() - r);
            for (size_t i = 0; i < k; ++i) pieces[i] = {rows[r + i], size_t(points) * sizeof(fcomplex)};
            ok = ::writev(fd, pieces, int(k)) == ssize_t(k * size_t(points) * sizeof(fcomplex));
        }
        untimed([&] { ok = ::fsync(fd) == 0 && ok; });
        ok = ::close(fd) == 0 && ok;
        return ok && std::rename(beside_.c_str(), target_.c_str()) == 0;
    }

   private:
    std::string target_, beside_;
};

// The floor beneath the raw road: the same work with none of the program's own, each step as
// lean as this machine allows. The ser is read in blocks of 64k words and its words converted
// into rows of complex floats; the rows are written as a file beside the one they replace, which
// is flushed and moved over it; each row, 2n readings taken in turn, gets the sequential
// transform the road gives it: every second pair negated, the library's real transform of the 2n
// readings, its first n points back into the row (the road also halves the first reading); the
// columns are transformed eight at a time through a gathered block; the rows are written as the
// spectrum in the same way. No range check, no command road, no import bookkeeping. The library's
// plans are its measured best; the flushes are untimed, as `cpu_less_flushes` leaves them out of
// the road. With `fresh`, the rows are made anew each pass in memory given back to the system
// before it (untimed), so that their pages are touched for the first time, as the road's are in
// fresh memory. Its pieces (floor_pieces): read (with the words' conversion), native (the file
// written), row_ft, transpose (the columns gathered and scattered), column_ft, save.
void ser_road_floor(benchmark::State& state, bool fresh) {
    topspin_program program(SER_ROWS, SER_POINTS);
    std::vector<fcomplex*> rows(SER_ROWS);
    const auto make_rows = [&rows] {
        for (fcomplex*& row : rows) row = reinterpret_cast<fcomplex*>(fftwf_alloc_complex(SER_POINTS));
        return std::all_of(rows.begin(), rows.end(), [](const fcomplex* r) { return r != nullptr; });
    };
    const auto free_rows = [&rows] {
        for (fcomplex*& row : rows) fftwf_free(row), row = nullptr;
    };
    make_rows();
    constexpr int LINES = 8;
    fftwf_complex* lines = fftwf_alloc_complex(2 * LINES * SER_ROWS);
    fftwf_complex* results = lines + LINES * SER_ROWS;
    fftwf_complex* readings_transform = fftwf_alloc_complex(SER_POINTS + 1);
    int column_points = int(SER_ROWS);
    const fftwf_plan along_rows = fftwf_plan_dft_r2c_1d(
        int(2 * SER_POINTS), reinterpret_cast<float*>(rows[0]), readings_transform, FFTW_MEASURE);
    const fftwf_plan along_columns =
        fftwf_plan_many_dft(1, &column_points, LINES, lines, nullptr, 1, column_points, results, nullptr, 1,
                            column_points, FFTW_FORWARD, FFTW_MEASURE);
    std::vector<int32_t> block(65536);
    const file_of_rows native(scratch("floor.native.dat")), spectrum(scratch("floor.spectrum.dat"));
    floor_pieces pieces(state);
    bool timing = false;
    const auto pass = [&](auto untimed) {
        if (fresh && !rows[0] && !pieces.time("read", timing, make_rows)) return false;
        const bool read = pieces.time("read", timing, [&] {
            const int fd = ::open(program.data.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return false;
            long row = 0, point = 0;
            for (ssize_t got; (got = ::read(fd, block.data(), block.size() * sizeof(int32_t))) > 0;) {
                const long words = got / long(sizeof(int32_t));
                for (long i = 0; i < words && row < SER_ROWS;) {
                    const long k = std::min(words - i, 2 * (SER_POINTS - point));
                    float* to = reinterpret_cast<float*>(rows[size_t(row)] + point);
                    for (long q = 0; q < k; ++q) to[q] = float(block[size_t(i + q)]);
                    i += k;
                    point += k / 2;
                    if (point == SER_POINTS) point = 0, ++row;
                }
            }
            ::close(fd);
            return row == SER_ROWS;
        });
        if (!read || !pieces.time("native", timing, [&] { return native.write(rows, SER_POINTS, untimed); }))
            return false;
        pieces.time("row_ft", timing, [&] {
            for (fcomplex* r : rows) {
                for (long k = 1; k < SER_POINTS; k += 2) r[k] = -r[k];
                fftwf_execute_dft_r2c(along_rows, reinterpret_cast<float*>(r), readings_transform);
                std::memcpy(static_cast<void*>(r), readings_transform, SER_POINTS * sizeof(fcomplex));
            }
            return true;
        });
        auto* gathered = reinterpret_cast<fcomplex*>(lines);
        const auto* transformed = reinterpret_cast<const fcomplex*>(results);
        // Two rows and two points at a time: each 2 x 2 tile turned in registers, every move of
        // two points.
        for (long k0 = 0; k0 < SER_POINTS; k0 += LINES) {
            pieces.time("transpose", timing, [&] {
                for (long j = 0; j < SER_ROWS; j += 2)
                    for (long c = 0; c < LINES; c += 2) {
                        const point_pair u = load_pair(rows[size_t(j)] + k0 + c);
                        const point_pair l = load_pair(rows[size_t(j) + 1] + k0 + c);
                        store_pair(gathered + c * SER_ROWS + j, __builtin_shufflevector(u, l, 0, 2));
                        store_pair(gathered + (c + 1) * SER_ROWS + j, __builtin_shufflevector(u, l, 1, 3));
                    }
                return true;
            });
            pieces.time("column_ft", timing, [&] {
                fftwf_execute_dft(along_columns, lines, results);
                return true;
            });
            pieces.time("transpose", timing, [&] {
                for (long j = 0; j < SER_ROWS; j += 2)
                    for (long c = 0; c < LINES; c += 2) {
                        const point_pair x = load_pair(transformed + c * SER_ROWS + j);
                        const point_pair y = load_pair(transformed + (c + 1) * SER_ROWS + j);
                        store_pair(rows[size_t(j)] + k0 + c, __builtin_shufflevector(x, y, 0, 2));
                        store_pair(rows[size_t(j) + 1] + k0 + c, __builtin_shufflevector(x, y, 1, 3));
                    }
                return true;
            });
        }
        untimed([&] { std::remove(scratch("floor.spectrum.dat").c_str()); });
        return pieces.time("save", timing, [&] { return spectrum.write(rows, SER_POINTS, untimed); });
    };
    const auto at_once = [](auto work) { work(); };
    if (!program.ok || !along_rows || !along_columns || !pass(at_once))
        state.SkipWithError("the floor's first pass failed");
    process_usage usage(state);
    timing = true;
    const auto apart = [&usage, &pieces](auto work) { pieces.apart(usage, work); };
    for (auto _ : state) {
        if (fresh)
            apart([&] {
                free_rows();
                malloc_trim(0);
            });
        if (!pass(apart)) state.SkipWithError("the floor's pass failed");
    }
    fftwf_destroy_plan(along_rows);
    fftwf_destroy_plan(along_columns);
    fftwf_free(lines);
    fftwf_free(readings_transform);
    free_rows();
    std::remove(scratch("floor.native.dat").c_str());
    std::remove(scratch("floor.spectrum.dat").c_str());
}

void BM_SerRoadFloor(benchmark::State& state) {
    ser_road_floor(state, false);
}
BENCHMARK(BM_SerRoadFloor)->Unit(benchmark::kMillisecond);

void BM_SerRoadFloorInFreshMemory(benchmark::State& state) {
    ser_road_floor(state, true);
}
BENCHMARK(BM_SerRoadFloorInFreshMemory)->Unit(benchmark::kMillisecond);

// Two points of four rows (each two complex floats at from[i]) turned into two points of four rows:
// the float at place c of row r goes to place r of row c, so that, for rows A and B of pairs k and
// k + 1 at points j and j + 1, the rows of points j and j + 1 at pairs k and k + 1 receive the real
// parts of A and B and the imaginary parts of A and B, as TD hyper moves them; and back.
inline void turn_4x4(const fcomplex* f0, const fcomplex* f1, const fcomplex* f2, const fcomplex* f3,
                     fcomplex* t0, fcomplex* t1, fcomplex* t2, fcomplex* t3) {
    typedef float float4 __attribute__((vector_size(16)));
    float4 a, b, c, d;
    std::memcpy(&a, f0, sizeof a);
    std::memcpy(&b, f1, sizeof b);
    std::memcpy(&c, f2, sizeof c);
    std::memcpy(&d, f3, sizeof d);
    const float4 ab_low = __builtin_shufflevector(a, b, 0, 4, 1, 5),
                 ab_high = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const float4 cd_low = __builtin_shufflevector(c, d, 0, 4, 1, 5),
                 cd_high = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    const float4 o0 = __builtin_shufflevector(ab_low, cd_low, 0, 1, 4, 5),
                 o1 = __builtin_shufflevector(ab_low, cd_low, 2, 3, 6, 7),
                 o2 = __builtin_shufflevector(ab_high, cd_high, 0, 1, 4, 5),
                 o3 = __builtin_shufflevector(ab_high, cd_high, 2, 3, 6, 7);
    std::memcpy(static_cast<void*>(t0), &o0, sizeof o0);
    std::memcpy(static_cast<void*>(t1), &o1, sizeof o1);
    std::memcpy(static_cast<void*>(t2), &o2, sizeof o2);
    std::memcpy(static_cast<void*>(t3), &o3, sizeof o3);
}

// The floor beneath the States road: the work its scheme cannot leave out, with none of the
// program's own. The native set's 1,024 rows (cosine and sine row of each of the 512 increments,
// 2,048 points) are read from the file into rows; F2: the sine bell weights, the 1,024 transforms;
// the first transpose: for each F2 point, the real parts of the pair's two rows along t1 become one
// vector and the imaginary parts another (4,096 vectors), each filled with zeros from 512 to 2,048
// points (the zero filling twice); F1: the sine bell on the 512 points, the 4,096 transforms; the
// second transpose back into 2,048 pairs of rows of 2,048 points (the real-real spectrum in the
// first of each pair); the 64 MB spectrum written as a file beside the one it replaces, flushed
// (untimed) and moved over it. Transposes in tiles of 16 x 16 points, turned two pairs by two
// points at a time in registers (turn_4x4); the library's plans are its
// measured best. Its pieces (floor_pieces): read, window, ft, transpose, fill, save.
void BM_StatesRoadFloor(benchmark::State& state) {
    states_program program;
    constexpr long ROWS = 2 * PAIRS, F1 = 4 * PAIRS, TILE = 16;
    // A table's rows in one block of huge pages (where the system grants them), each row 16 points
    // (two cache lines) beyond the last, so that the rows a tile touches at once share neither the
    // cache's sets nor many pages.
    std::vector<void*> blocks;
    const auto make = [&blocks](long count, long points) {
        const long stride = points + 16;
        constexpr size_t HUGE_PAGE = size_t{1} << 21;
        const size_t bytes =
            (size_t(count * stride) * sizeof(fcomplex) + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        void* block = nullptr;
        if (posix_memalign(&block, HUGE_PAGE, bytes) != 0) block = nullptr;
        if (block) ::madvise(block, bytes, MADV_HUGEPAGE);
        blocks.push_back(block);
        if (!block) return std::vector<fcomplex*>(static_cast<size_t>(count), nullptr);
        std::vector<fcomplex*> v(static_cast<size_t>(count));
        for (long r = 0; r < count; ++r) v[size_t(r)] = static_cast<fcomplex*>(block) + r * stride;
        return v;
    };
    // set[2k], set[2k + 1]: the cosine and sine rows of increment k; columns[2j], columns[2j + 1]:
    // the real and the imaginary parts of F2 point j along t1; spectrum[2k], spectrum[2k + 1]: the
    // pair of rows of F1 point k.
    std::vector<fcomplex*> set = make(ROWS, POINTS), columns = make(2 * POINTS, F1),
                           spectrum = make(2 * F1, POINTS);
    std::vector<float> bell2(static_cast<size_t>(POINTS)), bell1(static_cast<size_t>(PAIRS));
    for (long j = 0; j < POINTS; ++j)
        bell2[size_t(j)] = float(std::sin(M_PI * double(j) / double(POINTS - 1)));
    for (long k = 0; k < PAIRS; ++k) bell1[size_t(k)] = float(std::sin(M_PI * double(k) / double(PAIRS - 1)));
    if (!set[0] || !columns[0] || !spectrum[0]) {
        state.SkipWithError("no memory for the floor's tables");
        return;
    }
    // Each vector, copied into a work vector that stays in the cache, is transformed from it back
    // into its place (both vectors are 2,048 points): faster than in place.
    static_assert(POINTS == F1);
    fftwf_complex* work = fftwf_alloc_complex(POINTS);
    const fftwf_plan along = fftwf_plan_dft_1d(int(POINTS), work, reinterpret_cast<fftwf_complex*>(set[0]),
                                               FFTW_FORWARD, FFTW_MEASURE);
    const auto transform = [&](fcomplex* v) {
        std::memcpy(static_cast<void*>(work), v, POINTS * sizeof(fcomplex));
        fftwf_execute_dft(along, work, reinterpret_cast<fftwf_complex*>(v));
    };
    // The rows begin after the native file's header; the file's values are in this machine's order.
    const auto data_bytes = off_t(ROWS * POINTS * sizeof(fcomplex));
    std::error_code ec;
    const off_t data_at = off_t(std::filesystem::file_size(program.input, ec)) - data_bytes;
    const file_of_rows saved(scratch("floor.states.spectrum.dat"));
    const auto read_rows = [&] {
        const int fd = ::open(program.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        constexpr long ROWS_A_READ = 64;
        iovec pieces_of[ROWS_A_READ];
        const size_t row_bytes = size_t(POINTS) * sizeof(fcomplex);
        bool ok = true;
        for (long r = 0; ok && r < ROWS; r += ROWS_A_READ) {
            for (long i = 0; i < ROWS_A_READ; ++i) pieces_of[i] = {set[size_t(r + i)], row_bytes};
            ok = ::preadv(fd, pieces_of, int(ROWS_A_READ), data_at + off_t(size_t(r) * row_bytes)) ==
                 ssize_t(ROWS_A_READ * row_bytes);
        }
        ::close(fd);
        return ok;
    };
    floor_pieces pieces(state);
    bool timing = false;
    // One dimension's work on its vectors, each as long as its bell: the window, the transforms.
    const auto window_and_transform = [&](const std::vector<fcomplex*>& vectors,
                                          const std::vector<float>& bell) {
        const long length = long(bell.size());
        pieces.time("window", timing, [&] {
            for (fcomplex* v : vectors)
                for (long i = 0; i < length; ++i) v[i] *= bell[size_t(i)];
            return true;
        });
        pieces.time("ft", timing, [&] {
            for (fcomplex* v : vectors) transform(v);
            return true;
        });
    };
    // from[2q], from[2q + 1] of each q below `across` turned into to[2p], to[2p + 1] of each p below
    // `along_to`, in tiles.
    const auto transpose = [&](const std::vector<fcomplex*>& from, const std::vector<fcomplex*>& to,
                               long along_to, long across) {
        pieces.time("transpose", timing, [&] {
            for (long p0 = 0; p0 < along_to; p0 += TILE)
                for (long q0 = 0; q0 < across; q0 += TILE)
                    for (long p = p0; p < p0 + TILE; p += 2)
                        for (long q = q0; q < q0 + TILE; q += 2)
                            turn_4x4(from[size_t(2 * q)] + p, from[size_t(2 * q + 1)] + p,
                                     from[size_t(2 * q + 2)] + p, from[size_t(2 * q + 3)] + p,
                                     to[size_t(2 * p)] + q, to[size_t(2 * p + 1)] + q,
                                     to[size_t(2 * p + 2)] + q, to[size_t(2 * p + 3)] + q);
            return true;
        });
    };
    const auto pass = [&](auto untimed) {
        if (!pieces.time("read", timing, read_rows)) return false;
        window_and_transform(set, bell2);
        transpose(set, columns, POINTS, PAIRS);
        pieces.time("fill", timing, [&] {
            for (fcomplex* c : columns)
                std::memset(static_cast<void*>(c + PAIRS), 0, size_t(F1 - PAIRS) * sizeof(fcomplex));
            return true;
        });
        window_and_transform(columns, bell1);
        transpose(columns, spectrum, F1, POINTS);
        untimed([&] { std::remove(scratch("floor.states.spectrum.dat").c_str()); });
        return pieces.time("save", timing, [&] { return saved.write(spectrum, POINTS, untimed); });
    };
    const auto at_once = [](auto work) { work(); };
    // The rows read are those of the program's read of the file, bit for bit.
    bool ok = program.ok && !ec && data_at > 0 && along && read_rows();
    set_arrayed_level(LEVEL_PAIRWISE);
    ok = ok && FileRead(nullptr, program.input.c_str()) && cvmxPairs && cvmxPairs[PAIRS - 1] &&
         std::memcmp(cvmxPairs[PAIRS - 1]->A, set[ROWS - 2], POINTS * sizeof(fcomplex)) == 0 &&
         std::memcmp(cvmxPairs[PAIRS - 1]->B, set[ROWS - 1], POINTS * sizeof(fcomplex)) == 0;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    ok = ok && pass(at_once);
    if (!ok) state.SkipWithError("the floor's first pass failed");
    process_usage usage(state);
    timing = true;
    const auto apart = [&usage, &pieces](auto work) { pieces.apart(usage, work); };
    for (auto _ : state)
        if (!pass(apart)) state.SkipWithError("the floor's pass failed");
    fftwf_destroy_plan(along);
    fftwf_free(work);
    for (void* block : blocks) std::free(block);
    std::remove(scratch("floor.states.spectrum.dat").c_str());
}
BENCHMARK(BM_StatesRoadFloor)->Unit(benchmark::kMillisecond);

// A 1D import of a TopSpin fid of 2^20 complex 32-bit points (8 MB), from the file to the decay
// in memory (IM).
void BM_ImportFid1M(benchmark::State& state) {
    constexpr long POINTS_1D = 1L << 20;
    topspin_program program(1, POINTS_1D);
    if (!program.ok) state.SkipWithError("could not write the fid");
    process_usage usage(state);
    for (auto _ : state) {
        data_modified = 0;
        if (!run_lines("im.mac", "IM " + program.data + ",\n")) state.SkipWithError("the macro did not end");
        if (headerA.points[0] != POINTS_1D) state.SkipWithError("the decay was not imported");
    }
}
BENCHMARK(BM_ImportFid1M)->Unit(benchmark::kMillisecond);

}  // namespace
