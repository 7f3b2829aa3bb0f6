// A file test with the tailer's and File C's state reset, and small helpers to make File A.
#pragma once

#include <string>

#include "data/file.h"
#include "data/filec.h"
#include "data/tailer.h"
#include "file_fixture.h"
#include "list_owners_fixture.h"

namespace kavo_test {

class TailerTest : public FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        install_recording_list_owners();
        auto_tailer_overwrite = 0;
        set_debug_messages(0);
        data_modified = 0;
        reset_fileC();
        fileC_name[0] = fileC_title[0] = '\0';
        headerC = cdff_header{};
    }
    void TearDown() override {
        reset_fileC();
        remove_list_owners();
        FileTest::TearDown();
    }

    // Fills the texts the tailer carries.
    static void describe(const char* name1 = "ethanol") {
        std::strcpy(headerA.user, "jd");
        std::strcpy(headerA.date, "2010-01-28");
        std::strcpy(headerA.name1, name1);
        std::strcpy(headerA.name2, "run 2");
        headerA.name3[0] = '\0';
        std::strcpy(headerA.comment, "in CDCl3");
        std::strcpy(headerA.formula, "C2H6O");
        std::strcpy(headerA.nucleus[0], "1H");
        std::strcpy(headerA.nucleus[1], "13C");
        headerA.nucleus[2][0] = headerA.nucleus[3][0] = '\0';
        std::strcpy(headerA.path, "/data/ethanol.dat");
    }

    // Writes a described data set of `slices` numbered slices of `points` points with header
    // `type` (and its tailer for types 1 and 2) as File A and reads it back at level 0.
    void make_fileA(const std::string& name, int type, int points, int slices) {
        set_header_type(type);
        make_complex_arrayed(points, slices);
        describe();
        headerA.tailer_flag = 1;
        ASSERT_EQ(write_MD_file(nullptr, path(name).c_str()), 1);
        free_all_tables();
        set_arrayed_level(LEVEL_NONE);
        ASSERT_TRUE(FileRead(nullptr, path(name).c_str()));
        std::snprintf(fileA_name, PATH_SIZE, "%s", path(name).c_str());
    }

    // The text of `bytes` from `offset` on.
    static std::string text_from(const std::string& bytes, size_t offset) {
        return offset <= bytes.size() ? bytes.substr(offset) : std::string();
    }
};

}  // namespace kavo_test
