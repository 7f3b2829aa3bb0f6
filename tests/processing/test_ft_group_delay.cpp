/*
 * Checks the removal of a decay's group delay from bottom to top: first the delay worked out from
 * decimation, firmware and stored value, then the circular shift of one vector and of a whole set,
 * and last the FT command and rotate_data, which join the two. The link between them is global
 * state: headerA supplies the decimation and firmware, RD_points and RD_direction hold the shift,
 * and a decimation set to 0 marks the delay as removed. Each test therefore fills in the header
 * after making its data and before running the operation.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "processing/ft.h"
#include "processing/group_delay.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

class GroupDelay : public FtDataSetTest {};

TEST_F(GroupDelay, DelayByDecimationFirmwareAndSpectrometer) {
    struct delay_case {
        const char* spectrometer;
        int decimation, firmware, stored;
        int points;  // truncated delay
    };
    // The stored delay counts for firmware 20 and 23, where decimation 7 gives 68, 40 or 0 just as
    // stored. A decimation of 0, or firmware 0, -1 or 13, gives no delay.
    const delay_case cases[] = {
        {"", 16, 12, 0, 71},
        {"", 24, 10, 0, 61},
        {"", 1000, 11, 0, 72},
        {"", 2, 10, 0, 44},
        {"", 3, 11, 0, 36},
        {"", 97, 12, 0, 72},
        {"", 1536, 10, 0, 61},
        {"", 1537, 10, 0, 70},
        {"", 5, 12, 0, 50},
        {"", 7, 20, 68, 68},
        {"", 7, 23, 40, 40},
        {"", 7, 20, 0, 0},
        {"", 0, 12, 0, 0},
        {"", 16, 0, 0, 0},
        {"", 16, -1, 0, 0},
        {"", 16, -2, 0, 17},
        {"", 16, -4, 0, 19},
        {"", 16, -8, 0, 19},
        {"JEOL Delta", 16, 4, 0, 19},
        {"jeol delta", 3, 8, 0, 19},
        {"JEOL Delta", 16, 2, 0, 17},
        {"JEOL Delta", 16, 11, 0, 0},
        {"Tecmag NT-NMR", 33, 11, 0, 33},
        {"", 8, 5, 0, 68},
        {"", 6, 5, 0, 59},
        {"", 16, 13, 0, 0},
        {"Other", 16, -2, 0, 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spectrometer) + " a=" + std::to_string(c.decimation) +
                     " v=" + std::to_string(c.firmware) + " g=" + std::to_string(c.stored));
        // The spectrometer name is not an argument but reaches the lookup through headerA, so it
        // must be set before the call. It can decide the result: decimation 16 with firmware -2
        // gives 17 for an empty name and 69 for "Other".
        std::strcpy(headerA.spectrometer, c.spectrometer);
        headerA.decimation = c.decimation;
        EXPECT_EQ(int(group_delay_points(c.decimation, c.firmware, c.stored)), c.points);
    }
}

TEST_F(GroupDelay, RotationMovesPointsCircularly) {
    struct rotation {
        int direction;
        long n;
        std::vector<int> want;
    };
    // Direction 1 moves points towards higher indices, so by 10 point 0 lands at index 10 and
    // point 6 comes first. Direction 0 moves them down, so by 3 point 3 comes first. A full turn
    // of 16 changes nothing.
    const rotation cases[] = {
        {1, 10, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5}},
        {0, 3, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2}},
        {0, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " by " + std::to_string(c.n));
        row_values v(16);
        for (int i = 0; i < 16; ++i) v[size_t(i)] = float(i);
        rotate_vector(v.data(), 16, c.direction, c.n);
        row_values want;
        for (int x : c.want) want.push_back(float(x));
        EXPECT_EQ(v, want);
    }
}

TEST_F(GroupDelay, RotateVectorsNeedsAnAmountWithinTheVector) {
    make(LEVEL_PAIRWISE, 16, 2);
    const auto before = rows();
    // Amounts of 0 and 17 on 16 points are refused with 0, and the rows must stay untouched.
    EXPECT_EQ(rotate_vectors(0, 0), 0);
    EXPECT_EQ(rotate_vectors(17, 0), 0);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(rotate_vectors(4, 0), 1);
    const auto after = rows();
    for (size_t r = 0; r < after.size(); ++r) EXPECT_EQ(after[r][0], before[r][4]);
}

// A decay that starts 71 points late: the transform shifts it back first, so an impulse at the
// delay becomes a flat spectrum; the decimation is then cleared and a second FT does not shift.
TEST_F(GroupDelay, TransformRemovesTheDelayOnce) {
    row_values impulse(256, fcomplex(0, 0));
    impulse[71] = fcomplex(1, 0);
    // Once shifted to point 0 the impulse is halved by the first-point step, and an impulse of 0.5
    // there transforms to 0.5 at every frequency.
    const row_values flat(256, fcomplex(0.5f, 0));
    struct form {
        const char* words;
        bool rotates;
    };
    const form forms[] = {{"", true}, {"complex", true}, {"complex_norotate", false}, {"complex 1D", false}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.words);
        make_1D(impulse);
        // Set again for each form, because a pass that rotates leaves the decimation at 0.
        headerA.decimation = 16;
        headerA.dsp_firmware = 12;
        EXPECT_EQ(command(ft_command, f.words), 1);
        EXPECT_EQ(headerA.decimation, f.rotates ? 0 : 16);
        // Without the shift the impulse stays at point 71 and its spectrum has a phase that turns
        // with frequency, so it cannot equal the flat one.
        EXPECT_EQ(current() == flat, f.rotates);
        if (!f.rotates) continue;
        EXPECT_EQ(RD_points, 71);
        EXPECT_EQ(command(it_command), 1);
        EXPECT_EQ(command(ft_command, f.words), 1);
        // Still flat (not shifted again); the first-point step has halved the impulse once more.
        for (const auto& p : current()) EXPECT_LT(std::abs(p - fcomplex(0.25f, 0)), 1e-6);
    }
}

TEST_F(GroupDelay, NonAutomaticRotationUsesTheSettingsInAMacroAndAsksOtherwise) {
    row_values ramp(8);
    for (int i = 0; i < 8; ++i) ramp[size_t(i)] = float(i);
    make_1D(ramp);
    headerA.decimation = 16;
    headerA.dsp_firmware = 12;
    RD_points = 2;
    RD_direction = 1;
    macro_running = 1;
    EXPECT_EQ(rotate_data(nullptr, 0), 1);
    // Direction 1 by 2 on 8 points brings point 6 to the front. The header's own delay of 71 is
    // not used.
    EXPECT_EQ(current()[0], fcomplex(6, 0));
    EXPECT_EQ(headerA.decimation, 0);
    EXPECT_EQ(RD_points, 2);
    EXPECT_EQ(data_modified, 1);

    // Outside a macro the rotation dialog decides, offered the table's value: with none
    // registered nothing shifts; otherwise OK shifts by what the dialog left in the settings and
    // any other answer shifts nothing.
    macro_running = 0;
    row_values long_ramp(128);
    for (int i = 0; i < 128; ++i) long_ramp[size_t(i)] = float(i);
    // Static so that the dialog lambda, which captures nothing, can still reach them.
    static int answer, asked;
    set_rotation_dialog(nullptr);
    // Here -1 stands for no dialog and has to come first, while the nullptr registered above is
    // still in force.
    for (int registered_answer : {-1, 0, 1}) {
        SCOPED_TRACE(registered_answer);
        answer = registered_answer;
        asked = 0;
        if (registered_answer >= 0)
            set_rotation_dialog([](HWND) {
                ++asked;
                EXPECT_EQ(RD_points, 69) << "offered the table's value";
                RD_points = 5;  // as typed into the dialog
                RD_direction = 0;
                return answer;
            });
        make_1D(long_ramp);
        headerA.decimation = 16;
        headerA.dsp_firmware = 4;  // firmware below 10: trunc(70.5 - 15.5 / 16) = 69
        EXPECT_EQ(rotate_data(nullptr, 0), 1);
        EXPECT_EQ(asked, registered_answer >= 0 ? 1 : 0);
        EXPECT_EQ(RD_points, asked ? 5 : 69);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(current()[0], fcomplex(answer == 1 ? 5.0f : 0.0f, 0));
        // An unshifted decay keeps its decimation, so its delay can still be removed later.
        EXPECT_EQ(headerA.decimation, answer == 1 ? 0 : 16);
    }
    set_rotation_dialog(nullptr);
}
