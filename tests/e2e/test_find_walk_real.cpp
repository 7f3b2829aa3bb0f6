// The FindFile walk over a copy of the shared Bruker coffee project (experiments 20 and 99999
// hold a fid, 23 a ser and no fid) with the work of a loop after each step: every result in
// _Target is what the same work makes of its experiment alone, and an entry the walk cannot open
// is passed over by name, never worked on as if it were the set before it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class FindWalkReal : public kavo_test::BatchRunsOnSets {
   protected:
    kavo_test::run_result run_macro_lines(const std::vector<std::string>& lines) {
        return run_lines(lines, {"-i", path("imports.ini")});
    }
};

TEST_F(FindWalkReal, EachResultIsItsOwnExperimentsWorkOrTheRunNamesTheEntry) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path project = dir() / "coffee";
    fs::copy(kavo_test::testdata_dir() / "bruker/coffee", project, fs::copy_options::recursive);
    fs::create_directories(path("kept"));
    kavo_test::write_file_bytes(path("imports.ini"), "DEFAULT_IMPORT_OUT_DIR=" + path("kept") + "\n");

    // Each experiment alone, through the same work.
    std::vector<std::string> experiments{"20", "99999"};
    for (const std::string& e : experiments) {
        const kavo_test::run_result alone =
            run_macro_lines({"IM " + (project / e / "fid").string() + ",", "EM 1,",
                             "SA " + path("alone_" + e + ".dat") + ","});
        ASSERT_EQ(alone.code, 0) << ::testing::PrintToString(alone.lines);
    }

    // The walk, one pass of the loop for each entry as a user counts them: 23 is passed over
    // within its step, so the third pass finds the walk ended and its work has no set of the walk
    // (the save has no name to go to and stops the run); and a loop of the passes the walk needs.
    const auto said = [](const kavo_test::run_result& r, const std::string& text) {
        return std::any_of(r.lines.begin(), r.lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    for (const std::string loop : {"LOOP 3 3", "LOOP 2 3"}) {
        SCOPED_TRACE(loop);
        fs::remove_all(project / "_Target");
        const kavo_test::run_result walked =
            run_macro_lines({loop, "FF " + project.string() + " * *,", "EM 1,", "SA,"});
        EXPECT_EQ(walked.code, loop == "LOOP 2 3" ? 0 : 1) << ::testing::PrintToString(walked.lines);
        EXPECT_TRUE(said(walked, "FindFile: " + (project / "23").string() + " holds no fid; passed over."))
            << ::testing::PrintToString(walked.lines);
        std::vector<std::string> results;
        for (const auto& entry : fs::directory_iterator(project / "_Target"))
            results.push_back(entry.path().filename().string());
        std::sort(results.begin(), results.end());
        EXPECT_EQ(results, (std::vector<std::string>{"$$coffee_20", "$$coffee_99999"}));
        for (const std::string& e : experiments) {
            SCOPED_TRACE("experiment " + e);
            const kavo_test::set_as_read alone = kavo_test::read_set_back(path("alone_" + e + ".dat"));
            ASSERT_FALSE(alone.points.empty());
            EXPECT_TRUE(kavo_test::read_set_back((project / "_Target" / ("$$coffee_" + e)).string()) == alone)
                << "the walk's result is not the experiment's own";
        }
    }

    // An entry that cannot be read ends the run, naming it; the results before it stand.
    fs::remove_all(project / "_Target");
    kavo_test::write_file_bytes((project / "21").string(),
                                kavo_test::native_file(256, 8, 1).bytes().substr(0, 24));
    const kavo_test::run_result failed =
        run_macro_lines({"LOOP 3 3", "FF " + project.string() + " * *,", "EM 1,", "SA,"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(said(failed, "FF: " + (project / "21").string() + " could not be opened; the walk ends."))
        << ::testing::PrintToString(failed.lines);
    EXPECT_TRUE(kavo_test::read_set_back((project / "_Target" / "$$coffee_20").string()) ==
                kavo_test::read_set_back(path("alone_20.dat")));
    EXPECT_FALSE(fs::exists(project / "_Target" / "$$coffee_99999"));
}

}  // namespace
