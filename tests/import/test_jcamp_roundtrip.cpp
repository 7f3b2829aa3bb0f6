// What the JCAMP-DX exports EJ and E6 write is read back by the JCAMP-DX import with the values,
// sizes and axis of the data set that was exported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/jcamp_export.h"
#include "data/slice.h"
#include "test_jcamp_fixture.h"

using kavo_test::services;

namespace {

class JcampRoundTrip : public kavo_test::JcampImportTest {
   protected:
    // A data set of `slices` slices of `points` points in memory (level 1) with values of every
    // size and sign, up to `largest`.
    static void data_set(int points, int slices, int16_t domain, float largest) {
        free_arrayed_data();
        cvmxSlices = alloc_cvmx(slices, points);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k)
                cvmxSlices[s][k] = {largest * std::sin(0.37f * k + s) + 0.125f * k,
                                    -largest * 0.5f * std::cos(0.11f * k - s)};
        set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
        show.cvNMRdata = cvmxSlices[0];
        slice_index = 0;
        headerA = cdff_header{};
        headerA.points[0] = points;
        headerA.points[1] = slices;
        headerA.domain[0] = domain;
        headerA.acquisition_mode[0] = 1;
        headerA.frequency[0] = 400.13f;
        headerA.sweep_width[0] = 5000.0f;
        headerA.offset[0] = 1200.0f;
        std::strcpy(headerA.comment, "round trip");
    }

    // Each value as the export writes it in thousandths (or whole units beyond the int range in
    // thousandths) and the import reads it back.
    static void expect_values(const std::vector<float>& got, const std::vector<float>& sent, float unit) {
        ASSERT_EQ(got.size(), sent.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], sent[i], unit + 1e-6f * std::fabs(sent[i])) << "value " << i;
    }
    static std::vector<float> sent(bool real) {
        std::vector<float> v;
        for (int s = 0; s < headerA.points[1]; ++s)
            for (int k = 0; k < headerA.points[0]; ++k)
                v.push_back(real ? cvmxSlices[s][k].real() : cvmxSlices[s][k].imag());
        return v;
    }
};

TEST_F(JcampRoundTrip, ExportsReadBackAsTheDataSet) {
    struct Case {
        const char* name;
        outcome (*command)(HWND);
        int points, slices;
        int16_t domain;
        float largest, unit;
    } cases[] = {
        {"EJ of a spectrum", export_jcamp_xydata, 256, 1, 1, 20000.0f, 1e-3f},
        {"EJ of large values, in whole units", export_jcamp_xydata, 100, 1, 1, 5.0e6f, 1.0f},
        {"EJ of a FID", export_jcamp_xydata, 64, 1, 0, 300.0f, 1e-3f},
        {"E6 of one slice", export_jcamp_full, 256, 1, 1, 20000.0f, 1e-3f},
        {"E6 of three slices", export_jcamp_full, 50, 3, 1, 1000.0f, 1e-3f},
        {"E6 of a FID", export_jcamp_full, 128, 1, 0, 1000.0f, 1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data_set(c.points, c.slices, c.domain, c.largest);
        const std::string file = path(std::string(c.name) + ".dx");
        set_export_filename(file.c_str());
        ASSERT_TRUE(c.command(nullptr).ok());
        const std::vector<float> real = sent(true), imaginary = sent(false);
        services().reset();
        ASSERT_EQ(import("", "", file), CODE_JCAMP) << message;
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.points[0], c.points);
        EXPECT_EQ(h.points[1], c.slices);
        EXPECT_EQ(h.domain[0], c.domain);
        EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
        expect_values(real_parts(), real, c.unit);
        if (c.command == export_jcamp_full) expect_values(imaginary_parts(), imaginary, c.unit);
        EXPECT_NEAR(h.sweep_width[0], 5000.0f, 0.01f);
        EXPECT_NEAR(h.offset[0], 1200.0f, 0.01f);
    }
}

}  // namespace
