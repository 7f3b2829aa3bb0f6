#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"

namespace fs = std::filesystem;

namespace {

// A TopSpin 2D data set in a temporary folder: set/1/ser of 512 rows of 32768 words (64 MB),
// acqus and acqu2s.
struct ser_set {
    fs::path root;
    ser_set() {
        root = fs::temp_directory_path() / ("kavo-bench-bruker-" + std::to_string(::getpid()));
        fs::create_directories(root / "set/1");
        fs::create_directories(root / "tmp");
        const std::string title = "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1\r\n";
        std::ofstream(root / "set/1/acqus") << title << "##$TD= 32768\r\n##$SFO1= 600.13\r\n##$SW= 12\r\n";
        std::ofstream(root / "set/1/acqu2s") << title << "##$TD= 512\r\n##$SFO1= 150.9\r\n##$SW_h= 25000\r\n";
        std::ofstream ser(root / "set/1/ser", std::ios::binary);
        std::vector<int32_t> row(32768);
        for (int r = 0; r < 512; ++r) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<int32_t>((r * 7919 + i * 31) % 200001) - 100000;
            ser.write(reinterpret_cast<const char*>(row.data()),
                      static_cast<std::streamsize>(row.size() * 4));
        }
    }
    ~ser_set() { fs::remove_all(root); }
};

}  // namespace

// The whole import of a 64 MB ser: detection, parameters, samples into the scratch files and the
// native file written by the output stage (warm cache).
static void BM_ImportBrukerSer64MB(benchmark::State& state) {
    ser_set set;
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
        std::snprintf(in, sizeof in, "%s", (set.root / "set/1/ser").c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 0) != CODE_TOPSPIN)
            state.SkipWithError(msg);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{512} * 32768 * 4);
}
BENCHMARK(BM_ImportBrukerSer64MB)->Unit(benchmark::kMillisecond);
