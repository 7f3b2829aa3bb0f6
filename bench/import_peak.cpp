// The peak memory of a translated import in a whole process: `kavo -m` of IM of a Varian 2D fid of
// 1024 traces of 4096 complex 32-bit floats (32 MiB of samples, States: 512 increments) and XX, or
// of IM of a JCAMP-DX spectrum of 1M points and XX, beside `kavo -m` of XX alone, in alternated
// pairs. Each pass runs both; the counters are the
// medians over the passes: the peak resident memory of each (peak_MB, xx_MB, in MiB, from wait4),
// the import's peak over the bare run (over_xx_MB) and that as a share of its samples (over_data),
// and the processor time (user and system) of each (im_cpu_ms, xx_cpu_ms) and of the import over
// the bare run (im_over_xx_ms). The time is the wall time of the import's process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_environment.h"
#include "support/jcamp_text.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t TRACES = 1024, POINTS = 4096;
constexpr double SAMPLE_MIB = double(TRACES) * POINTS * 8 / (1 << 20);

std::string be16(uint16_t v) {
    return {char(v >> 8), char(v)};
}
std::string be32(uint32_t v) {
    return be16(uint16_t(v >> 16)) + be16(uint16_t(v));
}

std::string procpar_entry(const std::string& name, const std::string& value, bool text = false) {
    return name + " 1 " + (text ? "2" : "1") + " 1e+18 -1e+18 0 2 1 0 1 64\n1 " + value + "\n0\n";
}

// A States fid (phase arrayed 1,2) with its procpar in `folder`/set.fid: decaying lines.
bool write_varian_set(const fs::path& folder) {
    fs::create_directories(folder);
    std::string p =
        procpar_entry("sfrq", "599.79") + procpar_entry("dfrq", "599.79") + procpar_entry("sw", "6000") +
        procpar_entry("sw1", "6000") + procpar_entry("np", std::to_string(2 * POINTS)) +
        procpar_entry("ni", std::to_string(TRACES / 2)) + procpar_entry("array", "\"phase\"", true) +
        procpar_entry("arraydim", std::to_string(TRACES)) +
        "phase 1 1 1e+18 -1e+18 0 2 1 0 1 64\n2 1 2\n0\n" + procpar_entry("seqfil", "\"synthetic\"", true);
    std::ofstream(folder / "procpar") << p;
    const uint32_t values = 2 * POINTS;
    const uint16_t status = 0x1 | 0x8 | 0x40 | 0x80;  // data, float, complex
    std::ofstream out(folder / "fid", std::ios::binary);
    out << be32(TRACES) << be32(1) << be32(values) << be32(4) << be32(values * 4) << be32(values * 4 + 28)
        << be16(0) << be16(status) << be32(1);
    std::string trace(size_t(values) * 4, '\0');
    for (int32_t r = 0; r < TRACES; ++r) {
        out << be16(1) << be16(status) << be16(uint16_t(r + 1)) << be16(0) << be32(16) << be32(0) << be32(0)
            << be32(0) << be32(0);
        for (int32_t j = 0; j < POINTS; ++j) {
            const double e = 1e4 * std::exp(-j / 1000.0 - r / 400.0);
            const float parts[2] = {float(e * std::cos(0.3 * j + 0.11 * r)),
                                    float(e * std::sin(0.3 * j + 0.11 * r))};
            for (int k = 0; k < 2; ++k)
                std::memcpy(&trace[size_t(8 * j + 4 * k)], be32(std::bit_cast<uint32_t>(parts[k])).data(), 4);
        }
        out << trace;
    }
    return static_cast<bool>(out);
}

struct run_usage {
    double wall_ms = -1, cpu_ms = -1, peak_mib = -1;
};

run_usage run_program(const std::vector<std::string>& args, const std::vector<std::string>& env_text,
                      const fs::path& folder) {
    std::vector<char*> argv, env;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env_text) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto end = std::chrono::steady_clock::now();
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// `kavo -m` of IM of `input` and XX beside `kavo -m` of XX alone, in alternated pairs, in a scratch
// folder of their own that `write_input` fills first (false: the input could not be written); the
// counters as the file's head says, over_data as a share of `data_mib`.
template <class Write>
void import_beside_xx(benchmark::State& state, const std::string& input, double data_mib, Write write_input) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path scratch = fs::temp_directory_path() / ("kavo-import-peak-" + std::to_string(getpid()));
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all);
    const fs::path data = scratch / input;
    if (!write_input(data)) state.SkipWithError("could not write the set");
    std::ofstream(scratch / "import.mac")
        << "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM " << data.string() << ",\nXX,\n";
    std::ofstream(scratch / "bare.mac") << "KAVOMACRO\nXX,\n";
    const std::vector<std::string> env = program_environment(scratch);
    const std::string program = (bin / "kavo").string();
    const std::vector<std::string> import = {program, "-m", (scratch / "import.mac").string()};
    const std::vector<std::string> bare = {program, "-m", (scratch / "bare.mac").string()};
    // One unmeasured run of each brings the files into the page cache.
    if (run_program(import, env, scratch).wall_ms < 0 || run_program(bare, env, scratch).wall_ms < 0)
        state.SkipWithError("kavo -m failed");
    std::vector<double> peak, xx, over, im_cpu, xx_cpu, im_over;
    bool first = true;
    for (auto _ : state) {
        run_usage i, b;
        // The pair's order alternates, so that neither always runs on a warmer machine.
        if (first) {
            i = run_program(import, env, scratch);
            b = run_program(bare, env, scratch);
        } else {
            b = run_program(bare, env, scratch);
            i = run_program(import, env, scratch);
        }
        first = !first;
        if (i.wall_ms < 0 || b.wall_ms < 0) {
            state.SkipWithError("kavo -m failed");
            break;
        }
        state.SetIterationTime(i.wall_ms / 1e3);
        peak.push_back(i.peak_mib);
        xx.push_back(b.peak_mib);
        over.push_back(i.peak_mib - b.peak_mib);
        im_cpu.push_back(i.cpu_ms);
        xx_cpu.push_back(b.cpu_ms);
        im_over.push_back(i.cpu_ms - b.cpu_ms);
    }
    state.counters["peak_MB"] = median(peak);
    state.counters["xx_MB"] = median(xx);
    state.counters["over_xx_MB"] = median(over);
    state.counters["over_data"] = median(over) / data_mib;
    state.counters["im_cpu_ms"] = median(im_cpu);
    state.counters["xx_cpu_ms"] = median(xx_cpu);
    state.counters["im_over_xx_ms"] = median(im_over);
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

void BM_ImportVarian32MBPeak(benchmark::State& state) {
    import_beside_xx(state, "set.fid/fid", SAMPLE_MIB,
                     [](const fs::path& fid) { return write_varian_set(fid.parent_path()); });
}
BENCHMARK(BM_ImportVarian32MBPeak)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// A JCAMP-DX spectrum of 2^20 points in DIF/DUP text (2.9 MB), which the data set holds as 2^20
// complex floats (8 MiB, its data).
void BM_ImportJcamp1MPeak(benchmark::State& state) {
    constexpr size_t JCAMP_POINTS = size_t{1} << 20;
    import_beside_xx(state, "spectrum.dx", double(JCAMP_POINTS) * 8 / (1 << 20), [](const fs::path& file) {
        jcamp_text::write_spectrum(file, JCAMP_POINTS);
        std::error_code ec;
        return fs::file_size(file, ec) > JCAMP_POINTS;
    });
}
BENCHMARK(BM_ImportJcamp1MPeak)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
