// A save that writes part of the set says so at every level: the non-arrayed level saves the slice
// in view, and an arrayed level that holds one plane of a 3D set (or one cube of a 4D set) saves
// that plane only; a batch run notes how much of the set went into the file.
#include <cstdio>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "data/jcampdxb.h"

namespace {

using kavo_test::BatchRuns;

// A set of P x D2 x D3 x D4 points with a type-3 header naming `type`.
std::string set_bytes(int p, int d2, int d3, int d4, const char* type) {
    char head[600];
    std::snprintf(head, sizeof head,
                  "##TITLE= planes\r\n%s\r\n##$POINTS=%d, %d, %d, %d\r\n##$PROCESSTYPE=%s\r\n"
                  "##$FREQUENCY=400.130000, 100.610000, 100.610000, 100.610000\r\n"
                  "##$SWEEP_WIDTH=4001.300000, 2000.000000, 2000.000000, 2000.000000\r\n"
                  "##$FREQ_OFFSET=0.000000, 0.000000, 0.000000, 0.000000\r\n"
                  "##BINARY(1)=8,IEEE32L\r\n\x1a",
                  JCAMPDXB_MARKER, p, d2, d3, d4, type);
    std::string bytes = head;
    for (long i = 0; i < long(p) * d2 * d3 * d4; ++i) {
        const float v[2] = {float(i), -float(i)};
        bytes.append(reinterpret_cast<const char*>(v), sizeof v);
    }
    return bytes;
}

TEST_F(BatchRuns, APartialSaveSaysHowMuchOfTheSetItWrote) {
    kavo_test::write_file_bytes(path("t3.dat"), set_bytes(8, 4, 3, 1, "3D_GENERIC"));
    kavo_test::write_file_bytes(path("t4.dat"), set_bytes(8, 2, 2, 3, "4D_GENERIC"));
    const std::string run_mac = path("run.mac");
    const struct {
        const char* name;
        std::string set;
        const char* array;
        std::string said;  // the note after "kavo: run.mac:5: ", empty for none
    } cases[] = {
        {"3D, every row of one plane", "t3.dat", "ARRAY 1,", "4 of the 12 slices of the set saved: "},
        {"3D, the whole set", "t3.dat", "ARRAY 3,", ""},
        {"4D, one plane", "t4.dat", "ARRAY 1,", "2 of the 12 slices of the set saved: "},
        {"4D, one cube", "t4.dat", "ARRAY 3,", "4 of the 12 slices of the set saved: "},
        {"3D, the slice in view", "t3.dat", "ARRAY off,", "Slice 1 of 12 saved as a 1D file: "},
        // Slice 3 of plane 3 is row 11 of the file's 12.
        {"3D, a slice of the last plane", "t3.dat", "ARRAY off, XYZ 3 3 1,",
         "Slice 11 of 12 saved as a 1D file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path("part.dat");
        kavo_test::write_file_bytes(run_mac, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + path(c.set) +
                                                 ",\n" + c.array + "\nSA " + out + ",\n");
        const kavo_test::run_result r = run({"-m", run_mac});
        EXPECT_EQ(r.code, 0) << ::testing::PrintToString(r.lines);
        std::vector<std::string> notes;
        for (const std::string& line : r.lines)
            if (line.find(" saved") != std::string::npos) notes.push_back(line);
        if (c.said.empty()) {
            EXPECT_EQ(notes, std::vector<std::string>{});
        } else {
            ASSERT_EQ(notes.size(), 1u) << ::testing::PrintToString(r.lines);
            EXPECT_EQ(notes[0].rfind("kavo: " + run_mac + ":5: " + c.said + out, 0), 0u) << notes[0];
        }
    }
}

}  // namespace
