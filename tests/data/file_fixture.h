// A test with its own folder and a fresh data set: no tables, level 0, the settings of start-up
// except the header type, which tests of the binary headers set to 1 or 2.
#pragma once

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/standins_native12.h"
#include "support/native_file_builder.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

inline void free_all_tables() {
    free_cvmx(cvmxSlices);
    free_cvpairs(cvmxPairs);
    free_cvmx3(cvmx3D);
    free_cvmx4(cvmx4D);
    cvmxSlices = nullptr;
    cvmxPairs = nullptr;
    cvmx3D = nullptr;
    cvmx4D = nullptr;
    show.cvNMRdata = nullptr;
}

class FileTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        free_all_tables();
        headerA = cdff_header{};
        set_arrayed_level(LEVEL_NONE);
        set_header_type(1);
        set_output_byte_order(1);
        set_native_order(1);
        set_no_overwrite(0);
        set_axis_from_header(1);
        set_default_axis(3);
        set_save_with_buffers(0);
        set_name_step_count(0);
        auto_tailer_read = 0;
        macro_running = 0;
        link_running = 0;
        slice_index = plane_index = cube_index = 0;
        fileA_name[0] = '\0';
    }
    void TearDown() override {
        free_all_tables();
        TempDirTest::TearDown();
    }

    // A data set at level 1 of `slices` rows of `points` points, numbered as the builder numbers.
    static void make_complex_arrayed(int points, int slices) {
        free_all_tables();
        headerA.points[0] = points;
        headerA.points[1] = slices;
        headerA.points[2] = headerA.points[3] = 1;
        cvmxSlices = alloc_cvmx(slices, points);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k) cvmxSlices[s][k] = native_file_builder::numbered(s, k);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(LEVEL_COMPLEX);
    }

    static std::vector<std::complex<float>> row(const fcomplex* v, int n) { return {v, v + n}; }
    static std::vector<std::complex<float>> numbered_row(int s, int n) {
        std::vector<std::complex<float>> r(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) r[static_cast<size_t>(k)] = native_file_builder::numbered(s, k);
        return r;
    }
    // The 32-bit word at byte `offset` of `bytes`, in machine order.
    static int32_t word_at(const std::string& bytes, size_t offset) {
        int32_t w = 0;
        if (offset + 4 <= bytes.size()) std::memcpy(&w, bytes.data() + offset, 4);
        return w;
    }
};

}  // namespace kavo_test
