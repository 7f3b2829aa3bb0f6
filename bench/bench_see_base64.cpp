/*
 * Times reading a raw 100 MB file into the data set, and base64 coding of 10 MB in each direction.
 * Every benchmark builds its scratch_file before the timed loop, so making the input is not
 * measured. Decoding needs text as input, so that benchmark first encodes its file once and then
 * reads the same text on every pass.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/slice.h"
#include "import/base64.h"
#include "import/see.h"
#include "support/scratch.h"

namespace {

// A file of `bytes` bytes of a rising pattern, removed at the end of the benchmark.
struct scratch_file {
    explicit scratch_file(size_t bytes) {
        std::string name_text = kavo_bench::scratch_pattern("kavo-bench");
        char* name = name_text.data();
        // mkstemp writes the final name over the pattern in place, so it needs a writable buffer,
        // and path can be set only afterwards.
        const int fd = ::mkstemp(name);
        path = name;
        std::vector<char> block(1 << 20);
        // The bytes run 0, 7, 15, 23 and so on, cut to their low eight bits.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 >> 2);
        // 100 MB takes 100 writes of this 1 MB block; min shortens the last write when the size is
        // not a whole number of blocks.
        for (size_t done = 0; done < bytes; done += block.size())
            if (::write(fd, block.data(), std::min(block.size(), bytes - done)) < 0) break;
        ::close(fd);
    }
    ~scratch_file() { std::remove(path.c_str()); }
    std::string path;
};

}  // namespace

// SEE of a 100 MB file of big-endian complex floats into the data set (target < 1 s).
static void BM_SeeFile100MB(benchmark::State& state) {
    const scratch_file file(100u << 20);
    for (auto _ : state)
        if (!read_raw_file(nullptr, 0, SEE_FLOAT, 1, 1, file.path.c_str()))
            state.SkipWithError("read failed");
    free_arrayed_data();
    state.SetBytesProcessed(state.iterations() * (int64_t{100} << 20));
}
BENCHMARK(BM_SeeFile100MB)->Unit(benchmark::kMillisecond);

// BASE64 coding of 10 MB, encoding and decoding it again (target < 0.3 s each).
static void BM_Base64Encode10MB(benchmark::State& state) {
    const scratch_file file(10u << 20);
    for (auto _ : state) {
        // Opening and closing both streams falls inside the timed loop, so the figure includes it.
        std::FILE* in = std::fopen(file.path.c_str(), "rb");
        std::FILE* out = std::tmpfile();
        if (!base64_file(0, in, out)) state.SkipWithError("encoding failed");
        std::fclose(in);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t{10} << 20));
}
BENCHMARK(BM_Base64Encode10MB)->Unit(benchmark::kMillisecond);

static void BM_Base64Decode10MB(benchmark::State& state) {
    const scratch_file file(10u << 20);
    std::FILE* text = std::tmpfile();
    std::FILE* in = std::fopen(file.path.c_str(), "rb");
    base64_file(0, in, text);
    std::fclose(in);
    for (auto _ : state) {
        // The stream stands at its end after the encoding and after each pass; rewinding also
        // allows the change from writing to reading.
        std::rewind(text);
        std::FILE* out = std::tmpfile();
        if (!base64_file(1, text, out)) state.SkipWithError("decoding failed");
        std::fclose(out);
    }
    std::fclose(text);
    // The rate counts the 10 MB of decoded bytes, not the longer base64 text, so it compares
    // directly with the encoding rate.
    state.SetBytesProcessed(state.iterations() * (int64_t{10} << 20));
}
BENCHMARK(BM_Base64Decode10MB)->Unit(benchmark::kMillisecond);
