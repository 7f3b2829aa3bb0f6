// Smoothing, the convolution filter (DB, BD, CF, CA, XL, the filter file) and the CL switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "processing/convolution_filter.h"
#include "processing/smoothing.h"
#include "processing/window.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// A Lorentzian line of height `height` at point `at` on a flat base.
row_values lorentzian(long n, long at, float height, float width) {
    row_values v(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const float x = float(i - at) / width;
        v[size_t(i)] = {height / (1.0f + x * x), 0.0f};
    }
    return v;
}

void expect_points(const row_values& got, const row_values& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(got[i].real(), want[i].real(), 1e-5f);
        EXPECT_NEAR(got[i].imag(), want[i].imag(), 1e-5f);
    }
}

}  // namespace

class ConvolutionFilter : public FtDataSetTest {
   protected:
    void TearDown() override {
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
};

// The moving averages against their worked values; imaginary parts are averaged alike.
TEST_F(ConvolutionFilter, SmoothingGivesTheWorkedValues) {
    const float third = 1.0f / 3.0f;
    struct Case {
        command_handler handler;
        const char* words;
        row_values in, want;
    } cases[] = {
        {smooth_2_command, "", {1, 3, 5}, {2, 4, 5}},
        {smooth_2_command, "", {{1, 2}, {3, -2}}, {{2, 0}, {3, -2}}},
        {smooth_3_command, "", {0, 3, 0, 0}, {0, 1, third, 0}},
        {smooth_3_command, "", {3, 6, 9, 12}, {3, 6, 9, 12}},
        {smooth_command, "", row_values(16, {2.5f, -1.25f}), row_values(16, {2.5f, -1.25f})},
        {smooth_command, "3", {0, 0, 6, 0, 0, 0, 0, 3}, {0, 2, 2, 2, 0, 0, 1, 1.5f}},
        // 2 points take the same three-point window as 3; two passes smooth the smoothed values.
        {smooth_command,
         "2 2",
         {0, 0, 6, 0, 0, 0, 0, 3},
         {1, 4.0f / 3, 2, 4.0f / 3, 2.0f / 3, third, 5.0f / 6, 1.25f}},
        // Five points: the ends average the three points from themselves inward.
        {smooth_command, "4", {0, 0, 0, 0, 10, 0, 0, 0, 0, 5}, {0, 0, 2, 2, 2, 2, 2, 1, 0, 5.0f / 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("words '") + c.words + "' on " + std::to_string(c.in.size()) + " points");
        make_1D(c.in);
        EXPECT_EQ(command(c.handler, c.words), 1);
        expect_points(current(), c.want);
        EXPECT_TRUE(services().box_texts().empty());
    }
}

TEST_F(ConvolutionFilter, SmoothRefusesWindowsThatDoNotFit) {
    for (const char* words : {"600", "1", "-4", "513"}) {
        SCOPED_TRACE(words);
        make_1D(lorentzian(1024, 300, 10.0f, 4.0f));
        const row_values before = current();
        EXPECT_EQ(command(smooth_command, words), 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Points to smooth must be greater than 2 and less than pts1d/2"});
        EXPECT_EQ(current(), before);
        EXPECT_EQ(data_modified, 0);
    }
}

// DB keeps the data, BD brings them back; BD refuses without a buffer or with another size.
TEST_F(ConvolutionFilter, BufferRoundTripAndRefusals) {
    make_1D(lorentzian(1024, 300, 10.0f, 4.0f));
    const row_values before = current();
    EXPECT_EQ(command(bd_command), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"No data in buffer."});
    EXPECT_EQ(command(db_command), 1);
    EXPECT_EQ(convolution_filter_size, 1024);
    std::fill(show.cvNMRdata, show.cvNMRdata + 1024, fcomplex(7.0f, 7.0f));
    EXPECT_EQ(command(bd_command), 1);
    EXPECT_EQ(current(), before);

    make_1D(row_values(2048, 1.0f));
    EXPECT_EQ(command(bd_command), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Buffer size = 1024\nData size = 2048\nThey must be equal"});
    EXPECT_EQ(current(), row_values(2048, 1.0f));
}

// CF leaves the data as they were and makes a finite filter of N points whose imaginary parts are
// the ideal decay from 20; CA on data of another size is refused.
TEST_F(ConvolutionFilter, CalculateKeepsTheDataAndApplyChecksTheSize) {
    make_1D(lorentzian(1024, 300, 10.0f, 4.0f));
    headerA.sweep_width[0] = 5000.0f;
    set_LB(-2.0f);
    show.zoom_x0 = 250;
    show.zoom_x1 = 350;
    const row_values before = current();
    EXPECT_EQ(command(cf_command), 1);
    EXPECT_TRUE(services().box_texts().empty());
    EXPECT_EQ(current(), before);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(get_LB(), 2.0f);
    ASSERT_EQ(convolution_filter_size, 1024);
    EXPECT_FLOAT_EQ(convolution_filter[0].imag(), 20.0f);
    for (long i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(convolution_filter[i].real())) << i;

    // CA multiplies both parts by the filter's real part.
    const row_values filter(convolution_filter, convolution_filter + 1024);
    EXPECT_EQ(command(ca_command), 1);
    for (long i = 0; i < 1024; i += 97)
        EXPECT_EQ(current()[size_t(i)], before[size_t(i)] * filter[size_t(i)].real());

    make_1D(row_values(2048, 1.0f));
    EXPECT_EQ(command(ca_command), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  "Convolution data curve and fid have different number of points.\nRe-Use CF command."});
    EXPECT_EQ(current(), row_values(2048, 1.0f));
}

// The filter of a known line: a Lorentzian of half width w points decays in its FID as
// exp(-2 pi w i / N) a point, the ideal decay as exp(-pi LB i / SW), so the filter's real part is
// 20 exp(-pi LB i / SW) / (20 exp(-2 pi w i / N) + 1) wherever the line's FID stands above the
// ripple of its cut-off wings.
TEST_F(ConvolutionFilter, FilterOfAKnownLineHasItsKnownRealPart) {
    const long n = 1024;
    const float sw = 5000.0f;
    struct Case {
        float lb;     // Hz: narrower than the line (enhancement) or broader
        double half;  // the line's half width in points
    } const cases[] = {{10.0f, 4.0}, {60.0f, 4.0}, {30.0f, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("LB " + std::to_string(c.lb) + ", half width " + std::to_string(c.half));
        make_1D(lorentzian(n, 400, 1000.0f, float(c.half)));
        headerA.sweep_width[0] = sw;
        headerA.acquisition_mode[0] = 1;
        set_LB(c.lb);
        show.zoom_x0 = 200;
        show.zoom_x1 = 600;
        EXPECT_EQ(command(cf_command), 1);
        ASSERT_EQ(convolution_filter_size, n);
        const double d = M_PI * c.lb / sw, line = 2.0 * M_PI * c.half / double(n);
        double worst = 0;
        for (long i = 0; i < 60; ++i) {
            const double want = 20.0 * std::exp(-d * i) / (20.0 * std::exp(-line * i) + 1.0);
            worst = std::max(worst, std::fabs(convolution_filter[i].real() - want) / want);
        }
        std::cout << "[ measured ] CF real part: worst relative miss over points 0-59 " << worst << "\n";
        EXPECT_LT(worst, 0.05);  // the sampled, cut-off line's FID is a few per cent off a pure decay
    }
}

// The tallest point at 0 (a region from 0, or nothing above 0): XL reads no point before the
// vector, and CF makes no filter from a line with no positive maximum: it fails saying so, the data
// as they were (it ended done with nothing made).
TEST_F(ConvolutionFilter, TallestPointAtTheStart) {
    make_1D(lorentzian(256, 0, 10.0f, 3.0f));
    show.zoom_x0 = 0;
    show.zoom_x1 = 400;  // past the vector
    EXPECT_EQ(command(xl_command), 1);
    const row_values line = current();
    // The tallest point goes left of the centre, its only neighbour right of it.
    EXPECT_GT(line[127].real(), line[128].real());
    EXPECT_EQ(line[126], fcomplex(0.0f));

    make_1D(row_values(256, {-1.0f, 0.0f}));
    show.zoom_x0 = 0;
    show.zoom_x1 = 256;
    const row_values before = current();
    const outcome made = cf_command(nullptr, "CF");
    EXPECT_FALSE(made);
    EXPECT_NE(made.reason().find("no positive maximum"), std::string::npos) << made.reason();
    EXPECT_EQ(current(), before);
    ASSERT_EQ(convolution_filter_size, 256);
    EXPECT_EQ(row_values(convolution_filter, convolution_filter + 256), before);
}

// The filter file is N x 8 bytes of little-endian float pairs; it reads back identical, always
// with the current N points, and a short file is reported and leaves the filter in memory as it was.
TEST_F(ConvolutionFilter, FilterFileRoundTrip) {
    make_1D(lorentzian(16, 5, 10.0f, 2.0f));
    show.cvNMRdata[3] = {-1.5f, 2.25f};
    ASSERT_EQ(command(db_command), 1);
    const row_values saved(convolution_filter, convolution_filter + 16);
    const std::string file = path("filter.cf");
    ASSERT_EQ(write_convolution_filter(file.c_str()), 1);
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 16u * 8);
    const unsigned char point3[8] = {0x00, 0x00, 0xc0, 0xbf, 0x00, 0x00, 0x10, 0x40};  // -1.5, 2.25
    EXPECT_EQ(std::memcmp(&bytes[24], point3, 8), 0);

    free_convolution_filter();
    ASSERT_EQ(read_convolution_filter(file.c_str(), 16), 1);
    ASSERT_EQ(convolution_filter_size, 16);
    EXPECT_EQ(row_values(convolution_filter, convolution_filter + 16), saved);

    EXPECT_EQ(read_convolution_filter(file.c_str(), 32), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Error reading CF filter"});
    EXPECT_EQ(convolution_filter_size, 16);
    EXPECT_EQ(row_values(convolution_filter, convolution_filter + 16), saved);
}

TEST_F(ConvolutionFilter, CLTwiceLeavesTheLinesOff) {
    EXPECT_EQ(get_CL_flag(), 0);
    EXPECT_EQ(cl_command(nullptr, "CL").result(), 1);
    EXPECT_EQ(get_CL_flag(), 1);
    EXPECT_EQ(cl_command(nullptr, "CL").result(), 1);
    EXPECT_EQ(get_CL_flag(), 0);
}
