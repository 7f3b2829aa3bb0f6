// The program started headless for the inline commands: the key road's fixture and small data sets
// of any arrayed level to work on.
#pragma once

#include <string>
#include <vector>

#include "data/slice.h"
#include "test_keys_fixture.h"

namespace kavo_test {

class InlineTest : public KeyRoadTest {
   protected:
    using Strings = std::vector<std::string>;

    void SetUp() override { KeyRoadTest::SetUp(); }
    void TearDown() override {
        link_running = macro_running = 0;
        KeyRoadTest::TearDown();
    }

    // Operations not built yet answer `answer`; their names are gathered in asked().
    void answer_unbuilt(const outcome& answer) {
        set_unbuilt_operation_hook([this, answer](const char* operation, int) {
            asked_.push_back(operation);
            return answer;
        });
    }
    Strings& asked() { return asked_; }

    // A data set of `slices` slices of n points at `level` (1 complex arrayed, 2 pairs, 3 planes of
    // `slices` rows), point k of slice s being (s * 100 + k, -(s * 100 + k)); File A named, so that
    // the slice access may move through it.
    static void make_arrayed(int level, int slices, int n, int planes = 1) {
        free_arrayed_data();
        headerA = cdff_header{};
        headerA.points[0] = n;
        headerA.points[1] = slices;
        headerA.points[2] = planes;
        headerA.points[3] = 1;
        slice_index = plane_index = cube_index = 0;
        std::snprintf(fileA_name, sizeof fileA_name, "%s", "/nowhere/arrayed.dat");
        auto value = [](int s, int k) { return fcomplex(float(s * 100 + k), -float(s * 100 + k)); };
        if (level == LEVEL_PAIRWISE) {
            cvmxPairs = alloc_cvpairs(slices, n);
            for (int s = 0; s < slices; ++s)
                for (int k = 0; k < n; ++k) cvmxPairs[s]->A[k] = cvmxPairs[s]->B[k] = value(s, k);
            show.cvNMRdata = cvmxPairs[0]->A;
        } else if (level == LEVEL_3D) {
            cvmx3D = alloc_cvmx3(planes, slices, n);
            for (int p = 0; p < planes; ++p)
                for (int s = 0; s < slices; ++s)
                    for (int k = 0; k < n; ++k) cvmx3D[p][s][k] = value(p * slices + s, k);
            show.cvNMRdata = cvmx3D[0][0];
        } else {
            cvmxSlices = alloc_cvmx(slices, n);
            for (int s = 0; s < slices; ++s)
                for (int k = 0; k < n; ++k) cvmxSlices[s][k] = value(s, k);
            show.cvNMRdata = cvmxSlices[0];
        }
        set_arrayed_level(level);
    }

    // The current slice's points.
    static std::vector<fcomplex> points() {
        if (!show.cvNMRdata) return {};
        return {show.cvNMRdata, show.cvNMRdata + headerA.points[0]};
    }

   private:
    Strings asked_;
};

}  // namespace kavo_test
