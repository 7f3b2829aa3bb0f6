// The axis of every shared real set against the reference table of the shared data (axes.tsv: the
// first and last point of each set's axis as its own header and independent readers give them).
// A macro imports the set and, for a FID, transforms it as it is (no window, no zero filling);
// then the display's mapping, the peak list and the E5 export must put point 0 and point N-1
// where the table does, within a fiftieth of a point. A set whose axis is off by a fraction of a
// point, or by the carrier's offset over the frequency, misses by far more.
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

// Sets of the table that this program does not read, and why; their axes cannot be checked.
struct not_read {
    const char* set;
    const char* dim;  // null: every row of the set
    const char* why;
};
constexpr not_read NOT_READ[] = {
    {"jcamp/nmr2D.jdx", nullptr, "multidimensional JCAMP-DX tables (pages of T1) are refused"},
    {"jcamp/hmqc-no-nucleus-2d.dx", nullptr, "multidimensional JCAMP-DX tables (pages of F1) are refused"},
    {"jcamp/cosyPPM-2d.jdx", nullptr, "multidimensional JCAMP-DX tables (pages of F1) are refused"},
    {"jcamp/compression-small-fix.dx", nullptr, "no ##JCAMP-DX label: not a JCAMP-DX file to the import"},
    {"jcamp/compression-small-packed.dx", nullptr, "no ##JCAMP-DX label: not a JCAMP-DX file to the import"},
    {"jcamp/compression-small-squeezed.dx", nullptr,
     "no ##JCAMP-DX label: not a JCAMP-DX file to the import"},
    {"jcamp/compression-small-difdup.dx", nullptr, "no ##JCAMP-DX label: not a JCAMP-DX file to the import"},
    {"bruker/coffee/99999/pdata/1/1r", nullptr, "no 1i beside the 1r: the processed import wants both parts"},
    {"spc/cheminfo-m_xyxy.spc", nullptr, "an XY file of 16-bit values: refused by the SPC import"},
    {"spc/cheminfo-s_xy.spc", nullptr,
     "traces with their own abscissa values (XY): refused by the SPC import"},
    {"mrs/dicom-mrs-IM-0001-0002.dcm", nullptr, "DICOM MRS files are not detected by the import"},
};

const char* reason_not_read(const axis_row& row) {
    for (const not_read& n : NOT_READ)
        if (row.set == n.set && (!n.dim || row.dim == n.dim)) return n.why;
    // A linked file's second block (the spectrum) is not read: the import takes the first.
    if (row.source.find("[block 2]") != std::string::npos)
        return "the second block of a LINK file is not read";
    return nullptr;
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
    if (const char* why = reason_not_read(row)) GTEST_SKIP() << row.set << ": " << why;
    ASSERT_GT(row.points, 1);

    // A link in the test's folder to the shared data keeps the import line short.
    const fs::path link = dir() / "d";
    fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir()), link);
    const std::string import_line = "IM " + (link / row.set).string() + ",";
    ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << import_line;
    std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
    if (row.kind == "fid") lines.push_back("FT,");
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
