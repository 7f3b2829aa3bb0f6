#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"
#include "support/scratch.h"

// The import driver on a 100 MB file that no test of the detection chain claims: every name and
// content step runs and the file is refused as of unknown source (target < 0.5 s).
static void BM_DetectUnclaimed100MB(benchmark::State& state) {
    std::string folder_text = kavo_bench::scratch_pattern("bench_detect");
    char* folder = folder_text.data();
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::string input = std::string(folder) + "/unclaimed.dat";
    std::FILE* f = std::fopen(input.c_str(), "wb");
    std::vector<unsigned char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>('a' + i % 26);
    for (int i = 0; i < 100; ++i) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    const std::string temp = std::string(folder) + "/KAVOFILE.TMP";
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
        std::snprintf(in, sizeof in, "%s", input.c_str());
        std::snprintf(out, sizeof out, "%s/$unclaimed.dat", folder);
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", message, 1, 0) != 0 ||
            std::string(message).rfind("Unknown data source", 0) != 0)
            state.SkipWithError("the file was claimed");
    }
    std::remove(input.c_str());
    rmdir(folder);
}
BENCHMARK(BM_DetectUnclaimed100MB)->Unit(benchmark::kMillisecond);

// The import driver on 1 GB of zeros (a sparse file): refused as of unknown source after the
// bounded reads of the detection chain (target < 1 s).
static void BM_DetectZeros1GB(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("bench_detect_zeros_" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "zeros.dat").close();
    fs::resize_file(root / "zeros.dat", uintmax_t{1} << 30);
    const std::string temp = (root / "KAVOFILE.TMP").string();
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
        std::snprintf(in, sizeof in, "%s", (root / "zeros.dat").c_str());
        std::snprintf(out, sizeof out, "%s", (root / "$zeros.dat").c_str());
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", message, 1, 0) != 0)
            state.SkipWithError("claimed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_DetectZeros1GB)->Unit(benchmark::kMillisecond);
