#include <benchmark/benchmark.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"

namespace fs = std::filesystem;

namespace {

void put_be(std::string& b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}

// A hypercomplex two-dimensional Delta file of p1 x p2 points in a temporary folder: the header,
// a parameter section of one record and four sections of 32 x 32 submatrices of little-endian
// doubles.
struct delta_set {
    fs::path root;
    delta_set(int p1, int p2) {
        root = fs::temp_directory_path() / ("kavo-bench-delta-" + std::to_string(::getpid()));
        fs::create_directories(root / "tmp");
        std::string b(1360, '\0');
        std::memcpy(b.data(), "JEOL.NMR", 8);
        b[8] = 1;   // little-endian values
        b[14] = 2;  // two-dimensional
        b[24] = b[25] = 3;
        put_be(b, 176, static_cast<uint32_t>(p1), 4);
        put_be(b, 180, static_cast<uint32_t>(p2), 4);
        put_be(b, 1212, 1360, 4);
        put_be(b, 1216, 16 + 64, 4);
        put_be(b, 1284, 1360 + 16 + 64, 4);
        std::string params(16 + 64, '\0');
        const double sweep = 5000.0;
        std::memcpy(params.data() + 16 + 16, &sweep, 8);
        params[16 + 32] = 2;
        std::memcpy(params.data() + 16 + 36, "X_SWEEP", 7);
        std::ofstream file(root / "set.jdf", std::ios::binary);
        file << b << params;
        std::vector<double> section(static_cast<size_t>(p1) * p2);
        for (int s = 0; s < 4; ++s) {
            for (size_t i = 0; i < section.size(); ++i)
                section[i] = double((i * 31 + s * 7919) % 20001) - 10000.0;
            file.write(reinterpret_cast<const char*>(section.data()),
                       static_cast<std::streamsize>(section.size() * 8));
        }
    }
    ~delta_set() { fs::remove_all(root); }
};

void import_delta(benchmark::State& state, int p1, int p2) {
    delta_set set(p1, p2);
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
        std::snprintf(in, sizeof in, "%s", (set.root / "set.jdf").c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 0) != CODE_JEOL_DELTA)
            state.SkipWithError(msg);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{4} * p1 * p2 * 8);
}

}  // namespace

// The whole import of a hypercomplex 2D Delta file: detection, parameters, the submatrices of the
// four sections reordered through the work files, and the native file (warm cache).
static void BM_ImportDelta2D_8MB(benchmark::State& state) {
    import_delta(state, 1024, 256);
}
BENCHMARK(BM_ImportDelta2D_8MB)->Unit(benchmark::kMillisecond);

static void BM_ImportDelta2D_34MB(benchmark::State& state) {
    import_delta(state, 2048, 512);
}
BENCHMARK(BM_ImportDelta2D_34MB)->Unit(benchmark::kMillisecond);
