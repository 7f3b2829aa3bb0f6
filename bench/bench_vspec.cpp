// Building the virtual spectrometer's sample FID: 8192 transitions over 64k points from a sample
// file (target < 2 s), each line's signal stepped by one complex product per point. Beside it the
// direct formula (a cos, a sin and an exp per point, in double precision) for 64 lines over the
// same points, and how far the stepped FID of those 64 lines lies from it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "simulation/vspec.h"

namespace {

constexpr long POINTS = 65536;
constexpr double SWEEP_WIDTH = 10000.0;

struct line {
    double hz, intensity;
};

std::vector<line> random_lines(int count) {
    std::mt19937 generator(133);
    std::uniform_real_distribution<double> hz(-SWEEP_WIDTH / 2, SWEEP_WIDTH / 2), intensity(0.001, 0.05);
    std::vector<line> lines(static_cast<size_t>(count));
    for (line& l : lines) l = {hz(generator), intensity(generator)};
    return lines;
}

void set_acquisition() {
    headerA = cdff_header{};
    headerA.points[0] = POINTS;
    headerA.sweep_width[0] = static_cast<float>(SWEEP_WIDTH);
    headerA.acquisition_mode[0] = 1;
    headerA.receiver_gain = 4;
    headerA.pulse_length = 10.0f;
    headerA.first_point_delay = 1e-4f;
}

// A sample file of `lines` in the program's layout.
std::string write_sample(const std::vector<line>& lines) {
    const std::string path = "/tmp/bench_vspec_" + std::to_string(getpid()) + ".fs";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs(
        "KAVOsimulation\r\nSample Name = bench\r\nSpectrometer Frequency = 400.0 MHz\r\n"
        "Concentration = 10\r\nEBsensitivity = 100\r\nPW90 = 10\r\n\r\n"
        "Number   Transitions(Hz)  Transitions(PPM)    Intensities\r\n\r\n",
        out);
    int n = 0;
    for (const line& l : lines)
        std::fprintf(out, " %4d      % 10.4f        % 10.4f         % 7.3f\r\n", ++n, l.hz, l.hz / 400,
                     l.intensity);
    std::fputs("\r\n\r\nEnd KAVO Simulation File\r\n", out);
    std::fclose(out);
    return path;
}

void BM_BuildSample8192x64k(benchmark::State& state) {
    set_acquisition();
    const std::string path = write_sample(random_lines(8192));
    set_vspec_file_path(path.c_str());
    std::vector<fcomplex> fid(POINTS);
    for (auto _ : state) {
        zero_cvector(fid.data(), POINTS);
        benchmark::DoNotOptimize(read_vspec_sample(fid.data(), headerA, 0.0f));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_BuildSample8192x64k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The direct formula for the same acquisition, one line at a time.
void add_line_directly(std::vector<fcomplex>& fid, const vspec_acquisition& a, double hz, double amplitude) {
    const double dt = 1.0 / a.sweep_width, delta = a.offset - hz, pi = std::numbers::pi;
    double t = a.first_point_delay - 0.7 * dt;
    for (fcomplex& p : fid) {
        const double decay = amplitude * a.gain * std::exp(-0.4 * pi * t);
        p += fcomplex(static_cast<float>(std::cos(2 * pi * delta * t) * decay),
                      static_cast<float>(std::sin(2 * pi * delta * t) * decay));
        t += dt;
    }
}

void BM_DirectFormula64x64k(benchmark::State& state) {
    set_acquisition();
    const vspec_acquisition a = vspec_acquisition_of(headerA, 0.0f);
    const std::vector<line> lines = random_lines(64);
    std::vector<fcomplex> direct(POINTS), stepped(POINTS);
    for (auto _ : state) {
        std::fill(direct.begin(), direct.end(), fcomplex(0, 0));
        for (const line& l : lines) add_line_directly(direct, a, l.hz, 1000.0 * l.intensity);
        benchmark::DoNotOptimize(direct.data());
    }
    for (const line& l : lines) add_vspec_line(stepped.data(), a, l.hz, 1000.0 * l.intensity);
    // How far stepping the phasors lies from the formula, against the largest value of the FID.
    double largest = 0, deviation = 0;
    for (long i = 0; i < POINTS; ++i) {
        largest = std::max(largest, static_cast<double>(std::abs(direct[i])));
        deviation = std::max(deviation, static_cast<double>(std::abs(direct[i] - stepped[i])));
    }
    state.counters["max_deviation"] = deviation;
    state.counters["relative_deviation"] = deviation / largest;
}
BENCHMARK(BM_DirectFormula64x64k)->Unit(benchmark::kMillisecond);

void BM_SteppedPhasors64x64k(benchmark::State& state) {
    set_acquisition();
    const vspec_acquisition a = vspec_acquisition_of(headerA, 0.0f);
    const std::vector<line> lines = random_lines(64);
    std::vector<fcomplex> stepped(POINTS);
    for (auto _ : state) {
        std::fill(stepped.begin(), stepped.end(), fcomplex(0, 0));
        for (const line& l : lines) add_vspec_line(stepped.data(), a, l.hz, 1000.0 * l.intensity);
        benchmark::DoNotOptimize(stepped.data());
    }
}
BENCHMARK(BM_SteppedPhasors64x64k)->Unit(benchmark::kMillisecond);

}  // namespace
