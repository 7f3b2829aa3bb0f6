// Fixture of the import command tests: a data folder, an import folder, the temporary folder, and
// a translator standing in for the formats the tests name by keyword.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "import/import_command.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/tranauto.h"
#include "native_fixture.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

using points = std::vector<std::complex<float>>;

// The rows the stand-in translator writes: two slices of two points.
inline const points translated_rows{{1, 10}, {2, 20}, {3, 30}, {4, 40}};

inline int rows_translator(import_job& job) {
    for (const auto& p : translated_rows) {
        float re = p.real(), im = p.imag();
        std::fwrite(&re, sizeof re, 1, job.temp1);
        std::fwrite(&im, sizeof im, 1, job.temp2);
    }
    job.header->points[0] = 2;
    job.header->points[1] = 2;
    job.header->sweep_width[0] = 1000.0f;  // the axis a translator found
    job.header->frequency[0] = 100.0f;
    job.header->domain[0] = 0;
    return 1;
}

class ImportCommandTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* folder : {"data", "import", "tmp", "elsewhere"})
            std::filesystem::create_directory(path(folder));
        std::snprintf(data_dir, PATH_SIZE, "%s/", path("data").c_str());
        std::snprintf(import_dir, PATH_SIZE, "%s/", path("import").c_str());
        std::snprintf(temp_file_path, PATH_SIZE, "%s/KAVOFILE.TMP", path("tmp").c_str());
        register_import_road();
        set_test_format({CODE_BRUKERASPECT, rows_translator, CODE_TOPSPIN});
        reset_state();
    }
    void TearDown() override {
        reset_state();
        set_import_reader(nullptr);
        set_test_format({});
        TempDirTest::TearDown();
    }
    void reset_state() {
        link_running = macro_running = 0;
        expert_mode = 0;
        set_no_overwrite(0);
        set_debug_messages(0);
        set_import_out_dir("");
        set_import_output_kept(1);
        set_BRUKER_ASPECT_RI(0);
        set_BRUKER_XWIN_RI(0);
        set_BRUKER_UNIX_BS(0);
        set_ImportAskNoQuestions(0);
        import_file_name[0] = import_file_title[0] = '\0';
        fileA_name[0] = fileA_title[0] = '\0';
        data_modified = 0;
    }

    // IM with the words of `line` after the command word.
    int im(const std::string& line) {
        command = "IM " + line;
        set_command_tokens(command.data());
        next_command_token(ARG_SEPARATORS);
        last = import_command(nullptr, "IM");
        return last.result();
    }
    void answer_dialog(const std::string& file) { services().file_dialog_answers.push_back({file}); }

    // Every slice of File A, read through the slice access.
    points file_A_points() {
        points all;
        for (long i = 0; i < headerA.points[1]; ++i) {
            if (!Set_sliceA(i)) return {};
            all.insert(all.end(), show.cvNMRdata, show.cvNMRdata + headerA.points[0]);
        }
        return all;
    }

    std::string command;
    outcome last;  // of the last im()
};

// A native file of two slices of two points with the given samples (type 1).
inline native_file native_rows(const points& rows) {
    native_file f(256, 2, 2);
    for (size_t r = 0; r < 2; ++r)
        f.add_float_row(
            {rows[2 * r].real(), rows[2 * r].imag(), rows[2 * r + 1].real(), rows[2 * r + 1].imag()});
    return f;
}

}  // namespace kavo_test
