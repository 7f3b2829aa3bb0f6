// The import targets: one input stands for a data set's files, which the import driver reads
// from a folder of their own, detecting the format through its probe as a user's import does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kavo_fuzz {

// The input that an import target's data name, once its files are written: the full path of the
// first file whose name is among the inputs (empty when there is none), the output and
// scratch-file paths and the keyword.
struct import_input {
    std::string path, out_path, temp_path, keyword;
};
import_input write_import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                                std::initializer_list<const char*> companions,
                                std::initializer_list<const char*> keywords);

// Writes the files of `data` (names among `companions` and `inputs`) and imports the first file
// whose name is among `inputs`, with the keyword a "keyword" pair gives when it is among
// `keywords`, else by detection. Nothing is imported when no input is there.
void import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                  std::initializer_list<const char*> companions,
                  std::initializer_list<const char*> keywords = {});

// import_files over an experiment folder ("set/1"): its raw data or processed spectrum as the
// input, beside the acquisition and processing parameter files and the other parts of the
// processed data. The folder's three families differ only in their keywords.
void import_experiment_folder(const uint8_t* data, size_t size, std::initializer_list<const char*> keywords);

}  // namespace kavo_fuzz

namespace kavo_fuzz {

// The same files converted by the import library's driver (its own detection chain and output
// stage), which answers every question with the default button.
void library_import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                          std::initializer_list<const char*> companions,
                          std::initializer_list<const char*> keywords = {});

}  // namespace kavo_fuzz
