/*
 * Tests the least-squares fit from its parts upwards: the random deviates, the linear solver, the
 * check on a pass's result, and finally the whole mrq command run on its built-in test spectrum.
 * The command takes its points from the globals headerA and show.cvNMRdata and reports through a
 * log file, so its tests set those globals first and then read the log back. The line parameters
 * 50000, 100, 30 and 20000, 180, 15 serve both as the sound result for the check and as the values
 * the command's first pass must recover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/mrq.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "platform/system.h"
#include "support/temp_dir.h"

namespace {

TEST(MrqDeviates, UniformSequenceFromNegativeSeedIsFixed) {
    reset_mrq_state();
    const double golden[] = {0.4951926905173774, 0.8580372533099899, 0.009430308364997761, 0.8235290310455156,
                             0.05242478198019079};
    // The second round starts from -911 again after the generator has already run, so it shows
    // that a negative seed restarts the sequence whatever state was left behind.
    for (int round = 0; round < 2; ++round) {
        long seed = -911;
        for (double g : golden) EXPECT_DOUBLE_EQ(uniform_deviate(&seed), g) << "round " << round;
        EXPECT_GT(seed, 0) << "a running sequence continues from a positive seed";
    }
    long seed = -911;
    double sum = 0, squares = 0;
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i) {
        const double g = gauss_deviate(&seed);
        sum += g;
        squares += g * g;
    }
    // With 20000 samples the mean's standard error is about 0.007 and that of the mean square
    // about 0.01, so the limits are four to five errors wide. The fixed seed makes the outcome
    // repeatable.
    EXPECT_NEAR(sum / count, 0.0, 0.03);
    EXPECT_NEAR(squares / count, 1.0, 0.05);
}

TEST(MrqFit, GaussjInvertsAndRefusesSingular) {
    mrq_matrix a = mrq_matrix_of(3, 3), b = mrq_matrix_of(3, 1);
    // The zero in the top left corner cannot serve as a pivot, so the solver has to pick another
    // element before it can divide.
    const double m[3][3] = {{0, 2, 1}, {1, 1, 0}, {3, 0, 4}};
    const double rhs[3] = {7, 3, 15};  // solution (1, 2, 3)
    for (int i = 0; i < 3; ++i) {
        // The solver's matrices count from 1, the plain arrays here from 0.
        for (int j = 0; j < 3; ++j) a[i + 1][j + 1] = m[i][j];
        b[i + 1][1] = rhs[i];
    }
    ASSERT_EQ(gaussj(a, 3, b, 1), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(b[i][1], i, 1e-12);
    // gaussj leaves the inverse in a, so the untouched m times a must give the identity.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m[i][k] * a[k + 1][j + 1];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
    // The second row is twice the first (1*4 - 2*2 = 0), so no inverse exists and the result is 0.
    mrq_matrix s = mrq_matrix_of(2, 2), sb = mrq_matrix_of(2, 1);
    s[1][1] = 1;
    s[1][2] = 2;
    s[2][1] = 2;
    s[2][2] = 4;
    EXPECT_EQ(gaussj(s, 2, sb, 1), 0);
}

// The check a pass's result must pass before the command logs it: every way a result can fail,
// each from the sound result of the test spectrum with one thing changed.
TEST(MrqFit, ResultCheckNamesWhatDoesNotStand) {
    constexpr int n = 500, ma = 6;
    std::vector<double> x(n + 1);
    for (int i = 1; i <= n; ++i) x[size_t(i)] = i;
    const double truth[ma + 1] = {0, 50000.0, 100.0, 30.0, 20000.0, 180.0, 15.0};
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct {
        int parameter;  // changed to value; 0 for chi-squared, -k for the covariance of a[k]
        double value;
        bool held;  // a[parameter] held (its covariance not checked)
        const char* fault;
    } cases[] = {
        {1, 50000.0, false, ""},
        {1, nan, false, "a[1] is not a finite number"},
        {6, -inf, false, "a[6] is not a finite number"},
        {0, inf, false, "chi-squared is not a finite number"},
        {-3, nan, false, "the uncertainty of a[3] is not a finite number"},
        {-4, -1.0, false, "the uncertainty of a[4] is not a finite number"},
        {-4, -1.0, true, ""},
        {5, 500.5, false, "a[5] = 500.5000 puts a line outside the points (1 to 500)"},
        {2, 0.0, false, "a[2] = 0.0000 puts a line outside the points (1 to 500)"},
        {2, 2.0, true, ""},
        {6, 0.0, false, "a[6] = 0 gives a line no width"},
        {3, -30.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << " = " << c.value);
        double a[ma + 1];
        int ia[ma + 1];
        mrq_matrix covar = mrq_matrix_of(ma, ma);
        for (int i = 1; i <= ma; ++i) {
            a[i] = truth[i];
            ia[i] = 1;
            covar[size_t(i)][size_t(i)] = 0.01;
        }
        double chisq = 480.0;
        // The sign picks the target: 5 changes a[5], 0 chi-squared, and -4 the diagonal element
        // covar[4][4].
        if (c.parameter > 0) a[c.parameter] = c.value;
        if (c.parameter == 0) chisq = c.value;
        if (c.parameter < 0) covar[size_t(-c.parameter)][size_t(-c.parameter)] = c.value;
        if (c.held) ia[std::abs(c.parameter)] = 0;
        // An empty string means the result stands. A width of -30 passes, as only a zero width is
        // refused.
        EXPECT_EQ(mrq_result_fault(x.data(), n, a, ia, ma, chisq, covar), c.fault);
    }
}

class MrqCommand : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        kavo_test::TempDirTest::SetUp();
        reset_mrq_state();
        kept_header = headerA;
        kept_data = show.cvNMRdata;
        // Kept as a string because the next statement overwrites the array itself.
        kept_temp = temp_file_path;
        std::snprintf(temp_file_path, sizeof temp_file_path, "%s", path("KAVOFILE.TMP").c_str());
        clear_system_requests();
    }
    void TearDown() override {
        headerA = kept_header;
        // The tests point this at a vector local to the test body, already destroyed by now, so
        // the old pointer must come back before anything reads it.
        show.cvNMRdata = kept_data;
        std::snprintf(temp_file_path, sizeof temp_file_path, "%s", kept_temp.c_str());
        reset_mrq_state();
        kavo_test::TempDirTest::TearDown();
    }
    cdff_header kept_header;
    fcomplex* kept_data = nullptr;
    std::string kept_temp;
};

// The last parameter row of the block that precedes `end` in the log.
std::vector<double> last_parameters(const std::string& log, size_t end) {
    // Searching backwards from end selects the pass: the position of the "holding" message gives
    // the first pass's last block, the log's size the second's.
    const size_t block = log.rfind("Iteration #", end);
    size_t row = log.find("a[6]", block);
    row = log.find('\n', row) + 1;
    std::istringstream in(log.substr(row, log.find('\n', row) - row));
    std::vector<double> a(6);
    for (double& v : a) in >> v;
    return a;
}

TEST_F(MrqCommand, FitsTestSpectrumAndLogsBothPasses) {
    std::vector<fcomplex> slice(1024);
    headerA.points[0] = 1024;
    show.cvNMRdata = slice.data();
    ASSERT_EQ(do_mrq(nullptr, "mrq").result(), 1);
    // Binary mode keeps the "\r\n" line ends that are looked for below.
    std::ifstream in(path("mrq.txt"), std::ios::binary);
    ASSERT_TRUE(in);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t holding = log.find("holding a[2] and a[5] constant");
    ASSERT_NE(holding, std::string::npos);
    const std::vector<double> first = last_parameters(log, holding);
    const double truth[6] = {50000, 100, 30, 20000, 180, 15};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(first[i], truth[i], truth[i] * 0.002) << "a[" << i + 1 << "]";
    const std::vector<double> second = last_parameters(log, log.size());
    // Held parameters must come back exactly, hence no tolerance; index 1 is a[2] and index 4 is
    // a[5].
    EXPECT_EQ(second[1], 2.0);
    EXPECT_EQ(second[4], 5.0);
    EXPECT_NE(log.find("\r\nUncertainties:\r\n"), std::string::npos);
    EXPECT_GT(slice[100].real(), 49000.0f) << "the test spectrum is in the slice";
    ASSERT_FALSE(system_requests().empty());
    EXPECT_EQ(system_requests().back().kind, "editor");
}

TEST_F(MrqCommand, RefusesWithoutRoomForTheTestSpectrum) {
    std::vector<fcomplex> slice(500);
    headerA.points[0] = 500;
    show.cvNMRdata = slice.data();
    EXPECT_EQ(do_mrq(nullptr, "mrq").result(), 0);
    // 1024 points were enough in the test above, so this refusal comes from the null data alone.
    headerA.points[0] = 1024;
    show.cvNMRdata = nullptr;
    EXPECT_EQ(do_mrq(nullptr, "mrq").result(), 0);
    EXPECT_FALSE(std::ifstream(path("mrq.txt")).good());
}

}  // namespace
