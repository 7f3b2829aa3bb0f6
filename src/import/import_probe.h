// What every detector and translator sees of an input file: one probe over the open stream, the
// size check that every count read from a file goes through.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/path_util.h"  // find_companion, open_companion: the companion files of a translator

// An open input file seen by the detectors: its path, its real size, its first bytes, the names
// beside it (read on first use) and reads at an offset that refuse to go past the end.
class import_probe {
   public:
    // `file` stays owned by the caller; the probe only positions and reads it.
    import_probe(std::FILE* file, std::string path);

    const std::string& path() const { return path_; }
    int64_t size() const { return size_; }
    // Up to the first 4096 bytes of the file.
    std::span<const unsigned char> head() const { return head_; }
    std::FILE* stream() const { return file_; }

    // Reads n bytes at `offset` into `buffer`; false (nothing promised in buffer) when any of
    // them lies outside the file or the read fails.
    bool read_at(int64_t offset, void* buffer, int64_t n) const;
    // The 32-bit word at byte 4 x index, in the machine's order.
    std::optional<uint32_t> word_at(int64_t index) const;

    // Names of the other entries of the input's folder.
    const std::vector<std::string>& siblings();

   private:
    std::FILE* file_;
    std::string path_;
    int64_t size_ = 0;
    std::vector<unsigned char> head_;
    std::optional<std::vector<std::string>> siblings_;
};

// The byte length of a file, or -1 when it cannot be measured. The stream is left at its start.
int64_t file_length(std::FILE* file);

// product := the product of the factors; false when one is negative or the product overflows.
bool checked_product(std::initializer_list<int64_t> factors, int64_t& product);

// True when `count` items of `item_size` bytes starting at byte `offset` lie inside the file.
bool extent_fits(int64_t file_size, int64_t offset, int64_t count, int64_t item_size);

// The check every translator makes before it trusts a size read from its file: 1 when the data
// fit, else a warning that names `routine` and 0.
int check_extent(int64_t file_size, int64_t offset, int64_t count, int64_t item_size, const char* routine);
