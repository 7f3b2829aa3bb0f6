/*
 * Checks the header record and the settings that go with a data set. The record is examined for
 * its starting bytes, for the cutting of nucleus names and for the values derived from sweep width
 * and acquisition mode. The settings are shared by the whole program, so their test puts header
 * type and overwrite protection back when it is done.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "data/cdff_header.h"
#include "data/dataset.h"

TEST(HeaderRecord, NewRecordHasPlotScaleElevenAndEverythingElseZero) {
    static cdff_header h;  // static storage: padding is zero too, so bytes can be compared
    for (float v : h.hz_per_mm) EXPECT_EQ(v, 11.0f);
    unsigned char bytes[sizeof h];
    std::memcpy(bytes, &h, sizeof h);
    // Blanks the one field that is not zero, already checked above, so that a single loop can
    // demand zero of the rest.
    std::memset(bytes + offsetof(cdff_header, hz_per_mm), 0, sizeof h.hz_per_mm);
    for (size_t i = 0; i < sizeof h; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(HeaderRecord, NucleusNamesAreCutAt39WhenLongerThan40) {
    struct Case {
        int length;
        int n;
        int slot;
        // A name of 40 characters is kept whole, but one of 41 drops to 39. Numbers 1 to 4 select
        // slots 0 to 3, and 0 or 7 falls back to slot 0.
        size_t stored;
    } cases[] = {{41, 2, 1, 39}, {40, 3, 2, 40}, {10, 7, 0, 10}, {10, 0, 0, 10}, {10, 4, 3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length * 10 + c.n);
        cdff_header h;
        std::string name(c.length, 'N');
        name[0] = '1';
        set_nucleus_name(h, name.data(), c.n);
        EXPECT_EQ(std::strlen(h.nucleus[c.slot]), c.stored);
        EXPECT_EQ(std::string(h.nucleus[c.slot]), name.substr(0, c.stored));
    }
}

TEST(HeaderRecord, SweepWidthIsPositiveAndNeverZero) {
    cdff_header h;
    struct Case {
        float sw;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {-5000.0f, 5000.0f}, {1234.5f, 1234.5f}};
    for (const auto& c : cases) {
        h.sweep_width[1] = c.sw;
        EXPECT_EQ(h.get_SW(2), c.expected);
    }
    h.sweep_width[0] = 42.0f;
    EXPECT_EQ(h.get_SW(9), 42.0f) << "an unknown dimension means dimension 1";
}

TEST(HeaderRecord, DwellTimeHalvesForRealData) {
    cdff_header h;
    h.sweep_width[0] = 5000.0f;
    h.acquisition_mode[0] = 0;
    // Mode 0 gives 1 / (2 * 5000) = 1e-4 s and mode 1 gives 1 / 5000 = 2e-4 s. The sign of the
    // width is ignored, as the last case shows.
    EXPECT_DOUBLE_EQ(h.get_dwell_time(1), 1e-4);
    h.acquisition_mode[0] = 1;
    EXPECT_DOUBLE_EQ(h.get_dwell_time(1), 2e-4);
    h.sweep_width[0] = -5000.0f;
    EXPECT_DOUBLE_EQ(h.get_dwell_time(1), 2e-4);
}

TEST(DataSetState, SettersClampToTheirLegalValues) {
    set_arrayed_level(3);
    EXPECT_EQ(get_arrayed_level(), 3);
    set_arrayed_level(5);
    EXPECT_EQ(get_arrayed_level(), 0);
    // Moves the level off 0 first, so that the 0 found after -1 is a real change and not left over
    // from the 5.
    set_arrayed_level(2);
    set_arrayed_level(-1);
    EXPECT_EQ(get_arrayed_level(), 0);

    // An unknown type returns 0 and selects type 3, whereas an accepted one returns 1.
    EXPECT_EQ(set_header_type(0), 0);
    EXPECT_EQ(get_header_type(), 3);
    EXPECT_EQ(set_header_type(2), 1);
    EXPECT_EQ(get_header_type(), 2);
    set_header_type(3);

    set_no_overwrite(2);
    EXPECT_EQ(get_no_overwrite(), 0);
    set_no_overwrite(1);
    EXPECT_EQ(get_no_overwrite(), 1);
    set_no_overwrite(0);
}
