// The water line shape: the exchange splitting, the command's words, the model's lines and their
// window, the fit, and a simulation that no longer matches the data's length.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "data/dataset.h"
#include "simulation/water.h"
#include "support/recording_services.h"

namespace {

class WaterTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_water_state();
        set_data(1024, 1024.0f);
    }
    void TearDown() override {
        reset_water_state();
        show = show_record{};
        headerA = cdff_header{};
    }
    void set_data(long n, float sw) {
        data.assign(static_cast<size_t>(n), fcomplex(0.0f, 0.0f));
        headerA.points[0] = static_cast<int32_t>(n);
        headerA.sweep_width[0] = sw;
        headerA.offset[0] = 0.0f;
        headerA.acquisition_mode[0] = 1;
        show.cvNMRdata = data.data();
        show.display_layout = 1;
    }
    static int command(const char* word, const char* value = nullptr, const char* v2 = nullptr) {
        int redraw = 0;
        return water_command(word, value, v2, nullptr, &redraw).result();
    }
    // The amplitude of the FID's component at nu Hz (1 Hz bins: N points over SW = N Hz).
    static double component(const std::vector<fcomplex>& fid, double nu) {
        std::complex<double> sum = 0.0;
        const double dt = 1.0 / headerA.sweep_width[0];
        for (size_t k = 0; k < fid.size(); ++k)
            sum += std::complex<double>(fid[k]) *
                   std::polar(1.0, -2.0 * M_PI * nu * dt * static_cast<double>(k));
        return std::abs(sum) / static_cast<double>(fid.size());
    }
    std::vector<fcomplex> data;
};

TEST_F(WaterTest, SplittingShrinksWithFasterExchange) {
    EXPECT_NEAR(exchange_split(80.0f, 0.002f), 11.03f, 0.005f);
    EXPECT_NEAR(exchange_split(80.0f, 1.0f), 79.01f, 0.005f);
}

TEST_F(WaterTest, CommandWords) {
    struct {
        const char* word;
        const char* value;
        int result;
    } cases[] = {
        {nullptr, nullptr, 2},    {"?", nullptr, 2},   {"/?", nullptr, 2},  {"LT", nullptr, 0},
        {"lifetime", nullptr, 0}, {"bogus", "1", 0},   {"freq", "1e39", 0}, {"freq", "abc", 0},
        {"120", "nan", 0},        {"off", nullptr, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(command(c.word, c.value), c.result) << (c.word ? c.word : "(none)");
    EXPECT_FLOAT_EQ(water_state.lifetime, 0.002f);
    EXPECT_EQ(water_state.show, 0);

    EXPECT_EQ(command("rate", "250"), 1);
    EXPECT_FLOAT_EQ(water_state.lifetime, 0.004f);
    EXPECT_EQ(water_state.show, 1);
    EXPECT_EQ(command("J", "70"), 1);
    EXPECT_FLOAT_EQ(water_state.coupling, 70.0f);
    // The plain form takes its numbers whatever lifetime is stored.
    EXPECT_EQ(command("120", "0.005", "30"), 1);
    EXPECT_FLOAT_EQ(water_state.freq, 120.0f);
    EXPECT_FLOAT_EQ(water_state.lifetime, 0.005f);
    EXPECT_FLOAT_EQ(water_state.linewidth, 30.0f);
    EXPECT_EQ(command("clear"), 1);
    EXPECT_EQ(water_state.freq, 0.0f);
    EXPECT_EQ(water_state.lifetime, 0.0f);
    EXPECT_EQ(water_state.linewidth, 0.0f);
}

// Three lines 1:2:1 at nu0 - split, nu0, nu0 + split (nu0 = O1 - freq); a line at or beyond the
// window's edge is left out.
TEST_F(WaterTest, ModelHasTheTripletInsideTheWindow) {
    std::vector<fcomplex> fid(1024);
    struct {
        float freq;
        double expected[3];  // components at nu0 - 80, nu0, nu0 + 80
    } cases[] = {
        {-100.0f, {5.0, 10.0, 5.0}},
        {-450.0f, {5.0, 10.0, 0.0}},  // 530 Hz lies beyond +512
        {-432.0f, {5.0, 10.0, 0.0}},  // 512 Hz exactly: the edge itself is outside
        {450.0f, {0.0, 10.0, 5.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freq);
        water_model(fid.data(), 1024, c.freq, 80.0f, 0.0f, 5.0f);
        const double nu0 = -c.freq;
        EXPECT_NEAR(component(fid, nu0 - 80.0), c.expected[0], 1e-3);
        EXPECT_NEAR(component(fid, nu0), c.expected[1], 1e-3);
        EXPECT_NEAR(component(fid, nu0 + 80.0), c.expected[2], 1e-3);
    }
    // Cleared: no split, no decay, one line of four times the amplitude.
    water_model(fid.data(), 1024, 0.0f, exchange_split(80.0f, 0.0f), 0.0f, 5.0f);
    for (size_t k = 0; k < fid.size(); k += 97)
        EXPECT_NEAR(std::abs(fid[k] - fcomplex(20.0f, 0.0f)), 0.0f, 1e-4f);
    // The decay: exp(-pi dt linewidth k).
    water_model(fid.data(), 1024, 0.0f, 0.0f, 10.0f, 5.0f);
    EXPECT_NEAR(std::abs(fid[512]), 20.0 * std::exp(-M_PI * 10.0 * 512.0 / 1024.0), 1e-4);
}

TEST_F(WaterTest, FitRecoversTheModelsParameters) {
    set_data(2048, 2000.0f);
    water_state.freq = 100.0f;
    water_state.amp = 50.0f;
    water_state.lifetime = 0.003f;
    ASSERT_EQ(recompute_water(), 1);
    data = water_state.data;
    show.cvNMRdata = data.data();
    EXPECT_EQ(water_deviation(), 0.0f);
    water_state.freq = 90.0f;
    water_state.amp = 40.0f;
    water_state.lifetime = 0.002f;
    ASSERT_EQ(recompute_water(), 1);
    EXPECT_GT(water_deviation(), 0.0f);
    ASSERT_EQ(water_fit3(), 1);
    EXPECT_NEAR(water_state.freq, 100.0f, 1.0f);
    EXPECT_NEAR(water_state.amp, 50.0f, 2.5f);
    EXPECT_NEAR(water_state.lifetime, 0.003f, 0.00015f);
}

// A data set of more points than the simulation: nothing reads past the simulation; a region of
// one point has no deviation.
TEST_F(WaterTest, SimulationOfAnotherLengthCountsAsNone) {
    ASSERT_EQ(command("on"), 1);
    EXPECT_NE(current_water_data(), nullptr);
    set_data(4096, 1024.0f);
    EXPECT_EQ(current_water_data(), nullptr);
    EXPECT_EQ(water_deviation(), 0.0f);
    float p[4] = {1.0f, 2.0f, 0.002f, 10.0f};
    EXPECT_EQ(water_cost3(p), 0.0f);
    EXPECT_EQ(water_cost4(p), 0.0f);
    ASSERT_EQ(command("on"), 1);
    EXPECT_EQ(water_state.data.size(), 4096u);
    show.display_layout = 3;
    show.zoom_x0 = show.zoom_x1 = 100;
    EXPECT_EQ(water_deviation(), 0.0f);
}

}  // namespace
