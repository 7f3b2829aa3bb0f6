// Whole-process start-up of `kavo -m` on a macro that holds only XX (close the window), beside the
// minimal Qt program (minimal_qt_start) built here, each started from nothing to its exit. The two
// run in interleaved pairs (A, B, A, B, ...) so that a change of load on a shared machine falls on
// both alike; the figures are the medians of each (wall time, the processor time the program used,
// which a loaded machine disturbs less, and the page faults it took: the pages it first touched,
// which load does not change) and the ratios of the medians.
//
//   bench_start_pairs [--pairs N] [--cpu C] [--kavo PATH] [--before PATH] [--only-kavo | --only-minimal]
//
// --kavo times another build of the program in place of the one beside this timer. --before times
// an earlier build as well, in the same rounds (earlier build, program, minimal program), for a
// before and after measured in one run.
// --cpu pins both programs (and this timer) to one core. Both run offscreen, with TMPDIR and
// XDG_RUNTIME_DIR in a scratch folder that is removed at the end.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/child_environment.h"

namespace {

namespace fs = std::filesystem;

struct options {
    int pairs = 10;
    int cpu = -1;
    bool kavo = true;
    bool minimal = true;
    std::string kavo_path;
    std::string before_path;
};

bool parse(int argc, char** argv, options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc)
            o.pairs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cpu" && i + 1 < argc)
            o.cpu = std::atoi(argv[++i]);
        else if (a == "--kavo" && i + 1 < argc)
            o.kavo_path = argv[++i];
        else if (a == "--before" && i + 1 < argc)
            o.before_path = argv[++i];
        else if (a == "--only-kavo")
            o.minimal = false;
        else if (a == "--only-minimal")
            o.kavo = false;
        else
            return false;
    }
    return true;
}

struct timing {
    double wall = -1;    // ms from the spawn of the program to its exit; negative when it failed
    double cpu = -1;     // ms of processor time, user and system, of the program
    double faults = -1;  // page faults of the program, minor and major
};

timing run_once(const std::vector<std::string>& args, char** env) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", args[0].c_str(), status);
        return {};
    }
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_minflt + usage.ru_majflt)};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

std::vector<double> walls(const std::vector<timing>& runs) {
    std::vector<double> v;
    for (const timing& t : runs) v.push_back(t.wall);
    return v;
}

std::vector<double> cpus(const std::vector<timing>& runs) {
    std::vector<double> v;
    for (const timing& t : runs) v.push_back(t.cpu);
    return v;
}

std::vector<double> faults(const std::vector<timing>& runs) {
    std::vector<double> v;
    for (const timing& t : runs) v.push_back(t.faults);
    return v;
}

void report(const char* name, const std::vector<timing>& runs) {
    const std::vector<double> w = walls(runs);
    const std::vector<double> f = faults(runs);
    std::printf(
        "%-20s wall median %7.1f ms (min %.1f, max %.1f), processor median %7.1f ms, page faults median %.0f "
        "(%.0f-%.0f)\n",
        name, median(w), *std::min_element(w.begin(), w.end()), *std::max_element(w.begin(), w.end()),
        median(cpus(runs)), median(f), *std::min_element(f.begin(), f.end()),
        *std::max_element(f.begin(), f.end()));
}

// The wall time of each run over that of the minimal program in the same pair: their median and range.
std::string pair_ratios(const std::vector<timing>& runs, const std::vector<timing>& minimal) {
    std::vector<double> ratios;
    for (size_t i = 0; i < runs.size() && i < minimal.size(); ++i)
        ratios.push_back(runs[i].wall / minimal[i].wall);
    if (ratios.empty()) return "no pairs";
    char text[96];
    std::snprintf(text, sizeof text, "pair ratios: median %.2f, range %.2f-%.2f", median(ratios),
                  *std::min_element(ratios.begin(), ratios.end()),
                  *std::max_element(ratios.begin(), ratios.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "Usage: bench_start_pairs [--pairs N] [--cpu C] [--kavo PATH] [--before PATH] [--only-kavo | "
            "--only-minimal]\n");
        return 2;
    }
    if (o.cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(o.cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
    }
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path scratch = fs::temp_directory_path() / ("kavo-start-pairs-" + std::to_string(getpid()));
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all);
    const fs::path macro = scratch / "close.mac";
    std::ofstream(macro) << "KAVOMACRO\nXX\n";

    std::vector<std::string> env_text = program_environment(scratch);
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);

    const std::string program = o.kavo_path.empty() ? (bin / "kavo").string() : o.kavo_path;
    const std::vector<std::string> kavo = {program, "-m", macro.string()};
    const std::vector<std::string> minimal = {(bin / "minimal_qt_start").string()};
    const std::vector<std::string> before = {o.before_path, "-m", macro.string()};
    const bool with_before = !o.before_path.empty();

    // One unmeasured run of each brings the files into the page cache.
    if ((o.kavo && run_once(kavo, env.data()).wall < 0) ||
        (o.minimal && run_once(minimal, env.data()).wall < 0) ||
        (with_before && run_once(before, env.data()).wall < 0)) {
        fs::remove_all(scratch);
        return 1;
    }
    std::vector<timing> kavo_runs, minimal_runs, before_runs;
    for (int i = 0; i < o.pairs; ++i) {
        if (with_before) before_runs.push_back(run_once(before, env.data()));
        if (o.kavo) kavo_runs.push_back(run_once(kavo, env.data()));
        if (o.minimal) minimal_runs.push_back(run_once(minimal, env.data()));
    }
    fs::remove_all(scratch);
    auto failed = [](const std::vector<timing>& v) {
        return std::any_of(v.begin(), v.end(), [](const timing& t) { return t.wall < 0; });
    };
    if (failed(kavo_runs) || failed(minimal_runs) || failed(before_runs)) return 1;

    std::printf("%d pairs%s\n", o.pairs,
                o.cpu >= 0 ? (", pinned to cpu " + std::to_string(o.cpu)).c_str() : "");
    if (with_before) report("earlier build", before_runs);
    if (o.kavo) report("kavo -m (XX only)", kavo_runs);
    if (o.minimal) report("minimal Qt program", minimal_runs);
    if (o.kavo && o.minimal) {
        std::printf("ratio wall %.2f (%s), processor %.2f, page faults %.3f\n",
                    median(walls(kavo_runs)) / median(walls(minimal_runs)),
                    pair_ratios(kavo_runs, minimal_runs).c_str(),
                    median(cpus(kavo_runs)) / median(cpus(minimal_runs)),
                    median(faults(kavo_runs)) / median(faults(minimal_runs)));
        if (with_before)
            std::printf("earlier build: ratio wall %.2f (%s), processor %.2f, page faults %.3f\n",
                        median(walls(before_runs)) / median(walls(minimal_runs)),
                        pair_ratios(before_runs, minimal_runs).c_str(),
                        median(cpus(before_runs)) / median(cpus(minimal_runs)),
                        median(faults(before_runs)) / median(faults(minimal_runs)));
    }
    return 0;
}
