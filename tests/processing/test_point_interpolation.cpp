// Point interpolation: the three-point rule on a vector, the ends, the slice and cross-slice forms
// with their refusals, and that the current slice is the one that was current before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/units.h"
#include "processing/point_interpolation.h"
#include "test_window_data.h"

namespace {

using kavo_test::DataSetTest;
using kavo_test::services;

constexpr float UNTOUCHED = -7.0f;

struct outputs {
    float hz = UNTOUCHED, height = UNTOUCHED, percent = UNTOUCHED;
    bool untouched() const { return hz == UNTOUCHED && height == UNTOUCHED && percent == UNTOUCHED; }
};

class PointInterpolationTest : public DataSetTest {
   protected:
    void TearDown() override {
        fileA_name[0] = 0;
        DataSetTest::TearDown();
    }

    // One vector of real values at level 0, with dimension 1 at 1000 Hz around an offset of 250 Hz.
    void vector_of(const std::vector<float>& real) {
        make(LEVEL_NONE, long(real.size()), 1, 1, 1,
             [&](long i, const row_position&) { return fcomplex(real[size_t(i)], 99.0f); });
        headerA.offset[0] = 250.0f;
        show.data_max = 20.0f;
        show.data_min = -5.0f;
    }

    // n2 slices in memory; point i of slice j is column[j] at point `at`, slice number elsewhere.
    void slices_of(long n1, const std::vector<float>& column, long at) {
        make(LEVEL_COMPLEX, n1, long(column.size()), 1, 1, [&](long i, const row_position& p) {
            return fcomplex(i == at ? column[size_t(p.slice)] : float(p.slice), 0.0f);
        });
        std::strcpy(fileA_name, "slices.dat");
        headerA.sweep_width[1] = 400.0f;
        headerA.offset[1] = -30.0f;
        show.slices_max = 40.0f;
        show.slices_min = -10.0f;
        show.data_max = 4.0f;
        show.data_min = 0.0f;
    }

    static float hz1(float position) {
        return point_to_hz(position, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    }
};

// Five points sampled from an analytic line of full width 4 points at half height; its centre and
// height are the line's own.
std::vector<float> line_samples(bool lorentzian, double centre, double height) {
    std::vector<float> v(5);
    for (int i = 0; i < 5; ++i) {
        const double e = (i - centre) / 4.0;
        v[size_t(i)] =
            float(height * (lorentzian ? 1.0 / (1.0 + 4.0 * e * e) : std::exp(-4.0 * std::log(2.0) * e * e)));
    }
    return v;
}

// A line between two points comes back within 0.05 point and 2 % of its height (the parabola's
// own error on a line 4 points wide, up to 0.4 point off a point, is below 0.04 point and 1.6 %);
// where the three points make no peak of the centre's sign the centre itself is taken.
TEST_F(PointInterpolationTest, ThreePointPeakAndTheEndsOfAVector) {
    const struct {
        const char* name;
        std::vector<float> real;
        long a;
        float position, height;
        float tolerance;  // of the position in points; the height's is 2 % where this is not 0
    } cases[] = {
        {"a Lorentzian a quarter point after", line_samples(true, 2.25, 10.0), 2, 2.25f, 10.0f, 0.05f},
        {"a Lorentzian 0.4 point before", line_samples(true, 1.6, 10.0), 2, 1.6f, 10.0f, 0.05f},
        {"a Gaussian 0.2 point before", line_samples(false, 1.8, 10.0), 2, 1.8f, 10.0f, 0.05f},
        {"a negative Lorentzian", line_samples(true, 2.3, -7.0), 2, 2.3f, -7.0f, 0.05f},
        {"a line on the point", line_samples(true, 2.0, 10.0), 2, 2.0f, 10.0f, 0.0f},
        {"equal neighbours", {0, 4, 10, 4, 0}, 2, 2.0f, 10.0f, 0.0f},
        {"centre equals the neighbour before, a larger one after", {0, 5, 5, 8, 0}, 2, 2.0f, 5.0f, 0.0f},
        {"centre equals the neighbour after, a larger one before", {0, 8, 5, 5, 0}, 2, 2.0f, 5.0f, 0.0f},
        {"a dip, not a peak", {0, 8, 5, 9, 0}, 2, 2.0f, 5.0f, 0.0f},
        {"three equal values", {0, 5, 5, 5, 0}, 2, 2.0f, 5.0f, 0.0f},
        {"a neighbour too large to divide by", {0, 10, 10 + 1e-6f, 3e38f, 0}, 2, 2.0f, 10 + 1e-6f, 0.0f},
        {"point 0", {3, 2, 10, 6, 1}, 0, 0.0f, 3.0f, 0.0f},
        {"before point 0", {3, 2, 10, 6, 1}, -4, 0.0f, 3.0f, 0.0f},
        {"the last point", {3, 2, 10, 6, 1}, 4, 4.0f, 1.0f, 0.0f},
        {"beyond the last point", {3, 2, 10, 6, 1}, 50, 4.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vector_of(c.real);
        outputs out;
        const float position = point_interpolation(c.a, &out.hz, &out.height, &out.percent);
        EXPECT_NEAR(position, c.position, c.tolerance);
        EXPECT_TRUE(std::isfinite(out.height));
        EXPECT_NEAR(out.height, c.height, c.tolerance > 0.0f ? 0.02f * std::fabs(c.height) : 0.0f);
        EXPECT_FLOAT_EQ(out.hz, hz1(position));
        EXPECT_FLOAT_EQ(out.percent, out.height / 25.0f * 100.0f);
    }
    vector_of({0, 4, 0});
    show.data_max = show.data_min = 4.0f;  // a flat range gives no percentage
    outputs flat;
    EXPECT_EQ(point_interpolation(1, &flat.hz, &flat.height, &flat.percent), 1.0f);
    EXPECT_EQ(flat.percent, 0.0f);
}

TEST_F(PointInterpolationTest, OneSliceOfManyAndTheSliceCurrentBefore) {
    slices_of(5, {0, 0, 0, 0}, 0);
    const std::vector<float> line = line_samples(true, 2.25, 10.0);
    for (int i = 0; i < 5; ++i) cvmxSlices[2][i] = {line[size_t(i)], 0};
    ASSERT_EQ(Set_sliceA(1), 1);
    outputs out;
    const float position = point_interpolation_1D(2, 2, &out.hz, &out.height, &out.percent);
    EXPECT_NEAR(position, 2.25f, 0.05f);
    EXPECT_NEAR(out.height, 10.0f, 0.2f);
    EXPECT_FLOAT_EQ(out.hz, hz1(position));
    EXPECT_FLOAT_EQ(out.percent, out.height / 50.0f * 100.0f);  // the range over the slices
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[1]);
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PointInterpolationTest, AcrossSlicesAndTheSliceCurrentBefore) {
    slices_of(6, line_samples(false, 1.8, 10.0), 4);
    ASSERT_EQ(Set_sliceA(3), 1);
    outputs out;
    const float position = point_interpolation_2D(4, 2, &out.hz, &out.height, &out.percent);
    EXPECT_NEAR(position, 1.8f, 0.05f);
    EXPECT_NEAR(out.height, 10.0f, 0.2f);
    EXPECT_FLOAT_EQ(out.hz, point_to_hz(position, 400.0f, 5, -30.0f));
    EXPECT_FLOAT_EQ(out.percent, out.height / 50.0f * 100.0f);
    EXPECT_EQ(slice_index, 3);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[3]);
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PointInterpolationTest, ArgumentsOutsideTheDataWriteNothing) {
    slices_of(6, {1, 6, 10, 2, 0}, 4);  // 6 points, 5 slices
    const struct {
        const char* name;
        float (*form)(long, long, float*, float*, float*);
        long a, b;
    } cases[] = {
        {"1D: slice before the first", point_interpolation_1D, 2, -1},
        {"1D: slice after the last", point_interpolation_1D, 2, 5},
        {"1D: point 0", point_interpolation_1D, 0, 1},
        {"1D: the last point", point_interpolation_1D, 5, 1},
        {"2D: slice 0", point_interpolation_2D, 4, 0},
        {"2D: the last slice", point_interpolation_2D, 4, 4},
        {"2D: point before the first", point_interpolation_2D, -1, 2},
        {"2D: point after the last", point_interpolation_2D, 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outputs out;
        EXPECT_EQ(c.form(c.a, c.b, &out.hz, &out.height, &out.percent), 0.0f);
        EXPECT_TRUE(out.untouched());
        EXPECT_EQ(slice_index, 0);
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PointInterpolationTest, SlicesThatCannotBeMadeCurrentAreSaid) {
    const struct {
        const char* name;
        bool no_vector;
        float (*form)(long, long, float*, float*, float*);
        long a, b;
        const char* box;
    } cases[] = {
        {"1D without a current vector", true, point_interpolation_1D, 2, 1,
         "1D point interpolation with invalidate data pointer"},
        {"1D slice not readable", false, point_interpolation_1D, 2, 1,
         "1D point interpolation with invalidate data pointer"},
        {"2D without a current vector", true, point_interpolation_2D, 4, 2,
         "1D point interpolation with invalidate data pointer"},
        {"2D slice not readable", false, point_interpolation_2D, 4, 2,
         "2D point interpolation with invalidate data pointer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slices_of(6, {1, 6, 10, 2, 0}, 4);
        fileA_name[0] = 0;  // no file: no slice but the current one can be made current
        fcomplex* current = show.cvNMRdata;
        if (c.no_vector) show.cvNMRdata = nullptr;
        outputs out;
        EXPECT_EQ(c.form(c.a, c.b, &out.hz, &out.height, &out.percent), 0.0f);
        EXPECT_TRUE(out.untouched());
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(slice_index, 0);
        show.cvNMRdata = current;
    }
}

TEST_F(PointInterpolationTest, TheCurrentSliceIsUsedAsItIsInMemory) {
    // One spectrum changed since it was read (no file behind it): its own slice is not read again.
    vector_of(line_samples(true, 2.25, 10.0));
    outputs out;
    EXPECT_NEAR(point_interpolation_1D(2, 0, &out.hz, &out.height, &out.percent), 2.25f, 0.05f);
    EXPECT_NEAR(out.height, 10.0f, 0.2f);
    EXPECT_FLOAT_EQ(out.percent, out.height / 25.0f * 100.0f);  // one slice: the range of the vector
    EXPECT_TRUE(services().boxes.empty());
}

}  // namespace
