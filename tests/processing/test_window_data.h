// A small current data set for the window and phase tests: the tables of one arrayed level with
// known points, the header sizes to match, and everything put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/command_line.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "processing/data_walk.h"
#include "support/platform_without_qt.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

// Fills point i of the row at `at` (row_position from the walker); the default is distinct per row.
using point_filler = std::function<fcomplex(long i, const row_position& at)>;

inline fcomplex distinct_point(long i, const row_position& at) {
    return {1.0f + 0.001f * float(i) + float(at.slice) + 10.0f * float(at.plane) + 100.0f * float(at.cube),
            0.5f - 0.002f * float(i) + float(at.cube)};
}

// Each test has its own temp folder with a fresh command log, logging on.
class DataSetTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        services().reset();
        set_command_line(">");
        set_command_logging(1);
        ASSERT_EQ(open_command_log(), 1);
        kavo_test::set_keys_down(false, false);
        macro_running = 0;
        link_running = 0;
        slice_index = plane_index = cube_index = 0;
        data_modified = 0;
    }
    void TearDown() override {
        release();
        set_command_logging(0);
        TempDirTest::TearDown();
    }

    // Builds the tables of `level` with n1 points in rows of n2 slices, n3 planes and n4 cubes.
    // Starts the record of shell services afresh; the current position is the first row.
    void make(int level, long n1, long n2 = 1, long n3 = 1, long n4 = 1, point_filler fill = distinct_point) {
        release();
        services().reset();
        slice_index = plane_index = cube_index = 0;
        headerA = cdff_header{};
        headerA.points[0] = int(n1);
        headerA.points[1] = int(n2);
        headerA.points[2] = int(n3);
        headerA.points[3] = int(n4);
        for (int d = 0; d < 4; ++d) {
            headerA.sweep_width[d] = 1000.0f;
            headerA.acquisition_mode[d] = 1;
        }
        set_arrayed_level(level);
        switch (level) {
            case LEVEL_NONE:
                cvmxSlices = alloc_cvmx(1, n1);
                break;
            case LEVEL_COMPLEX:
                cvmxSlices = alloc_cvmx(n2, n1);
                break;
            case LEVEL_PAIRWISE:
                cvmxPairs = alloc_cvpairs(n2, n1);
                break;
            case LEVEL_3D:
                cvmx3D = alloc_cvmx3(n3, n2, n1);
                break;
            case LEVEL_4D:
                cvmx4D = alloc_cvmx4(n4, n3, n2, n1);
                break;
        }
        point_to_current();
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position& at) {
            for (long i = 0; i < n1; ++i) row[i] = fill(i, at);
        });
        original_ = snapshot();
        data_modified = 0;
    }

    // Points show.cvNMRdata at the row of slice_index, plane_index, cube_index.
    void point_to_current() {
        if (get_arrayed_level() == LEVEL_NONE)
            show.cvNMRdata = cvmxSlices ? cvmxSlices[0] : nullptr;
        else
            point_at_current_vector();
    }

    void release() {
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
    }

   public:
    // Every row of the data set, in walking order.
    std::vector<std::vector<fcomplex>> snapshot() const {
        std::vector<std::vector<fcomplex>> rows;
        const long n1 = headerA.points[0];
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { rows.emplace_back(row, row + n1); });
        return rows;
    }
    const std::vector<std::vector<fcomplex>>& original() const { return original_; }

   protected:
    // The lines logged since the test began (the log's two head lines left out), CR LF kept.
    std::string logged() const {
        std::FILE* log = get_command_log_file();
        if (!log) return "";
        std::fflush(log);
        const long position = std::ftell(log);
        std::string all;
        std::rewind(log);
        for (int c; (c = std::fgetc(log)) != EOF;) all.push_back(char(c));
        std::fseek(log, position, SEEK_SET);
        for (int head = 0; head < 2; ++head) all.erase(0, all.find('\n') + 1);
        return all;
    }

    // Runs a command handler on a typed line (which the shell's command line then shows): the
    // first word is the command word.
    int run(command_handler handler, const char* line) {
        set_command_line((std::string(">") + line).c_str());
        line_ = line;
        set_command_tokens(line_.data());
        const char* word = next_command_token(" \r\n");
        return handler(nullptr, word ? word : "").result();
    }
    // The same for an operation that still answers 1, 2 or 0.
    int run(int (*operation)(HWND, const char*), const char* line) {
        set_command_line((std::string(">") + line).c_str());
        line_ = line;
        set_command_tokens(line_.data());
        const char* word = next_command_token(" \r\n");
        return operation(nullptr, word ? word : "");
    }

   private:
    std::vector<std::vector<fcomplex>> original_;
    std::string line_;
};

// Largest distance between two equally long vectors; sizes that differ give infinity.
inline double max_difference(const std::vector<fcomplex>& a, const std::vector<fcomplex>& b) {
    if (a.size() != b.size()) return INFINITY;
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, double(std::abs(a[i] - b[i])));
    return worst;
}

}  // namespace kavo_test
