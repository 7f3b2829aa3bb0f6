// The data-set fixture of the processing tests, with the settings of the transforms and the
// point-count edits put back before each test, B vectors of pairs that differ from their A
// vectors, and commands run on their argument words alone.
#pragma once

#include <string>

#include "data/view_range.h"
#include "processing/group_delay.h"
#include "processing/zero_fill.h"
#include "test_window_data.h"

namespace kavo_test {

using row_values = std::vector<fcomplex>;

class FtDataSetTest : public DataSetTest {
   protected:
    void SetUp() override {
        DataSetTest::SetUp();
        set_shrink_points(0);
        RD_points = 0;
        RD_direction = 0;
        display_2D_on = 0;
        window_view_on = 0;
        headerA = cdff_header{};
    }
    void TearDown() override {
        set_alloc_failure_countdown(0);
        DataSetTest::TearDown();
    }

    // As DataSetTest::make; at level 2 every B vector is its A vector plus 100i.
    void make(int level, long n1, long n2 = 1, long n3 = 1, long n4 = 1, point_filler fill = distinct_point) {
        DataSetTest::make(level, n1, n2, n3, n4, fill);
        for (long j = 0; level == LEVEL_PAIRWISE && j < n2; ++j)
            for (long i = 0; i < n1; ++i) cvmxPairs[j]->B[i] += fcomplex(0.0f, 100.0f);
    }

    // One vector of the given points at level 0.
    void make_1D(const row_values& points) {
        make(LEVEL_NONE, long(points.size()), 1, 1, 1,
             [&](long i, const row_position&) { return points[size_t(i)]; });
    }

    static fcomplex* row_of(int level, long c, long p, long j, int h) {
        switch (level) {
            case LEVEL_NONE:
            case LEVEL_COMPLEX:
                return cvmxSlices[j];
            case LEVEL_PAIRWISE:
                return h ? cvmxPairs[j]->B : cvmxPairs[j]->A;
            case LEVEL_3D:
                return cvmx3D[p][j];
            default:
                return cvmx4D[c][p][j];
        }
    }

    std::vector<row_values> rows() const { return snapshot(); }
    static row_values current() { return row_values(show.cvNMRdata, show.cvNMRdata + headerA.points[0]); }

    // Runs a command handler with the words that follow the command word.
    int command(command_handler handler, const std::string& words = "") {
        words_ = words;
        set_command_tokens(words_.data());
        return handler(nullptr, "").result();
    }
    // The same for an operation that still answers 1, 2 or 0.
    int command(int (*operation)(HWND, const char*), const std::string& words = "") {
        words_ = words;
        set_command_tokens(words_.data());
        return operation(nullptr, "");
    }

   private:
    std::string words_;
};

}  // namespace kavo_test
