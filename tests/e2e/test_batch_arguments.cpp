// Absurd words of commands that take numbers, met in a batch run: the run stops at the line with
// exit status 1 and the reason on stderr, and leaves every file as it was.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "shell/absurd_arguments.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;

// The files in the test's folder (the program's own folders left out) and their bytes, the run's
// stderr left out.
std::map<std::string, std::string> files_in(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "stderr.txt")
            files[entry.path().filename().string()] = kavo_test::read_file_bytes(entry.path().string());
    return files;
}

TEST_F(BatchRuns, AbsurdArgumentsStopTheRunAndChangeNothing) {
    const std::string data = path("set.dat");
    const std::string bytes = kavo_test::absurd_arguments_file();
    kavo_test::write_file_bytes(data, bytes);
    const std::string macro = path("run.mac");
    const std::string saved = path("after.dat");
    for (const kavo_test::absurd_argument& c : kavo_test::absurd_arguments()) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "GA " + data + ","};
        lines.insert(lines.end(), c.before.begin(), c.before.end());
        lines.push_back(c.statement ? c.line : c.line + ",");
        const size_t refused_at = lines.size();
        // The save after it shows whether the run went on.
        lines.push_back("SA " + saved + ",");
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        kavo_test::write_file_bytes(macro, text);
        const std::map<std::string, std::string> before = files_in(dir());

        const kavo_test::run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, 1);
        const std::string said = "kavo: " + macro + ":" + std::to_string(refused_at) + ": " + c.reason;
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), said), r.lines.end())
            << said << "\n"
            << ::testing::PrintToString(r.lines);
        EXPECT_EQ(kavo_test::read_file_bytes(data), bytes) << "File A";
        EXPECT_TRUE(files_in(dir()) == before) << "a file written or changed";
    }
}

}  // namespace
