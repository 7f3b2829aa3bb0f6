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

KAVO_STATE_RESET_TEST(ProcessingStateReset, KAVO_PROCESSING_RESET_GLOBALS, reset_processing_state, owned)

}  // namespace
