#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/buffers.h"
#include "data/dataset.h"

// The buffer list written into a type-3 file and read back: ten buffers of 64k points, their 150
// header lines and their point blocks (target: both together under 50 ms).

namespace {

constexpr int POINTS = 65536, BUFFERS = 10;

void make_buffers(std::vector<fcomplex>& data) {
    reset_buffer_state();
    data.assign(POINTS, fcomplex(1.0f, 2.0f));
    headerA.points[0] = POINTS;
    headerA.frequency[0] = 400.13f;
    headerA.sweep_width[0] = 8000.0f;
    show.cvNMRdata = data.data();
    for (int i = 0; i < BUFFERS; ++i) add_buffer_from_spectrum(RGB(0, 0, 255), 1, 1);
}

// The lines as the header reader hands them on: what follows "##$BUFFER=".
std::vector<std::string> keyword_lines(std::FILE* f, long length) {
    std::vector<std::string> lines;
    std::string text(static_cast<size_t>(length), '\0');
    std::rewind(f);
    if (std::fread(text.data(), 1, text.size(), f) != text.size()) return lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at + 10, end - at - 10));
        at = end + 2;
    }
    return lines;
}

void BM_SaveAndReadTenBuffers(benchmark::State& state) {
    std::vector<fcomplex> data;
    make_buffers(data);
    std::FILE* header = std::tmpfile();
    std::FILE* blocks = std::tmpfile();
    for (auto _ : state) {
        make_buffers(data);
        std::rewind(header);
        std::rewind(blocks);
        write_buffer_keywords(header);
        write_buffer_data(blocks);
        std::fflush(blocks);
        const long length = std::ftell(header);
        auto lines = keyword_lines(header, length);
        clear_buffers();
        set_buffer_data_pending(0);
        set_buffer_data_pending(1);
        for (std::string& line : lines) read_buffer_keyword(line.data());
        std::rewind(blocks);
        benchmark::DoNotOptimize(read_buffer_data(blocks));
    }
    std::fclose(header);
    std::fclose(blocks);
    reset_buffer_state();
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_SaveAndReadTenBuffers)->Unit(benchmark::kMillisecond);

}  // namespace
