/*
 * Reads a file at given offsets and tests extents against its real length. Each probe read passes
 * one bounds check, built on a product that refuses overflow, so a wrong offset or count fails
 * before any seek.
 */
#include "import/import_probe.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "data/services.h"

namespace fs = std::filesystem;

// On success the stream is left at its start, whatever its position was; -1 means a null stream or
// a failed seek.
int64_t file_length(std::FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    std::rewind(file);
    return size;
}

import_probe::import_probe(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {
    size_ = file_length(file_);
    if (size_ < 0) size_ = 0;
    head_.resize(static_cast<size_t>(std::min<int64_t>(size_, 4096)));
    if (!head_.empty() && !read_at(0, head_.data(), static_cast<int64_t>(head_.size()))) head_.clear();
    if (file_) std::rewind(file_);
}

bool import_probe::read_at(int64_t offset, void* buffer, int64_t n) const {
    if (!file_ || !extent_fits(size_, offset, n, 1)) return false;
    if (n == 0) return true;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, static_cast<size_t>(n), file_) == static_cast<size_t>(n);
}

std::optional<uint32_t> import_probe::word_at(int64_t index) const {
    uint32_t word = 0;
    // The bound keeps index * 4 within 64 bits; index 3 reads bytes 12 to 15.
    if (index < 0 || index > std::numeric_limits<int64_t>::max() / 4) return std::nullopt;
    if (!read_at(index * 4, &word, 4)) return std::nullopt;
    return word;
}

const std::vector<std::string>& import_probe::siblings() {
    if (!siblings_) {
        siblings_.emplace();
        fs::path folder = fs::path(path_).parent_path();
        if (folder.empty()) folder = ".";
        // A folder that cannot be listed gives an empty list, which is kept and not tried again.
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            siblings_->push_back(it->path().filename().string());
    }
    return *siblings_;
}

bool checked_product(std::initializer_list<int64_t> factors, int64_t& product) {
    int64_t p = 1;
    for (int64_t f : factors) {
        if (f < 0) return false;
        // Dividing the limit finds an overflow before it happens; a zero factor must skip the
        // division.
        if (f != 0 && p > std::numeric_limits<int64_t>::max() / f) return false;
        p *= f;
    }
    product = p;
    return true;
}

bool extent_fits(int64_t file_size, int64_t offset, int64_t count, int64_t item_size) {
    int64_t bytes = 0;
    if (offset < 0 || !checked_product({count, item_size}, bytes)) return false;
    // Subtracting avoids the overflow that offset + bytes could give: in a file of 100 bytes,
    // offset 96 takes one 4-byte item but not two.
    return offset <= file_size && bytes <= file_size - offset;
}

int check_extent(int64_t file_size, int64_t offset, int64_t count, int64_t item_size, const char* routine) {
    if (extent_fits(file_size, offset, count, item_size)) return 1;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "The file is shorter than its header says.\n\nError in %s Module", routine);
    warning_box(message_buffer);
    return 0;
}
