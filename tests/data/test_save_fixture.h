// Saving tests: a File A in the test's folder, which is also the data folder, and the state the
// savers read (walk, stepping, macro naming) reset.
#pragma once

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/path_util.h"
#include "data/save.h"
#include "test_tailer_fixture.h"

namespace kavo_test {

class SaveTest : public TailerTest {
   private:
    std::string kept_data_dir_;

   protected:
    using rows_t = std::vector<std::vector<std::complex<float>>>;

    void SetUp() override {
        TailerTest::SetUp();
        set_in_find(0);
        set_find_target_dir("");
        kept_data_dir_ = data_dir;
        std::snprintf(data_dir, PATH_SIZE, "%s", path("").c_str());
        fileA_title[0] = fileB_name[0] = fileB_title[0] = '\0';
    }
    void TearDown() override {
        set_in_find(0);
        macro_running = link_running = 0;
        std::snprintf(data_dir, PATH_SIZE, "%s", kept_data_dir_.c_str());
        TailerTest::TearDown();
    }

    // Runs a saving command handler with `words` after the command word.
    static int run(command_handler handler, const char* words) {
        static char line[512];
        std::snprintf(line, sizeof line, "%s", words);
        set_command_tokens(line);
        return handler(nullptr, "SA").result();
    }

    static void answer_dialog(const std::string& chosen) {
        services().file_dialog_answers.push_back({chosen, 0});
    }
    static size_t dialogs() { return services().file_dialogs.size(); }
    static bool shown(const std::string& text) {
        for (const auto& t : services().box_texts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    // The slices of the native file `file`, and its header.
    static rows_t slices_of(const std::string& file, cdff_header* header = nullptr) {
        rows_t rows;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) return rows;
        cdff_header layout;
        const int type = get_file_header_type(f);
        if (type && read_header_record(f, type, layout) &&
            std::fseek(f, get_data_offset(layout), SEEK_SET) == 0) {
            if (header) *header = layout;
            std::vector<fcomplex> v(static_cast<size_t>(layout.points[0]));
            for (int r = 0; r < layout.points[1] && read_slice(f, v.data(), layout); ++r)
                rows.emplace_back(v.begin(), v.end());
        }
        std::fclose(f);
        return rows;
    }
    static rows_t numbered_rows(int count, int n) {
        rows_t rows;
        for (int s = 0; s < count; ++s) rows.push_back(numbered_row(s, n));
        return rows;
    }
    // Marks the current slice as processed in memory.
    static void process_current(float factor) {
        for (int k = 0; k < headerA.points[0]; ++k) show.cvNMRdata[k] *= factor;
        data_modified = 1;
    }
};

}  // namespace kavo_test
