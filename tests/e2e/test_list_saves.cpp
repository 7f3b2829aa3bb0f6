// A native file's lists belong to it: opening it and saving it again (under its name or another,
// after a command, after an undo) keeps every list section it holds, whether Auto Tailer Read is on
// or off; and the peaks picked on one set never travel to the next set read into File A.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "data/state.h"
#include "data/undo.h"
#include "road_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The text of a file's "##$<name>" section, first line to end line; empty when there is none.
std::string section_of(const std::string& bytes, const std::string& name) {
    const size_t start = bytes.find("##$" + name + "\r\n");
    if (start == std::string::npos) return {};
    const std::string end_line = "##$END_" + name + "\r\n";
    const size_t end = bytes.find(end_line, start);
    return end == std::string::npos ? std::string{} : bytes.substr(start, end + end_line.size() - start);
}

// The regions of an integral section, one "start-point start-ppm end-point end-ppm" a line: the
// values are worked out again from the data (a BC changes them), the regions are the user's.
std::string regions_of(const std::string& section) {
    std::istringstream in(section);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("##$ID", 0) != 0) continue;
        std::istringstream fields(line.substr(5));
        std::string start_point, start_ppm, end_point, end_ppm;
        fields >> start_point >> start_ppm >> end_point >> end_ppm;
        out += start_point + " " + start_ppm + " " + end_point + " " + end_ppm + "\n";
    }
    return out;
}

struct sections {
    std::string peaks, integrals;  // the peak section as written, the integral regions
};

sections sections_of(const std::string& path) {
    const std::string bytes = kavo_test::read_file_bytes(path);
    return {section_of(bytes, "PEAKLIST"), regions_of(section_of(bytes, "INTEGRALS"))};
}

class ListSaves : public kavo_test::RoadTest {
   protected:
    void TearDown() override {
        auto_tailer_read = 0;
        clear_peak_list();
        kavo_test::RoadTest::TearDown();
    }

    // The FID of `set` transformed, phased and picked, with two integral regions when asked,
    // saved as DATA/<name>; the sections the file holds.
    sections make_file(const std::string& set, const std::string& name, bool integrals) {
        const fs::path fid = fs::canonical(kavo_test::testdata_dir() / set / "fid");
        std::vector<std::string> lines{"KAVOMACRO",
                                       "SET TWO_LETTERED_COMMANDS OFF",
                                       "IM " + fid.string() + ",",
                                       "EM 0.3,",
                                       "FT,",
                                       "AP,",
                                       "PP,",
                                       "SET Integral clear"};
        if (integrals) lines.insert(lines.end(), {"SET Integral 3 2", "SET Integral 8 7"});
        lines.push_back("SB " + path("DATA/" + name) + ",");
        EXPECT_TRUE(run_macro(write_macro("make.mac", lines)));
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        return sections_of(path("DATA/" + name));
    }

    bool run(const std::vector<std::string>& lines, std::string& said) {
        clear_peak_list();
        return run_lines(lines, said);
    }
};

TEST_F(ListSaves, ReSavingANativeFileKeepsItsListsWithAutoTailerReadOnAndOff) {
    KAVO_REQUIRE_TESTDATA();
    const sections asp = make_file("bruker/aspirin-1h/1", "asp.dat", true);
    ASSERT_NE(asp.peaks, "");
    ASSERT_NE(asp.integrals, "");
    const std::string original = kavo_test::read_file_bytes(path("DATA/asp.dat"));
    const std::string a = path("DATA/asp.dat"), b = path("DATA/b.dat");
    struct road {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> files;  // each must hold the original's sections
        bool undo;  // the state after the lines kept for undo (as a typed line keeps it), BC, undo, saved
    } const roads[] = {
        {"GA, BC, SA", {"GA " + a + ",", "BC,", "SA,"}, {a}, false},
        {"GA, SB, SA", {"GA " + a + ",", "SB " + b + ",", "SA,"}, {a, b}, false},
        {"GA, BC, undo, SB under its name", {"GA " + a + ","}, {a}, true},
    };
    for (const int tailer : {0, 1}) {
        SCOPED_TRACE(tailer ? "Auto Tailer Read on" : "Auto Tailer Read off");
        for (const road& r : roads) {
            SCOPED_TRACE(r.name);
            kavo_test::write_file_bytes(a, original);
            fs::remove(b);
            auto_tailer_read = int16_t(tailer);
            std::string said;
            ASSERT_TRUE(run(std::vector<std::string>{"SET Integral clear"}, said)) << said;
            ASSERT_TRUE(run(r.lines, said)) << said;
            if (r.undo) {
                set_undo(1);
                ASSERT_EQ(save_undo(hWndMain), 1);
                ASSERT_TRUE(run_lines({"BC,"}, said)) << said;
                ASSERT_EQ(restore_undo(hWndMain), 1);
                set_undo(0);
                ASSERT_TRUE(run_lines({"SB " + a + ","}, said)) << said;
            }
            EXPECT_EQ(count_peaks() > 0, tailer == 1) << "the file's peaks are in memory only when read";
            for (const std::string& f : r.files) {
                SCOPED_TRACE(f);
                const sections now = sections_of(f);
                EXPECT_EQ(now.peaks, asp.peaks);
                EXPECT_EQ(now.integrals, asp.integrals);
            }
        }
    }
}

// Peaks picked on one set are not another's: a set read after it (GA of a file without peaks, an
// import) starts with none, draws none and saves none; a file with peaks brings its own.
TEST_F(ListSaves, ASetReadAfterAnotherKeepsNoneOfItsPeaks) {
    KAVO_REQUIRE_TESTDATA();
    const sections nap = make_file("bruker/naphtoicAcid-1h/1", "nap.dat", false);
    ASSERT_NE(nap.peaks, "");
    const sections asp = make_file("bruker/aspirin-1h/1", "asp.dat", false);
    ASSERT_NE(asp.peaks, "");
    // A file without any list: an import transformed, picked on nothing.
    const fs::path fid = fs::canonical(kavo_test::testdata_dir() / "bruker/coffee/20/fid");
    std::string said;
    ASSERT_TRUE(
        run({"SET Integral clear", "IM " + fid.string() + ",", "FT,", "SB " + path("DATA/plain.dat") + ","},
            said))
        << said;
    ASSERT_EQ(sections_of(path("DATA/plain.dat")).peaks, "");
    for (const int tailer : {0, 1}) {
        SCOPED_TRACE(tailer ? "Auto Tailer Read on" : "Auto Tailer Read off");
        auto_tailer_read = 1;
        ASSERT_TRUE(run({"GA " + path("DATA/nap.dat") + ","}, said)) << said;
        ASSERT_GT(count_peaks(), 0);
        auto_tailer_read = int16_t(tailer);
        struct road {
            const char* name;
            std::string line;
            std::string saved_peaks;  // the PEAKLIST section a save of the new set writes
        } const roads[] = {
            {"GA of a file with peaks", "GA " + path("DATA/asp.dat") + ",", asp.peaks},
            {"GA of a file without", "GA " + path("DATA/plain.dat") + ",", ""},
            {"IM", "IM " + fid.string() + ",", ""},
        };
        for (const road& r : roads) {
            SCOPED_TRACE(r.name);
            auto_tailer_read = 1;
            ASSERT_TRUE(run_lines({"GA " + path("DATA/nap.dat") + ","}, said)) << said;
            ASSERT_GT(count_peaks(), 0);
            auto_tailer_read = int16_t(tailer);
            ASSERT_TRUE(run_lines({r.line, "SB " + path("DATA/out.dat") + ","}, said)) << said;
            EXPECT_EQ(count_peaks() > 0, tailer == 1 && !r.saved_peaks.empty());
            EXPECT_EQ(sections_of(path("DATA/out.dat")).peaks, r.saved_peaks);
        }
    }
}

}  // namespace
