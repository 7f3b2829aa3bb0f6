// Shared fixture of the slice, arrayed-level and file-opening tests: a fresh data set and
// builders of small native files of every header type.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/file.h"
#include "data/subroutine_state.h"
#include "file_fixture.h"

namespace kavo_test {

class SliceTest : public FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        expert_mode = 0;
        data_modified = 0;
        fileA_title[0] = '\0';
    }

    // A native file `name` of header type 1, 2 or 3 holding p2 x p3 x p4 numbered slices of
    // `points` points (type 3 also carries `process_type`). The data set is left empty.
    std::string write_native(const std::string& name, int type, int points, int p2, int p3 = 1, int p4 = 1,
                             const char* process_type = "1D") {
        const std::string file = path(name);
        if (type == 3) {
            const int level = p4 > 1 ? LEVEL_4D : p3 > 1 ? LEVEL_3D : LEVEL_COMPLEX;
            make_arrayed(level, points, p2, p3, p4);
            headerA.set_process_type(process_type);
            const int kept = get_header_type();
            set_header_type(3);
            EXPECT_EQ(write_MD_file(nullptr, file.c_str()), 1);
            set_header_type(kept);
        } else {
            const int dims = p4 > 1 ? 4 : p3 > 1 ? 3 : p2 > 1 ? 2 : 1;
            native_file_builder b(type, points);
            b.word(2, dims).group(2, 0, p2);
            if (type == 2) b.group(3, 0, p3).group(4, 0, p4);
            b.numbered_slices(p2 * p3 * p4).write(file);
        }
        free_all_tables();
        headerA = cdff_header{};
        set_arrayed_level(LEVEL_NONE);
        services().reset();
        return file;
    }

    // Reads `file` as File A, as the open routines do.
    void open_as_fileA(const std::string& file) {
        ASSERT_TRUE(FileRead(nullptr, file.c_str()));
        std::snprintf(fileA_name, sizeof fileA_name, "%s", file.c_str());
        services().reset();
    }
};

}  // namespace kavo_test
