// A real inversion-recovery series measured and fitted as a user would: the raw pseudo-2D set
// imported (its delays from the set's vdlist), each row broadened, transformed, phased and its
// offset taken out, GR taking the height of one signal, DR with the three-parameter
// inversion-recovery model, key O.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/relaxation.h"
#include "display/dr_display.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* INVERSION_RECOVERY = "bruker/inversionRecovery2D/inversionRecovery2D/1";

// The delays of the set's vdlist in seconds, one a row, read as the instrument writes them: a
// number and a unit (s, m for ms, u for us).
std::vector<double> vdlist_delays() {
    std::ifstream in(kavo_test::testdata_dir() / INVERSION_RECOVERY / "vdlist");
    std::vector<double> delays;
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        const double unit = *end == 'm' ? 1e-3 : *end == 'u' ? 1e-6 : 1.0;
        delays.push_back(v * unit);
    }
    return delays;
}

class RelaxationSeries : public kavo_test::RoadTest {
   protected:
    void TearDown() override {
        if (is_DR_active()) exit_DR(hWndMain);
        reset_relaxation_state();
        kavo_test::RoadTest::TearDown();
    }
    // The set's vdlist, its ten delays in `delays_`.
    void read_delays() {
        delays_ = vdlist_delays();
        ASSERT_EQ(delays_.size(), 10u);
    }
    // The set linked into the test's folder as `link_`: the experiment folder keeps its number, so
    // that the set is read as the layout it is.
    void link_series() {
        fs::create_directories(dir() / "ir");
        link_ = dir() / "ir" / "1";
        fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / INVERSION_RECOVERY), link_);
    }
    // A macro that imports the linked set, then runs `more`.
    std::vector<std::string> import_lines(std::initializer_list<std::string> more = {}) const {
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                       "IM " + (link_ / "ser").string() + ","};
        lines.insert(lines.end(), more);
        return lines;
    }
    // Runs `lines` as the macro `name`, which completes.
    void run_series(const char* name, const std::vector<std::string>& lines) {
        ASSERT_TRUE(run_macro(write_macro(name, lines)));
        ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    }
    // Each pair of rows given the delay of its first row.
    void pair_delays() {
        for (size_t k = 0; k < delays_.size(); ++k) headerA.d1_list[k] = float(delays_[k / 2 * 2]);
    }
    // One row left, with `delay` (0: none), and no delay after it.
    void expect_one_row(double delay) {
        ASSERT_EQ(headerA.points[1], 1);
        EXPECT_NEAR(headerA.d1_list[0], delay, 1e-6 * delay);
        for (long k = 1; k < D1_LIST_SIZE; ++k) EXPECT_EQ(headerA.d1_list[k], 0.0f) << "row " << k + 1;
    }

    std::vector<double> delays_;
    fs::path link_;
};

double point_of_ppm(const cdff_header& h, double ppm) {
    const double n = h.points[0];
    return (h.sweep_width[0] / 2 + h.offset[0] - ppm * h.frequency[0]) * n / h.sweep_width[0];
}

// The set's own analysis fitted I(t) = I0 + P exp(-t/T1) to the peak heights of two signals and
// found T1 = 1.397 s (4.34 ppm, region 4.39-4.30) and 1.260 s (3.16 ppm, region 3.21-3.11),
// written in the set's processing folder (ct1t2.txt). Those are the references; a wrong delay
// list, row order or model is tens of percent away.
TEST_F(RelaxationSeries, InversionRecoveryGivesTheT1OfTheSetsOwnAnalysis) {
    KAVO_REQUIRE_TESTDATA();
    link_series();
    ASSERT_NO_FATAL_FAILURE(run_series("ir.mac", import_lines({"LB 0.5,", "ARRAY 1,", "EM,", "ZF,", "FT,",
                                                               "PC -10.95949 12.70477,", "BC,"})));
    ASSERT_EQ(headerA.points[1], 10);
    EXPECT_FLOAT_EQ(headerA.d1_list[0], 10.0f);
    EXPECT_FLOAT_EQ(headerA.d1_list[9], 0.01f);

    struct Case {
        double high_ppm, low_ppm, T1;
    } const cases[] = {{4.388, 4.295, 1.397}, {3.206, 3.106, 1.260}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.T1);
        reset_relaxation_state();
        show.zoom_x0 = int(std::lround(point_of_ppm(headerA, c.high_ppm)));
        show.zoom_x1 = int(std::lround(point_of_ppm(headerA, c.low_ppm)));
        show.display_layout = 3;
        relaxation_data& d = get_relaxation_data();
        d.selection_type = DR_POINT_HEIGHT;
        ASSERT_TRUE(collect_DR_data(hWndMain).ok());
        ASSERT_EQ(d.count, 10);
        EXPECT_LT(d.values[9], 0) << "the shortest delay leaves the signal inverted";
        EXPECT_GT(d.values[0], 0);
        d.fit_function = DR_T1_3IR;
        EXPECT_TRUE(enter_DR(hWndMain).ok());
        ASSERT_EQ(is_DR_active(), 1);
        EXPECT_TRUE(optimize_DR_fit(hWndMain).ok());
        std::cout << "[ measured ] T1 " << d.T << " s, A(inf) " << d.A_inf << ", W " << d.W << " (reference "
                  << c.T1 << " s)\n";
        EXPECT_NEAR(d.T, c.T1, 0.03 * c.T1);
        exit_DR(hWndMain);
    }
    show.display_layout = 0;
}

// Every row cut of the series keeps each row's delay: row k of the cut carries the vdlist delay
// of the row it was, and the rows cut away leave no delay behind. The fit after a cut reads the
// delays by row, so a list left in place gives each kept row another row's delay.
TEST_F(RelaxationSeries, EveryRowCutKeepsEachRowsDelay) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    struct cut {
        const char* words;
        long first, count;  // rows kept, 0-based
    } const cuts[] = {
        {"XT -2 3 6", 2, 4},   {"XT -2 FirstHalf", 0, 5}, {"XT -2 LastHalf", 5, 5},
        {"XT -2 1 10", 0, 10}, {"XT -2 9 10", 8, 2},
    };
    for (const cut& c : cuts) {
        SCOPED_TRACE(c.words);
        for (const bool transformed : {false, true}) {
            SCOPED_TRACE(transformed ? "after FT" : "the raw rows");
            std::vector<std::string> lines = import_lines({"ARRAY 1,"});
            if (transformed) lines.insert(lines.end(), {"EM,", "FT,"});
            lines.push_back(std::string(c.words) + ",");
            ASSERT_NO_FATAL_FAILURE(run_series("cut.mac", lines));
            ASSERT_EQ(headerA.points[1], c.count);
            for (long k = 0; k < D1_LIST_SIZE; ++k) {
                const double expected = k < c.count ? delays_[size_t(c.first + k)] : 0.0;
                EXPECT_NEAR(headerA.d1_list[k], expected, 1e-6 * expected) << "row " << k + 1;
                if (k < c.count) {
                    EXPECT_FLOAT_EQ(DR_time(int(k)), headerA.d1_list[k]);
                }
            }
        }
    }
}

// A row cut out of the series whole (XT of the current slice) is that row, with its delay alone.
TEST_F(RelaxationSeries, ARowCutOutOfTheSeriesKeepsItsDelay) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    for (const long row : {0L, 3L, 9L}) {
        SCOPED_TRACE(row + 1);
        ASSERT_NO_FATAL_FAILURE(run_series("rows.mac", import_lines({"ARRAY 1,"})));
        slice_index = int(row);
        show.cvNMRdata = cvmxSlices[row];
        show.display_layout = 1;
        std::string said;
        ASSERT_TRUE(run_lines({"XT,"}, said)) << said;
        ASSERT_NO_FATAL_FAILURE(expect_one_row(delays_[size_t(row)]));
    }
}

// In pairwise mode the slice is a pair of rows: XT of it keeps their delay where the two share
// one (here made so, each pair at one delay), and none where they differ.
TEST_F(RelaxationSeries, APairCutOutOfTheSeriesKeepsItsCommonDelay) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    for (const bool paired : {true, false}) {
        for (const long pair : {0L, 3L}) {
            SCOPED_TRACE(std::string(paired ? "each pair at one delay" : "the series' own delays") +
                         ", pair " + std::to_string(pair + 1));
            ASSERT_NO_FATAL_FAILURE(run_series("pair.mac", import_lines({"ARRAY off,", "ARRAY pairwise,"})));
            if (paired) pair_delays();
            slice_index = int(pair);
            show.cvNMRdata = cvmxPairs[pair]->A;
            show.display_layout = 1;
            std::string said;
            ASSERT_TRUE(run_lines({"XT,"}, said)) << said;
            ASSERT_NO_FATAL_FAILURE(expect_one_row(paired ? delays_[size_t(2 * pair)] : 0.0));
        }
    }
}

// The commands that make one row of several (a sum, a projection, a block average) give it the
// delay of the rows it was made of where they share one, and none where they differ: the row of a
// SUM of one slice is that slice, with its delay, and never slice 1's.
TEST_F(RelaxationSeries, ARowMadeOfRowsKeepsOnlyTheirCommonDelay) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    struct road {
        const char* words;
        double delay;           // of the one row made; 0 for none
        bool pairwise = false;  // summed in pairwise mode: SUM 1 1 is rows 1 and 2 (10 s, 5 s)
    } const roads[] = {
        // First: ARRAY off after a command (modified data) would ask to save.
        {"SUM 1 1", 0.0, true},
        {"SUM 3 3", delays_[2]},
        {"SUM 10 10", delays_[9]},
        {"SUM 3 5", 0.0},
        {"SUM", 0.0},
        {"PJ", 0.0},
        {"Y0", 0.0},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.words);
        std::vector<std::string> lines = import_lines();
        if (r.pairwise)
            lines.insert(lines.end(), {"ARRAY off,", "ARRAY pairwise,"});
        else
            lines.push_back("ARRAY 1,");
        lines.push_back(std::string(r.words) + ",");
        ASSERT_NO_FATAL_FAILURE(run_series("one.mac", lines));
        ASSERT_NO_FATAL_FAILURE(expect_one_row(r.delay));
    }
}

// SR 2D reverses the order of the rows (of the pairs, in pairwise mode, each pair's two rows in
// their order): each row takes its delay with it, and a second reversal gives the series back.
TEST_F(RelaxationSeries, ReversedRowsTakeTheirDelaysWithThem) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    struct road {
        const char* array;
        std::vector<std::string> lines;
        std::vector<int> rows;  // the vdlist row each row now holds, 0-based
    } const roads[] = {
        // First: ARRAY off after a reversal (modified data) would ask to save.
        {"ARRAY off,", {"ARRAY pairwise,", "SR 2D,"}, {8, 9, 6, 7, 4, 5, 2, 3, 0, 1}},
        {"ARRAY 1,", {"SR 2D,"}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"ARRAY 1,", {"SR 2D,", "SR 2D,"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(std::string(r.array) + " " + testing::PrintToString(r.lines));
        std::vector<std::string> lines = import_lines({r.array});
        lines.insert(lines.end(), r.lines.begin(), r.lines.end());
        ASSERT_NO_FATAL_FAILURE(run_series("sr.mac", lines));
        for (size_t k = 0; k < r.rows.size(); ++k) {
            const double expected = delays_[size_t(r.rows[k])];
            EXPECT_NEAR(headerA.d1_list[k], expected, 1e-6 * expected) << "row " << k + 1;
        }
    }
}

// Combining slice pairs (C1) makes row k of rows 2k and 2k + 1: it keeps their delay where the two
// share it, and a series whose paired rows have different delays is refused, the set as it was.
TEST_F(RelaxationSeries, CombiningRowsOfDifferentDelaysIsRefused) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(read_delays());
    link_series();
    for (const bool paired : {false, true}) {
        SCOPED_TRACE(paired ? "each pair of rows at one delay" : "the series' own delays");
        ASSERT_NO_FATAL_FAILURE(run_series("pairs.mac", import_lines({"ARRAY 1,"})));
        if (paired) pair_delays();
        const cdff_header before = headerA;
        std::string said;
        const bool combined = run_lines({"C1,"}, said);
        EXPECT_EQ(combined, paired) << said;
        if (!paired) {
            EXPECT_NE(said.find("Slices 1 and 2 have different delays"), std::string::npos) << said;
            EXPECT_EQ(headerA.points[1], 10);
            EXPECT_TRUE(std::equal(std::begin(before.d1_list), std::end(before.d1_list), headerA.d1_list));
            continue;
        }
        ASSERT_EQ(headerA.points[1], 5);
        for (long k = 0; k < D1_LIST_SIZE; ++k)
            EXPECT_FLOAT_EQ(headerA.d1_list[k], k < 5 ? float(delays_[size_t(2 * k)]) : 0.0f)
                << "row " << k + 1;
    }
}

}  // namespace
