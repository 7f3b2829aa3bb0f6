// Fixture of the detection and dispatch tests: a folder of small files, the driver run on one of
// them with a recording translator standing in for the formats the test makes available.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/tranauto.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

// What the recording translator was given.
struct translation_seen {
    bool called = false;
    int16_t code = 0;
    std::string companion;
    bool files[MAX_FORMAT_COMPANIONS] = {};
    bool input_open = false;
    std::string out_path;
};
inline translation_seen seen;

inline int recording_translator(import_job& job) {
    seen.called = true;
    seen.code = job.code;
    seen.companion = job.companion;
    for (int i = 0; i < MAX_FORMAT_COMPANIONS; ++i) seen.files[i] = job.format_files[i] != nullptr;
    seen.input_open = job.input != nullptr;
    seen.out_path = job.out_path;
    // Two points of samples and an axis, so that the output stage has a data set to write.
    const float samples[2] = {1.0f, 2.0f};
    job.header->points[0] = 2;
    job.header->sweep_width[0] = 1000.0f;
    job.header->frequency[0] = 100.0f;
    std::fwrite(samples, sizeof(float), 2, job.temp1);
    std::fwrite(samples, sizeof(float), 2, job.temp2);
    return 1;
}

class DetectTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directory(path("tmp"));
        std::filesystem::create_directory(path("out"));
        temp_path = path("tmp") + "/KAVOFILE.TMP";
        seen = translation_seen{};
        set_test_format({});
        set_ImportAskNoQuestions(1);
    }
    void TearDown() override {
        set_test_format({});
        set_ImportAskNoQuestions(0);
        TempDirTest::TearDown();
    }

    // Every format code counts as translatable, by the recording translator.
    void all_formats_available() { set_test_format({CODE_NTDEX, recording_translator, CODE_SIEMENS_RDA}); }

    // The driver on `input` (a name in the test folder), output "$x" in folder out.
    int16_t import(const std::string& input, const char* keyword = "") {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "untouched";
        std::snprintf(in, sizeof in, "%s", path(input).c_str());
        std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
        translated = {};
        int16_t code = cdff_main_giving(nullptr, in, out, temp_path.c_str(), keyword, msg, 1, 0, translated);
        out_path = out;
        message = msg;
        return code;
    }

    // Writes `bytes` to each of `names` in the test folder (folders are made as needed).
    void files(std::initializer_list<std::string> names, const std::string& bytes = "x") {
        for (const auto& name : names) {
            std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
            write_file_bytes(path(name), bytes);
        }
    }

    std::string start(const std::string& input, int code) const {
        return "Starting translation for " + path(input) + " " + find_import_format(code)->message_ending;
    }

    std::string temp_path, out_path, message;
    // What the last import's translation left.
    translation_result translated;
};

// `n` bytes beginning with `head`, the rest zero.
inline std::string bytes_of(std::initializer_list<unsigned char> head, size_t n) {
    std::string s(head.begin(), head.end());
    s.resize(std::max(n, s.size()), '\0');
    return s;
}

}  // namespace kavo_test
