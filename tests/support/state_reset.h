// Holds a layer's reset to the globals its state header lists: each global is changed as a case
// may leave it, the reset runs, and every global that is not back at the value a fresh process
// starts with is named.
//
// A plain global (numbers, flags, character arrays, records of them) is read while the test
// program starts, before any case ran: such globals are constant-initialised, so that is what a
// fresh process holds, and a change turns every byte over. A record with padding or floating-point
// members is compared by value (its defaulted operator==: the bytes between its members mean
// nothing), anything else byte for byte. A global that owns memory or points into it (a buffer, a
// list, a record with strings) cannot be turned over: the test gives it an owned probe, which fills
// it through the owner's own functions and knows its start.
//
// A layer's test program holds its reset to its list with one line:
//     KAVO_STATE_RESET_TEST(DataStateReset, KAVO_DATA_RESET_GLOBALS, reset_data_state, kavo_test::no_owned)
// which takes every global of the list as the program starts and defines the case
// DataStateReset.EveryGlobalOfTheStateHeaderComesBack.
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

// For a list with no global that owns memory.
inline const std::vector<global_probe> no_owned;

// The probe of one global: its owned probe when `owned` has one of that name, else the plain
// probe, which takes the global's value now and changes it to the inverse of every byte of that
// value (so that it differs from the start however often it runs).
template <typename T>
global_probe probe_of(const char* name, T& global, const std::vector<global_probe>& owned) {
    for (const global_probe& p : owned)
        if (p.name == name) return p;
    if constexpr (std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>) {
        auto* at = reinterpret_cast<unsigned char*>(&global);
        const std::vector<unsigned char> start(at, at + sizeof global);
        auto change = [at, start] {
            for (std::size_t i = 0; i < start.size(); ++i) at[i] = static_cast<unsigned char>(~start[i]);
        };
        if constexpr (std::is_class_v<T> && !std::has_unique_object_representations_v<T>) {
            static_assert(std::equality_comparable<T>, "give the record a defaulted operator==");
            return {name, change, [&global, fresh = T(global)] { return global == fresh; }};
        } else {
            return {name, change, [at, start] { return std::memcmp(at, start.data(), start.size()) == 0; }};
        }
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

// One entry of a state header's list (X(name) once each) as a probe, with its ending comma, so
// that the list expands into a braced list of probes; `kavo_test_owned` names the owned probes.
#define KAVO_TEST_PROBE(name) kavo_test::probe_of(#name, name, kavo_test_owned),

// The probes of every global of `list`, taken where this stands (a namespace-scope initialiser:
// while the program starts), with the owned probes `owned` (kavo_test::no_owned for none).
#define KAVO_TEST_PROBES(list, owned)                                          \
    [] {                                                                       \
        const std::vector<kavo_test::global_probe>& kavo_test_owned = (owned); \
        return std::vector<kavo_test::global_probe>{list(KAVO_TEST_PROBE)};    \
    }()

// suite.EveryGlobalOfTheStateHeaderComesBack: every global of `list`, taken while the program
// starts, changed as a case may leave it and put back by `reset`.
#define KAVO_STATE_RESET_TEST(suite, list, reset, owned)                                      \
    const std::vector<kavo_test::global_probe> suite##_fresh = KAVO_TEST_PROBES(list, owned); \
    TEST(suite, EveryGlobalOfTheStateHeaderComesBack) {                                       \
        ASSERT_FALSE(suite##_fresh.empty());                                                  \
        EXPECT_EQ(kavo_test::globals_left_by(suite##_fresh, reset), "")                       \
            << #reset " leaves these as a case left them";                                    \
    }
