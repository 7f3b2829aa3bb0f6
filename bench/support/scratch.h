// Scratch files of the benchmarks live in the temporary folder the environment names (TMPDIR, else
// /tmp), each named with the process so that two runs never share one. A benchmark that sets a
// global the others read (a contour level, a mode) puts it back when it ends, so that the next
// benchmark in the same program is timed at the state it claims.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace kavo_bench {

// <temporary folder>/<stem>-<pid><extension>
inline std::string scratch_path(const std::string& stem, const std::string& extension) {
    return (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + extension))
        .string();
}

// A mkstemp pattern in the temporary folder: <temporary folder>/<stem>-XXXXXX.
inline std::string scratch_pattern(const std::string& stem) {
    return (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
}

// Holds a global at a value for the scope and puts the old one back.
template <typename T>
class set_for_scope {
   public:
    set_for_scope(T& global, T value) : global_(global), saved_(std::exchange(global, std::move(value))) {}
    ~set_for_scope() { global_ = std::move(saved_); }
    set_for_scope(const set_for_scope&) = delete;
    set_for_scope& operator=(const set_for_scope&) = delete;

   private:
    T& global_;
    T saved_;
};

}  // namespace kavo_bench
