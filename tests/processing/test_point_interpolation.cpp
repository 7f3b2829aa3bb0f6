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

TEST_F(PointInterpolationTest, ThreePointRuleAndTheEndsOfAVector) {
    const struct {
        const char* name;
        std::vector<float> real;
        long a;
        float position, height;
    } cases[] = {
        {"larger neighbour after", {0, 2, 10, 6, 0}, 2, 2.5f, 12.0f},
        {"larger neighbour before", {0, 6, 10, 2, 0}, 2, 1.5f, 12.0f},
        {"equal neighbours", {0, 4, 10, 4, 0}, 2, 2.0f, 10.0f},
        {"a negative peak", {0, -2, -10, -6, 0}, 2, 2.5f, -12.0f},
        // The centre equals the neighbour the offset is divided by: the peak stays at the centre.
        {"centre equals the smaller neighbour before", {0, 5, 5, 8, 0}, 2, 2.0f, 5.0f},
        {"centre equals the smaller neighbour after", {0, 8, 5, 5, 0}, 2, 2.0f, 5.0f},
        {"three equal values", {0, 5, 5, 5, 0}, 2, 2.0f, 5.0f},
        {"a difference too small to divide by", {0, 10, 10 + 1e-6f, 3e38f, 0}, 2, 2.0f, 10 + 1e-6f},
        {"point 0", {3, 2, 10, 6, 1}, 0, 0.0f, 3.0f},
        {"before point 0", {3, 2, 10, 6, 1}, -4, 0.0f, 3.0f},
        {"the last point", {3, 2, 10, 6, 1}, 4, 4.0f, 1.0f},
        {"beyond the last point", {3, 2, 10, 6, 1}, 50, 4.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vector_of(c.real);
        outputs out;
        EXPECT_EQ(point_interpolation(c.a, &out.hz, &out.height, &out.percent), c.position);
        EXPECT_TRUE(std::isfinite(out.height));
        EXPECT_FLOAT_EQ(out.height, c.height);
        EXPECT_FLOAT_EQ(out.hz, hz1(c.position));
        EXPECT_FLOAT_EQ(out.percent, c.height / 25.0f * 100.0f);
    }
    vector_of({0, 4, 0});
    show.data_max = show.data_min = 4.0f;  // a flat range gives no percentage
    outputs flat;
    EXPECT_EQ(point_interpolation(1, &flat.hz, &flat.height, &flat.percent), 1.0f);
    EXPECT_EQ(flat.percent, 0.0f);
}

TEST_F(PointInterpolationTest, OneSliceOfManyAndTheSliceCurrentBefore) {
    slices_of(5, {0, 0, 0, 0}, 0);
    cvmxSlices[2][1] = {2, 0};
    cvmxSlices[2][2] = {10, 0};
    cvmxSlices[2][3] = {6, 0};
    ASSERT_EQ(Set_sliceA(1), 1);
    outputs out;
    EXPECT_EQ(point_interpolation_1D(2, 2, &out.hz, &out.height, &out.percent), 2.5f);
    EXPECT_FLOAT_EQ(out.height, 12.0f);
    EXPECT_FLOAT_EQ(out.hz, hz1(2.5f));
    EXPECT_FLOAT_EQ(out.percent, 12.0f / 50.0f * 100.0f);  // the range over the slices
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[1]);
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PointInterpolationTest, AcrossSlicesAndTheSliceCurrentBefore) {
    slices_of(6, {1, 6, 10, 2, 0}, 4);
    ASSERT_EQ(Set_sliceA(3), 1);
    outputs out;
    EXPECT_EQ(point_interpolation_2D(4, 2, &out.hz, &out.height, &out.percent), 1.5f);
    EXPECT_FLOAT_EQ(out.height, 12.0f);
    EXPECT_FLOAT_EQ(out.hz, point_to_hz(1.5f, 400.0f, 5, -30.0f));
    EXPECT_FLOAT_EQ(out.percent, 12.0f / 50.0f * 100.0f);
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
    vector_of({0, 2, 10, 6, 0});
    outputs out;
    EXPECT_EQ(point_interpolation_1D(2, 0, &out.hz, &out.height, &out.percent), 2.5f);
    EXPECT_FLOAT_EQ(out.height, 12.0f);
    EXPECT_FLOAT_EQ(out.percent, 12.0f / 25.0f * 100.0f);  // one slice: the range of the vector
    EXPECT_TRUE(services().boxes.empty());
}

}  // namespace
