/*
 * Times a header scan over a temporary folder of small files. The folder is filled through the
 * shared headerA, whose uid changes before each write; the timed loop then classifies each path
 * and searches its header for a UID, and the folder is removed at the end.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/header_scan.h"
#include "data/memory.h"

// A header scan (uid -s) over a folder of 1,000 type-3 files of 1,024 points: each file is
// classified, then its header read line by line up to its UID, as the scan does.

namespace {

std::filesystem::path make_folder(int files) {
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's folders.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kavo-bench-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    headerA = cdff_header{};
    headerA.points[0] = 1024;
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    std::strcpy(headerA.comment, "benchmark sample");
    set_header_type(3);
    std::vector<fcomplex> points(1024, fcomplex(1, 0));
    for (int i = 0; i < files; ++i) {
        std::snprintf(headerA.uid, sizeof headerA.uid, "SET-%04d", i);
        char name[32];
        std::snprintf(name, sizeof name, "f%d.dat", i);
        FileWrite(nullptr, (dir / name).c_str(), points.data());
    }
    return dir;
}

}  // namespace

static void BM_UidScanOfAThousandFiles(benchmark::State& state) {
    const auto dir = make_folder(1000);
    // Paths are gathered before the timed loop, so listing the directory is not measured.
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(dir)) paths.push_back(e.path().string());
    long matches = 0;
    for (auto _ : state) {
        for (const std::string& p : paths) {
            if (IsFileCDFF(nullptr, p.c_str()) != 1) continue;
            char title[TITLE_LIMIT + 1], uid[UID_LIMIT + 1];
            // Apart from case, "set-09" occurs in SET-0900 to SET-0999, 100 of the 1,000 UIDs.
            matches += scan_file_for_uid(p.c_str(), title, "set-09", uid);
        }
    }
    // matches grows over all iterations, so dividing gives the count for one pass.
    state.counters["matches per scan"] =
        static_cast<double>(matches) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UidScanOfAThousandFiles)->Unit(benchmark::kMillisecond);
