// A host may call the library from any of its threads: sample sets of different formats converted
// one after the other, each on a thread of its own, give the same files, byte for byte, as each
// converted alone in a process that has converted nothing before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "library_fixture.h"

namespace fs = std::filesystem;

namespace {

class LibraryThreads : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        std::string why;
        library_ = kavo_test::loaded_library(&why);
        ASSERT_NE(library_, nullptr) << why;
        library_->ask_no_questions(0);
        library_->invert_ri(0);
    }

    // The output's path, or empty when the conversion failed.
    std::string convert(const std::string& input, const std::string& folder) {
        fs::create_directories(path(folder));
        const auto result = LibraryTest::convert(*library_, input, folder + "/given.cdf", "");
        return result.code ? result.out_path : std::string();
    }

    std::string convert_alone(const std::string& input, const std::string& folder) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(convert(input, folder).empty() ? 1 : 0);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status))
            return {};
        for (const auto& entry : fs::directory_iterator(path(folder))) return entry.path().string();
        return {};
    }

    const kavo_test::library_entries* library_ = nullptr;
};

TEST_F(LibraryThreads, ConversionsInTurnOnTwoThreadsGiveWhatEachGivesAlone) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path data = kavo_test::testdata_dir();
    const std::vector<fs::path> inputs = {
        data / "spc/cheminfo-NMR_FID.SPC", data / "varian/cheminfo-1H.fid/fid", data / "jcamp/aspirin-1h.dx",
        data / "bruker/aspirin-1h/1/fid",  data / "spc/cheminfo-m_evenz.spc",
    };
    std::vector<std::string> alone;
    for (size_t i = 0; i < inputs.size(); ++i)
        alone.push_back(convert_alone(inputs[i].string(), "alone" + std::to_string(i)));
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].string());
        ASSERT_FALSE(alone[i].empty());
        std::string in_turn;
        std::thread([&] { in_turn = convert(inputs[i].string(), "in_turn" + std::to_string(i)); }).join();
        ASSERT_FALSE(in_turn.empty());
        EXPECT_EQ(fs::path(in_turn).filename(), fs::path(alone[i]).filename());
        EXPECT_TRUE(kavo_test::read_file_bytes(in_turn) == kavo_test::read_file_bytes(alone[i]));
    }
}

}  // namespace
