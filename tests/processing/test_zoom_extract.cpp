// X0-X9: the cut of the current vector to a stored zoom region, with the header following the
// region, edges beyond the data held at its ends and a region wholly outside refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/zoom_store.h"
#include "processing/zoom_extract.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

class ZoomExtract : public FtDataSetTest {
   protected:
    void TearDown() override {
        reset_zoom_store();
        FtDataSetTest::TearDown();
    }
    // 16 points over 1600 Hz about 0 Hz at 100 MHz, SW/N = 100 Hz apart: point i lies at
    // 800 - 100 i Hz and a stored edge of x ppm falls on point (800 - 100 x) / 100. The cut keeps
    // each point's frequency: m points from point i span m x 100 Hz with the first at 800 - 100 i.
    // Point i holds (i, -i).
    void make_spectrum(int level, long slices = 1, long planes = 1) {
        make(level, 16, slices, planes, 1, [](long i, const row_position& at) {
            return fcomplex(float(i) + 100.0f * float(at.slice), -float(i));
        });
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1600.0f;
        headerA.offset[0] = 0.0f;
        headerA.domain[0] = 1;
    }
    static row_values points(long first, long last, float slice_part = 0.0f) {
        row_values v;
        for (long i = first; i <= last; ++i) v.emplace_back(float(i) + slice_part, -float(i));
        return v;
    }
};

}  // namespace

TEST_F(ZoomExtract, CutsToTheRegionAndDescribesItInTheHeader) {
    struct Case {
        const char* name;
        float sf;      // spectrometer frequency of dimension 1
        int domain;    // 1 spectrum, 0 time
        float x0, x1;  // stored edges
        long first, last;
        float sweep_width, offset;
    } cases[] = {
        {"in order", 100.0f, 1, 5.0f, 1.0f, 3, 7, 500.0f, 250.0f},
        {"reversed edges", 100.0f, 1, 1.0f, 5.0f, 3, 7, 500.0f, 250.0f},
        {"edges in Hz without a frequency", 0.0f, 1, 500.0f, 100.0f, 3, 7, 500.0f, 250.0f},
        {"time domain keeps its width and its carrier", 100.0f, 0, 5.0f, 1.0f, 3, 7, 1600.0f, 0.0f},
        {"left edge before the data", 100.0f, 1, 20.0f, 1.0f, 0, 7, 800.0f, 400.0f},
        {"right edge past the data", 100.0f, 1, 5.0f, -20.0f, 3, 15, 1300.0f, -150.0f},
        {"one point", 100.0f, 1, 5.0f, 5.0f, 3, 3, 100.0f, 450.0f},
        {"a region never stored is the whole vector", 100.0f, 1, 0.0f, 0.0f, 0, 15, 1600.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_spectrum(LEVEL_NONE);
        headerA.frequency[0] = c.sf;
        headerA.domain[0] = int16_t(c.domain);
        set_zoom_store_x0(3, c.x0);
        set_zoom_store_x1(3, c.x1);
        show.display_layout = 3;
        data_modified = 1;
        ASSERT_TRUE(extract_zoom_region_action(nullptr, "X3", 3).ok());
        const long m = c.last - c.first + 1;
        EXPECT_EQ(headerA.points[0], m);
        EXPECT_EQ(current(), points(c.first, c.last));
        EXPECT_FLOAT_EQ(headerA.sweep_width[0], c.sweep_width);
        EXPECT_NEAR(headerA.offset[0], c.offset, 1e-3);
        EXPECT_EQ(show.display_layout, 1);
        EXPECT_EQ(show.zoom_x0, 0);
        EXPECT_EQ(show.zoom_x1, m - 1);
        EXPECT_EQ(data_modified, 1) << "left as it was";
    }
}

TEST_F(ZoomExtract, ArrayedSetsBecomeTheOneCutSlice) {
    for (int level : {LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make_spectrum(level, 3, 2);
        slice_index = 2;
        plane_index = 1;
        point_to_current();
        set_zoom_store_x0(5, 5.0f);
        set_zoom_store_x1(5, 1.0f);
        ASSERT_EQ(extract_zoom_region(5).result(), 1);
        EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_EQ(headerA.points[2], 1);
        EXPECT_EQ(slice_index, 0);
        EXPECT_EQ(plane_index, 0);
        EXPECT_EQ(rows(), std::vector<row_values>{points(3, 7, 200.0f)});
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    }
}

TEST_F(ZoomExtract, RegionWhollyOutsideTheDataIsRefused) {
    struct Case {
        float x0, x1;
    } cases[] = {{30.0f, 20.0f}, {-20.0f, -30.0f}, {-30.0f, -20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.x1);
        make_spectrum(LEVEL_NONE);
        const cdff_header kept = headerA;
        set_zoom_store_x0(7, c.x0);
        set_zoom_store_x1(7, c.x1);
        EXPECT_EQ(extract_zoom_region(7).result(), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Zoom region 7 lies outside the data."});
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(headerA.points[0], kept.points[0]);
        EXPECT_FLOAT_EQ(headerA.sweep_width[0], kept.sweep_width[0]);
    }
}
