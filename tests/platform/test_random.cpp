// The program's random numbers: the same draws for a seed on every system, an unseeded stream
// that starts at 1, and seeds taken from the calendar clock.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/random.h"
#include "platform/state.h"
#include "platform/system.h"

namespace {

std::vector<int> first_ten() {
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(next_random());
    return draws;
}

const std::vector<int> SEED_1 = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

TEST(Random, SeedOneAndTheUnseededStreamGiveTheClassicDraws) {
    EXPECT_EQ(first_ten(), SEED_1);  // never seeded: the state is 1
    seed_random(1);
    EXPECT_EQ(first_ten(), SEED_1);
    reset_platform_state();
    random_stream own;
    EXPECT_EQ(own.next(), 41);
    EXPECT_EQ(first_ten(), SEED_1) << "a stream of its own leaves the shared one alone";
}

// A seed from the UTC time, as the shim challenge takes it: hour x minute x second x millisecond,
// whose products run past 2^16 (the draws use bits 16 to 30 of the wrapping 32-bit state).
TEST(Random, SeedFromTheCalendarClockGivesItsDraws) {
    pin_clock(1797083127, 381);  // 2026-12-12 13:45:27.381 UTC
    const utc_time t = current_utc_time();
    const uint32_t seed = static_cast<uint32_t>(t.hour * t.minute * t.second * t.millisecond);
    ASSERT_EQ(seed, 6017895u);
    seed_random(seed);
    EXPECT_EQ(first_ten(),
              (std::vector<int>{23919, 1959, 32020, 22332, 5483, 16670, 26292, 10643, 32004, 18873}));
    seed_random(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int r = next_random();
        ASSERT_TRUE(r >= 0 && r <= RANDOM_MAX) << r;
    }
}

}  // namespace
