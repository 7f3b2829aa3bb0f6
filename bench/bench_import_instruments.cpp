#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t SAMPLE_BYTES = 32 << 20;

// A folder of its own for one benchmark's files, removed at the end.
struct bench_folder {
    fs::path root;
    explicit bench_folder(const char* name) {
        root = fs::temp_directory_path() / ("kavo-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        fs::create_directories(root / "tmp");
    }
    ~bench_folder() { fs::remove_all(root); }
    std::string path(const std::string& name) const { return (root / name).string(); }
};

// A header image with values put at offsets, little-endian or big-endian.
class image {
   public:
    image(size_t n, bool big = false) : bytes_(n, '\0'), big_(big) {}
    template <class T>
    image& put(size_t at, T v) {
        std::string b(reinterpret_cast<const char*>(&v), sizeof v);
        if (big_) b.assign(b.rbegin(), b.rend());
        bytes_.replace(at, b.size(), b);
        return *this;
    }
    image& text(size_t at, const std::string& t) {
        bytes_.replace(at, t.size(), t);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
    bool big_;
};

// Writes `head` and then `sample_bytes` bytes of varied values to `path`.
void write_file(const std::string& path, const std::string& head, int64_t sample_bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    std::vector<uint32_t> block(1 << 16);
    for (int64_t done = 0; done < sample_bytes;) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = 0x3F000000u + static_cast<uint32_t>((done / 4 + static_cast<int64_t>(i)) * 2654435761u % 0x800000);
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()) * 4, sample_bytes - done);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        done += n;
    }
}

// The whole import of `input` (detection, parameters, samples into the scratch files, native
// file), repeated; each value of the file counted as processed.
void run_import(benchmark::State& state, const bench_folder& folder, const std::string& input, int16_t code) {
    const std::string temp = folder.path("tmp/KAVOFILE.TMP");
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
        std::snprintf(in, sizeof in, "%s", folder.path(input).c_str());
        std::snprintf(out, sizeof out, "%s", folder.path("out.cdf").c_str());
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 0) != code) state.SkipWithError(msg);
    }
    state.SetBytesProcessed(state.iterations() * SAMPLE_BYTES);
}

}  // namespace

// JEOL Lambda 2D: 1024 rows of 4096 (imaginary, real) float pairs.
static void BM_ImportJeolLambda32MB(benchmark::State& state) {
    bench_folder folder("lambda");
    image h(5632);
    h.text(0, "JEOLUSF001").put(1240, int32_t{4096}).put(1244, int32_t{1024}).put(1408, 5000.0f);
    write_file(folder.path("x.dat"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.dat", CODE_JEOL_LAMBDA);
}
BENCHMARK(BM_ImportJeolLambda32MB)->Unit(benchmark::kMillisecond);

// JEOL ALS version 2: a block of real parts and one of imaginary parts, 512 rows of 8192 values.
static void BM_ImportJeolAls32MB(benchmark::State& state) {
    bench_folder folder("als");
    image h(2560);
    h.text(258, "WIN NMR VERSION").put(1386, int32_t{8192}).put(1422, int32_t{512}).put(1398, 5000.0f);
    write_file(folder.path("x.als"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.als", CODE_JEOL_ALS);
}
BENCHMARK(BM_ImportJeolAls32MB)->Unit(benchmark::kMillisecond);

// JEOL Alpha: VAX floats after the 16384-byte header, 1024 rows of 4096 pairs.
static void BM_ImportJeolAlphaVax32MB(benchmark::State& state) {
    bench_folder folder("alpha");
    image h(16384);
    h.text(0, "NFT1DT01").put(72, int32_t{33}).put(512, int16_t{1}).put(516, int32_t{1});
    h.put(552, int32_t{4096}).put(556, int32_t{1024});
    write_file(folder.path("x.dat"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.dat", CODE_JEOL_ALPHA);
}
BENCHMARK(BM_ImportJeolAlphaVax32MB)->Unit(benchmark::kMillisecond);

// JEOL FXQ: 8M pairs of big-endian 16-bit integers scaled by 2^3, one row.
static void BM_ImportFxq32MB(benchmark::State& state) {
    bench_folder folder("fxq");
    image h(256, true);
    h.put(0, int32_t{50369}).put(26, int16_t{3}).put(46, int16_t{27000});
    write_file(folder.path("x.fxq"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.fxq", CODE_FXQ);
}
BENCHMARK(BM_ImportFxq32MB)->Unit(benchmark::kMillisecond);

// JEOL Lambda 1D: one row of 4M pairs, the same 32 MB in a single row.
static void BM_ImportJeolLambda1D32MB(benchmark::State& state) {
    bench_folder folder("lambda1d");
    image h(5632);
    h.text(0, "JEOLUSF001").put(1240, int32_t{4 << 20}).put(1244, int32_t{1}).put(1408, 5000.0f);
    write_file(folder.path("x.dat"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.dat", CODE_JEOL_LAMBDA);
}
BENCHMARK(BM_ImportJeolLambda1D32MB)->Unit(benchmark::kMillisecond);

// AII Felix: 1024 rows, each a count word and 4096 (real, imaginary) float pairs.
static void BM_ImportAiiFelix32MB(benchmark::State& state) {
    bench_folder folder("aii");
    image h(1036);
    h.put(0, int32_t{0x04030201}).put(4, int32_t{257}).put(24, int32_t{3}).put(384, int32_t{4096});
    {
        std::ofstream out(folder.path("x.flx"), std::ios::binary);
        out.write(h.bytes().data(), static_cast<std::streamsize>(h.bytes().size()));
        std::vector<float> row(8192);
        const int32_t count = 8192;
        for (int r = 0; r < 1024; ++r) {
            for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<float>((r * 31 + static_cast<int>(i)) % 977);
            out.write(reinterpret_cast<const char*>(&count), 4);
            out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size() * 4));
        }
    }
    run_import(state, folder, "x.flx", CODE_FLXAII);
}
BENCHMARK(BM_ImportAiiFelix32MB)->Unit(benchmark::kMillisecond);

// IRIS Felix: one row of 4M big-endian float pairs.
static void BM_ImportIrisFelix32MB(benchmark::State& state) {
    bench_folder folder("iris");
    image h(8, true);
    h.put(0, int32_t{0x00020004}).put(4, int32_t{4 << 20});
    write_file(folder.path("x.dat"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.dat", CODE_IRIS_FELIX);
}
BENCHMARK(BM_ImportIrisFelix32MB)->Unit(benchmark::kMillisecond);

// Azara: 2048 x 4096 real values in blocks of 64 x 16 beside the parameter file.
static void BM_ImportAzara32MB(benchmark::State& state) {
    bench_folder folder("azara");
    std::ofstream(folder.path("set.par")) << "! this file = set.par\nndim 2\nfile x.dat\ndim 1\nnpts 4096\nblock 64\n"
                                             "sw 5000\nsf 500\ndim 2\nnpts 2048\nblock 16\nsw 5000\nsf 500\n";
    write_file(folder.path("x.dat"), "", SAMPLE_BYTES);
    run_import(state, folder, "set.par", CODE_AZARA);
}
BENCHMARK(BM_ImportAzara32MB)->Unit(benchmark::kMillisecond);

// NMRi in VAX form: 1024 rows of 4096 reals and 4096 imaginary parts.
static void BM_ImportNmriVax32MB(benchmark::State& state) {
    bench_folder folder("nmri");
    image h(2048);
    // VAX words as stored: 4096 points, 1.0 (mode), 300 MHz, 1024 rows.
    h.put(99 * 4, uint32_t{0x00004680}).put(106 * 4, uint32_t{0x00004080}).put(119 * 4, uint32_t{0x00004496});
    h.put(219 * 4, uint32_t{0x00004580});
    write_file(folder.path("x.dat"), h.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.dat", CODE_NMRI);
}
BENCHMARK(BM_ImportNmriVax32MB)->Unit(benchmark::kMillisecond);

// Analogic: one row of 4M integer pairs beside its .ANM companion.
static void BM_ImportAnalogic32MB(benchmark::State& state) {
    bench_folder folder("analogic");
    image h(256);
    h.text(1, "M").text(64, "ABCD").text(69, "LIVER");
    write_file(folder.path("x.spc"), h.bytes(), SAMPLE_BYTES);
    std::ofstream(folder.path("x.ANM"), std::ios::binary) << std::string(2800, '\0');
    run_import(state, folder, "x.spc", CODE_ANALOGIC);
}
BENCHMARK(BM_ImportAnalogic32MB)->Unit(benchmark::kMillisecond);

// LYBRICS: 2048 decays of 2048 words, reals then imaginary parts.
static void BM_ImportLybrics32MB(benchmark::State& state) {
    bench_folder folder("lybrics");
    image f(2560);
    f.text(0, "KEYS").text(4, "ACQK").put(8, int32_t{2}).text(12, "DATK").put(16, int32_t{5}).text(20, "ENDK");
    f.text(1024, "SI L").put(1028, int32_t{4096}).text(1032, "DSTL").put(1036, int32_t{32 | 2048});
    write_file(folder.path("x.lyb"), f.bytes(), SAMPLE_BYTES);
    run_import(state, folder, "x.lyb", CODE_LYBRICS);
}
BENCHMARK(BM_ImportLybrics32MB)->Unit(benchmark::kMillisecond);

// Process Control Technology: 32 MB of text, about 1.9M lines of one point each.
static void BM_ImportPct32MB(benchmark::State& state) {
    bench_folder folder("pct");
    std::string head = "title\r\nzg\r\n";
    for (int n = 3; n <= 82; ++n) head += n == 67 ? "1900000\r\n" : n == 70 ? "195\r\n" : "1\r\n";
    {
        std::ofstream out(folder.path("x.pct"), std::ios::binary);
        out << head;
        char line[64];
        for (int i = 0; i < 1900000; ++i) {
            const int n = std::snprintf(line, sizeof line, "%d.%03d, %d.%03d\r\n", i % 9973, i % 1000, -(i % 7919), i % 997);
            out.write(line, n);
        }
    }
    run_import(state, folder, "x.pct", CODE_PCT);
}
BENCHMARK(BM_ImportPct32MB)->Unit(benchmark::kMillisecond);

// SMIS: 1024 rows of 4096 float pairs (256 rows x multiplier 4) and a short tail.
static void BM_ImportSmis32MB(benchmark::State& state) {
    bench_folder folder("smis");
    image h(512);
    h.put(0, int32_t{4096}).put(4, int32_t{256}).put(18, int16_t{21}).put(156, int32_t{4});
    write_file(folder.path("x.MRD"), h.bytes(), SAMPLE_BYTES);
    std::ofstream(folder.path("x.MRD"), std::ios::binary | std::ios::app) << ":SAMPLE_PERIOD 1 200\r\n:END\r\n";
    run_import(state, folder, "x.MRD", CODE_SMIS);
}
BENCHMARK(BM_ImportSmis32MB)->Unit(benchmark::kMillisecond);

// Hitachi R-1500: its only form, 4096 16-bit samples beside the .prm file.
static void BM_ImportHitachi(benchmark::State& state) {
    bench_folder folder("hitachi");
    write_file(folder.path("x.dat"), "", 8192);
    std::ofstream(folder.path("x.prm"), std::ios::binary) << std::string(384, '\0');
    run_import(state, folder, "x.dat", CODE_HITACHI);
    state.SetBytesProcessed(state.iterations() * int64_t{8192});
}
BENCHMARK(BM_ImportHitachi)->Unit(benchmark::kMillisecond);
