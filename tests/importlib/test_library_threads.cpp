// A host may call the library from any of its threads: sample sets of different formats converted
// one after the other, each on a thread of its own, or at the same time on two threads, give the
// same files, byte for byte, as each converted alone in a process that has converted nothing
// before. Calls that overlap each give the library a temporary path in a folder of their own: the
// scratch files of a call have fixed names in that folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "library_fixture.h"
#include "support/child_process.h"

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
        if (child == 0) {
            kavo_test::child_watchdog(60);
            ::_exit(convert(input, folder).empty() ? 1 : 0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status))
            return {};
        for (const auto& entry : fs::directory_iterator(path(folder))) return entry.path().string();
        return {};
    }

    // Sample sets of five different formats.
    static std::vector<fs::path> shared_sets() {
        const fs::path data = kavo_test::testdata_dir();
        return {data / "spc/cheminfo-NMR_FID.SPC", data / "varian/cheminfo-1H.fid/fid",
                data / "jcamp/aspirin-1h.dx", data / "bruker/aspirin-1h/1/fid",
                data / "spc/cheminfo-m_evenz.spc"};
    }

    // Each input converted alone in a process of its own: the outputs' paths (empty for a failure).
    std::vector<std::string> converted_alone(const std::vector<fs::path>& inputs) {
        std::vector<std::string> alone;
        for (size_t i = 0; i < inputs.size(); ++i)
            alone.push_back(convert_alone(inputs[i].string(), "alone" + std::to_string(i)));
        return alone;
    }

    // One call as a host thread makes it: its own buffers and its own temporary folder, nothing of
    // the fixture's (whose stderr capture is not for threads). The output's path, or empty.
    std::string convert_on_this_thread(const std::string& input, const std::string& folder) {
        std::vector<char> in(512, '\0'), out(512, '\0'), message(611, '\0');
        input.copy(in.data(), 511);
        path(folder + "/given.cdf").copy(out.data(), 511);
        const std::string temp = path(folder + "/tmp") + "/KAVOFILE.TMP";
        const int16_t code =
            library_->convert(nullptr, in.data(), out.data(), temp.c_str(), 0, "", message.data(), 1, 0);
        return code ? std::string(out.data()) : std::string();
    }

    const kavo_test::library_entries* library_ = nullptr;
};

TEST_F(LibraryThreads, ConversionsInTurnOnTwoThreadsGiveWhatEachGivesAlone) {
    KAVO_REQUIRE_TESTDATA();
    const std::vector<fs::path> inputs = shared_sets();
    const std::vector<std::string> alone = converted_alone(inputs);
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

// Two conversions of different formats run at the same time, started together and each repeated,
// so that their translations overlap: nothing of one reaches the other's file.
TEST_F(LibraryThreads, ConversionsAtTheSameTimeOnTwoThreadsGiveWhatEachGivesAlone) {
    KAVO_REQUIRE_TESTDATA();
    const std::vector<fs::path> inputs = shared_sets();
    const std::vector<std::string> alone = converted_alone(inputs);
    constexpr int ROUNDS = 3;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const size_t pair[2] = {i, (i + 1) % inputs.size()};
        SCOPED_TRACE(inputs[pair[0]].string() + " beside " + inputs[pair[1]].string());
        std::array<std::vector<std::string>, 2> outputs;
        for (int side = 0; side < 2; ++side)
            for (int round = 0; round < ROUNDS; ++round)
                fs::create_directories(path("both" + std::to_string(i) + "_" + std::to_string(side) + "_" +
                                            std::to_string(round) + "/tmp"));
        std::latch start(2);
        auto run = [&](int side) {
            start.arrive_and_wait();
            for (int round = 0; round < ROUNDS; ++round)
                outputs[side].push_back(convert_on_this_thread(
                    inputs[pair[side]].string(),
                    "both" + std::to_string(i) + "_" + std::to_string(side) + "_" + std::to_string(round)));
        };
        std::thread first(run, 0), second(run, 1);
        first.join();
        second.join();
        for (int side = 0; side < 2; ++side)
            for (const std::string& out : outputs[side]) {
                ASSERT_FALSE(alone[pair[side]].empty());
                ASSERT_FALSE(out.empty());
                EXPECT_EQ(fs::path(out).filename(), fs::path(alone[pair[side]]).filename());
                EXPECT_TRUE(kavo_test::read_file_bytes(out) == kavo_test::read_file_bytes(alone[pair[side]]));
            }
    }
}

}  // namespace
