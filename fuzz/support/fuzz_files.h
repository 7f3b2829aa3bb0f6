// What the fuzz targets share: the files one input stands for, a private folder to write them
// into, and quiet user services.
//
// An input of a target that reads a set of files is a list of (name, content) pairs, each part
// ended by FUZZ_SEPARATOR: "acqus#KFUZZ#<bytes>#KFUZZ#fid#KFUZZ#<bytes>". Only the names the target
// allows are written (no other path is ever made); a pair named "keyword" gives the import
// keyword. Parameter files come first in the seeds, so a seed cut to the fuzzer's length limit
// loses data points, not its parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kavo_fuzz {

constexpr std::string_view FUZZ_SEPARATOR = "#KFUZZ#";

struct fuzz_file {
    std::string name;
    std::string_view content;
};

// The pairs of `data` whose names are among `allowed` (the first of each name counts).
std::vector<fuzz_file> split_files(const uint8_t* data, size_t size, const std::vector<const char*>& allowed);

// The process's own folder (under TMPDIR, else /tmp), made by the first call; each call removes
// the files write_file wrote since the last one (what a reader wrote there stays, to be replaced
// by its next output of that name). Ends with a separator.
const std::string& fresh_folder();

// Writes `content` to `name` (a relative path) in `folder`, making the folders between.
void write_file(const std::string& folder, const std::string& name, std::string_view content);

// The input written as the file `name` of the process's own folder (fresh_folder): its full path.
std::string input_file(const uint8_t* data, size_t size, const char* name);

// After the layers' resets: installs user services that answer every box with its default button and show
// nothing (the text of a box goes to stderr when KAVO_FUZZ_VERBOSE is set), and bounds a data set as on a
// machine of 2 GB: a data set may take half of the memory (data/size_guard.h), and a header that
// asks for more than the fuzzer allows one allocation (2 GB) must be refused for that reason,
// whatever memory the fuzzing machine has.
void prepare_reader_process();

// Once per process, for a target whose reader keeps no state between inputs: the data layer and
// the layer `reset` puts back (when given) at their start values, then prepare_reader_process.
void prepare_once(void (*reset)() = nullptr);

}  // namespace kavo_fuzz
