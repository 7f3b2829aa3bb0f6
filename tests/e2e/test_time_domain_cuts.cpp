// Every point of a FID keeps its meaning through the commands that drop or add time points: a cut
// of the FID (XT of a zoomed region), a zero fill and a forward linear-prediction extension leave
// the dwell and the carrier where the instrument put them, so the spectrum of the changed FID has
// the sweep width, carrier and frequency of the whole one and its tallest line at the shift the
// reference table (axes.tsv, read by independent readers) gives.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/zoom_store.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

struct fid_row {
    std::string set;
    double tallest = NAN;            // ppm of the largest point in the reference's spectrum
    double first = NAN, last = NAN;  // ppm of the reference's first and last points
};

// The one-dimensional Bruker FIDs of the reference table that give their tallest line.
std::vector<fid_row> fid_rows() {
    std::vector<fid_row> rows;
    if (kavo_test::testdata_dir().empty()) return rows;
    std::ifstream in(kavo_test::testdata_dir() / "axes.tsv");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string w; std::getline(fields, w, '\t');) f.push_back(w);
        if (f.size() < 9 || f[1] != "fid" || f[2] != "1" || f[6] != "ppm" || f[8].empty()) continue;
        if (f[0].rfind("bruker/", 0) != 0) continue;
        bool seen = false;
        for (const fid_row& r : rows) seen = seen || r.set == f[0];
        if (!seen)
            rows.push_back({f[0], std::strtod(f[8].c_str(), nullptr), std::strtod(f[4].c_str(), nullptr),
                            std::strtod(f[5].c_str(), nullptr)});
    }
    return rows;
}

class TimeDomainCuts : public kavo_test::RoadTest {};

TEST_F(TimeDomainCuts, ALinesShiftIsKeptByEveryCutAndExtensionOfItsFid) {
    KAVO_REQUIRE_TESTDATA();
    const std::vector<fid_row> rows = fid_rows();
    ASSERT_FALSE(rows.empty()) << "no Bruker FID in the reference table";
    const fs::path link = dir() / "d";
    fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir()), link);
    struct road {
        const char* name;
        std::vector<std::string> lines;  // after the import; the first half zoomed for XT
        bool zoom_first_half;
    } const roads[] = {
        {"uncut", {"FT,"}, false},
        {"XT of the first half", {"XT,", "FT,"}, true},
        {"zero filled", {"ZF,", "FT,"}, false},
        {"first half, zero filled", {"XT,", "ZF,", "FT,"}, true},
        // The roads that name the edges of the cut as shifts take the points of the first half
        // of the FID all the same (a FID's points are laid on the axis of its spectrum).
        {"DO EXTRACT_PPM of the first half", {"DO EXTRACT_PPM FIRST MIDDLE", "FT,"}, false},
        {"X0 of a stored region", {"X0,", "FT,"}, false},
        {"forward prediction",
         {"SET LNdirection FORWARD", "SET LNmdim 16", "SET LNnsig 8", "LN,", "FT,"},
         false},
    };
    for (const fid_row& row : rows) {
        SCOPED_TRACE(row.set);
        cdff_header whole{};
        for (const road& r : roads) {
            SCOPED_TRACE(r.name);
            ASSERT_TRUE(run_macro(write_macro("im.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                                         "IM " + (link / row.set).string() + ","})));
            ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
            const long n = headerA.points[0];
            if (r.zoom_first_half) {
                show.display_layout = 3;
                show.zoom_x0 = 0;
                show.zoom_x1 = int(n / 2 - 1);
            }
            // The shifts of the first point and of the middle of the reference's axis.
            const double middle = row.first + (row.last - row.first) * 0.5;
            std::vector<std::string> lines = r.lines;
            for (std::string& line : lines) {
                if (line.rfind("DO EXTRACT_PPM", 0) == 0)
                    line = "DO EXTRACT_PPM " + std::to_string(row.first) + " " + std::to_string(middle);
            }
            if (lines.front() == "X0,") {
                set_zoom_store_x0(0, float(row.first));
                set_zoom_store_x1(0, float(middle));
            }
            std::string said;
            ASSERT_TRUE(run_lines(lines, said)) << said;
            if (r.zoom_first_half) {
                // XT kept the first half; a zero fill after it doubled that again.
                ASSERT_EQ(headerA.points[0], r.lines.size() == 3 ? n : n / 2);
            }
            if (!r.lines.empty() && std::string(r.name) == "uncut") whole = headerA;
            EXPECT_EQ(headerA.sweep_width[0], whole.sweep_width[0]);
            EXPECT_EQ(headerA.offset[0], whole.offset[0]);
            EXPECT_EQ(headerA.frequency[0], whole.frequency[0]);
            const std::vector<fcomplex> spectrum = kavo_test::current_slice();
            const double found =
                kavo_test::point_ppm(headerA, double(kavo_test::largest_magnitude(spectrum)));
            const double point = headerA.sweep_width[0] / headerA.frequency[0] / double(headerA.points[0]);
            std::cout << "[ measured ] " << row.set << " " << r.name << ": tallest at " << found << " ppm ("
                      << row.tallest << ")\n";
            EXPECT_NEAR(found, row.tallest, std::max(0.01, 3 * point));
        }
    }
}

}  // namespace
