// Reading a file through its probe in windows, for translators that walk a file entry by entry
// or byte by byte without holding it whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "import/import_probe.h"

class probe_window {
   public:
    // The first `length` bytes of the probe's file (all of them when it is shorter).
    probe_window(const import_probe& probe, int64_t length)
        : probe_(probe), length_(std::clamp<int64_t>(length, 0, probe.size())) {}
    int64_t length() const { return length_; }
    // Copies what lies of [at, at + n) inside those bytes; the count copied.
    int64_t read(int64_t at, unsigned char* out, int64_t n) {
        n = std::max<int64_t>(0, std::min(n, length_ - at));
        for (int64_t done = 0; done < n;) {
            const int64_t p = at + done;
            if (!holds(p) && !fill(p)) return done;
            const int64_t k = std::min(n - done, start_ + static_cast<int64_t>(window_.size()) - p);
            std::memcpy(out + done, window_.data() + (p - start_), static_cast<size_t>(k));
            done += k;
        }
        return n;
    }
    // The byte at `at`, or -1 outside the bytes.
    int byte_at(int64_t at) {
        if (at < 0 || at >= length_ || (!holds(at) && !fill(at))) return -1;
        return window_[static_cast<size_t>(at - start_)];
    }

   private:
    static constexpr int64_t WINDOW = 65536;
    bool holds(int64_t p) const { return p >= start_ && p < start_ + static_cast<int64_t>(window_.size()); }
    bool fill(int64_t at) {
        const int64_t n = std::min(WINDOW, length_ - at);
        start_ = at;
        window_.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
        if (n <= 0 || !probe_.read_at(at, window_.data(), n)) window_.clear();
        return !window_.empty();
    }
    const import_probe& probe_;
    int64_t length_;
    int64_t start_ = 0;
    std::vector<unsigned char> window_;
};
