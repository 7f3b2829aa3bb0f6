// The axis of every shared real set against the reference table of the shared data (axes.tsv: the
// first and last point of each set's axis as its own header and independent readers give them).
// A macro imports the set and, for a FID, transforms it as it is (no window, no zero filling);
// then the display's mapping, the peak list and the E5 export must put point 0 and point N-1
// where the table does, within a fiftieth of a point. A set whose axis is off by a fraction of a
// point, or by the carrier's offset over the frequency, misses by far more. Every row is checked:
// a set of a form the import does not read must be refused with its reason.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/export_file.h"
#include "display/axes.h"
#include "import/ascii_export.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

// Within this share of a point of the reference.
constexpr double POINT_SHARE = 0.02;

struct axis_row {
    std::string set, kind, dim, unit, source;
    long points = 0;
    double first = NAN, last = NAN;
    bool empty = false;  // the table's "no testdata" stand-in
};

void PrintTo(const axis_row& row, std::ostream* out) {
    *out << row.set << " " << row.dim;
}

std::vector<std::string> tab_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
}

// The rows of axes.tsv; one empty row when the shared data are not there (the test skips).
std::vector<axis_row> table_rows() {
    std::ifstream in(kavo_test::testdata_dir().empty() ? fs::path() : kavo_test::testdata_dir() / "axes.tsv");
    std::vector<axis_row> rows;
    std::string line;
    for (bool header = true; std::getline(in, line); header = false) {
        if (header || line.empty()) continue;
        std::vector<std::string> f = tab_fields(line);
        f.resize(9);
        axis_row r;
        r.set = f[0], r.kind = f[1], r.dim = f[2], r.unit = f[6], r.source = f[7];
        r.points = std::atol(f[3].c_str());
        if (!f[4].empty()) r.first = std::strtod(f[4].c_str(), nullptr);
        if (!f[5].empty()) r.last = std::strtod(f[5].c_str(), nullptr);
        rows.push_back(r);
    }
    if (rows.empty()) {
        axis_row none;
        none.empty = true;
        rows.push_back(none);
    }
    return rows;
}

// Sets of the table whose form this program does not read: the import refuses each with a reason
// (the batch run stops there), so no axis of theirs is ever shown. A set that starts to import
// fails here until its row is checked like the others.
struct refused_set {
    const char* set;
    const char* says;  // part of the import's reason
};
constexpr refused_set REFUSED[] = {
    // Multidimensional NTUPLES: pages named by their indirect abscissa.
    {"jcamp/nmr2D.jdx", "JCAMP NTUPLES pages of T1 are not read"},
    {"jcamp/hmqc-no-nucleus-2d.dx", "JCAMP NTUPLES pages of F1 are not read"},
    {"jcamp/cosyPPM-2d.jdx", "JCAMP NTUPLES pages of F1 are not read"},
    // Traces with an abscissa value for every point, not evenly spaced.
    {"spc/cheminfo-m_xyxy.spc", "Its ordinates are 16-bit values, which this import does not read."},
    {"spc/cheminfo-s_xy.spc", "Its traces carry their own abscissa values (an XY file)"},
    {"mrs/dicom-mrs-IM-0001-0002.dcm", "Unknown data source for"},
};

const refused_set* refusal_of(const axis_row& row) {
    for (const refused_set& r : REFUSED)
        if (row.set == r.set) return &r;
    return nullptr;
}

// Sets the detection does not take for their format (a JCAMP-DX file without its ##JCAMP-DX
// label): the user names the format, as the import line allows.
struct named_set {
    const char* set;
    const char* keyword;
};
constexpr named_set NAMED[] = {
    {"jcamp/compression-small-fix.dx", "JCAMP"},
    {"jcamp/compression-small-packed.dx", "JCAMP"},
    {"jcamp/compression-small-squeezed.dx", "JCAMP"},
    {"jcamp/compression-small-difdup.dx", "JCAMP"},
};

std::string import_words(const axis_row& row, const std::string& file) {
    for (const named_set& n : NAMED)
        if (row.set == n.set) return "IM -type " + std::string(n.keyword) + " " + file + ",";
    return "IM " + file + ",";
}

// The second block of a linked file is the spectrum its writer made of the FID in the first
// block (zero filled once, no window): the import reads the FID, and its transform zero filled
// alike must lie on the writer's axis.
bool spectrum_of_the_first_block(const axis_row& row) {
    return row.source.find("[block 2]") != std::string::npos;
}

// What a row's unit says of the axis to compare: Hz from the carrier (the Hz axis less the
// carrier's offset), or ppm (any other unit of a file without a frequency reads as itself on the
// ppm axis).
bool hertz_row(const axis_row& row) {
    return row.unit == "Hz";
}

class ReferenceAxis : public kavo_test::RoadTest, public ::testing::WithParamInterface<axis_row> {
   protected:
    // The reference value of point p of `n` points over the same sweep width (the table's axis is
    // linear between its ends, its N points SW/N apart; an import that pads a FID to more points
    // puts them closer on the same axis).
    static double expected_at(const axis_row& row, double p, long n) {
        return row.first +
               (row.last - row.first) * p * double(row.points) / (double(row.points - 1) * double(n));
    }
    static double tolerance(const axis_row& row, long n) {
        return POINT_SHARE * std::fabs(row.last - row.first) * double(row.points) /
               (double(row.points - 1) * double(n));
    }
};

TEST_P(ReferenceAxis, FirstAndLastPointsLieWhereTheFileAndIndependentReadersPutThem) {
    KAVO_REQUIRE_TESTDATA();
    const axis_row& row = GetParam();
    ASSERT_FALSE(row.empty);
    if (std::isnan(row.first) || std::isnan(row.last)) GTEST_SKIP() << row.set << ": " << row.source;
    if (row.unit == "s") GTEST_SKIP() << row.set << " " << row.dim << ": " << row.source;
    ASSERT_GT(row.points, 1);

    // A link in the test's folder to the shared data keeps the import line short.
    const fs::path link = dir() / "d";
    fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir()), link);
    const std::string import_line = import_words(row, (link / row.set).string());
    ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << import_line;
    std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
    const bool block_2 = spectrum_of_the_first_block(row);
    if (block_2) lines.push_back("ZF,");
    if (row.kind == "fid" || block_2) lines.push_back("FT,");
    if (const refused_set* refused = refusal_of(row)) {
        run_macro(write_macro("axis.mac", lines));
        EXPECT_NE(headless::status_text(0), "Macro Completed Successfully")
            << row.set << " now imports: check its row like the others";
        const std::vector<std::string> boxes = headless::box_texts();
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) {
            return b.find(refused->says) != std::string::npos;
        })) << testing::PrintToString(boxes);
        return;
    }
    ASSERT_TRUE(run_macro(write_macro("axis.mac", lines)));
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully") << row.set;

    const int d = row.dim == "F1" ? 1 : 0;
    // A FID the import pads with zeros (to a power of two) has more points on the same axis.
    const long n = headerA.points[d];
    if (row.kind == "fid") {
        ASSERT_GE(n, row.points);
    } else {
        ASSERT_EQ(n, row.points);
    }
    const int type = hertz_row(row) ? AXIS_HZ : AXIS_PPM;
    const double tol = tolerance(row, n);

    // The display's mapping of the whole trace. A trace in a unit of neither ppm nor Hz (an
    // infrared spectrum, a chromatogram) is imported as a signal, not a spectrum: the display
    // counts its time, and its abscissa reads on the peak list and in E5.
    const bool frequency_unit = row.unit == "ppm" || hertz_row(row);
    if (frequency_unit) {
        ASSERT_EQ(headerA.domain[d], 1) << "a spectrum";
    }
    if (headerA.domain[d] == 1) {
        show.display_layout = 0;
        const axis_ends ends = d == 0 ? axis_limits_1(hWndMain, type, headerA, show)
                                      : axis_limits_2(hWndMain, type, headerA, show);
        const double from = hertz_row(row) ? headerA.offset[d] : 0.0;
        std::cout << "[ measured ] " << row.set << " " << row.dim << ": axis " << ends.start - from << " .. "
                  << ends.end - from << " (reference " << row.first << " .. " << row.last << ")\n";
        EXPECT_NEAR(ends.start - from, row.first, tol) << "point 0 on the display";
        EXPECT_NEAR(ends.end - from, expected_at(row, double(n - 1), n), tol) << "point N-1 on the display";
    }
    if (d != 0) return;  // the peak list and E5 are of dimension 1

    // The peak list: every peak picked on the magnitude lies at the reference's value of its point.
    for (long i = 0; i < headerA.points[0]; ++i) show.cvNMRdata[i] = std::abs(show.cvNMRdata[i]);
    set_interpolate_peaks(0);
    clear_peak_list();
    MH = 20;
    const int picked = pick_peaks_1D(hWndMain, nullptr);
    if (row.dim == "1") {
        EXPECT_GT(picked, 0) << "a spectrum has peaks to pick";
    }
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        const double shown =
            hertz_row(row) ? double(r->x_hz) - headerA.offset[0] : double(peak_ppm(r->x_hz, 1));
        EXPECT_NEAR(shown, expected_at(row, r->x_point, n), tol) << "the peak at point " << r->x_point;
    }
    clear_peak_list();

    // E5 writes the ppm of every point; a file without a 0 ppm has none to write.
    if (hertz_row(row)) return;
    const std::string e5 = path("axis.txt");
    set_export_filename(e5.c_str());
    ASSERT_TRUE(export_ascii_ppm(hWndMain).ok());
    std::vector<double> column;
    std::stringstream text(kavo_test::read_file_bytes(e5));
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line != "\r") column.push_back(std::strtod(line.c_str(), nullptr));
    ASSERT_EQ(long(column.size()), n);
    EXPECT_NEAR(column.front(), row.first, tol) << "point 0 in E5";
    EXPECT_NEAR(column.back(), expected_at(row, double(n - 1), n), tol) << "point N-1 in E5";
}

INSTANTIATE_TEST_SUITE_P(Shared, ReferenceAxis, ::testing::ValuesIn(table_rows()),
                         [](const ::testing::TestParamInfo<axis_row>& info) {
                             std::string name =
                                 info.param.empty ? "no_testdata" : info.param.set + "_" + info.param.dim;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(info.index);
                         });

}  // namespace
