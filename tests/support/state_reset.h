// Holds a layer's reset to the globals its state header lists: each global is changed as a case
// may leave it, the reset runs, and every global that is not back at the value a fresh process
// starts with is named.
//
// A plain global (numbers, flags, character arrays, records of them) is read byte for byte while
// the test program starts, before any case ran: such globals are constant-initialised, so that is
// what a fresh process holds, and a case's change turns every byte over. A record is compared by
// value (its operator==), a number or an array byte for byte. A global that owns memory
// or points into it (a buffer, a list, a record with strings) cannot be turned over: the test
// gives it an owned probe, which fills it through the owner's own functions and knows its start.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavo_test {

struct global_probe {
    std::string name;
    std::function<void()> change;    // leaves the global as a case may
    std::function<bool()> is_fresh;  // true when it holds the start value again
};

// A global that owns memory: `fill` leaves it as a case would; `is_fresh` sees it back at the start.
inline global_probe owned_probe(const char* name, std::function<void()> fill,
                                std::function<bool()> is_fresh) {
    return {name, std::move(fill), std::move(is_fresh)};
}

// Every byte of a plain global turned over.
template <typename T>
void turn_over(T& global) {
    auto* at = reinterpret_cast<unsigned char*>(&global);
    for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<unsigned char>(~at[i]);
}

// The probe of one global of a state header's list: its owned probe when `owned` has one, else
// the plain probe, which reads the global's bytes now.
template <typename T>
global_probe probe_of(const char* name, T& global, const std::vector<global_probe>& owned) {
    for (const global_probe& p : owned)
        if (p.name == name) return p;
    if constexpr (std::is_class_v<T> && std::is_trivially_copyable_v<T> &&
                  !std::has_unique_object_representations_v<T>) {
        // A record with padding or floating-point members: compared by value, since a reset that
        // assigns a fresh record need not copy the padding.
        static_assert(std::equality_comparable<T>, "give the record a defaulted operator==");
        return {name, [&global] { turn_over(global); },
                [&global, fresh = global] { return global == fresh; }};
    } else if constexpr (std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>) {
        auto* at = reinterpret_cast<const unsigned char*>(&global);
        std::vector<unsigned char> fresh(at, at + sizeof global);
        return {name, [&global] { turn_over(global); },
                [at, fresh] { return std::memcmp(at, fresh.data(), sizeof(T)) == 0; }};
    } else {
        return {name, [name] { ADD_FAILURE() << name << " owns memory: give it an owned probe"; },
                [] { return true; }};
    }
}

// Changes every probed global, runs `reset` and names those it did not put back, each after a
// blank; empty when the reset put back all of them.
inline std::string globals_left_by(const std::vector<global_probe>& probes,
                                   const std::function<void()>& reset) {
    for (const global_probe& p : probes) p.change();
    reset();
    std::string missed;
    for (const global_probe& p : probes)
        if (!p.is_fresh()) missed += " " + p.name;
    return missed;
}

}  // namespace kavo_test
