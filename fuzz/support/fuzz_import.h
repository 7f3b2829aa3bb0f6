// The import targets: one input stands for a data set's files, which the import driver reads
// from a folder of their own, detecting the format through its probe as a user's import does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace kavo_fuzz {

// Writes the files of `data` (names among `companions` and `inputs`) and imports the first file
// whose name is among `inputs`, with the keyword a "keyword" pair gives when it is among
// `keywords`, else by detection. Nothing is imported when no input is there.
void import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                  std::initializer_list<const char*> companions, std::initializer_list<const char*> keywords = {});

}  // namespace kavo_fuzz
