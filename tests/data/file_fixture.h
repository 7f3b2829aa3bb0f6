// A test with its own folder and a fresh data set: no tables, level 0, the settings of start-up
// except the header type, which tests of the binary headers set to 1 or 2.
#pragma once

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file_stepping.h"
#include "data/list_sections.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/tailer.h"
#include "support/native_file_builder.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

inline void free_all_tables() {
    free_arrayed_data();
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

    // A data set at `level` (1 to 4) of p2 x p3 x p4 slices of `points` points; slice s in file
    // order holds the builder's numbered values.
    static void make_arrayed(int level, int points, int p2, int p3 = 1, int p4 = 1) {
        free_all_tables();
        headerA.points[0] = points;
        headerA.points[1] = p2;
        headerA.points[2] = p3;
        headerA.points[3] = p4;
        int s = 0;
        auto fill = [&](fcomplex* v) {
            for (int k = 0; k < points; ++k) v[k] = native_file_builder::numbered(s, k);
            ++s;
        };
        if (level == LEVEL_COMPLEX) {
            cvmxSlices = alloc_cvmx(p2, points);
            for (int r = 0; r < p2; ++r) fill(cvmxSlices[r]);
            show.cvNMRdata = cvmxSlices[0];
        } else if (level == LEVEL_PAIRWISE) {
            cvmxPairs = alloc_cvpairs(p2, points);
            for (int r = 0; r < p2; ++r) {
                fill(cvmxPairs[r]->A);
                fill(cvmxPairs[r]->B);
            }
            show.cvNMRdata = cvmxPairs[0]->A;
        } else if (level == LEVEL_3D) {
            cvmx3D = alloc_cvmx3(p3, p2, points);
            for (int p = 0; p < p3; ++p)
                for (int r = 0; r < p2; ++r) fill(cvmx3D[p][r]);
            show.cvNMRdata = cvmx3D[0][0];
        } else {
            cvmx4D = alloc_cvmx4(p4, p3, p2, points);
            for (int c = 0; c < p4; ++c)
                for (int p = 0; p < p3; ++p)
                    for (int r = 0; r < p2; ++r) fill(cvmx4D[c][p][r]);
            show.cvNMRdata = cvmx4D[0][0][0];
        }
        set_arrayed_level(level);
    }
    static void make_complex_arrayed(int points, int slices) { make_arrayed(LEVEL_COMPLEX, points, slices); }

    // The slice layout of a file of header type 1 or 2 with `points` points per slice.
    static cdff_header layout_of(int type, int points) {
        cdff_header layout;
        layout.hdr_type = type;
        layout.header_length = type == 1 ? 256 : 1024;
        layout.points[0] = points;
        return layout;
    }
    static std::vector<std::complex<float>> row(const fcomplex* v, int n) { return {v, v + n}; }
    static std::vector<std::complex<float>> numbered_row(int s, int n) {
        std::vector<std::complex<float>> r(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) r[static_cast<size_t>(k)] = native_file_builder::numbered(s, k);
        return r;
    }
    // The file's slices end at `offset`, where its text tailer runs to the file's end.
    static ::testing::AssertionResult tailer_starts_at(const std::string& bytes, size_t offset) {
        const std::string head = "INFORMATION\r\n", tail = "END_TAILER\r\n";
        if (bytes.size() >= offset + head.size() + tail.size() &&
            bytes.compare(offset, head.size(), head) == 0 &&
            bytes.compare(bytes.size() - tail.size(), tail.size(), tail) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no tailer from byte " << offset << " of " << bytes.size();
    }
    // The 32-bit word at byte `offset` of `bytes`, in machine order.
    static int32_t word_at(const std::string& bytes, size_t offset) {
        int32_t w = 0;
        if (offset + 4 <= bytes.size()) std::memcpy(&w, bytes.data() + offset, 4);
        return w;
    }
};

}  // namespace kavo_test
