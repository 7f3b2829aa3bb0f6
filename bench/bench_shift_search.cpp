#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/path_util.h"
#include "simulation/shift_report.h"
#include "simulation/shift_search.h"
#include "support/must.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr int TABLE_ROWS = 50000;
constexpr int NAMES_ROWS = 20000;

// A program folder whose main carbon table holds 50k plain rows of a pattern code, a shift and a
// reference, and whose names table 20k rows for every third reference; the user tables are empty.
// No browser is started.
struct carbon_folder {
    fs::path root;

    carbon_folder() {
        std::string pattern_text = kavo_bench::scratch_pattern("kavo-bench-search");
        char* pattern = pattern_text.data();
        root = mkdtemp(pattern);
        fs::create_directory(root / "data");
        std::snprintf(root_path, PATH_SIZE, "%s/", root.c_str());
        std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
        static const char* const SUBSTITUENTS[] = {"ABC",  "AB(C)H", "a-BC", "b-A-B-C",
                                                   "A*CD", "(ab)",   "BDH",  "ACH"};
        static const char* const HEADS[] = {"1", "2", "3", "5", "11", "12"};
        std::string text = "KAVOCarbonShiftTable\r\n";
        char row[96];
        for (unsigned n = 0; n < TABLE_ROWS; ++n) {
            const double ppm = (n * 2654435761u % 220000u) / 1000.0;
            std::snprintf(row, sizeof row, "%s-%s\t%.2f\t%u\r\n", HEADS[n % 6], SUBSTITUENTS[n % 8], ppm,
                          1000 + n);
            text += row;
        }
        write("!cppm.txt", text);
        write("!mycppm.txt", "MyCarbonShiftTable\r\n");
        std::string names = "KAVOCarbonNamesTable\r\n";
        for (unsigned n = 0; n < NAMES_ROWS; ++n) {
            std::snprintf(row, sizeof row, "%u C%uH%uO2\tcompound number %u\r\n", 1000 + n * 3, n % 30,
                          n % 61, n);
            names += row;
        }
        write("!cnames.txt", names);
        write("!mycnames.txt", "MyCarbonNamesTable\r\n");
    }
    ~carbon_folder() { fs::remove_all(root); }

    void write(const char* name, const std::string& text) const {
        std::FILE* f = std::fopen((root / "data" / name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

void run_search(benchmark::State& state, int kind, const char* query) {
    carbon_folder folder;
    auto search = make_shift_search("13C");
    std::snprintf(kind == SEARCH_PATTERN ? search->pattern : search->range, QUERY_SIZE, "%s", query);
    for (auto _ : state) must(run_shift_search(*search, kind));
    state.counters["hits"] = static_cast<double>(search->hits);
}

}  // namespace

// A pattern search whose head "*" compares every row of the 50k-row main table by the ordered
// walk; about a third of them are hits.
static void BM_PatternSearch50k(benchmark::State& state) {
    run_search(state, SEARCH_PATTERN, "*-AC");
}
BENCHMARK(BM_PatternSearch50k)->Unit(benchmark::kMillisecond);

// A range search over the same table that takes about half its rows as hits.
static void BM_RangeSearch50k(benchmark::State& state) {
    run_search(state, SEARCH_RANGE, "0-110");
}
BENCHMARK(BM_RangeSearch50k)->Unit(benchmark::kMillisecond);

// The report of a range search with 10k hits, each looked up in the 20k-row names table (about a
// third are found there). The search itself is not timed.
static void BM_Report10kHits20kNames(benchmark::State& state) {
    carbon_folder folder;
    auto search = make_shift_search("13C");
    std::snprintf(search->range, QUERY_SIZE, "%s", "0-44");
    if (const outcome searched = run_shift_search(*search, SEARCH_RANGE); !searched) {
        state.SkipWithError(searched.reason().c_str());
        return;
    }
    for (auto _ : state) {
        if (const outcome written = write_hits_report(*search, SEARCH_RANGE); !written) {
            state.SkipWithError(written.reason().c_str());
            break;
        }
    }
    state.counters["hits"] = static_cast<double>(search->hits);
}
BENCHMARK(BM_Report10kHits20kNames)->Unit(benchmark::kMillisecond);
