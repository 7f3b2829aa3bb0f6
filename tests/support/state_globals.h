// Holds a layer's reset to the globals its state header lists. Each global is taken while the
// program starts, before any case runs (the globals are constant-initialised, so that is what a
// fresh process holds); a case then changes every one, runs the layer's reset and names those the
// reset left as the change made them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace kavo_test {

struct state_global {
    const char* name;
    std::function<void()> change;    // leaves the global unlike its start value
    std::function<bool()> as_fresh;  // true while it holds its start value again
};

// A global of plain bytes: a change inverts every byte of its start value. A record is compared
// member by member (the bytes between its members mean nothing), anything else byte by byte.
template <typename T>
state_global plain_global(const char* name, T& global) {
    static_assert(std::is_trivially_copyable_v<T>,
                  "a global with members of its own needs its own state_global");
    auto* at = reinterpret_cast<unsigned char*>(&global);
    const std::vector<unsigned char> start(at, at + sizeof global);
    auto change = [at, start] {
        for (std::size_t i = 0; i < start.size(); ++i) at[i] = static_cast<unsigned char>(~start[i]);
    };
    if constexpr (std::is_class_v<T>) {
        static_assert(std::equality_comparable<T>, "a record global needs a defaulted operator==");
        return {name, change, [&global, fresh = T(global)] { return global == fresh; }};
    } else {
        return {name, change, [at, start] { return std::memcmp(at, start.data(), start.size()) == 0; }};
    }
}

// Changes every global, runs `reset` and gives the names of those not back at their start values,
// each after a blank ("" when the reset put back all).
inline std::string left_by_reset(const std::vector<state_global>& globals, void (*reset)()) {
    for (const state_global& g : globals) g.change();
    reset();
    std::string left;
    for (const state_global& g : globals)
        if (!g.as_fresh()) left += std::string(" ") + g.name;
    return left;
}

}  // namespace kavo_test

// The globals a state header's list names (X(name) once each), each taken as it holds now:
// `const std::vector<kavo_test::state_global> fresh = KAVO_TEST_STATE_GLOBALS(KAVO_DATA_RESET_GLOBALS);`
#define KAVO_TEST_TAKE_GLOBAL(name) all.push_back(kavo_test::plain_global(#name, name));
#define KAVO_TEST_STATE_GLOBALS(list)             \
    [] {                                          \
        std::vector<kavo_test::state_global> all; \
        list(KAVO_TEST_TAKE_GLOBAL) return all;   \
    }()
