// The place of a slice is where it was read from: on 3D and 4D sets, at level 0, level 1 and the
// set's own arrayed level, each way of choosing a slice (SL, SET SL, ASK SL, Plane, SETZ, SETY,
// XYZ, the link step IN) either makes the
// slice asked current or is refused with its reason, and each writer that puts the slice back (SC,
// S2 over File A, SB) puts it where it came from. Every row of the set names itself, so the rows of
// each target are checked one by one against File A's.
#include <complex>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/filec.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "resources/input_boxes.h"
#include "road_fixture.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/state.h"
#include "support/numbered_sets.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::numbered_row;
using kavo_test::numbered_set;
using kavo_test::read_file_bytes;
using kavo_test::type3_rows;
using kavo_test::write_file_bytes;
using row = std::vector<std::complex<float>>;

class SlicePlaces : public kavo_test::RoadTest {
   protected:
    // A fresh start for one run of a link: no File C, no link end left over, the type 3 header,
    // and `cell` emptied but for File A holding `d`, whose bytes are returned.
    std::string fresh_link_cell(const fs::path& cell, const std::string& fileA, const numbered_set& d) {
        reset_fileC();
        take_link_end_failure();
        set_header_type(3);
        fs::remove_all(cell);
        fs::create_directories(cell);
        const std::string original = kavo_test::numbered_set_bytes(d);
        write_file_bytes(fileA, original);
        return original;
    }
};

// A way of choosing slice x, plane z, cube y (1-based).
struct choice_road {
    const char* name;
    std::vector<std::string> (*lines)(long x, long z, long y);
    // The place it names: some roads leave a dimension at 1.
    bool keeps_plane, keeps_cube;
    // The road's slice number is the answer to ASK SL's input box.
    bool asks_slice;
};

std::string text_of(long n) {
    return std::to_string(n);
}

const choice_road ROADS[] = {
    {"SL then Plane",
     [](long x, long z, long) {
         return std::vector<std::string>{"SL " + text_of(x) + ",", "Plane " + text_of(z) + ","};
     },
     true, false, false},
    {"SET SL then Plane",
     [](long x, long z, long) {
         return std::vector<std::string>{"SET SL " + text_of(x), "Plane " + text_of(z) + ","};
     },
     true, false, false},
    {"Plane then ASK SL",
     [](long, long z, long) {
         return std::vector<std::string>{"Plane " + text_of(z) + ",", "ASK SL"};
     },
     true, false, true},
    {"SETX then SETZ",
     [](long x, long z, long) {
         return std::vector<std::string>{"SETX " + text_of(x) + ",", "SETZ " + text_of(z) + ","};
     },
     true, false, false},
    {"SETX then SETY",
     [](long x, long, long y) {
         return std::vector<std::string>{"SETX " + text_of(x) + ",", "SETY " + text_of(y) + ","};
     },
     false, true, false},
    {"XYZ",
     [](long x, long z, long y) {
         return std::vector<std::string>{"XYZ " + text_of(x) + " " + text_of(z) + " " + text_of(y) + ","};
     },
     true, true, false},
};

enum class level_road { level0, level1, arrayed };

const char* level_name(level_road l) {
    switch (l) {
        case level_road::level0:
            return "level 0";
        case level_road::level1:
            return "level 1";
        case level_road::arrayed:
            return "arrayed";
    }
    return "";
}

enum class writer_road { SC, S2, S2_new, SB };

const char* writer_name(writer_road w) {
    switch (w) {
        case writer_road::SC:
            return "SC";
        case writer_road::S2:
            return "S2 over File A";
        case writer_road::S2_new:
            return "S2 to a new name";
        case writer_road::SB:
            return "SB";
    }
    return "";
}

}  // namespace

TEST_F(SlicePlaces, EachChoiceReadsTheSliceAskedAndEachWriterPutsItBackThere) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "places";
    const std::string fileA = (cell / "a.dat").string(), fileC = (cell / "c.dat").string(),
                      out = (cell / "out.dat").string();
    struct set_case {
        const char* name;
        numbered_set set;
        long x, z, y;  // the slice asked
    };
    const set_case sets[] = {
        {"3D", {{4, 3, 3, 1}, "3D_GENERIC"}, 2, 3, 1},
        {"4D", {{4, 3, 2, 2}, "4D_GENERIC"}, 3, 2, 2},
    };
    int cells = 0, refusals = 0;
    for (const set_case& s : sets) {
        const numbered_set& d = s.set;
        const long P = d.points[0];
        for (level_road level : {level_road::level0, level_road::level1, level_road::arrayed}) {
            for (const choice_road& road : ROADS) {
                for (writer_road writer :
                     {writer_road::SC, writer_road::S2, writer_road::S2_new, writer_road::SB}) {
                    const long x = s.x, z = road.keeps_plane ? s.z : 1, y = road.keeps_cube ? s.y : 1;
                    SCOPED_TRACE(std::string(s.name) + ", " + level_name(level) + ", " + road.name + ", " +
                                 writer_name(writer) + " (slice " + text_of(x) + ", plane " + text_of(z) +
                                 ", cube " + text_of(y) + ")");
                    ++cells;
                    const std::string original = fresh_link_cell(cell, fileA, d);
                    std::vector<std::string> lines{"GA " + fileA + ","};
                    if (level == level_road::level0) lines.push_back("ARRAY off,");
                    if (level == level_road::level1) lines.push_back("ARRAY 1,");
                    for (const std::string& l : road.lines(x, z, y)) lines.push_back(l);
                    // Beyond what the level holds: refused with the reason.
                    std::optional<std::string> refusal;
                    if (level == level_road::level1 && z > 1)
                        refusal = "plane " + text_of(z) + " is not in memory";
                    else if (level == level_road::level1 && y > 1)
                        refusal = "cube " + text_of(y) + " is not in memory";
                    // ASK SL's answer, for a run that gets as far as the question.
                    if (road.asks_slice && !refusal)
                        headless::script_dialog(
                            "Input_Box",
                            {headless::set_field(INPUT_BOX_ANSWER, text_of(x)), headless::enter()});
                    const long place = d.place(x, z, y);
                    switch (writer) {
                        case writer_road::SC:
                            lines.insert(lines.end(), {"SET FULLFILEC " + fileC, "SC,"});
                            break;
                        case writer_road::S2:
                            lines.insert(lines.end(), {"MULTIPLY 2,", "S2,"});
                            if (!refusal) {
                                headless::answer_save_file(fileA);
                                if (level == level_road::level0)
                                    headless::answer_box_containing(
                                        "Slected name has the same name as File A.", ID_YES);
                            }
                            break;
                        case writer_road::S2_new:
                            lines.insert(lines.end(), {"MULTIPLY 2,", "S2,"});
                            if (!refusal) headless::answer_save_file(out);
                            break;
                        case writer_road::SB:
                            lines.insert(lines.end(), {"MULTIPLY 2,", "SB " + out + ","});
                            break;
                    }
                    std::string said;
                    const bool done = run_lines(lines, said);
                    if (refusal) {
                        ++refusals;
                        EXPECT_FALSE(done) << said;
                        EXPECT_NE(said.find(*refusal), std::string::npos) << said;
                        EXPECT_EQ(read_file_bytes(fileA), original) << "File A unchanged";
                        EXPECT_FALSE(fs::exists(fileC));
                        EXPECT_FALSE(fs::exists(out));
                        continue;
                    }
                    // The slice asked is the one in view (doubled where the writer's line doubled it).
                    const float scale = writer == writer_road::SC ? 1.0f : 2.0f;
                    EXPECT_EQ(kavo_test::current_slice(), numbered_row(place, P, scale)) << said;
                    const auto file_rows = [&](const std::string& path) {
                        return fs::exists(path) ? type3_rows(read_file_bytes(path), P) : std::vector<row>{};
                    };
                    // The rows expected of a set of rows `first`.. `first + n - 1` of File A, the slice
                    // asked doubled.
                    const auto rows_with_place = [&](long first, long n) {
                        std::vector<row> want;
                        for (long r = first; r < first + n; ++r)
                            want.push_back(numbered_row(r, P, r == place ? 2.0f : 1.0f));
                        return want;
                    };
                    switch (writer) {
                        case writer_road::SC:
                            EXPECT_TRUE(done) << said;
                            EXPECT_EQ(file_rows(fileC), std::vector<row>{numbered_row(place, P)}) << said;
                            break;
                        case writer_road::S2:
                            if (level == level_road::level1) {
                                // Level 1 holds the rows of plane 1 only: over File A they would lose
                                // the others.
                                EXPECT_FALSE(done) << said;
                                EXPECT_NE(said.find("would be lost"), std::string::npos) << said;
                                EXPECT_EQ(read_file_bytes(fileA), original);
                            } else {
                                EXPECT_TRUE(done) << said;
                                EXPECT_EQ(file_rows(fileA), rows_with_place(0, d.rows())) << said;
                            }
                            break;
                        case writer_road::S2_new:
                            // The whole set the level holds, the slice in view as displayed.
                            EXPECT_TRUE(done) << said;
                            EXPECT_EQ(
                                file_rows(out),
                                rows_with_place(0, level == level_road::level1 ? d.points[1] : d.rows()))
                                << said;
                            EXPECT_EQ(read_file_bytes(fileA), original);
                            break;
                        case writer_road::SB:
                            EXPECT_TRUE(done) << said;
                            if (level == level_road::level0) {
                                EXPECT_EQ(file_rows(out), std::vector<row>{numbered_row(place, P, 2)})
                                    << said;
                            } else if (level == level_road::level1) {
                                EXPECT_EQ(file_rows(out), rows_with_place(0, d.points[1])) << said;
                            } else {
                                EXPECT_EQ(file_rows(out), rows_with_place(0, d.rows())) << said;
                            }
                            break;
                    }
                }
            }
        }
    }
    EXPECT_EQ(cells, 2 * 3 * int(std::size(ROADS)) * 4);
    EXPECT_GT(refusals, 0);
}

// A number past the set's count is refused, not taken as the last; so is 0.
TEST_F(SlicePlaces, APlaceBeyondTheSetIsRefused) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "past";
    fs::create_directories(cell);
    const std::string fileA = (cell / "a.dat").string();
    const numbered_set d{{4, 3, 2, 1}, "3D_GENERIC"};
    struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"SL 4,", "there is no slice 4; the data set has 3."},
        {"SETX 0,", "there is no slice 0"},
        {"Plane 3,", "there is no plane 3; the data set has 2."},
        {"SETZ 9,", "there is no plane 9"},
        {"SETY 2,", "there is no cube 2; the data set has 1."},
        {"XYZ 1 1 5,", "there is no cube 5"},
        {"XYZ 1 -1 1,", "there is no plane -1"},
        {"SET SL 4", "SET SL: there is no slice 4; the data set has 3."},
        {"SET SL 99", "SET SL: there is no slice 99; the data set has 3."},
        {"SET SL 0", "SET SL: there is no slice 0"},
    };
    for (const char* level : {"ARRAY off,", "ARRAY 3D,"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(level) + " " + c.line);
            write_file_bytes(fileA, kavo_test::numbered_set_bytes(d));
            std::string said;
            EXPECT_FALSE(run_lines({"GA " + fileA + ",", level, "SL 2,", c.line}, said));
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            // The slice in view stays the one read before.
            EXPECT_EQ(kavo_test::current_slice(), numbered_row(1, 4));
            EXPECT_EQ(slice_index, 1);
            EXPECT_EQ(plane_index, 0);
        }
}

// A macro line that ends with IN runs again on the next slice until the last: at level 0 each
// pass reads its slice from File A, so File C gets the rows of the plane in order, each worked on
// once (work at level 0 is the slice's alone); at the arrayed levels the rows in order alike.
TEST_F(SlicePlaces, TheLinkStepInTakesEachSliceInTurn) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "stepped";
    const std::string fileA = (cell / "a.dat").string(), fileC = (cell / "c.dat").string();
    const numbered_set d{{4, 3, 2, 1}, "3D_GENERIC"};
    const long P = d.points[0], rows = d.points[1];
    const struct {
        const char* level;
        const char* work;
        float scale;
    } cases[] = {
        {"ARRAY off,", "", 1.0f},
        {"ARRAY off,", "MULTIPLY 2, ", 2.0f},
        {"ARRAY 1,", "", 1.0f},
        {"ARRAY 3D,", "", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.work);
        const std::string original = fresh_link_cell(cell, fileA, d);
        std::string said;
        run_lines({"GA " + fileA + ",", c.level, "SL 1,", "SET FULLFILEC " + fileC,
                   std::string(c.work) + "SC, IN,"},
                  said);
        std::vector<row> want;
        for (long r = 0; r < rows; ++r) want.push_back(numbered_row(r, P, c.scale));
        EXPECT_EQ(type3_rows(read_file_bytes(fileC), P), want) << said;
        EXPECT_EQ(read_file_bytes(fileA), original);
    }
}

// IN types its line again from the start, so a selection on that line that takes the slice back
// would start every pass at the same slice and the link would never end (File C growing without
// bound): IN refuses it, at each level and by each selecting road, and the run stops with the reason
// rather than going on; File A is left as it was.
TEST_F(SlicePlaces, ALineThatTakesTheSliceBackBeforeInIsRefused) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "taken_back";
    const std::string fileA = (cell / "a.dat").string(), fileC = (cell / "c.dat").string();
    const numbered_set d{{4, 3, 2, 1}, "3D_GENERIC"};
    const long P = d.points[0];
    for (const char* level : {"ARRAY off,", "ARRAY 1,"})
        for (const char* selection : {"SL 1, ", "XYZ 1 1 1, "}) {
            SCOPED_TRACE(std::string(level) + " " + selection);
            const std::string original = fresh_link_cell(cell, fileA, d);
            std::string said;
            EXPECT_FALSE(run_lines(
                {"GA " + fileA + ",", level, "SET FULLFILEC " + fileC, std::string(selection) + "SC, IN,"},
                said));
            EXPECT_NE(said.find("IN: the line takes the slice back from 2 to 1"), std::string::npos) << said;
            // Row 1 from the first pass and again from the second, then the link ends.
            if (fs::exists(fileC)) {
                EXPECT_LE(type3_rows(read_file_bytes(fileC), P).size(), 2u);
            }
            EXPECT_EQ(read_file_bytes(fileA), original);
        }
}
