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
    // within its step, so the third pass finds the walk ended: FF fails there with its line and
    // the run stops before the work; and a loop of the passes the walk needs.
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
        EXPECT_EQ(said(walked, "FindFile: the walk has no more files."), loop != "LOOP 2 3")
            << ::testing::PrintToString(walked.lines);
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

// A loop over a walk, whatever its count, and a GOTO loop: the walk's end fails FF, so the run
// ends there; every result in _Target is its entry's work done once, and no source - neither an
// entry nor the file the macro named before the walk - is written. Walks of 0 to 3 entries, LOOP
// counts below, equal to and above the entries.
TEST_F(FindWalkReal, ALoopOverAWalkEndsWithItAndLeavesEverySourceAsItWas) {
    const std::vector<std::string> names{"e1.dat", "e2.dat", "e3.dat"};
    std::vector<fcomplex> points = example_fid::points();
    for (size_t n = 0; n <= names.size(); ++n) {
        const fs::path folder = dir() / ("w" + std::to_string(n));
        fs::create_directories(folder);
        for (size_t k = 0; k < n; ++k) {
            headerA = example_fid::header();
            std::vector<fcomplex> scaled = points;
            for (fcomplex& p : scaled) p = p * float(k + 1);
            ASSERT_EQ(FileWrite(nullptr, (folder / names[k]).c_str(), scaled.data()), 1);
        }
    }
    headerA = cdff_header{};
    kavo_test::write_file_bytes(path("imports.ini"), "");
    // Each entry's work done once, alone.
    std::vector<std::string> alone_lines;
    for (const std::string& name : names)
        alone_lines.insert(alone_lines.end(), {"GA " + (dir() / "w3" / name).string() + ",", "EM 1,",
                                               "SA " + path("alone_" + name) + ","});
    const kavo_test::run_result alone = run_macro_lines(alone_lines);
    ASSERT_EQ(alone.code, 0) << ::testing::PrintToString(alone.lines);

    const auto bytes_of = [](const fs::path& folder) {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) all.push_back(kavo_test::read_file_bytes(entry.path().string()));
        std::sort(all.begin(), all.end());
        return all;
    };
    for (size_t n = 0; n <= names.size(); ++n) {
        const fs::path folder = dir() / ("w" + std::to_string(n));
        std::vector<std::string> loops;
        for (const size_t count : {n - 1, n, n + 1})
            if (count >= 1 && count <= n + 1) loops.push_back("LOOP " + std::to_string(count) + " 3");
        loops.push_back("GOTO");
        for (const std::string& loop : loops) {
            SCOPED_TRACE(folder.filename().string() + ", " + loop);
            fs::remove_all(folder / "_Target");
            const std::vector<std::string> sources = bytes_of(folder);
            const std::string named = kavo_test::read_file_bytes(fid_);
            const std::string ff = "FF " + folder.string() + " * *,";
            const bool go_to = loop == "GOTO";
            const kavo_test::run_result walked =
                go_to ? run_macro_lines({"GA " + fid_ + ",", ":top", ff, "EM 1,", "SA,", "GOTO top"})
                      : run_macro_lines({"GA " + fid_ + ",", loop, ff, "EM 1,", "SA,"});
            const size_t count = go_to ? n + 1 : std::stoul(loop.substr(5));
            const bool ends_the_walk = count > n;
            EXPECT_EQ(walked.code, ends_the_walk ? 1 : 0) << ::testing::PrintToString(walked.lines);
            EXPECT_EQ(std::count_if(walked.lines.begin(), walked.lines.end(),
                                    [](const std::string& l) {
                                        return l.find("FindFile: the walk has no more files.") !=
                                               std::string::npos;
                                    }),
                      ends_the_walk ? 1 : 0)
                << ::testing::PrintToString(walked.lines);
            EXPECT_EQ(bytes_of(folder), sources) << "an entry of the walk was written";
            EXPECT_EQ(kavo_test::read_file_bytes(fid_), named)
                << "the file named before the walk was written";
            std::vector<std::string> results, expected;
            if (fs::exists(folder / "_Target"))
                for (const auto& entry : fs::directory_iterator(folder / "_Target"))
                    results.push_back(entry.path().filename().string());
            std::sort(results.begin(), results.end());
            for (size_t k = 0; k < std::min(count, n); ++k) expected.push_back("$" + names[k]);
            EXPECT_EQ(results, expected);
            for (size_t k = 0; k < std::min(count, n); ++k) {
                SCOPED_TRACE(names[k]);
                const kavo_test::set_as_read once = kavo_test::read_set_back(path("alone_" + names[k]));
                ASSERT_FALSE(once.points.empty());
                EXPECT_TRUE(kavo_test::read_set_back((folder / "_Target" / ("$" + names[k])).string()) ==
                            once)
                    << "the result is not its entry's work done once";
            }
        }
    }
}

}  // namespace
