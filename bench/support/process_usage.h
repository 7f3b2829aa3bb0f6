// What a benchmark's timed loop costs the process, with the disk's share apart: the flushes that
// make saved files durable wait for the disk, which is no work of the program's.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>

#include "data/replacing_file.h"

// Over the timed loop, a pass: the process's page faults (the road's first touches of memory)
// and processor time (all threads, user and system); and the flushes of the saved files to the
// disk (their wall time, and the processor time of the thread that waited for them), which keep
// the files safe but are the disk's share of the road. "cpu_less_flushes" is the benchmark's CPU
// time less the flushes': the program's own work. What `untimed` runs counts in none of them.
class process_usage {
   public:
    explicit process_usage(benchmark::State& state)
        : state_(state), flushes_(durable_flushes()), cpu_(thread_cpu_ms()) {
        getrusage(RUSAGE_SELF, &start_);
    }
    template <class Work>
    void untimed(Work work) {
        state_.PauseTiming();
        const double cpu = thread_cpu_ms();
        work();
        untimed_ms_ += thread_cpu_ms() - cpu;
        state_.ResumeTiming();
    }
    ~process_usage() {
        rusage end{};
        getrusage(RUSAGE_SELF, &end);
        const durable_flush_totals flushes = durable_flushes();
        const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        const double passes = std::max<double>(1, static_cast<double>(state_.iterations()));
        const double process =
            ms(end.ru_utime) + ms(end.ru_stime) - ms(start_.ru_utime) - ms(start_.ru_stime);
        const double flush_cpu = static_cast<double>(flushes.cpu_ns - flushes_.cpu_ns) / 1e6;
        state_.counters["faults"] = static_cast<double>(end.ru_minflt - start_.ru_minflt) / passes;
        state_.counters["process_ms"] = (process - untimed_ms_) / passes;
        state_.counters["flushes"] = static_cast<double>(flushes.flushes - flushes_.flushes) / passes;
        state_.counters["flush_ms"] = static_cast<double>(flushes.wall_ns - flushes_.wall_ns) / 1e6 / passes;
        state_.counters["flush_cpu_ms"] = flush_cpu / passes;
        state_.counters["cpu_less_flushes"] = (thread_cpu_ms() - cpu_ - untimed_ms_ - flush_cpu) / passes;
    }

   private:
    static double thread_cpu_ms() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    benchmark::State& state_;
    rusage start_{};
    durable_flush_totals flushes_;
    double cpu_, untimed_ms_ = 0;
};
