// The signal-to-noise ratio of the zoom region and the noise figure from two recordings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data/noise.h"
#include "processing/signal_noise.h"
#include "support/native_file_builder.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::native_file_builder;
using kavo_test::services;

namespace {

// 64 points alternating +a and -a (standard deviation a * sqrt(64/63)).
std::vector<std::complex<float>> alternating(float a) {
    std::vector<std::complex<float>> v(64);
    for (size_t i = 0; i < v.size(); ++i) v[i] = {i % 2 ? -a : a, 0.0f};
    return v;
}

}  // namespace

class SignalNoise : public FtDataSetTest {
   protected:
    void TearDown() override {
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
    std::string recording(const char* name, float a) {
        const std::string file = path(name);
        native_file_builder(2, 64).slice(alternating(a)).write(file);
        return file;
    }
};

// SN: the largest real part of the zoom region over twice the noise; 0 when the region reaches
// past the vector, holds no point, or the vector has no noise to divide by.
TEST_F(SignalNoise, RatioOfTheZoomRegion) {
    std::vector<fcomplex> v(1000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = fcomplex(i % 2 ? -0.5f : 0.5f, 9.0f);
    v[500] = fcomplex(40.0f, 0.0f);
    v[20] = fcomplex(90.0f, 0.0f);
    const float noise = noise_rms(v.data(), 1000);
    ASSERT_GT(noise, 0.0f);
    struct Case {
        int x0, x1;
        float want;
    } cases[] = {
        {400, 600, 40.0f / noise / 2},
        {0, 1000, 90.0f / noise / 2},
        {-5, 30, 90.0f / noise / 2},
        {400, 1001, 0.0f},
        {1001, 1002, 0.0f},
        {600, 400, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + ".." + std::to_string(c.x1));
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        EXPECT_FLOAT_EQ(signal_to_noise(v.data(), 1000), c.want);
    }
    std::vector<fcomplex> flat(1000, fcomplex(3.0f, 0.0f));
    show.zoom_x0 = 0;
    show.zoom_x1 = 1000;
    EXPECT_EQ(signal_to_noise(flat.data(), 1000), 0.0f) << "no noise: no ratio, not infinity";
}

// NF with two names reads both recordings (the cold one stays) and shows the figure; a cold
// recording that is not the quieter one fails with a warning instead of a NaN; one name only replies.
TEST_F(SignalNoise, NoiseFigureFromTwoRecordings) {
    const std::string warm = recording("warm.cdff", 2.0f), cold = recording("cold.cdff", 1.0f);
    const double w = 2.0 * std::sqrt(64.0 / 63.0), c = 1.0 * std::sqrt(64.0 / 63.0);
    char shown[256];
    std::snprintf(shown, sizeof shown, "Noise Figure = %f\nWarm RMS = %f\nCold RMS   = %f",
                  -1.279 - 10.0 * std::log10(1.0 - c * c / (w * w)), w, c);
    struct Case {
        const char* name;
        std::string words;
        int result;
        std::string reply;
        std::string box;  // the start of the last box shown; empty: none
    } cases[] = {
        {"warm and cold", warm + " " + cold, 1, "", shown},
        {"comma between", warm + "," + cold, 1, "", shown},
        // No figure is no result: the command fails with the box that says why.
        {"cold not quieter", cold + " " + warm, 0, "", "No Noise Figure"},
        {"the same file twice", warm + " " + warm, 0, "", "No Noise Figure"},
        {"one name", warm, 0, "   Could not find second file name as command line argument.", ""},
        {"three names", warm + " " + cold + " x", 0, "   NF: one word too many, \"x\"", ""},
        // The reading's own box says it, and no other follows.
        {"missing file", warm + " " + path("gone.cdff"), 0, "",
         "File [ " + path("gone.cdff") + " ] not found."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        services().reset();
        EXPECT_EQ(command(noise_figure_command, k.words), k.result);
        EXPECT_EQ(services().command_line, k.reply);
        const auto boxes = services().box_texts();
        if (k.box.empty()) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().substr(0, k.box.size()), k.box);
        EXPECT_EQ(boxes.back().find("nan"), std::string::npos);
    }
}
