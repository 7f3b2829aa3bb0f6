// The data layer's reset puts every global of its state header back to the value the program
// starts with and frees the data set's slice tables; the check that holds a reset to its globals
// names the ones a reset misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/state.h"
#include "data/zoom_store.h"
#include "support/state_reset.h"

namespace {

// File C's stream belongs to its working copy, which the reset drops; the global is only the
// pointer, so a stream of the test's own stands in for it.
std::FILE* stand_in_stream() {
    static std::FILE* const stream = std::tmpfile();
    if (!stream) ADD_FAILURE() << "no temporary stream to stand in for File C";
    return stream;
}

const std::vector<kavo_test::global_probe> owned = {kavo_test::owned_probe(
    "fileC", [] { fileC = stand_in_stream(); }, [] { return fileC == nullptr; })};

KAVO_STATE_RESET_TEST(DataStateReset, KAVO_DATA_RESET_GLOBALS, reset_data_state, owned)

TEST(DataStateReset, TheSliceTablesOfEveryLevelAreFreed) {
    // A table of each level at once, which no command makes, so that each is seen to go (a table
    // left behind is also a leak the sanitizer reports).
    cvmxSlices = alloc_cvmx(2, 4);
    cvmxPairs = alloc_cvpairs(2, 4);
    cvmx3D = alloc_cvmx3(2, 2, 4);
    cvmx4D = alloc_cvmx4(2, 2, 2, 4);
    show.cvNMRdata = cvmxSlices[0];
    reset_data_state();
#define KAVO_EXPECT_FREED(name) EXPECT_EQ(name, nullptr) << #name;
    KAVO_DATA_SLICE_TABLES(KAVO_EXPECT_FREED)
#undef KAVO_EXPECT_FREED
    EXPECT_EQ(show.cvNMRdata, nullptr);
}

// The check itself: a reset that puts back a value but not a record member, a text's tail or a
// second value is caught on each, and one that puts back all passes.
struct sample_record {
    int a = 3;
    float b = 0.5f;
    bool operator==(const sample_record&) const = default;
};
int sample_value = 7;
char sample_text[8] = "abc";
sample_record sample;

TEST(DataStateReset, TheCheckNamesEveryGlobalAResetMisses) {
    const std::vector<kavo_test::global_probe> samples = {
        kavo_test::probe_of("sample_value", sample_value, kavo_test::no_owned),
        kavo_test::probe_of("sample_text", sample_text, kavo_test::no_owned),
        kavo_test::probe_of("sample", sample, kavo_test::no_owned)};
    EXPECT_EQ(kavo_test::globals_left_by(samples, [] { sample_value = 7; }), " sample_text sample");
    EXPECT_EQ(kavo_test::globals_left_by(samples,
                                         [] {
                                             sample_value = 7;
                                             sample_text[0] = 'a', sample_text[1] = 'b', sample_text[2] = 'c';
                                             sample_text[3] = '\0';
                                             sample.a = 3;
                                         }),
              " sample_text sample");
    EXPECT_EQ(kavo_test::globals_left_by(samples,
                                         [] {
                                             sample_value = 7;
                                             std::snprintf(sample_text, sizeof sample_text, "abc");
                                             std::fill(sample_text + 4, sample_text + 8, '\0');
                                             sample = sample_record{};
                                         }),
              "");
}

}  // namespace
