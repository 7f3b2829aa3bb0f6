// The digital low- and high-pass filters DL and DH.
#include <gtest/gtest.h>

#include <cmath>

#include "processing/digital_filter.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

int dialog_calls = 0;
int dialog_answer = 0;
int counting_dialog(HWND) {
    ++dialog_calls;
    return dialog_answer;
}

// n points of a complex line at f Hz over the sweep width sw.
row_values line_fid(long n, float f, float sw) {
    row_values v(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double phase = 2.0 * M_PI * double(f) * double(i) / double(sw);
        v[size_t(i)] = fcomplex(float(std::cos(phase)), float(std::sin(phase)));
    }
    return v;
}

// The root-mean-square magnitude of points [first, end).
double rms(const row_values& v, size_t first, size_t end) {
    double sum = 0;
    for (size_t i = first; i < end; ++i) sum += std::norm(std::complex<double>(v[i]));
    return std::sqrt(sum / double(end - first));
}

}  // namespace

class DigitalFilter : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        dialog_calls = 0;
        dialog_answer = 0;
        set_DF_dialog(counting_dialog);
    }
    void TearDown() override {
        set_DF_dialog(nullptr);
        set_DF_cutoff(0.0f);
        set_DF_order(16);
        macro_running = 0;
        FtDataSetTest::TearDown();
    }
};

TEST_F(DigitalFilter, RefusesPointsThatAreNoPowerOfTwo) {
    make_1D(line_fid(1000, 50.0f, 1000.0f));
    const row_values before = current();
    EXPECT_EQ(do_digital_filter(nullptr, 0).result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Data MUST be power of two !\nUse ZF first"});
    EXPECT_EQ(current(), before);
    EXPECT_EQ(dialog_calls, 0);
}

TEST_F(DigitalFilter, CutoffInPoints) {
    EXPECT_EQ(digital_filter_cutoff_points(500.0f, 5000.0f, 1024), 102);
    EXPECT_EQ(digital_filter_cutoff_points(0.0f, 5000.0f, 1024), 0);
}

// The dialog is asked outside macros (Cancel changes nothing); a macro uses the stored settings.
// Order 16 on 8 points gives 7 taps: an impulse spreads 3 points each way and no further.
TEST_F(DigitalFilter, DialogOutsideMacrosAndTheOrderCut) {
    row_values impulse(8);
    impulse[4] = {1.0f, 2.0f};
    make_1D(impulse);
    headerA.sweep_width[0] = 8.0f;
    set_DF_cutoff(2.0f);
    EXPECT_EQ(do_digital_filter(nullptr, 0).result(), 0);
    EXPECT_EQ(dialog_calls, 1);
    EXPECT_EQ(current(), impulse);
    EXPECT_EQ(data_modified, 0);

    macro_running = 1;
    EXPECT_EQ(do_digital_filter(nullptr, 0).result(), 1);
    EXPECT_EQ(dialog_calls, 1);
    EXPECT_EQ(data_modified, 1);
    const row_values out = current();
    EXPECT_EQ(out[0], fcomplex(0.0f));
    EXPECT_NE(out[1].real(), 0.0f);
    for (long i = 1; i < 8; ++i) EXPECT_FLOAT_EQ(out[size_t(i)].imag(), 2.0f * out[size_t(i)].real()) << i;
    EXPECT_FLOAT_EQ(out[3].real(), out[5].real());
}

// A cutoff that would zero the data (DL below one point step, DH at half the sweep width or
// beyond) or leave it unchanged (DH below one point step) is refused with the usage; the data
// stay as they were. 16 points over 1000 Hz: one step is 62.5 Hz.
TEST_F(DigitalFilter, RefusesACutoffThatWouldZeroTheDataOrChangeNothing) {
    struct {
        int high;
        float cutoff;
        const char* refusal;  // null: filtered
    } cases[] = {
        {0, 0.0f,
         "DL 0.0\nThe cutoff must be at least 62.5 Hz (one point step):\nDL would zero the data, DH would "
         "leave it unchanged.\n  - USAGE:  DL   [Cutoff Hz]"},
        {1, 62.0f,
         "DH 62.0\nThe cutoff must be at least 62.5 Hz (one point step):\nDL would zero the data, DH would "
         "leave it unchanged.\n  - USAGE:  DH   [Cutoff Hz]"},
        {1, 500.0f,
         "DH 500.0\nThe cutoff must lie below 500.0 Hz (half the sweep width):\nDH would zero the "
         "data.\n  - USAGE:  DH   [Cutoff Hz]"},
        {0, 62.5f, nullptr},
        {1, 437.5f, nullptr},
        {0, 3000.0f, nullptr},
    };
    macro_running = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutoff);
        make_1D(line_fid(16, 100.0f, 1000.0f));
        headerA.sweep_width[0] = 1000.0f;
        data_modified = 0;
        services().boxes.clear();
        set_DF_cutoff(c.cutoff);
        const row_values before = current();
        EXPECT_EQ(do_digital_filter(nullptr, c.high).result(), c.refusal ? 0 : 1);
        if (c.refusal) {
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(current(), before);
            EXPECT_EQ(data_modified, 0);
        } else {
            EXPECT_TRUE(services().box_texts().empty());
            EXPECT_EQ(data_modified, 1);
        }
    }
}

// A line inside the cutoff passes DL and is removed by DH; a line outside it the reverse. Away
// from the ends, where the kernel is whole.
TEST_F(DigitalFilter, LowPassKeepsTheLinesInsideTheCutoff) {
    macro_running = 1;
    set_DF_cutoff(200.0f);
    set_DF_order(64);
    struct Case {
        float f;
        int high;
        bool kept;
    } cases[] = {
        {50.0f, 0, true}, {400.0f, 0, false}, {50.0f, 1, false}, {400.0f, 1, true}, {-350.0f, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.f) + (c.high ? " DH" : " DL"));
        make_1D(line_fid(1024, c.f, 1000.0f));
        headerA.sweep_width[0] = 1000.0f;
        ASSERT_EQ(do_digital_filter(nullptr, c.high).result(), 1);
        const double left = rms(current(), 100, 924);
        if (c.kept)
            EXPECT_NEAR(left, 1.0, 0.1);
        else
            EXPECT_LT(left, 0.1);
    }
}

// Every vector of the level is filtered: pairs both halves, 3D every slice of every plane; level 4
// is left alone.
TEST_F(DigitalFilter, EveryVectorOfTheLevel) {
    macro_running = 1;
    set_DF_cutoff(100.0f);
    for (int level : {LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 64, 2, 2, 2);
        const auto before = rows();
        EXPECT_EQ(do_digital_filter(nullptr, 0).result(), level == LEVEL_4D ? 0 : 1);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < after.size(); ++r) EXPECT_EQ(after[r] == before[r], level == LEVEL_4D) << r;
    }
}

// The blocked sum inside the vector and the cut sums at its ends agree with the plain formula, for
// sizes that leave a remainder after the blocks.
TEST_F(DigitalFilter, ConvolutionMatchesTheDirectSum) {
    for (long n : {8L, 40L, 64L, 100L}) {
        for (long m : {0L, 3L, 5L}) {
            SCOPED_TRACE(std::to_string(n) + " points, m " + std::to_string(m));
            row_values x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
            for (long i = 0; i < n; ++i)
                x[size_t(i)] = fcomplex(float((i * 37) % 11) - 5.0f, float((i * 13) % 7));
            std::vector<float> taps(static_cast<size_t>(2 * m + 1));
            for (long k = 0; k <= 2 * m; ++k) taps[size_t(k)] = 0.25f + 0.125f * float(k);
            convolve_digital_filter(x.data(), n, taps.data(), m, y.data());
            for (long i = 0; i < n; ++i) {
                fcomplex want = 0;
                for (long j = -m; j <= m; ++j)
                    if (i - j >= 0 && i - j < n) want += taps[size_t(m + j)] * x[size_t(i - j)];
                EXPECT_NEAR(y[size_t(i)].real(), want.real(), 1e-4f) << i;
                EXPECT_NEAR(y[size_t(i)].imag(), want.imag(), 1e-4f) << i;
            }
        }
    }
}
