// The shim model: the uniform field of the first build, the sample window, the phase of long FIDs,
// steps, sensitivity and the Z1 profile, the point count, the magnet's random errors and the
// challenge's clock and score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/sine_table.h"
#include "platform/system.h"
#include "simulation/shim_model.h"
#include "support/recording_services.h"

namespace {

constexpr std::time_t NOON = 1797076800;  // 2026-12-12 12:00:00 UTC

class ShimModelTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_shim_model_state();
        ASSERT_EQ(QEL_first_build(), 1);
    }
    void TearDown() override {
        reset_shim_model_state();
        pin_clock(std::nullopt);
    }
};

TEST_F(ShimModelTest, FirstBuildIsTheUniformField) {
    EXPECT_EQ(shim_model.lock_level, 10000);
    EXPECT_EQ(shim_model.fid_area, 10000);
    EXPECT_EQ(QEL_sample_count(), 129) << "h = 8 / 2 x 16 = 64";
    const float* profile = QEL_sample_profile();
    EXPECT_TRUE(std::all_of(profile, profile + 129, [](float f) { return f == 0.0f; }));
    const auto top = std::max_element(QEL_spectrum, QEL_spectrum + 256,
                                      [](fcomplex a, fcomplex b) { return a.real() < b.real(); });
    EXPECT_EQ(top - QEL_spectrum, 128) << "one line in the middle";
    EXPECT_FLOAT_EQ(spectrum_normaliser(), top->real());
    // A repaint of the same field keeps the figures and makes them the previous ones.
    recompute_shim_model();
    EXPECT_EQ(shim_model.previous_lock_level, 10000);
    EXPECT_NEAR(shim_model.lock_level, 10000, 1);
    EXPECT_EQ(QEL_metric(), shim_model.lock_level);
    set_shim_sim_display_type(2);
    EXPECT_EQ(QEL_metric(), shim_model.fid_area);
}

// Points whose offset reaches the sweep width are left out; with all of them out the figures are 0.
TEST_F(ShimModelTest, SamplePointsOutsideTheSweepWindowAreLeftOut) {
    struct {
        int32_t z0;
        int used;
    } cases[] = {{99, 129}, {-99, 129}, {100, 0}, {-100, 0}, {2000000000, 0}};
    shim_model.coefficient[0] = 1.0f;  // Hz per unit: Z0 = 100 is exactly the sweep width
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z0);
        shim_model.setting[0] = c.z0;
        term_changed[0] = 1;
        EXPECT_EQ(make_field_profile(), c.used);
        QEL_FFT();
        measure_QEL_FID(0);
        if (c.used == 0) {
            EXPECT_EQ(shim_model.lock_level, 0);
            EXPECT_EQ(shim_model.fid_area, 0);
        } else {
            EXPECT_GT(shim_model.fid_area, 9000);
        }
    }
    shim_model.sample_length = 100.0f;
    mark_all_terms_changed();
    make_field_profile();
    EXPECT_EQ(QEL_sample_count(), 501) << "at most 250 points either side";
}

// One sample point near the window's edge turns by almost 180 degrees per FID point; over 65536
// points the angle runs far past the int32 range and must still be that of k x s.
TEST_F(ShimModelTest, LongFidKeepsItsPhase) {
    ASSERT_EQ(set_QEL_points(65536), 1);
    shim_model.sample_length = 0.1f;  // h = 0: one sample point at z = 0
    shim_model.minisamples = 1;
    shim_model.line_width = 0.0f;
    mark_all_terms_changed();
    const float a = 0.8f * 100.0f;
    for (int32_t z0 : {3333, -3333, 17}) {  // 99.99 Hz, -99.99 Hz, 0.51 Hz
        SCOPED_TRACE(z0);
        shim_model.setting[0] = z0;
        term_changed[0] = 1;
        ASSERT_EQ(make_field_profile(), 1);
        const int64_t s = static_cast<int64_t>(QEL_sample_profile()[0] * (1.0f / 100.0f) * 180000.0f);
        for (int64_t k : {0L, 1L, 11930L, 11931L, 40000L, 65535L}) {
            SCOPED_TRACE(k);
            const auto angle = static_cast<int32_t>((k * s) % 360000);
            EXPECT_FLOAT_EQ(QEL_FID[k].real(), static_cast<float>(icos_mdeg(angle)) / a);
            EXPECT_FLOAT_EQ(QEL_FID[k].imag(), static_cast<float>(isin_mdeg(angle)) / a);
        }
    }
}

// The FID is the sum, point after point of the sample, of each point's phasors icos_mdeg / a and
// isin_mdeg / a at k x s millidegrees: bit for bit, over fields whose points turn either way and
// leave the window, long and short FIDs and other sweep widths, and again when a field, sweep
// width or point count comes back.
TEST_F(ShimModelTest, FidIsTheSumOfThePointsPhasors) {
    struct field {
        int32_t z0, z1, z2, z3;  // Z0 in Hz
        float sweep_width;
        int32_t points;
    } fields[] = {
        {0, 0, 0, 0, 100.0f, 256},      {0, 0, 0, 0, 200.0f, 256},         {50, 0, 0, 0, 100.0f, 256},
        {-25, 0, 0, 0, 100.0f, 256},    {1, -900, 400, 150, 100.0f, 256},  {-90, 9000, -50, 0, 100.0f, 256},
        {96, 0, 0, 0, 100.0f, 256},     {0, 0, 0, 0, 100.0f, 256},         {1, -900, 400, 150, 100.0f, 256},
        {0, 25000, 0, 0, 100.0f, 1024}, {-2, 300, -900, 800, 37.5f, 8192}, {1, -20, 30, -40, 100.0f, 1},
        {1, -20, 30, -40, 100.0f, 2},   {1, -20, 30, -40, 100.0f, 4}};
    shim_model.coefficient[0] = 1.0f;  // 50 Hz turns by exactly a quarter turn per point, -25 Hz by -1/8
    for (const field& c : fields) {
        SCOPED_TRACE(::testing::Message() << c.z0 << " " << c.z1 << " " << c.z2 << " " << c.z3 << " at "
                                          << c.sweep_width << " Hz, " << c.points << " points");
        if (c.points != shim_model.points) {
            ASSERT_EQ(set_QEL_points(c.points), 1);
        }
        shim_model.sweep_width = c.sweep_width;
        const int32_t settings[] = {c.z0, c.z1, c.z2, c.z3};
        for (int n = 0; n < 4; ++n) shim_model.setting[n] = settings[n];
        mark_all_terms_changed();
        make_field_profile();
        const int count = QEL_sample_count();
        const float* profile = QEL_sample_profile();

        const float sw = c.sweep_width, r = 1.0f / sw, a = 0.8f * sw;
        std::vector<fcomplex> expected(static_cast<size_t>(c.points));
        int used = 0;
        for (int i = 0; i < count; ++i) {
            if (!(-sw < profile[i] && profile[i] < sw)) continue;
            ++used;
            const auto s = static_cast<int32_t>(profile[i] * r * 180000.0f);
            for (int64_t k = 0; k < c.points; ++k) {
                const auto angle = static_cast<int32_t>((k * s) % 360000);
                expected[k] = fcomplex(expected[k].real() + static_cast<float>(icos_mdeg(angle)) / a,
                                       expected[k].imag() + static_cast<float>(isin_mdeg(angle)) / a);
            }
        }
        EXPECT_EQ(make_QEL_FID(count), used);
        for (int32_t k = 0; k < c.points; ++k) {
            ASSERT_EQ(QEL_FID[k].real(), expected[k].real()) << "point " << k;
            ASSERT_EQ(QEL_FID[k].imag(), expected[k].imag()) << "point " << k;
        }
    }
}

// The FID picture's figure is the area under the FID's envelope: the sum of |FID(k)|. A sample of
// unit phasors sums to at most its count, reached only when all keep one frequency, so no shim
// setting scores above the uniform field's 10000, and every mis-set shim scores below it.
TEST_F(ShimModelTest, FidFigureRanksTheUniformFieldFirst) {
    for (int shim = 1; shim < SHIM_ORDERS; ++shim) {
        for (int32_t setting : {-400, -60, 25, 150, 900}) {
            SCOPED_TRACE(::testing::Message() << "shim " << shim << " at " << setting);
            shim_model.setting[shim] = setting;
            term_changed[shim] = 1;
            recompute_shim_model();
            EXPECT_LE(shim_model.fid_area, 10000);
            shim_model.setting[shim] = 0;
            term_changed[shim] = 1;
        }
    }
    recompute_shim_model();
    EXPECT_NEAR(shim_model.fid_area, 10000, 1);
}

// A typed or cleared sweep width of 0 gives figures of 0, not undefined ones.
TEST_F(ShimModelTest, ZeroSweepOrLineWidthGivesDefinedFigures) {
    for (float sw : {0.0f, -5.0f}) {
        shim_model.sweep_width = sw;
        recompute_shim_model();
        EXPECT_EQ(shim_model.lock_level, 0);
        EXPECT_EQ(shim_model.fid_area, 0);
    }
    shim_model.sweep_width = 1.0f;
    shim_model.line_width = -100.0f;  // grows instead of decaying
    recompute_shim_model();
    EXPECT_GE(shim_model.fid_area, 0);
}

TEST_F(ShimModelTest, StepsSensitivityAndZ1Profile) {
    shim_model.increment[3] = 0;
    for (int sensitivity : {1, 7}) {
        shim_model.sensitivity = sensitivity;
        shim_model.setting[3] = 0;
        shim_step(shim_model, 3, 1);
        EXPECT_EQ(shim_model.setting[3], 1) << "a step of 0 counts as 1";
        shim_step(shim_model, 3, 0);
        shim_step(shim_model, 3, 0);
        EXPECT_EQ(shim_model.setting[3], -1);
    }
    shim_model.sensitivity = 1;
    for (int i = 0; i < 12; ++i) increase_shim_sensitivity();
    EXPECT_EQ(shim_model.sensitivity, 10);
    adjust_shim_by_key('2');
    EXPECT_EQ(shim_model.setting[2], 50);
    adjust_shim_by_key('@');
    EXPECT_EQ(shim_model.setting[2], 0);
    for (int i = 0; i < 12; ++i) decrease_shim_sensitivity();
    EXPECT_EQ(shim_model.sensitivity, 1);

    shim_model.setting[1] = 123;
    begin_Z1_profile();
    positive_Z1_profile();
    positive_Z1_profile();
    EXPECT_EQ(shim_model.setting[1], 123 + 10000);
    negative_Z1_profile();
    EXPECT_EQ(shim_model.setting[1], 123 - 10000);
    EXPECT_EQ(term_changed[1], 1);
    end_Z1_profile();
    remove_Z1_profile();
    EXPECT_EQ(shim_model.setting[1], 123);
    EXPECT_EQ(is_Z1_profile_active(), 0);
}

TEST_F(ShimModelTest, TypedPointCountsBecomePowersOfTwo) {
    struct {
        int32_t typed, points;
        int result;
    } cases[] = {{300, 512, 1}, {0, 1, 1},     {1, 1, 1},         {-7, 1, 1},
                 {8, 8, 1},     {65537, 8, 0}, {2000000000, 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fcomplex* before = QEL_FID;
        EXPECT_EQ(set_QEL_points(c.typed), c.result);
        EXPECT_EQ(shim_model.points, c.points);
        ASSERT_TRUE(QEL_FID && QEL_spectrum);
        if (c.result) {
            EXPECT_TRUE(std::all_of(QEL_FID, QEL_FID + c.points, [](fcomplex v) { return v == fcomplex(); }));
        } else {
            EXPECT_EQ(QEL_FID, before) << "a count that cannot be had keeps the buffers";
        }
        recompute_shim_model();  // repaints over the buffers must stay inside them
    }
}

TEST_F(ShimModelTest, MagnetErrorsFollowTheClock) {
    struct {
        int level;
        int millisecond;
    } cases[] = {{4, 381}, {8, 7}, {0, 999}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        pin_clock(NOON + 3 * 3600 + 45 * 60 + 27, c.millisecond);
        shim_model_record magnet;
        magnet.level = c.level;
        magnet.setting[0] = 77;
        randomize_shims(magnet);
        EXPECT_EQ(magnet.setting[0], 0);
        for (int n = 1; n < SHIM_ORDERS; ++n) {
            if (n > c.level) {
                EXPECT_EQ(magnet.setting[n], 0) << n;
            } else {
                EXPECT_LE(std::abs(magnet.setting[n]), 999 / n) << n;
            }
        }
        shim_model_record again;
        again.level = c.level;
        randomize_shims(again);
        EXPECT_TRUE(std::equal(magnet.setting, magnet.setting + SHIM_ORDERS, again.setting))
            << "same time, same errors";
    }
    // Seeds that differ give errors that differ.
    shim_model_record a, b;
    a.level = b.level = 8;
    pin_clock(NOON + 60 + 1, 1);
    randomize_shims(a);
    pin_clock(NOON + 60 + 1, 2);
    randomize_shims(b);
    EXPECT_FALSE(std::equal(a.setting, a.setting + SHIM_ORDERS, b.setting));
}

TEST_F(ShimModelTest, ChallengeClockAndScore) {
    EXPECT_FLOAT_EQ(lock_recovery(), 0.0f) << "no challenge yet: nothing to recover";
    set_shim_sim_answer_display(1);
    EXPECT_EQ(QEL_challenge.elapsed_seconds, 0);
    EXPECT_EQ(QEL_score(), 0);

    pin_clock(NOON, 500);
    shim_model.setting[2] = 40;
    randomize_shim();
    EXPECT_EQ(shim_model.setting[2], 0);
    EXPECT_EQ(get_shim_sim_answer_display(), 0);
    EXPECT_EQ(QEL_challenge.start_lock_level, shim_model.lock_level);
    EXPECT_NEAR(QEL_challenge.start_lock_level, 10000, 1);
    recompute_shim_model();
    EXPECT_LT(shim_model.lock_level, QEL_challenge.start_lock_level) << "the magnet is off";
    pin_clock(NOON + 75);
    set_shim_sim_answer_display(1);
    EXPECT_EQ(QEL_challenge.elapsed_seconds, 75);
    EXPECT_EQ(QEL_challenge.stop_lock_level, shim_model.lock_level);
    EXPECT_EQ(QEL_challenge.start_time, 0);
    pin_clock(NOON + 500);
    set_shim_sim_answer_display(0);
    set_shim_sim_answer_display(1);
    EXPECT_EQ(QEL_challenge.elapsed_seconds, 75) << "the clock had stopped";

    struct {
        float ratio;
        int32_t seconds, score;
    } scores[] = {{1.0f, 60, 99760}, {1.0f, 1224, 121}, {1.0f, 1225, 0},
                  {1.0f, 0, 0},      {0.5f, 15, 24985}, {0.0f, 10, 0}};
    for (const auto& c : scores) {
        SCOPED_TRACE(c.seconds);
        QEL_challenge.lock_recovery_ratio = c.ratio;
        QEL_challenge.elapsed_seconds = c.seconds;
        EXPECT_EQ(QEL_score(), c.score);
    }
}

TEST_F(ShimModelTest, VerticalScaleHalvesEveryHundredUnits) {
    set_QEL_vertical_scale(100);
    EXPECT_FLOAT_EQ(shim_model.vertical_scale, 0.5f);
    set_QEL_vertical_scale(-250);
    EXPECT_EQ(shim_model.scale_position, 250);
    EXPECT_NEAR(shim_model.vertical_scale, 5.656854f, 1e-5f);
}

}  // namespace
