#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "support/import_bench.h"
#include "support/jcamp_text.h"

namespace {

// An NTUPLES spectrum of n complex points as spectrum.dx of the folder.
void write_asdf(const bench_folder& set, size_t n) {
    std::ofstream out(set.root / "spectrum.dx", std::ios::binary);
    out << "##TITLE= bench\r\n##JCAMP-DX= 5.01\r\n##DATA TYPE= NMR SPECTRUM\r\n##DATA CLASS= NTUPLES\r\n"
        << "##.OBSERVE FREQUENCY= 400.13\r\n";
    for (int k = 0; k < 15; ++k) out << "$$ line " << k << "\r\n";
    out << "##NTUPLES= NMR SPECTRUM\r\n##VAR_FORM= AFFN, ASDF, ASDF\r\n##UNITS= HZ\r\n"
        << "##FIRST= 8000, 0, 0\r\n##LAST= 0, 0, 0\r\n##FACTOR= 1, 1, 1\r\n";
    std::vector<long> re(n), im(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / n;
        re[i] = std::lround(1e6 * std::exp(-std::pow((x - 0.3) / 0.001, 2)) + 300 * std::sin(i * 0.7));
        im[i] = std::lround(5e5 * std::cos(x * 40) + 200 * std::sin(i * 1.3));
    }
    out << "##PAGE= N=1\r\n##DATA TABLE= (X++(R..R)), XYDATA\r\n";
    jcamp_text::write_dif_table(out, re);
    out << "##PAGE= N=2\r\n##DATA TABLE= (X++(I..I)), XYDATA\r\n";
    jcamp_text::write_dif_table(out, im);
    out << "##END NTUPLES= NMR SPECTRUM\r\n##END=\r\n";
}

// The file's size, for the bytes a round reads.
int64_t bytes_of(const bench_folder& set) {
    return static_cast<int64_t>(std::filesystem::file_size(set.root / "spectrum.dx"));
}

// The whole import of a DIF/DUP NTUPLES file of real and imaginary pages: detection, labels,
// decoding into the scratch files and the native file (warm cache).
void import_asdf(benchmark::State& state, size_t points) {
    const bench_folder set("jcamp-asdf");
    write_asdf(set, points);
    run_import(state, set, "spectrum.dx", CODE_JCAMP, bytes_of(set));
    state.SetItemsProcessed(state.iterations() * int64_t(2 * points));
}

// A plain (AFFN) XYDATA spectrum of n points as spectrum.dx of the folder, ten ordinates a line
// written with four decimals, as a writer of decimal ordinates leaves them.
void write_affn(const bench_folder& set, size_t n) {
    std::ofstream out(set.root / "spectrum.dx", std::ios::binary);
    out << "##TITLE= bench\r\n##JCAMP-DX= 4.24\r\n##DATA TYPE= NMR SPECTRUM\r\n"
        << "##.OBSERVE FREQUENCY= 400.13\r\n##XUNITS= HZ\r\n##YUNITS= ARBITRARY UNITS\r\n"
        << "##FIRSTX= 8000\r\n##LASTX= 0\r\n##XFACTOR= 1\r\n##YFACTOR= 1\r\n##NPOINTS= " << n
        << "\r\n##XYDATA= (X++(Y..Y))\r\n";
    char number[40];
    for (size_t i = 0; i < n; i += 10) {
        out << 8000.0 * double(n - i) / double(n);
        for (size_t k = i; k < std::min(i + 10, n); ++k) {
            const double x = double(k) / double(n);
            const double y =
                1e5 * std::exp(-std::pow((x - 0.3) / 0.001, 2)) + 300 * std::sin(double(k) * 0.7);
            std::snprintf(number, sizeof number, " %.4f", y);
            out << number;
        }
        out << "\r\n";
    }
    out << "##END=\r\n";
}

}  // namespace

// The JCAMP text reader beside its floor: a plain XYDATA table of 1M points (10.5 MB of text)
// imported whole (detection, labels, ordinates through the scratch files, native file), beside
// the least any reader of that text does: its bytes read in 64 KB blocks, cut into lines, every
// number converted (std::from_chars) into an array of floats. Goal: the import within 1.5x. The
// import also makes its native file durable: its flush waits for the disk, which the counters
// show apart ("flush_ms"; "cpu_less_flushes" is the processor time of both without it).
constexpr size_t AFFN_POINTS = size_t{1} << 20;

static void BM_ImportJcampAffn1M(benchmark::State& state) {
    const bench_folder set("jcamp-affn");
    write_affn(set, AFFN_POINTS);
    run_import(state, set, "spectrum.dx", CODE_JCAMP, bytes_of(set));
    state.SetItemsProcessed(state.iterations() * int64_t(AFFN_POINTS));
}
BENCHMARK(BM_ImportJcampAffn1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

static void BM_ReadFloorJcampAffn1M(benchmark::State& state) {
    const bench_folder set("jcamp-affn-floor");
    write_affn(set, AFFN_POINTS);
    std::vector<float> values;
    std::vector<char> text;
    process_usage usage(state);
    for (auto _ : state) {
        values.clear();
        text.clear();
        std::FILE* f = std::fopen((set.root / "spectrum.dx").c_str(), "rb");
        if (!f) {
            state.SkipWithError("no file");
            break;
        }
        for (size_t got = 1; got > 0;) {
            const size_t at = text.size();
            text.resize(at + (size_t{1} << 16));
            got = std::fread(text.data() + at, 1, size_t{1} << 16, f);
            text.resize(at + got);
        }
        std::fclose(f);
        const char* const end = text.data() + text.size();
        for (const char* line = text.data(); line < end;) {
            const char* line_end = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
            if (!line_end) line_end = end;
            if (*line != '#')
                for (const char* p = line; p < line_end;) {
                    while (p < line_end && (*p == ' ' || *p == '\r')) ++p;
                    if (p == line_end) break;
                    double v = 0;
                    const auto [next, error] = std::from_chars(p, line_end, v);
                    if (error != std::errc()) break;
                    if (p != line) values.push_back(float(v));  // not the abscissa
                    p = next;
                }
            line = line_end + 1;
        }
        if (values.size() != AFFN_POINTS) state.SkipWithError("the floor read another count");
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(AFFN_POINTS));
}
BENCHMARK(BM_ReadFloorJcampAffn1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 64K complex points (target < 100 ms).
static void BM_ImportJcampAsdf64K(benchmark::State& state) {
    import_asdf(state, 65536);
}
BENCHMARK(BM_ImportJcampAsdf64K)->Unit(benchmark::kMillisecond);

// 1M values: 512K real and 512K imaginary (target < 1 s).
static void BM_ImportJcampAsdf1MValues(benchmark::State& state) {
    import_asdf(state, 524288);
}
BENCHMARK(BM_ImportJcampAsdf1MValues)->Unit(benchmark::kMillisecond);
