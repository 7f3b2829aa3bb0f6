/*
 * Times merge_temp_files on two scratch files filled once, before the loop, and handed to every
 * pass, while each pass gets a new output file.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_header.h"

// Merging 64 MB of scratch data (two files of 1024 rows of 8192 floats) into 64 MB of complex
// points, row by row.
static void BM_MergeTempFiles64MB(benchmark::State& state) {
    const long n = 8192, rows = 1024;
    std::FILE* t1 = std::tmpfile();
    std::FILE* t2 = std::tmpfile();
    std::vector<float> row(n);
    for (long r = 0; r < rows; ++r) {
        // The largest value is 1023 * 8192 + 8191 = 8388607, below 2^24, so a float holds each one
        // exactly.
        for (long i = 0; i < n; ++i) row[i] = static_cast<float>(r * n + i);
        std::fwrite(row.data(), sizeof(float), row.size(), t1);
        std::fwrite(row.data(), sizeof(float), row.size(), t2);
    }
    cdff_header h;
    h.points[0] = n;
    h.points[1] = rows;
    h.points[2] = h.points[3] = 1;
    for (auto _ : state) {
        // Creating, flushing and closing the output are timed too; closing a tmpfile deletes it,
        // so outputs don't pile up.
        std::FILE* out = std::tmpfile();
        if (!merge_temp_files(t1, t2, out, h, translation_frame{})) state.SkipWithError("merge failed");
        std::fflush(out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * 2 * rows * n * static_cast<int64_t>(sizeof(float)));
    std::fclose(t1);
    std::fclose(t2);
}
BENCHMARK(BM_MergeTempFiles64MB)->Unit(benchmark::kMillisecond);
