// The import library opened as its host programs open it (dlopen, then its entry point by name),
// for one benchmark. MORVEX_LIBRARY names the built library (bench/CMakeLists.txt).
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>

using cdff_main_fn = int16_t (*)(void*, char*, char*, const char*, int16_t, const char*, char*, int16_t,
                                 int16_t);

// The library opened as a host opens it, for one benchmark; `convert` is null, and the benchmark
// skipped, when it cannot be opened.
struct opened_library {
    void* handle = ::dlopen(MORVEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    cdff_main_fn convert = nullptr;
    explicit opened_library(benchmark::State& state) {
        if (handle) convert = reinterpret_cast<cdff_main_fn>(::dlsym(handle, "cdff_main"));
        if (!convert) state.SkipWithError("libMorvex.so cannot be opened");
    }
    opened_library(const opened_library&) = delete;
    opened_library& operator=(const opened_library&) = delete;
    ~opened_library() {
        if (handle) ::dlclose(handle);
    }
};
