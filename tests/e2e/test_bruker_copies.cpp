// A raw Bruker 2D experiment read from a copy whose folder has a word for its name ("cosy",
// "hsqc"), as deposits and copies name them: the batch run imports the same set, and the shipped
// macro makes the same spectrum, as from the experiment's numbered folder; a macro of another
// scheme is refused on both. Every shared raw 2D set is among them, and sets written from the
// instrument's documented row order for the phase-sensitive schemes, which come out mirrored in
// F1 when the sine rows of a pair keep their sign.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "support/raw_2d_sets.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::raw_scheme;
using kavo_test::raw_vendor;

struct copied_set {
    std::string name;         // for the trace
    fs::path experiment;      // the experiment folder as the instrument wrote it
    std::string number;       // the name of its numbered folder
    std::string word;         // the name of its copy
    const char* macro;        // the scheme's shipped macro, or null where none fits (a series)
    const char* wrong_macro;  // a shipped macro of another scheme
    std::string refusal;      // the start of that macro's refusal
};

std::string shipped(const char* macro) {
    return std::string(KAVO_SOURCE_DIR "/MAC/") + macro;
}

class BrukerCopies : public kavo_test::BatchRunsOnSets {
   protected:
    // Runs the macro lines with the imports kept in kept/; its exit status and the program's lines.
    kavo_test::run_result run_macro_lines(const std::vector<std::string>& lines) {
        return run_lines(lines, {"-i", path("imports.ini")});
    }

    void SetUp() override {
        BatchRunsOnSets::SetUp();
        fs::create_directories(path("kept"));
        kavo_test::write_file_bytes(path("imports.ini"), "DEFAULT_IMPORT_OUT_DIR=" + path("kept") + "\n");
    }
};

TEST_F(BrukerCopies, AnExperimentReadsTheSameWhateverItsFolderIsCalled) {
    std::vector<copied_set> sets;
    // Written from the instrument's row order (tests/support/raw_2d_sets.cpp): the schemes whose
    // rows are pairs, and the QF magnitude set.
    const struct {
        raw_scheme scheme;
        const char* word;
        const char* macro;
        const char* wrong;
        const char* refusal;
    } written[] = {
        {raw_scheme::states_tppi, "ts2d", "2d_states_tppi.mac", "2d_echo_antiecho.mac",
         "This macro is for 2D_ECHOANTIECHO or 2D_HYPERCOMPLEX sets, and the set in memory is "
         "2D_STATESTPPI."},
        {raw_scheme::states, "hsqc", "2d_states.mac", "2d_tppi.mac",
         "This macro is for 2D_TPPI sets, and the set in memory is 2D_HYPERCOMPLEX."},
        {raw_scheme::echo_antiecho, "hsqcetgp", "2d_echo_antiecho.mac", "2d_states.mac",
         "This macro is for 2D_HYPERCOMPLEX sets, and the set in memory is 2D_ECHOANTIECHO."},
        {raw_scheme::magnitude, "cosy", "2d_magnitude.mac", "2d_states_tppi.mac",
         "This macro is for 2D_STATESTPPI or 2D_HYPERCOMPLEX sets, and the set in memory is 2D_MAGNITUDE."},
    };
    for (const auto& w : written) {
        const fs::path folder = dir() / "written" / kavo_test::scheme_name(w.scheme);
        const fs::path ser = kavo_test::write_raw_2d_set(
            folder, kavo_test::typical_raw_set(w.scheme, raw_vendor::bruker, true));
        sets.push_back(
            {kavo_test::scheme_name(w.scheme), ser.parent_path(), "1", w.word, w.macro, w.wrong, w.refusal});
    }
    if (kavo_test::testdata_dir().empty()) {
        std::cout << "[  SKIPPED ] the shared test data are absent: only the written sets are read\n";
    } else {
        const fs::path shared = kavo_test::testdata_dir() / "bruker";
        sets.push_back({"coffee 23 (J-resolved)", shared / "coffee/23", "23", "jres", "2d_jres.mac",
                        "2d_states.mac",
                        "This macro is for 2D_HYPERCOMPLEX sets, and the set in memory is 2D_MAGNITUDE."});
        sets.push_back({"cyclosporin COSY", shared / "cyclosporin_cosy/cyclosporin_cosy/1", "1", "cosy",
                        "2d_magnitude.mac", "2d_tppi.mac",
                        "This macro is for 2D_TPPI sets, and the set in memory is 2D_MAGNITUDE."});
        // A series of 1D acquisitions: no 2D macro is its, and the magnitude macro says why.
        sets.push_back({"inversion recovery series", shared / "inversionRecovery2D/inversionRecovery2D/1",
                        "1", "t1series", nullptr, "2d_magnitude.mac",
                        "This macro works on a raw 2D acquisition, and the set in memory is a series of 1D "
                        "acquisitions (its rows have a delay list)."});
    }

    int n = 0;
    for (const copied_set& s : sets) {
        SCOPED_TRACE(s.name);
        // Both copies in one data set folder: the imports are $<data set>_<folder name>.
        const fs::path data_set = dir() / "copies" / std::to_string(++n) / "deposit";
        struct road {
            std::string folder;
            kavo_test::set_as_read imported, result;
        } roads[] = {{s.number, {}, {}}, {s.word, {}, {}}};
        for (road& r : roads) {
            SCOPED_TRACE("folder " + r.folder);
            const fs::path experiment = data_set / r.folder;
            fs::create_directories(experiment);
            fs::copy(s.experiment, experiment, fs::copy_options::recursive);
            const std::string ser = (experiment / "ser").string();
            const std::string kept = path("kept/$deposit_" + r.folder);
            const std::string result = path("result.dat");
            fs::remove(result);
            std::vector<std::string> lines{"IM " + ser + ","};
            if (s.macro) lines.insert(lines.end(), {"RU " + shipped(s.macro) + ",", "SA " + result + ","});
            const kavo_test::run_result ran = run_macro_lines(lines);
            ASSERT_EQ(ran.code, 0) << ::testing::PrintToString(ran.lines);
            r.imported = kavo_test::read_set_back(kept);
            ASSERT_GT(r.imported.points.size(), 0u) << kept;
            EXPECT_EQ(r.imported.header.points[1] > 1, true);
            if (s.macro) {
                r.result = kavo_test::read_set_back(result);
                EXPECT_EQ(r.result.header.domain[1], 1) << "F1 transformed";
            }
            const std::string imported_bytes = kavo_test::read_file_bytes(kept);

            // The macro of another scheme stops the run before anything changes.
            const kavo_test::run_result refused =
                run_macro_lines({"IM " + ser + ",", "RU " + shipped(s.wrong_macro) + ","});
            EXPECT_EQ(refused.code, 1);
            ASSERT_FALSE(refused.lines.empty());
            EXPECT_NE(refused.lines.front().find(s.refusal), std::string::npos) << refused.lines.front();

            // Named by its keyword, the TopSpin reader reads the set as detection chose it.
            fs::remove(kept);
            const kavo_test::run_result named = run_macro_lines({"IM -type TOPSPIN " + ser + ","});
            EXPECT_EQ(named.code, 0) << ::testing::PrintToString(named.lines);
            EXPECT_EQ(kavo_test::read_file_bytes(kept), imported_bytes);
        }
        // The import written from the word folder is the numbered folder's, byte for byte.
        EXPECT_EQ(kavo_test::read_file_bytes(path("kept/$deposit_" + s.word)),
                  kavo_test::read_file_bytes(path("kept/$deposit_" + s.number)));
        EXPECT_TRUE(roads[0].imported == roads[1].imported) << "the imported sets differ";
        EXPECT_TRUE(roads[0].result == roads[1].result) << "the spectra the macro made differ";
    }
}

}  // namespace
