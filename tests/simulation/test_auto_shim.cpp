// Automatic shimming: both strategies recover a randomised magnet, their shim logs, the sweep
// widths of the FID picture, the Q key, too few shims, and a flat metric that must not hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
// GCC 12 with the sanitizers warns, inside the library's own regex compiler, of a function object
// it may copy unset (-Wmaybe-uninitialized): a false alarm of the library, not of this test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "platform/system.h"
#include "simulation/auto_shim.h"
#include "simulation/shim_model.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::services;

constexpr std::time_t CHALLENGE_TIME = 1797083127;  // 2026-12-12 13:45:27 UTC

class AutoShimTest : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::snprintf(data_dir, sizeof data_dir, "%s/", dir().c_str());
        reset_shim_model_state();
        ASSERT_EQ(QEL_first_build(), 1);
    }
    void TearDown() override {
        reset_shim_model_state();
        pin_clock(std::nullopt);
        data_dir[0] = '\0';
        services().on_redraw = nullptr;
        TempDirTest::TearDown();
    }
    // A challenge whose magnet is off in orders 1 to `level`.
    void challenge(int level) {
        magnet_gradients.level = level;
        pin_clock(CHALLENGE_TIME, 381);
        randomize_shim();
        recompute_shim_model();
    }
    std::string log() const { return kavo_test::read_file_bytes(path("shimlog.txt")); }
    // The log's rows: ten tab-separated integers ending CR LF.
    static std::vector<std::vector<int>> rows(const std::string& text) {
        static const std::regex ROW("^(-?\\d+\\t){9}-?\\d+\\r$");
        std::vector<std::vector<int>> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_match(line, ROW)) continue;
            std::vector<int> row;
            std::istringstream fields(line);
            for (int v; fields >> v;) row.push_back(v);
            out.push_back(row);
        }
        return out;
    }
    static std::vector<int> shims_1_to_8() {
        return {shim_model.setting + 1, shim_model.setting + SHIM_ORDERS};
    }
};

TEST_F(AutoShimTest, AsAPersonRecoversTheLockAndLogsAtZ1) {
    challenge(2);
    shim_model.level = 2;
    const int32_t before = shim_model.lock_level;
    ASSERT_LT(before, 9000);
    const int32_t result = do_people_type_shimming(nullptr);
    EXPECT_EQ(result, shim_model.lock_level);
    EXPECT_GE(shim_model.lock_level, before);
    EXPECT_GT(shim_model.lock_level, 9000);
    for (int n = 0; n < SHIM_ORDERS; ++n) EXPECT_EQ(shim_model.increment[n], 5) << "increments put back";
    EXPECT_EQ(shim_model.sensitivity, 1);
    EXPECT_EQ(services().wait_cursor_depth, 0);

    const std::string text = log();
    const std::string first =
        "\r\nStarting people type shimming log with step size 3 times sensitivity level.\r\n";
    ASSERT_EQ(text.compare(0, first.size(), first), 0) << text.substr(0, 120);
    EXPECT_NE(
        text.find("\r\nStarting people type shimming log with step size 1 times sensitivity level.\r\n"),
        std::string::npos);
    const auto r = rows(text);
    ASSERT_FALSE(r.empty());
    size_t lines = 0;
    for (char ch : text) lines += ch == '\n';
    EXPECT_EQ(r.size() + 4, lines) << "nothing but the two text lines and the rows";
    EXPECT_EQ(std::vector<int>(r.back().begin() + 2, r.back().end()), shims_1_to_8())
        << "the last row is the result";
    EXPECT_EQ(r.back()[1], shim_model.lock_level);
}

TEST_F(AutoShimTest, AsAPersonAtLevelZeroMovesZ0Only) {
    challenge(2);
    shim_model.level = 0;
    shim_model.setting[0] = 40;
    const std::vector<int> shims = shims_1_to_8();
    const int32_t before = shim_model.lock_level;
    do_people_type_shimming(nullptr);
    EXPECT_EQ(shims_1_to_8(), shims);
    EXPECT_NE(shim_model.setting[0], 40);
    EXPECT_GE(shim_model.lock_level, before);
    EXPECT_TRUE(rows(log()).empty());
}

// In the FID picture the passes run at sweep widths 500 and 200; in the spectrum picture the
// user's sweep width is untouched, and either way it is back afterwards.
TEST_F(AutoShimTest, PassesInTheFidPictureUseTheirSweepWidths) {
    challenge(1);
    shim_model.level = 1;
    shim_model.sweep_width = 123.0f;
    for (int type : {2, 1}) {
        SCOPED_TRACE(type);
        set_shim_sim_display_type(type);
        std::vector<float> seen;
        services().on_redraw = [&] {
            if (seen.empty() || seen.back() != shim_model.sweep_width) seen.push_back(shim_model.sweep_width);
        };
        do_people_type_shimming(nullptr);
        const std::vector<float> expected =
            type == 2 ? std::vector<float>{500.0f, 200.0f} : std::vector<float>{123.0f};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(shim_model.sweep_width, 123.0f);
    }
}

// Every sample point outside the window: the metric is 0 everywhere and each walk must give up.
TEST_F(AutoShimTest, FlatMetricEndsTheSearch) {
    shim_model.level = 2;
    shim_model.setting[0] = 100000;
    term_changed[0] = 1;
    recompute_shim_model();
    ASSERT_EQ(shim_model.lock_level, 0);
    EXPECT_EQ(do_people_type_shimming(nullptr), 0);
}

TEST_F(AutoShimTest, SimplexRecoversTheLockInAtMostTwentyLoops) {
    challenge(4);
    shim_model.level = 4;
    const int32_t before = shim_model.lock_level;
    const int result = do_CompUshim(nullptr);
    EXPECT_GE(result, 0);
    EXPECT_GT(shim_model.lock_level, before);
    const std::string text = log();
    static const std::regex LOOP("Finished Simplex Loop +(\\d+)     Improvement = -?\\d+\\r\\n\\r\\n");
    std::vector<int> loops;
    for (std::sregex_iterator it(text.begin(), text.end(), LOOP), end; it != end; ++it)
        loops.push_back(std::stoi((*it)[1]));
    ASSERT_FALSE(loops.empty());
    EXPECT_LE(loops.size(), 20u);
    for (size_t i = 0; i < loops.size(); ++i) EXPECT_EQ(loops[i], static_cast<int>(i) + 1);
    EXPECT_NE(text.find("Finished Simplex Loop   1     Improvement = "), std::string::npos) << "% 3d";
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

// Q inside a run ends it with -1 and the shims where the last evaluation put them.
TEST_F(AutoShimTest, QKeyStopsTheSimplexAtTheLastEvaluation) {
    challenge(3);
    shim_model.level = 3;
    services().abort_polls_until_abort = 25;
    EXPECT_EQ(do_CompUshim(nullptr), -1);
    const auto r = rows(log());
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(std::vector<int>(r.back().begin() + 2, r.back().end()), shims_1_to_8());
    EXPECT_EQ(log().find("Finished Simplex Loop"), std::string::npos);
}

TEST_F(AutoShimTest, SimplexNeedsOneShimAtLeast) {
    challenge(2);
    shim_model.level = 0;
    const std::vector<int> shims = shims_1_to_8();
    EXPECT_EQ(do_CompUshim(nullptr), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Memory Out - Matrix A in CompUshim"});
    EXPECT_EQ(shims_1_to_8(), shims);
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

// Without a data folder that can take the log the strategies still run.
TEST_F(AutoShimTest, RunsWithoutALog) {
    challenge(1);
    shim_model.level = 1;
    std::snprintf(data_dir, sizeof data_dir, "%s/no such folder/", dir().c_str());
    const int32_t before = shim_model.lock_level;
    do_people_type_shimming(nullptr);
    EXPECT_GT(shim_model.lock_level, before);
}

}  // namespace
