// A text held in place in a row of a constant table (a dialog's controls, a menu). A table of
// pointers to texts is relocated: the loader writes every page that holds one at each start of a
// position-independent program, long before the table is used. A table of these is plain read-only
// data, read only when it is used.
#pragma once

#include <cstddef>

template <std::size_t N>
class table_text {
   public:
    // The longest text a row holds, in bytes.
    static constexpr std::size_t capacity = N - 1;

    constexpr table_text() = default;
    // From a constant only: a text longer than `capacity` stops the compilation of its table. A null
    // text is the empty text.
    consteval table_text(const char* text) {  // NOLINT(google-explicit-constructor)
        if (!text) return;
        std::size_t n = 0;
        while (text[n] != '\0') {
            if (n == capacity) throw "text too long for its table";
            chars_[n] = text[n];
            ++n;
        }
    }

    constexpr const char* c_str() const { return chars_; }
    constexpr operator const char*() const { return chars_; }  // NOLINT(google-explicit-constructor)
    constexpr bool empty() const { return chars_[0] == '\0'; }

   private:
    char chars_[N] = {};
};
