// The simplex form of AP with the downhill simplex on doubles: from a zero phase, in at most 100
// evaluations, it turns a dephased spectrum of Lorentzian lines much closer to its own phase, and
// logs each trial.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/simplex.h"
#include "processing/auto_phase.h"
#include "processing/phase.h"
#include "processing/test_auto_phase_spectrum.h"
#include "processing/test_window_data.h"

using namespace kavo_test;
using namespace auto_phase_test;

namespace {

// The simplex run is judged by the spectrum, the header's phases, the log and the wait cursor. The
// phase state is reset after the data set is made and again before it is taken down.
class AutoPhaseSimplex : public DataSetTest {
   protected:
    void SetUp() override {
        DataSetTest::SetUp();
        reset_autophase_state();
    }
    void TearDown() override {
        reset_autophase_state();
        DataSetTest::TearDown();
    }
};

}  // namespace

TEST_F(AutoPhaseSimplex, FindsThePhaseAndLogsEachTrial) {
    const long n = 16384;
    const std::vector<fcomplex> v = lorentzian_spectrum(n);
    make(LEVEL_NONE, n, 1, 1, 1, [&](long i, const row_position&) { return v[i]; });
    // The spectrum is turned by 20 and -30, so the phases that undo it, and that are expected
    // below, are -20 and 30.
    apply_phase({20, -30, 0}, 0, show.cvNMRdata, n);
    const double before = negative_ratio(show.cvNMRdata, n);

    const std::filesystem::path kept = std::filesystem::current_path();
    // The log is read back from the test's own directory, so the command runs there. The result is
    // kept and the directory restored before the assertion, as a failing ASSERT returns at once
    // and would leave the process in the wrong place.
    std::filesystem::current_path(dir());
    const int result =
        run([](HWND w, const char* word) { return autophase_command(w, word, run_simplex_double); },
            "AP simplex");
    std::filesystem::current_path(kept);
    ASSERT_EQ(result, 1);
    const double after = negative_ratio(show.cvNMRdata, n);
    std::cout << "[ measured ] AP simplex: " << headerA.phase_A[0] << ", " << headerA.phase_B[0] << "; ratio "
              << before << " -> " << after << " (own phase " << negative_ratio(v.data(), n) << ")\n";
    EXPECT_NEAR(angle_difference(headerA.phase_A[0], -20), 0.0, 5.0);
    EXPECT_NEAR(headerA.phase_B[0], 30, 10.0);
    EXPECT_LT(after, before);
    const std::string log = read_file_bytes(path("AP_LOG.txt"));
    EXPECT_EQ(log.rfind("A = ", 0), 0u) << log.substr(0, 60);
    int trials = 0;
    // Counts line ends, one per trial; stepping by 2 moves past the pair just found, or the search
    // would find it again without end.
    for (size_t at = 0; (at = log.find("\r\n", at)) != std::string::npos; at += 2) ++trials;
    EXPECT_GE(trials, 4);
    EXPECT_LE(trials, 110) << "100 evaluations and the last trial, with a last pass that may overshoot";
    EXPECT_EQ(services().wait_cursor_depth, 0);
}
