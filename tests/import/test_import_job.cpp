// One translation leaves nothing behind for the next: sample sets of different formats translated
// one after the other in this process give the same native files, byte for byte, as each
// translated alone in a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class ImportJob : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(path("tmp"));
        set_ImportAskNoQuestions(1);
    }
    void TearDown() override {
        set_ImportAskNoQuestions(0);
        TempDirTest::TearDown();
    }

    // Translates `input` into a folder of its own named `folder`; the output's path, or empty.
    std::string translate(const std::string& input, const std::string& folder) {
        fs::create_directories(path(folder));
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
        std::snprintf(in, sizeof in, "%s", input.c_str());
        std::snprintf(out, sizeof out, "%s", path(folder + "/$x").c_str());
        const std::string temp = path("tmp") + "/KAVOFILE.TMP";
        if (cdff_main(nullptr, in, out, temp.c_str(), 0, "", message, 1, 0) == 0) return {};
        return out;
    }

    // The same translation in a child process that has translated nothing before.
    std::string translate_alone(const std::string& input, const std::string& folder) {
        const pid_t child = ::fork();
        if (child == 0) {
            kavo_test::child_watchdog(60);
            ::_exit(translate(input, folder).empty() ? 1 : 0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status))
            return {};
        for (const auto& entry : fs::directory_iterator(path(folder))) return entry.path().string();
        return {};
    }
};

TEST_F(ImportJob, TranslationsInTurnGiveWhatEachGivesAlone) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path data = kavo_test::testdata_dir();
    // Formats whose translators keep records of their files between their stages, in an order
    // that sends each after another of a different family, and then the first again.
    const std::vector<fs::path> inputs = {
        data / "spc/cheminfo-NMR_FID.SPC", data / "varian/cheminfo-1H.fid/fid",
        data / "jeol/fluorine.jdf",        data / "jcamp/aspirin-1h.dx",
        data / "bruker/aspirin-1h/1/fid",  data / "spc/cheminfo-m_evenz.spc",
        data / "mrs/siemens-SVS_30.rda",   data / "jcamp/compression-difdup.dx",
        data / "spc/cheminfo-NMR_FID.SPC",
    };
    // Every child starts from this process before it has translated anything.
    std::vector<std::string> alone;
    for (size_t i = 0; i < inputs.size(); ++i)
        alone.push_back(translate_alone(inputs[i].string(), "alone" + std::to_string(i)));
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].string());
        ASSERT_FALSE(alone[i].empty());
        const std::string in_turn = translate(inputs[i].string(), "in_turn" + std::to_string(i));
        ASSERT_FALSE(in_turn.empty());
        EXPECT_EQ(fs::path(in_turn).filename(), fs::path(alone[i]).filename());
        EXPECT_TRUE(kavo_test::read_file_bytes(in_turn) == kavo_test::read_file_bytes(alone[i]));
    }
}

}  // namespace
