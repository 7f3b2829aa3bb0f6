#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/text_util.h"

// Counts calls of malloc, so the figures show that reading lines allocates nothing.
static long malloc_calls = 0;
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) {
    ++malloc_calls;
    return __libc_malloc(size);
}

namespace {

// 64 MB of parameter-file text: lines of 20 to 99 characters ended by CR LF, a few blank.
FILE* make_text_file() {
    FILE* f = std::tmpfile();
    std::string line;
    unsigned seed = 12345;
    long written = 0;
    while (written < (64L << 20)) {
        seed = seed * 1103515245u + 12345u;
        const int length = (seed >> 16) % 80 + 20;
        line.assign(length, 'x');
        line[0] = '#';
        if (seed % 17 == 0) line.clear();
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
        written += static_cast<long>(line.size());
    }
    std::fflush(f);
    return f;
}

}  // namespace

static void BM_ReadFileLine(benchmark::State& state) {
    FILE* f = make_text_file();
    const long bytes = std::ftell(f);
    char buffer[257];
    std::rewind(f);
    read_file_line(buffer, 256, f);  // the stream's own buffer is set up on the first read
    long allocations = 0;
    long lines = 0;
    for (auto _ : state) {
        std::rewind(f);
        const long before = malloc_calls;
        while (read_file_line(buffer, 256, f)) ++lines;
        allocations += malloc_calls - before;
        benchmark::DoNotOptimize(buffer);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    std::fclose(f);
}
BENCHMARK(BM_ReadFileLine)->Unit(benchmark::kMillisecond);
