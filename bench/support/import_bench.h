// The frame of the whole-import benchmarks: a folder of its own for one data set, removed
// afterwards, and the loop that imports a file of it through the driver (detection, parameters,
// scratch files, native file; warm cache after the first round).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"
#include "process_usage.h"

struct bench_folder {
    std::filesystem::path root;
    explicit bench_folder(const char* what) {
        root = std::filesystem::temp_directory_path() /
               ("kavo-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "tmp");
    }
    ~bench_folder() { std::filesystem::remove_all(root); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // `n` bytes whose words vary, made by `word` (index -> 4 bytes as stored).
    void put_words(const std::string& name, int64_t n, const std::function<uint32_t(int64_t)>& word) const {
        std::vector<uint32_t> words(static_cast<size_t>(n / 4));
        for (size_t i = 0; i < words.size(); ++i) words[i] = word(static_cast<int64_t>(i));
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()),
                   static_cast<std::streamsize>(words.size() * 4));
    }
};

// Imports `input` of the folder each round, expecting `code`; counts `file_bytes` a round. The
// flush that makes the native file durable is counted apart (process_usage).
inline void run_import(benchmark::State& state, const bench_folder& set, const std::string& input,
                       int16_t code, int64_t file_bytes = int64_t{32} << 20) {
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    process_usage usage(state);
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
        std::snprintf(in, sizeof in, "%s", (set.root / input).c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 0) != code) state.SkipWithError(msg);
    }
    state.SetBytesProcessed(state.iterations() * file_bytes);
}
