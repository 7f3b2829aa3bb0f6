// RD along every dimension, DF (the delay measured on the decay and removed as a phase after the
// transform) and TJ (DF and a cut of the spectrum's ends, or a cut by a fraction).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "processing/filter_delay.h"
#include "processing/ft.h"
#include "processing/phase.h"
#include "test_ft_dataset.h"

using kavo_test::distinct_point;
using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// A decay that is silent (apart from a faint ripple) before point `onset` and then rings down.
fcomplex delayed_decay(long i, long onset, float frequency) {
    if (i < onset) return i + 3 >= onset ? fcomplex(0.2f, -0.1f) : fcomplex(0, 0);
    const double t = double(i - onset);
    return fcomplex(std::polar(std::exp(-t / 150.0), 2.0 * M_PI * frequency * t));
}

// What DF must leave in one vector: its transform with halves exchanged, and for a delay found the
// first-order phase of that delay about point 0.
row_values transformed(row_values v, long delay) {
    forward_fft(int32_t(v.size()), v.data(), 1);
    if (delay) apply_phase({0.0, double(delay) * -357.9, 0.0}, 0, v.data(), long(v.size()));
    return v;
}

void expect_close(const row_values& got, const row_values& want) {
    ASSERT_EQ(got.size(), want.size());
    float scale = 0;
    for (const auto& p : want) scale = std::max(scale, std::abs(p));
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_LT(std::abs(got[i] - want[i]), 1e-4f * scale) << "point " << i;
}

}  // namespace

class RotateCommand : public FtDataSetTest {};

// RD on one vector of 0..15: the amount from 0 to the length, either direction; everything else
// is answered on the command line and changes nothing.
TEST_F(RotateCommand, OneDimensionAmountsDirectionsAndReplies) {
    struct rd_case {
        const char* words;
        int result;
        const char* reply;
        int first;  // the value at point 0 afterwards
        int modified;
    };
    const rd_case cases[] = {
        {"1D 10 right", 1, "", 6, 1},
        {"1d 3", 1, "", 3, 1},
        {"1D 3 LEFT", 1, "", 3, 1},
        {"1D 16 Right", 1, "", 0, 1},
        {"1D 0 right", 1, "", 0, 0},
        {"1D 20", 0, "     Amount = 20 is outside allowed range.", 0, 0},
        {"1D -1", 0, "     Amount = -1 is outside allowed range.", 0, 0},
        {"1D 99999999999", 0, "     Amount = 2147483647 is outside allowed range.", 0, 0},
        {"1D 3 up", 0, "     3rd Argument = up is not understood.", 0, 0},
        {"1D x", 0, "   RD 1D: \"x\" is not a whole number", 0, 0},
        {"1D 3 right x", 0, "   RD 1D: one word too many, \"x\"", 0, 0},
        {"? x", 0, "   RD ?: one word too many, \"x\"", 0, 0},
        {"1D", 0, "   Usage:  RD 1D [Amount] < Right or Left>", 0, 0},
        {"?", 2, "   Usage:  RD [1D / 2D / 3D / 4D]", 0, 0},
        {"/?", 2, "   Usage:  RD [1D / 2D / 3D / 4D]", 0, 0},
        {"x", 0, "   Usage:  RD [1D / 2D / 3D / 4D]   [Amount]  <Right or Left>", 0, 0},
        {"5D 3", 0, "   Usage:  RD [1D / 2D / 3D / 4D]   [Amount]  <Right or Left>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        row_values ramp(16);
        for (int i = 0; i < 16; ++i) ramp[size_t(i)] = float(i);
        make_1D(ramp);
        services().reset();
        EXPECT_EQ(command(rd_command, c.words), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        const row_values after = current();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[size_t(i)], float((c.first + i) % 16)) << i;
        EXPECT_EQ(data_modified, c.modified);
        EXPECT_EQ(services().redraws, c.result == 1 ? 1 : 0);
        EXPECT_TRUE(services().boxes.empty());
    }
}

// Along dimensions 2 to 4 every line across the slices, planes or cubes turns; at level 2 the A
// and the B vectors turn as lines of their own. Without an amount: half the dimension, left.
TEST_F(RotateCommand, LinesAlongDimensionsTwoToFourTurnAtEveryLevel) {
    struct line_case {
        const char* words;
        int level;
        long n2, n3, n4;
        int d;
        long shift;  // new[k] = old[(k + shift) mod N]
    };
    const line_case cases[] = {
        {"2D", LEVEL_COMPLEX, 64, 1, 1, 2, 32},   {"2D 2 right", LEVEL_PAIRWISE, 6, 1, 1, 2, -2},
        {"2d 1 Right", LEVEL_3D, 5, 3, 1, 2, -1}, {"2D 3 left", LEVEL_4D, 4, 3, 2, 2, 3},
        {"3D 2", LEVEL_3D, 2, 5, 1, 3, 2},        {"3D", LEVEL_4D, 2, 4, 3, 3, 2},
        {"4D 4 right", LEVEL_4D, 2, 2, 5, 4, -4}, {"4D 5", LEVEL_4D, 2, 2, 5, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make(c.level, 8, c.n2, c.n3, c.n4);
        services().reset();
        EXPECT_EQ(command(rd_command, c.words), 1);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(services().redraws, 1);
        const long count = headerA.points[c.d - 1];
        const int halves = c.level == LEVEL_PAIRWISE ? 2 : 1;
        for (long q = 0; q < c.n4; ++q)
            for (long p = 0; p < c.n3; ++p)
                for (long j = 0; j < c.n2; ++j)
                    for (int h = 0; h < halves; ++h) {
                        long at[4] = {0, j, p, q};
                        at[c.d - 1] = ((at[c.d - 1] + c.shift) % count + count) % count;
                        const fcomplex* row = row_of(c.level, q, p, j, h);
                        for (long i = 0; i < 8; ++i) {
                            fcomplex want = distinct_point(i, {int(at[1]), int(at[2]), int(at[3])});
                            if (h) want += fcomplex(0.0f, 100.0f);
                            ASSERT_EQ(row[i], want) << "cube " << q << " plane " << p << " slice " << j
                                                    << " half " << h << " point " << i;
                        }
                    }
    }
}

TEST_F(RotateCommand, LevelsWithoutTheDimensionAndAShortHeapChangeNothing) {
    struct refusal {
        const char* words;
        int level;
        long n2, n3, n4;
        int failing_allocation;
        const char* box;
    };
    const refusal cases[] = {
        {"2D 1", LEVEL_NONE, 4, 1, 1, 0, "RotateData in 2nd dimension not supported in Arrayed mode level 0"},
        {"3D 1", LEVEL_COMPLEX, 4, 3, 1, 0,
         "RotateData in 3rd dimension not supported in Arrayed mode level 1"},
        {"4D 1", LEVEL_3D, 2, 2, 2, 0, "Complex FT in 4th dimension not supported in Arrayed mode level 3"},
        {"2D 1", LEVEL_COMPLEX, 4, 1, 1, 1, "Memory alloction failure for cvdata in complex_ft_2D function."},
        {"3D 1", LEVEL_3D, 2, 3, 1, 2, "Memory alloction failure for cvdata in complex_ft_3D function."},
        {"4D 1", LEVEL_4D, 2, 2, 3, 1, "Memory alloction failure for cvdata in complex_ft_4D function."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        make(c.level, 8, c.n2, c.n3, c.n4);
        const auto before = rows();
        services().reset();
        set_alloc_failure_countdown(c.failing_allocation);
        EXPECT_EQ(command(rd_command, c.words), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(RotateCommand, MacroSettingsStoreTheAmountWithoutSignAndTheDirection) {
    const std::pair<int, int> amounts[] = {{5, 5}, {-7, 7}, {0, 0}, {INT_MIN, INT_MAX}};
    for (const auto& [given, stored] : amounts) {
        set_RD_points(given);
        EXPECT_EQ(RD_points, stored) << given;
    }
    set_RD_direction(1);
    EXPECT_EQ(RD_direction, 1);
    set_RD_direction(0);
    EXPECT_EQ(RD_direction, 0);
}

class UndigitalFilter : public FtDataSetTest {
   protected:
    // One decay per row; the first row's signal starts at `first_onset`, the others at 3.
    void make_decays(int level, long n, long rows_along_2, long first_onset) {
        make(level, n, rows_along_2, 1, 1, [first_onset](long i, const row_position& at) {
            return delayed_decay(i, at.slice == 0 ? first_onset : 3, 0.05f + 0.01f * float(at.slice));
        });
        headerA.decimation = 16;
        headerA.dsp_firmware = 12;
        headerA.phase_A[0] = 10.0f;
        headerA.phase_B[0] = 20.0f;
    }
};

// The delay is where the first vector's power first reaches 3/4 of its largest; only starts of 11
// to 149 points count. Either way the data end up transformed; a delay found is removed from
// every vector as B = delay x (-357.9) with the header totals left as the transform set them.
TEST_F(UndigitalFilter, DelayMeasuredOnTheFirstVectorBecomesAPhaseOnEveryVector) {
    struct df_case {
        int level;
        long onset;
        int found;
    };
    const df_case cases[] = {
        {LEVEL_NONE, 68, 68},     {LEVEL_NONE, 3, 0},    {LEVEL_NONE, 10, 0},  {LEVEL_NONE, 11, 11},
        {LEVEL_NONE, 149, 149},   {LEVEL_NONE, 150, 0},  {LEVEL_NONE, 240, 0}, {LEVEL_COMPLEX, 68, 68},
        {LEVEL_PAIRWISE, 68, 68}, {LEVEL_COMPLEX, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " onset " + std::to_string(c.onset));
        make_decays(c.level, 1024, 3, c.onset);
        const auto before = rows();
        services().reset();
        int found = -1;
        EXPECT_TRUE(undigital_filter(&found).ok());
        EXPECT_EQ(found, c.found);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < after.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            expect_close(after[r], transformed(before[r], c.found));
        }
        EXPECT_EQ(headerA.domain[0], 1);
        EXPECT_EQ(headerA.decimation, 0);
        EXPECT_EQ(headerA.phase_A[0], 0.0f);
        EXPECT_EQ(headerA.phase_B[0], 0.0f);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        EXPECT_TRUE(services().boxes.empty());
    }
}

// DF through its command: done when the delay is found and removed; a decay that starts at once is
// refused before anything is transformed, with the point it starts at. A transform that cannot run
// (no zero filling at level 4) leaves the decay as it was, decimation included.
TEST_F(UndigitalFilter, CommandAnswersTheDelayAndAFailedTransformChangesNothing) {
    make_decays(LEVEL_NONE, 256, 1, 68);
    EXPECT_EQ(command(df_command), 1);

    make_decays(LEVEL_NONE, 256, 1, 3);
    const auto undelayed = rows();
    services().reset();
    EXPECT_EQ(command(df_command), 0);
    EXPECT_EQ(services().command_line,
              "   DF: the signal starts at point 3, not after a digital filter's delay of 11 to 149 points; "
              "nothing is changed.");
    EXPECT_EQ(rows(), undelayed);
    EXPECT_EQ(headerA.domain[0], 0);

    make_decays(LEVEL_4D, 1000, 2, 68);
    const auto before = rows();
    services().reset();
    EXPECT_EQ(command(df_command), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Zero Fill not supported in Arrayed mode level 4"});
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(headerA.domain[0], 0);
    EXPECT_EQ(headerA.decimation, 16);
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

class JeolFt : public FtDataSetTest {};

// TJ x cuts trunc(x N) points from each end of a spectrum; a cut that would leave no point is
// refused before anything changes (TJ 1, TJ 0.5), as are fractions outside 0..1.
TEST_F(JeolFt, FractionCutsBothEndsOrIsRefusedWithTheDataKept) {
    struct tj_case {
        const char* words;
        long n;
        int result;
        long cut;  // points removed at each end
        const char* reply;
    };
    const tj_case cases[] = {
        {"0.05", 8192, 1, 409, ""},
        {"0.25", 1024, 1, 256, ""},
        {"0.4999", 1024, 1, 511, ""},
        {"0.5", 1024, 0, 0, ""},
        {"1", 1024, 0, 0, ""},
        {"1.5", 1024, 0, 0, "   TJ 1.5: the fraction must be a number from 0 to 1."},
        {"-0.1", 1024, 0, 0, "   TJ -0.1: the fraction must be a number from 0 to 1."},
        {"nan", 1024, 0, 0, "   TJ: \"nan\" is not a number"},
        {"0.25 x", 1024, 0, 0, "   TJ: one word too many, \"x\""},
        {"? x", 1024, 0, 0, "   TJ ?: one word too many, \"x\""},
        {"?", 1024, 2, 0, "Usage: TJ or JeolFT  [Percent]"},
        {"/?", 1024, 2, 0, "Usage: TJ or JeolFT  [Percent]"},
        {"-?", 1024, 2, 0, "Usage: TJ or JeolFT  [Percent]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make(LEVEL_COMPLEX, c.n, 2);
        headerA.domain[0] = 1;
        const auto before = rows();
        services().reset();
        EXPECT_EQ(command(tj_command, c.words), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(services().redraws, c.result == 1 ? 1 : 0);
        EXPECT_EQ(headerA.points[0], c.n - 2 * c.cut);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < after.size(); ++r)
            EXPECT_EQ(after[r], row_values(before[r].begin() + c.cut, before[r].end() - c.cut));
    }
}

// Without a number TJ is DF followed by a cut of a tenth of the points at each end; when DF finds
// no delay the command is refused and the decay stays as it was.
TEST_F(JeolFt, WithoutANumberTheDelayIsRemovedThenATenthCutAtEachEnd) {
    for (long onset : {68L, 3L}) {
        SCOPED_TRACE(onset);
        make(LEVEL_NONE, 1024, 1, 1, 1,
             [onset](long i, const row_position&) { return delayed_decay(i, onset, 0.1f); });
        const row_values decay = current();
        const row_values want = transformed(current(), onset == 68 ? 68 : 0);
        EXPECT_EQ(command(tj_command), onset == 68 ? 1 : 0);
        if (onset == 68) {
            EXPECT_EQ(headerA.points[0], 820);
            expect_close(current(), row_values(want.begin() + 102, want.end() - 102));
        } else {
            EXPECT_EQ(headerA.points[0], 1024);
            EXPECT_EQ(current(), decay);
        }
    }
}
