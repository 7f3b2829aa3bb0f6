// What the JCAMP-DX exports EJ and E6 write is read back by the JCAMP-DX import with the values,
// sizes and axis of the data set that was exported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/jcamp_export.h"
#include "data/slice.h"
#include "support/temp_dir.h"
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

// What a reader takes from an export: the values of its tables times their factors, in file order.
struct read_export {
    std::vector<double>
        values;  // EJ: the real part; E6: the real page, then the imaginary one, of each slice
    std::vector<double> factors;    // the factor of each value
    long long largest_integer = 0;  // the largest magnitude written
};

read_export read_back(const std::string& text) {
    read_export out;
    std::istringstream in(text);
    double factor[2] = {1.0, 1.0};
    int part = -1;  // the part whose values the lines hold, -1 outside a table
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("##YFACTOR=", 0) == 0) factor[0] = std::strtod(line.c_str() + 10, nullptr);
        if (line.rfind("##FACTOR=", 0) == 0) {
            std::istringstream list(line.substr(9));
            std::string item;
            for (int i = 0; std::getline(list, item, ','); ++i)
                if (i > 0 && i < 3) factor[i - 1] = std::strtod(item.c_str(), nullptr);
        }
        if (line.rfind("##", 0) == 0 || line.rfind("$$", 0) == 0) {
            part = line.rfind("##XYDATA=", 0) == 0 || line.rfind("##DATA TABLE=(X++(R..R))", 0) == 0 ? 0
                   : line.rfind("##DATA TABLE=(X++(I..I))", 0) == 0                                  ? 1
                                                                                                     : -1;
            continue;
        }
        if (part < 0) continue;
        std::istringstream row(line);
        double x;
        row >> x;
        for (long long v; row >> v;) {
            out.values.push_back(double(v) * factor[part]);
            out.factors.push_back(factor[part]);
            out.largest_integer = std::max(out.largest_integer, std::llabs(v));
        }
    }
    return out;
}

// Real sets exported by EJ and E6: every value a reader gets, the written integer times the written
// factor, lies within half a unit of the last digit written, and the largest magnitude is written
// with nine digits. The JEOL processed spectrum's values lie below 0.5; the Bruker 2D FID is scaled
// so that all of its values lie below 0.001.
TEST_F(JcampRoundTrip, RealSetsKeepEveryValue) {
    KAVO_REQUIRE_TESTDATA();
    struct Case {
        const char* file;
        double scale_to;  // the largest magnitude the set is scaled to, 0 to keep it as read
    } cases[] = {
        {"jeol/PM032220_3000U200U_Bin_180218_qH-1-4.jdf", 0.0},
        {"bruker/coffee/23/ser", 0.0009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = kavo_test::testdata_dir() / c.file;
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "not in the shared test data: " << file;
        ASSERT_GT(import("", "", file.string()), 0) << message;
        std::vector<std::complex<float>> points = output_points();
        const cdff_header header = translated.header;
        const int n = header.points[0], slices = std::max(header.points[1], 1);
        ASSERT_EQ(points.size(), size_t(n) * size_t(slices));
        if (c.scale_to > 0) {
            float largest = 0;
            for (const auto& v : points)
                largest = std::max({largest, std::fabs(v.real()), std::fabs(v.imag())});
            ASSERT_GT(largest, 0.0f);
            for (auto& v : points) v *= float(c.scale_to / largest);
        }
        free_arrayed_data();
        cvmxSlices = alloc_cvmx(slices, n);
        for (int s = 0; s < slices; ++s) std::copy_n(points.begin() + long(s) * n, n, cvmxSlices[s]);
        set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
        show.cvNMRdata = cvmxSlices[0];
        slice_index = 0;
        headerA = header;
        for (const bool full : {false, true}) {
            SCOPED_TRACE(full ? "E6" : "EJ");
            const std::string out = path(full ? "full.dx" : "xydata.dx");
            set_export_filename(out.c_str());
            ASSERT_TRUE((full ? export_jcamp_full : export_jcamp_xydata)(nullptr).ok());
            const read_export got = read_back(kavo_test::read_file_bytes(out));
            std::vector<double> sent;
            for (int s = 0; s < (full ? slices : 1); ++s)
                for (int part = 0; part < (full ? 2 : 1); ++part)
                    for (int k = 0; k < n; ++k) {
                        const auto v = points[size_t(s) * size_t(n) + size_t(k)];
                        sent.push_back(part ? v.imag() : v.real());
                    }
            ASSERT_EQ(got.values.size(), sent.size());
            EXPECT_GE(got.largest_integer, 100000000LL);
            EXPECT_LT(got.largest_integer, 1000000001LL);
            size_t off = 0;
            for (size_t i = 0; i < sent.size(); ++i)
                if (std::fabs(got.values[i] - sent[i]) > got.factors[i] * (0.5 + 1e-9)) {
                    if (++off <= 5)
                        ADD_FAILURE()
                            << "value " << i << ": " << sent[i] << " read back as " << got.values[i];
                }
            EXPECT_EQ(off, 0u) << "values off by more than half a unit of the last digit written";
        }
    }
}

}  // namespace
