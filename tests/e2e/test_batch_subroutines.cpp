// Sub-routines in batch runs: a key that cannot do its work stops the run, a sub-routine whose keys
// do not act on the display shown refuses to start, and Enter leaves no text for the next line.
// And a run ended by SIGTERM or SIGINT (a scheduler's time limit, Ctrl+C) removes its scratch folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch_fixture.h"
#include "data/dataset.h"
#include "data/file.h"
#include "example_fid.h"
#include "import/native_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;
using kavo_test::data_of;
using kavo_test::expect_said;
using kavo_test::run_result;
using kavo_test::said_at;
using kavo_test::stopped_at;
using kavo_test::work_case;
using kavo_test::write_file_bytes;

constexpr size_t POINT = 8;  // bytes of a complex point

class BatchSubroutines : public kavo_test::BatchRunsOnSets {
   protected:
    void run_cases(const std::vector<work_case>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const run_result r = run_lines(c.lines);
            EXPECT_EQ(r.code, c.code);
            expect_said(r.lines, c.said);
            if (c.check) c.check();
        }
    }
};

// ID's T puts the integrals on the clipboard, P prints them: a key that cannot do its work (T
// without integrals) stops the run there, as IL does; one that did it lets the run go on.
TEST_F(BatchSubroutines, IntegralKeysThatCannotActStopTheRun) {
    const std::string m = macro();
    const std::string none = "No Sub-Integrals defined yet.";
    const std::vector<work_case> cases = {
        {"T without integrals",
         {"GA " + fid_ + ",", "FT,", "ID,", "T,", "SA " + path("t.dat") + ","},
         1,
         {"kavo: Kavo: " + none + " -> OK", said_at(m, 6, "ID: the key T: " + none), stopped_at(m, 6, "T,")},
         [&] { EXPECT_FALSE(fs::exists(path("t.dat"))) << "the line after the failed key never ran"; }},
        {"P prints, and the run goes on",
         {"GA " + fid_ + ",", "FT,", "ID,", "P,", "SA " + path("p.dat") + ","},
         0,
         {"kavo: printed to *"},
         [&] { EXPECT_EQ(data_of(path("p.dat")).size(), 4096 * POINT); }},
    };
    run_cases(cases);
}

// The PPM lines are edited on the 2D display, the integrals and the DC offset on the 1D display:
// elsewhere their keys would not act, and the mode would only swallow the next line.
TEST_F(BatchSubroutines, ModesRefuseToStartWhereTheirKeysDoNotAct) {
    const std::string m = macro();
    const std::vector<work_case> cases = {
        {"LL on a 1D spectrum",
         {"GA " + fid_ + ",", "FT,", "LL,", "SA " + path("ll1.dat") + ","},
         1,
         {said_at(m, 5, "LL: PPM lines are edited on the 2D display (IP or CP) only."),
          stopped_at(m, 5, "LL")},
         [&] { EXPECT_FALSE(fs::exists(path("ll1.dat"))); }},
        {"LL on 1D with two lines after it",
         {"GA " + fid_ + ",", "LL,", "SA " + path("ll2.dat") + ",", "SA " + path("ll3.dat") + ","},
         1,
         {said_at(m, 4, "LL: PPM lines are edited on the 2D display (IP or CP) only."),
          stopped_at(m, 4, "LL")},
         [&] {
             EXPECT_FALSE(fs::exists(path("ll2.dat")));
             EXPECT_FALSE(fs::exists(path("ll3.dat")));
         }},
        {"ID over the 2D display",
         {"GA " + rows_ + ",", "IP,", "ID,", "SA " + path("id2.dat") + ","},
         1,
         {said_at(m, 5, "ID: integrals are made on the 1D display only (1D leaves the 2D display)."),
          stopped_at(m, 5, "ID")},
         [&] { EXPECT_FALSE(fs::exists(path("id2.dat"))); }},
        {"DC over the 2D display",
         {"GA " + rows_ + ",", "IP,", "DC,", "SA " + path("dc2.dat") + ","},
         1,
         {said_at(m, 5, "DC: the DC offset is set on the 1D display only (1D leaves the 2D display)."),
          stopped_at(m, 5, "DC")},
         [&] { EXPECT_FALSE(fs::exists(path("dc2.dat"))); }},
    };
    run_cases(cases);
}

// On the 2D display LL's keys act: a line of commands typed into it is none of its keys and stops
// the run; Enter leaves it and the next line runs as typed.
TEST_F(BatchSubroutines, PpmLinesOnThe2DDisplayTakeTheirKeysAndEnterLeavesThem) {
    const std::string m = macro();
    const std::vector<work_case> cases = {
        {"a command line typed into LL",
         {"GA " + rows_ + ",", "IP,", "LL,", "SA " + path("in-ll.dat") + ","},
         1,
         {said_at(m, 6, "PPM lines: the key S is not one of PPM lines's keys"),
          stopped_at(m, 6, "SA " + path("in-ll.dat") + ",")},
         [&] { EXPECT_FALSE(fs::exists(path("in-ll.dat"))); }},
        {"Enter leaves LL and the next line saves",
         {"GA " + rows_ + ",", "IP,", "LL,", "^M,", "SA " + path("after-ll.dat") + ","},
         0,
         {said_at(m, 7, "Slice 1 of 8 saved as a 1D file: *")},
         [&] { EXPECT_EQ(data_of(path("after-ll.dat")).size(), 256 * POINT); }},
    };
    run_cases(cases);
}

// PH starts only where the phase it finds can be applied; Enter leaves it with the phase applied
// (none was found here: the spectrum is saved as it was) and the next line runs.
TEST_F(BatchSubroutines, PhStartsWhereItsPhaseCanBeAppliedAndEnterLeavesIt) {
    const std::string m = macro();
    const std::vector<work_case> cases = {
        {"Enter leaves PH",
         {"GA " + fid_ + ",", "FT,", "SA " + path("before-ph.dat") + ",", "PH,", "^M,",
          "SA " + path("after-ph.dat") + ","},
         0,
         {},
         [&] {
             EXPECT_EQ(data_of(path("after-ph.dat")).size(), 4096 * POINT);
             EXPECT_EQ(data_of(path("after-ph.dat")), data_of(path("before-ph.dat")));
         }},
        {"PH at arrayed level 4D",
         {"GA " + rows_ + ",", "ARRAY 4D,", "PH,", "SA " + path("ph4.dat") + ","},
         1,
         {"kavo: Kavo: PH: Phase Correct is not supported with Arrayed mode level 4 -> OK",
          said_at(m, 5, "PH: Phase Correct is not supported with Arrayed mode level 4"),
          stopped_at(m, 5, "PH")},
         [&] { EXPECT_FALSE(fs::exists(path("ph4.dat"))); }},
    };
    run_cases(cases);
}

// A scheduler's time limit ends a run with SIGTERM, Ctrl+C with SIGINT: the run stops between two
// steps of its macro, removes its scratch folder and ends with 128 + the signal.
TEST_F(BatchSubroutines, TerminationSignalsRemoveTheScratchFolder) {
    const fs::path scratch_root = fs::path(dir()) / "tmp";
    const fs::path own = scratch_root / ("kavo-" + std::to_string(getuid()));
    write_file_bytes(macro(), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + fid_ +
                                  ",\nSET SLEEPTIME 20\nLOOP 1000000 1\nDO SLEEP\n");
    for (const int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        fs::remove_all(scratch_root);
        fs::create_directories(scratch_root);
        kavo_test::child_environment environment(
            {{"QT_QPA_PLATFORM", "offscreen"}, {"TMPDIR", scratch_root.string()}});
        kavo_test::child_run child{KAVO_PROGRAM, {"kavo", "-m", macro()},    "/dev/null", path("stderr.txt"),
                                   dir(),        kavo_test::WATCHDOG_SECONDS};
        const pid_t pid = kavo_test::start_child(child, environment);
        ASSERT_GT(pid, 0);
        // The run's folder is made at start-up, after the handlers are in place; the macro then
        // sleeps in its loop until the signal comes.
        const auto run_folder = [&] {
            std::error_code ec;
            if (!fs::is_directory(own, ec)) return fs::path();
            for (const auto& entry : fs::directory_iterator(own, ec))
                if (entry.path().filename().string().rfind("run-", 0) == 0) return entry.path();
            return fs::path();
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (run_folder().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const fs::path folder = run_folder();
        ASSERT_FALSE(folder.empty()) << "the run made no scratch folder";
        ASSERT_EQ(::kill(pid, signal_number), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
        EXPECT_FALSE(fs::exists(folder)) << folder;
    }
}

}  // namespace
