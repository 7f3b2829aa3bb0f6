// The fixture of the transposes and the symmetrisation: data sets in memory at every level, 2D
// native files read as File A at level 0, and the slices of a file as written.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/array.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "processing/transpose.h"
#include "test_edit_fixture.h"

namespace kavo_test {

class TransposeTest : public EditTest {
   protected:
    void TearDown() override {
        if (fileC_open) close_fileC(nullptr, -1).result();
        fileC_name[0] = fileC_title[0] = fileA_name[0] = fileA_title[0] = '\0';
        EditTest::TearDown();
    }

    // Writes a 2D native file of n1 points and n2 slices (point j of slice k from `fill`) and
    // opens it as File A at arrayed level 0.
    std::string open_2D_file(const char* name, long n1, long n2, point_filler fill, const char* type = "1D") {
        make(LEVEL_COMPLEX, n1, n2, 1, 1, fill);
        headerA.set_process_type(type);
        headerA.sweep_width[0] = 1000.0f;
        headerA.sweep_width[1] = 500.0f;
        const std::string file = path(name);
        EXPECT_EQ(write_MD_file(nullptr, file.c_str()), 1);
        release();
        headerA = cdff_header{};
        EXPECT_EQ(FileRead(nullptr, file.c_str()), 1);
        remember_file_A_name(file.c_str());
        if (get_arrayed_level() != LEVEL_NONE) {
            EXPECT_TRUE(exit_arrayed_mode(nullptr).ok());
        }
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        data_modified = 0;
        services().reset();
        return file;
    }

    // The slices of the native file at `file`, and its header in `record`.
    static std::vector<row_values> file_slices(const std::string& file, cdff_header* record = nullptr) {
        cdff_header h;
        std::vector<row_values> out;
        std::FILE* stream = open_slices(file.c_str(), h);
        if (!stream) return out;
        for (long k = 0; k < long(h.points[1]); ++k) {
            row_values row(size_t(h.points[0]));
            if (!read_slice(stream, row.data(), h)) break;
            out.push_back(row);
        }
        std::fclose(stream);
        if (record) *record = h;
        return out;
    }

    // As a running macro that named its output file.
    void macro_output(const std::string& file) {
        macro_running = 1;
        std::snprintf(fileC_name, sizeof fileC_name, "%s", file.c_str());
    }
};

// Point j of slice k: (10 k + j, -(10 k + j) - 0.5).
inline fcomplex numbered(long j, const row_position& at) {
    const float v = 10.0f * float(at.slice) + float(j);
    return {v, -v - 0.5f};
}

}  // namespace kavo_test
