// Relaxation data: the "Relaxation Data" file, the start values, the fit of an inversion-recovery
// series and the table text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/relaxation.h"
#include "data/dataset.h"
#include "data/services.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

class RelaxationTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_relaxation_state();
        reset_integral_state();
        headerA = cdff_header{};
        headerA.points[0] = 1024;
        headerA.points[1] = 16;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1000.0f;
        path = ::testing::TempDir() + "kavo_relax_" + std::to_string(getpid()) + ".txt";
    }
    void TearDown() override {
        reset_relaxation_state();
        headerA = cdff_header{};
        std::remove(path.c_str());
    }
    void set_pairs(const std::vector<std::pair<float, float>>& p) {
        relaxation_data& d = get_relaxation_data();
        d.count = static_cast<int>(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            headerA.d1_list[i] = p[i].first;
            d.values[i] = p[i].second;
        }
    }
    int read(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        return read_relaxation_file(path.c_str()).result();
    }
    std::string path;
};

TEST_F(RelaxationTest, ReadsPairsUpToEndAndRefusesAFileWithoutKeywordLine) {
    EXPECT_EQ(
        read("Relaxation Data\r\n0.1 -800\r\n; note\r\n\r\n0.5 -100\r\n1.0 200\r\n2.0 700\r\n4.0 950\r\n"
             "End\r\n8.0 1000\r\n"),
        1);
    const relaxation_data& d = get_relaxation_data();
    ASSERT_EQ(d.count, 5);
    EXPECT_EQ(d.T, -1);
    EXPECT_FLOAT_EQ(DR_time(4), 4.0f);
    EXPECT_FLOAT_EQ(d.values[4], 950.0f);
    EXPECT_FLOAT_EQ(d.values[0], -800.0f);

    for (const char* bad : {"", "   \r\n0.1 5\r\n"}) {
        SCOPED_TRACE(bad);
        services().boxes.clear();
        EXPECT_EQ(read(bad), 0);
        EXPECT_EQ(get_relaxation_data().count, 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Error reading file for " + path + "."});
    }
}

TEST_F(RelaxationTest, ReadingStopsAtTheSlicesAndAtTheTableSize) {
    std::string text = "Relaxation Data\r\n";
    for (int i = 0; i < 80; ++i) text += std::to_string(i + 1) + " " + std::to_string(10 * i) + "\r\n";
    headerA.points[1] = 3;
    EXPECT_EQ(read(text), 1);
    EXPECT_EQ(get_relaxation_data().count, 3);
    headerA.points[1] = 80;
    EXPECT_EQ(read(text), 1);
    EXPECT_EQ(get_relaxation_data().count, 64) << "the D1 list and the value table hold 64";
    EXPECT_FLOAT_EQ(DR_time(63), 64.0f);
}

TEST_F(RelaxationTest, StartValuesAndNoPositiveTime) {
    set_pairs({{0.1f, -800}, {0.69f, 5}, {1.0f, 200}, {4.0f, -950}});
    EXPECT_TRUE(init_DR_fit().ok());
    const relaxation_data& d = get_relaxation_data();
    EXPECT_FLOAT_EQ(d.T, 1.0005f);
    EXPECT_FLOAT_EQ(d.A_inf, 950.0f);
    EXPECT_FLOAT_EQ(d.W, 1.0f);
    EXPECT_FLOAT_EQ(d.end_time, 5.0f);

    // With debug messages on, the start values are shown; a fitted T is kept on re-entry.
    services().boxes.clear();
    set_debug_messages(1);
    EXPECT_TRUE(init_DR_fit().ok());
    set_debug_messages(0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"Ainf = 950.000000\nW = 1.000000\nTrelax = 1.000500\nendtime=5.000000"});

    reset_relaxation_state();
    set_pairs({{0, 1}, {-1, 2}});
    services().boxes.clear();
    EXPECT_FALSE(init_DR_fit().ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"All time values are zero or less."});
}

// A processed series pads its last rows with time -1 and a zero value: the smallest |value| is
// then a padding pair's, whose time would start T at 1.45 x -1.
TEST_F(RelaxationTest, StartValuesComeFromPositiveTimesOnly) {
    set_pairs({{0.1f, -800}, {0.69f, 5}, {1.0f, 200}, {4.0f, -950}, {-1, 0}, {-1, 0}, {-1, 2000}});
    EXPECT_TRUE(init_DR_fit().ok());
    const relaxation_data& d = get_relaxation_data();
    EXPECT_FLOAT_EQ(d.T, 1.45f * 0.69f);
    EXPECT_FLOAT_EQ(d.A_inf, 950.0f);
    EXPECT_FLOAT_EQ(d.end_time, 5.0f);
}

// Values that grow with time are best met by a negative T, which a start typed into the parameter
// box below 0 reaches; a value that is not a number leaves nothing to minimise. Neither is a
// relaxation time, so the fit is refused and the parameters stay.
TEST_F(RelaxationTest, AFitEndingAtNoPositiveFiniteTimeIsRefused) {
    struct refusal_case {
        const char* name;
        float nan_at;   // the time whose value is made NaN; 0: none
        float start_T;  // typed after the start values; 0: theirs
    };
    for (const refusal_case c : {refusal_case{"growing values from a typed T of -0.4", 0, -0.4f},
                                 refusal_case{"a NaN value", 0.4f, 0}}) {
        SCOPED_TRACE(c.name);
        reset_relaxation_state();
        get_relaxation_data().fit_function = DR_T2_SINGLE;
        std::vector<std::pair<float, float>> p;
        for (float t : {0.1f, 0.2f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f})
            p.push_back({t, t == c.nan_at ? std::nanf("") : 100.0f * std::exp(t / 0.5f)});
        set_pairs(p);
        ASSERT_TRUE(init_DR_fit().ok());
        if (c.start_T != 0) get_relaxation_data().T = c.start_T;
        const relaxation_data before = get_relaxation_data();
        services().boxes.clear();
        EXPECT_FALSE(fit_DR().ok());
        ASSERT_EQ(services().box_texts().size(), 1u);
        EXPECT_NE(services().box_texts()[0].find("a relaxation time must be a positive number"),
                  std::string::npos)
            << services().box_texts()[0];
        EXPECT_EQ(get_relaxation_data().T, before.T);
        EXPECT_EQ(get_relaxation_data().A_inf, before.A_inf);
    }
}

// The interpolated height is a percentage of the display extremes: in a batch run nothing has drawn
// the slice, and the extremes must be its own, not 0 and 0 (every value 0) or another slice's. A
// peak with equal neighbours lies at its centre point, at the centre's height.
TEST_F(RelaxationTest, InterpolatedHeightOfASliceNothingHasDrawn) {
    std::vector<fcomplex> slice(1024, fcomplex(1.0f, 0.0f));
    slice[400] = fcomplex(500.0f, 0.0f);
    slice[399] = slice[401] = fcomplex(300.0f, 0.0f);
    show.cvNMRdata = slice.data();
    for (const float stale : {0.0f, 9000.0f}) {
        SCOPED_TRACE(stale);
        show.data_max = show.data_min = stale;
        EXPECT_NEAR(measure_DR_slice(slice.data(), 0, 1022, DR_INTERPOLATED_HEIGHT), 500.0f, 1e-3f);
    }
    show = show_record{};
}

TEST_F(RelaxationTest, FitsAnInversionRecoveryIgnoringNegativeTimes) {
    get_relaxation_data().fit_function = DR_T1_IR;
    std::vector<std::pair<float, float>> p;
    const float T1 = 1.2f, A = 1000.0f;
    for (float t : {0.05f, 0.1f, 0.2f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f, 3.0f, 5.0f}) {
        const float R = std::exp(-500.0f / T1);  // recycle time 100 x the largest time
        p.push_back({t, A * (1 - (2 - R) * std::exp(-t / T1))});
    }
    p.push_back({-0.3f, 600.0f});  // excluded from the fit
    set_pairs(p);
    ASSERT_TRUE(init_DR_fit().ok());
    ASSERT_TRUE(fit_DR().ok());
    EXPECT_NEAR(get_relaxation_data().T, T1, 0.01 * T1);
    EXPECT_NEAR(get_relaxation_data().A_inf, A, 0.01 * A);
    EXPECT_FLOAT_EQ(get_relaxation_data().W, 1.0f) << "the two-parameter model keeps W";
}

TEST_F(RelaxationTest, TableText) {
    set_pairs({{0.5f, -1234.4f}, {2.0f, 5678.6f}});
    get_relaxation_data().first_point = 0;
    get_relaxation_data().last_point = 512;
    // Hz per point 1000/1024; point 0 at 500 Hz, point 512 at 0 Hz.
    EXPECT_EQ(DR_table_text(),
              "From     5.000000 to     0.000000 PPM\r\n"
              "PEAK #     TIME      AREA\r\n"
              "   1\t  0.500000\t    -1234\r\n"
              "   2\t  2.000000\t     5679\r\n");
    REL_VALUE = 0.5f;
    get_relaxation_data().selection_type = DR_POINT_HEIGHT;
    const std::string t = DR_table_text();
    EXPECT_NE(t.find("PEAK #     TIME      HT\r\n   1\t  0.500000\t  -617.20\r\n"), std::string::npos) << t;
    REL_VALUE = 0;
}

}  // namespace
