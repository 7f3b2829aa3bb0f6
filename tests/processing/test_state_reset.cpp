// The processing reset puts every global of its state header back to the value the program
// starts with.
#include <gtest/gtest.h>

#include <vector>

#include "data/memory.h"
#include "processing/state.h"
#include "support/state_reset.h"

namespace {

using kavo_test::owned_probe;

baseline_segment* some_segments() {
    return static_cast<baseline_segment*>(alloc_mem(4 * sizeof(baseline_segment)));
}

// The row ED corrects in place: borrowed, never freed.
fcomplex corrected_row[8];

// The buffers the commands allocate and the row ED borrows, as a command leaves them.
const std::vector<kavo_test::global_probe> owned = {
    owned_probe(
        "FB_work", [] { FB_work = alloc_cvector(8); }, [] { return FB_work == nullptr; }),
    owned_probe(
        "FB_segments", [] { FB_segments = some_segments(); }, [] { return FB_segments == nullptr; }),
    owned_probe(
        "FX_segments", [] { FX_segments = some_segments(); }, [] { return FX_segments == nullptr; }),
    owned_probe(
        "convolution_filter", [] { convolution_filter = alloc_cvector(8); },
        [] { return convolution_filter == nullptr; }),
    owned_probe(
        "ft_temp", [] { ft_temp = alloc_cvector(8); }, [] { return ft_temp == nullptr; }),
    owned_probe(
        "ed_vector", [] { ed_vector = corrected_row; }, [] { return ed_vector == nullptr; }),
};

std::vector<kavo_test::global_probe> take_fresh() {
    std::vector<kavo_test::global_probe> all;
#define KAVO_PROBE(name) all.push_back(kavo_test::probe_of(#name, name, owned));
    KAVO_PROCESSING_RESET_GLOBALS(KAVO_PROBE)
#undef KAVO_PROBE
    return all;
}

// Taken while the program starts, before any case ran.
const std::vector<kavo_test::global_probe> fresh = take_fresh();

TEST(ProcessingStateReset, EveryGlobalOfTheStateHeaderComesBack) {
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(kavo_test::globals_left_by(fresh, reset_processing_state), "")
        << "reset_processing_state leaves these as a case left them";
}

}  // namespace
