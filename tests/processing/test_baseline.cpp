// Baseline offset and tilt corrections: BC by domain and level, the averaged-ends line of BF and
// FR, the maker skips of BRUKER/JEOL, BZ, and the refusals that keep short vectors and regions
// outside the vector untouched.
#include <gtest/gtest.h>

#include <cmath>

#include "processing/baseline.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

bool all_finite(const row_values& v) {
    for (const fcomplex& p : v)
        if (!std::isfinite(p.real()) || !std::isfinite(p.imag())) return false;
    return true;
}

}  // namespace

class Baseline : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        set_points_to_average(0);
        set_zero_pts(0);
        show.display_layout = 0;
    }
    void TearDown() override {
        set_points_to_average(0);
        set_zero_pts(0);
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
    // n points of `domain` at `level` (2 slices above level 0), point i = (i % 7 + row, 1 - row).
    void make_set(int level, long n, int domain) {
        make(level, n, level == LEVEL_NONE ? 1 : 2, 1, 1, [](long i, const row_position& at) {
            return fcomplex(float(i % 7 + at.slice), 1.0f - float(at.slice));
        });
        headerA.domain[0] = domain;
    }
};

// BC on a decay takes the mean of the last tenth off every point; at level 0 only from 64 points
// on, and never on a vector too short for one tail point (which would divide by zero).
TEST_F(Baseline, BcOnDecaysSubtractsTheTailMean) {
    struct Case {
        const char* name;
        int level;
        long n;
        long tail;  // points averaged; 0: the data stay as they were
    } cases[] = {
        {"1000 points: the last 100", LEVEL_NONE, 1000, 100},
        {"63 points at level 0: unchanged", LEVEL_NONE, 63, 0},
        {"64 points at level 0: the last 6", LEVEL_NONE, 64, 6},
        {"5 points at level 1: unchanged, no NaN", LEVEL_COMPLEX, 5, 0},
        {"9 points at level 1: unchanged", LEVEL_COMPLEX, 9, 0},
        {"10 points at level 3: the last one", LEVEL_3D, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_set(c.level, c.n, 0);
        const auto before = rows();
        EXPECT_EQ(command(bc_command), 1);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < before.size(); ++r) {
            EXPECT_TRUE(all_finite(after[r]));
            if (c.tail == 0) {
                EXPECT_EQ(after[r], before[r]);
                continue;
            }
            fcomplex mean = 0;
            for (long i = c.n - c.tail; i < c.n; ++i) mean += before[r][size_t(i)];
            mean /= float(c.tail);
            for (long i : {0L, c.n / 2, c.n - 1}) {
                EXPECT_NEAR(after[r][size_t(i)].real(), (before[r][size_t(i)] - mean).real(), 1e-4) << i;
                EXPECT_NEAR(after[r][size_t(i)].imag(), (before[r][size_t(i)] - mean).imag(), 1e-4) << i;
            }
        }
    }
}

// BC on a spectrum subtracts the line through the 16-point means at both ends from every vector;
// below 32 points there are no two such means and nothing changes.
TEST_F(Baseline, BcOnSpectraSubtractsTheLineThroughTheEndMeans) {
    for (long n : {31L, 32L, 100L}) {
        for (int level : {LEVEL_NONE, LEVEL_PAIRWISE, LEVEL_4D}) {
            SCOPED_TRACE(std::to_string(n) + " points at level " + std::to_string(level));
            make_set(level, n, 1);
            const auto before = rows();
            EXPECT_EQ(command(bc_command), 1);
            const auto after = rows();
            for (size_t r = 0; r < before.size(); ++r) {
                if (n < 32) {
                    EXPECT_EQ(after[r], before[r]);
                    continue;
                }
                fcomplex left = 0, right = 0;
                for (long i = 0; i < 16; ++i) left += before[r][size_t(i)];
                for (long i = n - 16; i < n; ++i) right += before[r][size_t(i)];
                left /= 16.0f;
                right /= 16.0f;
                for (long i : {0L, 15L, 16L, n - 1}) {
                    const fcomplex want =
                        before[r][size_t(i)] - (left + float(i) * (right - left) / float(n));
                    EXPECT_NEAR(after[r][size_t(i)].real(), want.real(), 1e-4) << i;
                    EXPECT_NEAR(after[r][size_t(i)].imag(), want.imag(), 1e-4) << i;
                }
            }
        }
    }
}

// With a skip the ends keep the nearer end's means; skips whose averaged ranges do not fit apart
// in the vector are refused in both precisions.
TEST_F(Baseline, OffsetTiltSkipsAndRefusals) {
    const long n = 64;
    std::vector<fcomplex> v(n);
    std::vector<dcomplex> d(n);
    for (long i = 0; i < n; ++i) {
        v[size_t(i)] = fcomplex(float(i), float(2 * i));
        d[size_t(i)] = dcomplex(double(i), double(2 * i));
    }
    ASSERT_EQ(bc_offset_tilt(v.data(), n, 4, 2), 1);
    ASSERT_EQ(bc_offset_tilt_d(d.data(), n, 4, 2), 1);
    const double left = 3.5, right = 59.5, slope = (right - left) / 60.0;
    for (long i = 0; i < n; ++i) {
        const double base = i < 2 ? left : i >= 62 ? right : left + double(i - 2) * slope;
        EXPECT_NEAR(v[size_t(i)].real(), double(i) - base, 1e-4) << i;
        EXPECT_NEAR(v[size_t(i)].imag(), 2.0 * (double(i) - base), 1e-4) << i;
        EXPECT_NEAR(d[size_t(i)].real(), double(i) - base, 1e-12) << i;
    }
    struct Refusal {
        long n, average, skip;
    } refusals[] = {{4096, 16, 3000}, {4096, 16, 2033}, {64, 16, -1}, {31, 16, 0}, {64, 0, 0}, {0, 16, 0}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::to_string(r.n) + " " + std::to_string(r.average) + " " + std::to_string(r.skip));
        std::vector<fcomplex> f(size_t(r.n) + 1, fcomplex(5.0f, 5.0f));
        std::vector<dcomplex> g(size_t(r.n) + 1, dcomplex(5.0, 5.0));
        EXPECT_EQ(bc_offset_tilt(f.data(), r.n, r.average, r.skip), 0);
        EXPECT_EQ(bc_offset_tilt_d(g.data(), r.n, r.average, r.skip), 0);
        EXPECT_EQ(f, std::vector<fcomplex>(size_t(r.n) + 1, fcomplex(5.0f, 5.0f)));
    }
    std::vector<fcomplex> edge(4096, fcomplex(1.0f, 0.0f));
    EXPECT_EQ(bc_offset_tilt(edge.data(), 4096, 16, 2032), 1) << "the two ranges just meet";
}

// The points averaged at each end follow the region's length, or the setting, held to the region.
TEST_F(Baseline, LineEndsAverageByRegionLength) {
    struct Case {
        long length;
        int setting;
        long averaged;
    } cases[] = {{16, 0, 1},   {17, 0, 2}, {64, 0, 2},   {65, 0, 8}, {256, 0, 8},
                 {257, 0, 16}, {40, 3, 3}, {40, 50, 40}, {40, -4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " points, setting " + std::to_string(c.setting));
        set_points_to_average(c.setting);
        const long start = 10, end = start + c.length, n = end + 10;
        std::vector<fcomplex> v(size_t(n), fcomplex(0.0f, 7.0f));
        for (long i = start; i < end; ++i) v[size_t(i)] = fcomplex(float(i - start), 7.0f);
        ASSERT_EQ(bc_line_ends(v.data(), n, start, end), 1);
        const float k = float(c.averaged);
        const float a = (k - 1) / 2, b = float(c.length - 1) - (k - 1) / 2;
        EXPECT_NEAR(v[0].real(), -a, 1e-4);
        EXPECT_NEAR(v[size_t(n - 1)].real(), -b, 1e-4);
        EXPECT_NEAR(v[size_t(start)].real(), -a, 1e-4);
        EXPECT_EQ(v[size_t(start)].imag(), 7.0f) << "imaginary parts stay";
    }
}

// BF corrects the whole vector by the zoom region's ends, FR only the region itself; a region
// past the vector, empty or reversed changes nothing, and FR holds one reaching past the end to
// the vector.
TEST_F(Baseline, BfAndFrOverTheZoomRegion) {
    struct Case {
        const char* name;
        command_handler handler;
        int x0, x1;
        long first, end;  // the points corrected by the line; -1: nothing changes
        bool outside;     // the points outside the region are shifted too
    } cases[] = {
        {"BF", bf_command, 10, 30, 10, 30, true},
        {"FR", fr_command, 10, 30, 10, 30, false},
        {"BF past the vector", bf_command, 10, 100, -1, -1, false},
        {"FR past the vector", fr_command, 10, 100, 10, 64, false},
        {"BF reversed", bf_command, 30, 10, -1, -1, false},
        {"FR reversed", fr_command, 30, 10, -1, -1, false},
        {"FR empty", fr_command, 20, 20, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, 64, 1, 1, 1,
             [](long i, const row_position&) { return fcomplex(float(i * i % 11), 0.25f); });
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        const row_values before = current();
        EXPECT_EQ(command(c.handler), 1);
        const row_values after = current();
        if (c.first < 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        const long length = c.end - c.first, k = length > 64 ? 8 : length > 16 ? 2 : 1;
        float a = 0, b = 0;
        for (long i = 0; i < k; ++i) {
            a += before[size_t(c.first + i)].real() / float(k);
            b += before[size_t(c.end - 1 - i)].real() / float(k);
        }
        const float slope = (b - a) / float(length);
        for (long i = 0; i < 64; ++i) {
            float want = before[size_t(i)].real();
            if (i >= c.first && i < c.end)
                want -= a + float(i - c.first) * slope;
            else if (c.outside)
                want -= i < c.first ? a : b;
            EXPECT_NEAR(after[size_t(i)].real(), want, 1e-4) << i;
            EXPECT_EQ(after[size_t(i)].imag(), 0.25f) << i;
        }
    }
}

// BRUKER and JEOL skip 2 % and 5 % of the points at each end; the keywords answer on the line.
TEST_F(Baseline, MakerCorrectionsSkipTheirShareAndAnswerTheirKeywords) {
    struct Case {
        const char* name;
        command_handler handler;
        const char* words;
        int result;
        const char* reply;
        long skip;  // -1: the data stay as they were
        int zero_pts;
    } cases[] = {
        {"JEOL", jeol_command, "", 1, "", 204, 0},
        {"BRUKER", bruker_command, "", 1, "", 81, 0},
        {"BR Pts 100", bruker_command, "Pts 100", 1, "", 100, 0},
        {"BR Pts 3000: refused", bruker_command, "Pts 3000", 1, "", -1, 0},
        {"BR Pts -5: refused", bruker_command, "Pts -5", 1, "", -1, 0},
        {"BR ZeroPts 1", bruker_command, "ZeroPts 1", 2, "   ZeroPts set to 1", -1, 1},
        {"JE zeropts 0", jeol_command, "zeropts 0", 2, "   ZeroPts set to 0", -1, 0},
        {"BR ZeroPts", bruker_command, "ZeroPts", 0, "   ZeroPts argument without following value", -1, 0},
        {"BR Pts", bruker_command, "Pts", 0, "   Pts argument without following value", -1, 0},
        {"BR foo", bruker_command, "foo", 0, "   Arguments:  ZeroPts / Pts ", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_zero_pts(0);
        make(LEVEL_NONE, 4096, 1, 1, 1, [](long i, const row_position&) { return fcomplex(float(i), 0); });
        headerA.domain[0] = 1;
        const row_values before = current();
        EXPECT_EQ(command(c.handler, c.words), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_zero_pts(), c.zero_pts);
        ASSERT_EQ(headerA.points[0], 4096);
        if (c.skip < 0) {
            EXPECT_EQ(current(), before);
            continue;
        }
        // The skipped points lose the mean of the 16 points after them.
        EXPECT_NEAR(show.cvNMRdata[0].real(), -(float(c.skip) + 7.5f), 1e-3);
        EXPECT_NEAR(show.cvNMRdata[c.skip - 1].real(), -8.5f, 1e-3);
    }
}

// With ZeroPts on the skipped ends are cut off first and zeros put back after the correction.
TEST_F(Baseline, MakerCorrectionWithZeroPointsCutsAndPads) {
    make(LEVEL_COMPLEX, 4096, 2, 1, 1, [](long i, const row_position&) { return fcomplex(3.0f, float(i)); });
    headerA.domain[0] = 1;
    set_zero_pts(1);
    EXPECT_EQ(command(bruker_command), 1);
    ASSERT_EQ(headerA.points[0], 4096);
    for (const row_values& row : rows()) {
        EXPECT_EQ(row[0], fcomplex(0.0f, 0.0f));
        EXPECT_EQ(row[80], fcomplex(0.0f, 0.0f));
        EXPECT_NEAR(row[81].real(), 0.0f, 1e-3) << "the constant real part is gone";
        EXPECT_EQ(row[4095 - 80], fcomplex(0.0f, 0.0f));
    }
    // A cut that would leave no point is refused before anything changes.
    make(LEVEL_COMPLEX, 4096, 2);
    headerA.domain[0] = 1;
    EXPECT_EQ(command(bruker_command, "Pts 2048"), 0);
    EXPECT_EQ(headerA.points[0], 4096);
    EXPECT_EQ(rows(), original());
}

// BZ zeroes the zoom region of the current vector, "all" of every vector (held to the vector);
// any other word answers with the usage.
TEST_F(Baseline, BzZeroesTheZoomRegion) {
    struct Case {
        const char* words;
        int x0, x1;
        int result;
        bool every_row;
        long first, end;  // zeroed points; first == end: none
    } cases[] = {
        {"", 4, 9, 1, false, 4, 9},   {"all", 4, 9, 1, true, 4, 9},    {"ALL", 60, 200, 1, true, 60, 64},
        {"all", 9, 4, 1, true, 0, 0}, {"", 60, 200, 1, false, 60, 64}, {"", 70, 80, 1, false, 0, 0},
        {"x", 4, 9, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("BZ ") + c.words + " " + std::to_string(c.x0) + ".." + std::to_string(c.x1));
        make(LEVEL_COMPLEX, 64, 3);
        slice_index = 1;
        point_to_current();
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        const auto before = rows();
        EXPECT_EQ(command(bz_command, c.words), c.result);
        EXPECT_EQ(services().command_line, std::string(c.words) == "x" ? "   Usage: BZ [ all ]" : "");
        const auto after = rows();
        for (size_t r = 0; r < before.size(); ++r) {
            row_values want = before[r];
            if (c.every_row || r == 1)
                for (long i = c.first; i < c.end; ++i) want[size_t(i)] = 0;
            EXPECT_EQ(after[r], want) << "row " << r;
        }
    }
}

// The interactive offset and tilt: the offset everywhere, the tilt rising across the region and
// held after it; the data count as changed.
TEST_F(Baseline, AddOffsetTiltRampsAcrossTheRegion) {
    std::vector<fcomplex> v(20, fcomplex(1.0f, 2.0f));
    data_modified = 0;
    add_offset_tilt(v.data(), 20, 5, 15, 3.0f, 2.0f);
    EXPECT_EQ(v[4], fcomplex(4.0f, 2.0f));
    EXPECT_NEAR(v[10].real(), 1.0f + 3.0f + 5 * 0.2f, 1e-6);
    EXPECT_EQ(v[15], fcomplex(6.0f, 2.0f));
    EXPECT_EQ(data_modified, 1);
}
