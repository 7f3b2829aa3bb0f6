// JCAMP-DX import: recognition, the labels of XYDATA and NTUPLES files, the axis, pages and linked
// blocks, and files laid out as the program's own exports write them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/units.h"
#include "import/jcamp.h"
#include "test_jcamp_fixture.h"

using kavo_test::imaginary_page;
using kavo_test::lines;
using kavo_test::ntuples_file;
using kavo_test::real_page;
using kavo_test::services;
using kavo_test::xydata_file;
using values = std::vector<float>;

namespace {

class JcampImport : public kavo_test::JcampImportTest {};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The real parts as the XYDATA export writes them: a Hz axis from `first` to `last`, six values a
// line, each truncated to an integer after division by the factor.
std::string xydata_export(const values& reals, double frequency, double first, double last) {
    char line[256];
    lines header{"##TITLE=exported",
                 "##JCAMP-DX= 5  $$Exported KAVO Data File",
                 "##DATA TYPE= NMR SPECTRUM",
                 "##DATA Class= XYDATA",
                 "##ORIGIN= KAVO EXPORT",
                 "##OWNER=",
                 "##SPECTROMETER/DATA SYSTEM= KAVO EXPORT",
                 "##INSTRUMENTAL PARAMETERS= 1H"};
    std::snprintf(line, sizeof line, "##.OBSERVE FREQUENCY= %f", frequency);
    header.push_back(line);
    header.push_back("##.OBSERVE NUCLEUS= 1H");
    header.push_back("##NPOINTS= " + std::to_string(reals.size()));
    header.push_back("##XUNITS= HZ");
    header.push_back("##YUNITS= ARBITRARY UNITS");
    std::snprintf(line, sizeof line, "##FIRSTX= %-10.4f", first);
    header.push_back(line);
    std::snprintf(line, sizeof line, "##LASTX= %-10.4f", last);
    header.push_back(line);
    header.push_back("##XFACTOR= 1.0");
    header.push_back("##YFACTOR= 0.001000");
    header.insert(header.end(), {"##FIRSTY= 0", "##MAXY= 0", "##MINY= 0", "##XYDATA= (X++(Y..Y))"});
    const double step = (first - last) / (reals.size() - 1);
    for (size_t i = 0; i < reals.size(); i += 6) {
        std::string text;
        std::snprintf(line, sizeof line, " %-.4f", first - i * step);
        text = line;
        for (size_t k = i; k < std::min(i + 6, reals.size()); ++k)
            text += " " + std::to_string(int(reals[k] / 0.001));
        header.push_back(text);
    }
    header.push_back("##END= ");
    return kavo_test::jcamp_text(header, {});
}

// The data lines of one page as the NTUPLES export writes them: an abscissa and six integers.
lines export_lines(const values& v) {
    lines out;
    for (size_t i = 0; i < v.size(); i += 6) {
        char text[64];
        std::snprintf(text, sizeof text, " %f  %d", 100.0 - i, int(v[i]));
        std::string line = text;
        for (size_t k = i + 1; k < std::min(i + 6, v.size()); ++k) line += " " + std::to_string(int(v[k]));
        out.push_back(line);
    }
    return out;
}

const lines EXPORT_LABELS{"##$DATE=Tue Jan 31 09:24:52 2006",
                          "##.OBSERVE FREQUENCY= 400.130000",
                          "##VAR_NAME= FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG",
                          "##VAR_FORM= AFFN, AFFN, AFFN",
                          "##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS",
                          "##FIRST= 2000.0, 0, 0",
                          "##LAST= -2000.0, 0, 0",
                          "##FACTOR= 1.0, 1.0, 1.0"};

}  // namespace

TEST_F(JcampImport, XydataLabelsFillTheHeader) {
    const std::string file = xydata_file(
        {"##OWNER= nmr lab", "##$DATE= 1138699492", "##DATA TYPE= NMR SPECTRUM", "##XUNITS= HZ",
         "$$solvent=   CDCl3  ", "##.OBSERVE FREQUENCY= 400130000", "##.ACQUISITION MODE= SEQUENTIAL",
         "##$DECIM= 24", "##$DSPFVS= 10", "##FIRSTX= 1000", "##LASTX= 0", "##YFACTOR= 2"},
        {"1000 1 2 3", "250 4 5"});
    ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
    EXPECT_EQ(message, "Starting translation for " + path("spectrum.dx") + " of JCAMP type.");
    EXPECT_EQ(output_name(), "$x");
    EXPECT_EQ(real_parts(), (values{2, 4, 6, 8, 10}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "JCAMP");
    EXPECT_STREQ(h.comment, "test spectrum");
    EXPECT_STREQ(h.user, "nmr lab");
    EXPECT_STREQ(h.date, "Tue Jan 31 09:24:52 2006");
    EXPECT_STREQ(h.solvent, "CDCl3");
    // The observe frequency divides the spectrum's abscissa in Hz: it is the frequency of 0 ppm.
    EXPECT_NEAR(reference_frequency(h, 0), 400.13, 4e-5);
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 1000 / 400.13, 1e-6);
    EXPECT_EQ(h.acquisition_mode[0], 2);
    EXPECT_EQ(h.decimation, 24);
    EXPECT_EQ(h.dsp_firmware, 10);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(h.points[0], 5);
    EXPECT_EQ(h.points[1], 1);
    // 5 points from 1000 down to 0 Hz lie 250 Hz apart (SW/N): point 0 at 1000 Hz.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 1250);
    EXPECT_FLOAT_EQ(h.offset[0], 375);
}

// The first and last abscissa values are those of the first and last of the N points read (4
// here), which lie SW/N apart: the sweep width is N/(N-1) of their distance and point 0 stays at
// the file's first value (or where ##$OFFSET puts it). A FID's abscissa counts time: its N points
// lie N-1 dwell times apart, the sweep width is the inverse of the dwell time, the points stay
// in time order and the carrier ($SFO1 above $SF) places the axis.
TEST_F(JcampImport, AbscissaGivesSweepWidthOffsetAndDirection) {
    enum kind { table, pages };
    constexpr float W = 4000.0f / 3;  // 1000 Hz between the ends
    constexpr double DWELL = 0.0002;  // seconds
    const std::string fid_last = "##LASTX= " + std::to_string(3 * DWELL);
    // The carrier 1000 Hz above 0 ppm.
    const lines fid_carrier{"##DATA TYPE= NMR FID", "##$SFO1= 400.001", "##$SF= 400"};
    auto fid = [&](lines labels) {
        labels.insert(labels.begin(), fid_carrier.begin(), fid_carrier.end());
        return labels;
    };
    struct Case {
        const char* name;
        kind form;
        lines labels;
        float sweep_width, offset;
        bool reversed;
    } cases[] = {
        {"falling Hz", table, {"##FIRSTX= 1000", "##LASTX= 0"}, W, 1000 - W / 2, false},
        {"rising Hz", table, {"##FIRSTX= 200", "##LASTX= 1200"}, W, 1200 - W / 2, true},
        {"rising ppm", table, {"##XUNITS= PPM", "##FIRSTX= 0.5", "##LASTX= 3.0"}, W, 1200 - W / 2, true},
        {"falling ppm", table, {"##XUNITS= PPM", "##FIRSTX= 3.0", "##LASTX= 0.5"}, W, 1200 - W / 2, false},
        // A spectrum's abscissa values are its axis whatever ##$SW_h says; ##$OFFSET places point 0.
        {"sweep width and offset given",
         table,
         {"##FIRSTX= 1000", "##LASTX= 0", "##$SW_h= 2000", "##$OFFSET= 5"},
         W,
         2000 - W / 2,
         false},
        // The ends place the axis: a reference point that says otherwise does not move it.
        {"reference point beside the ends: point 0 stays at 1000 Hz",
         table,
         {"##FIRSTX= 1000", "##LASTX= 0", "##$REFERENCE_POINT= 100"},
         W,
         1000 - W / 2,
         false},
        {"reference point beside ppm pages: the ends place the axis",
         pages,
         {"##UNITS= PPM", "##FIRST= 3, 0, 0", "##LAST= 0.5, 0, 0", "##$REFERENCE_POINT= 100"},
         W,
         1200 - W / 2,
         false},
        {"a blank before = hides a label",
         table,
         {"##FIRSTX= 0", "##FIRSTX = 1000", "##LASTX= 400"},
         1600.0f / 3,
         400 - 800.0f / 3,
         true},
        {"pages, rising Hz",
         pages,
         {"##UNITS= HZ", "##FIRST= 200, 0, 0", "##LAST= 1200, 0, 0"},
         W,
         1200 - W / 2,
         true},
        {"pages, falling ppm without the X factor",
         pages,
         {"##UNITS= PPM", "##FACTOR= 0.001, 1, 1", "##FIRST= 3, 0, 0", "##LAST= 0.5, 0, 0"},
         W,
         1200 - W / 2,
         false},
        {"pages, rising ppm",
         pages,
         {"##UNITS= PPM", "##FIRST= 0.5, 0, 0", "##LAST= 3, 0, 0"},
         W,
         1200 - W / 2,
         true},
        {"pages, the first point's shift places a Hz axis counted from the sweep width",
         pages,
         {"##UNITS= HZ", "##$OFFSET= 5", "##FIRST= 1000, 0, 0", "##LAST= 0, 0, 0"},
         W,
         2000 - W / 2,
         false},
        {"pages in seconds: the dwell time gives the sweep width (4 points, 3 dwell times)",
         pages,
         {"##UNITS= SECONDS", "##VAR_DIM= 4, 4, 4", "##FIRST= 0, 0, 0", "##LAST= 0.4, 0, 0", "##$O1= 12"},
         7.5,
         12,
         false},
        {"FID in seconds: the dwell time gives the sweep width", table,
         fid({"##XUNITS= SECONDS", "##FIRSTX= 0", fid_last}), float(1 / DWELL), 1000, false},
        // ##FIRSTX and ##LASTX are times; ##XFACTOR scales the abscissa of the data lines only.
        {"FID without a unit, its lines counting dwell times by the X factor", table,
         fid({"##XFACTOR= " + std::to_string(DWELL), "##FIRSTX= 0", fid_last}), float(1 / DWELL), 1000,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines labels = c.labels;
        labels.push_back("##.OBSERVE FREQUENCY= 400");
        const std::string file =
            c.form == table ? xydata_file(labels, {"0 1 2 3 4"})
                            : ntuples_file(labels, {real_page({"0 1 2 3 4"}), imaginary_page({"0 5 6 7 8"})});
        ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
        EXPECT_FLOAT_EQ(translated.header.sweep_width[0], c.sweep_width);
        EXPECT_FLOAT_EQ(translated.header.offset[0], c.offset);
        EXPECT_EQ(real_parts(), c.reversed ? (values{4, 3, 2, 1}) : (values{1, 2, 3, 4}));
        if (c.form == pages) {
            EXPECT_EQ(imaginary_parts(), c.reversed ? (values{8, 7, 6, 5}) : (values{5, 6, 7, 8}));
        }
    }
}

// ##DELTAX places the end of the abscissa that the labels leave out: the points the table holds
// lie one step apart from the end given. Where ##LASTX is given it places the last point. A
// spectrum without two of FIRSTX, LASTX and DELTAX has no axis to place and is refused.
TEST_F(JcampImport, DeltaxPlacesTheMissingEndOrTheTableIsRefused) {
    struct Case {
        const char* name;
        lines labels;
        double first_x, last_x;  // the abscissa of the file's first and last points (of 4)
        bool reversed;           // stored from the last point down
    } cases[] = {
        {"FIRSTX and a falling step", {"##FIRSTX= 1000", "##DELTAX= -250"}, 1000, 250, false},
        {"FIRSTX and a rising step", {"##FIRSTX= 200", "##DELTAX= 100"}, 200, 500, true},
        {"LASTX and the step", {"##LASTX= 250", "##DELTAX= -250"}, 1000, 250, false},
        {"LASTX beside FIRSTX and the step",
         {"##FIRSTX= 1000", "##LASTX= 400", "##DELTAX= -250"},
         1000,
         400,
         false},
        {"the step in ppm", {"##XUNITS= PPM", "##FIRSTX= 10", "##DELTAX= -2"}, 4000, 1600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines labels = c.labels;
        labels.push_back("##.OBSERVE FREQUENCY= 400");
        ASSERT_EQ(import_text(xydata_file(labels, {"0 1 2", "2 3 4"})), CODE_JCAMP) << message;
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        const cdff_header& h = translated.header;
        ASSERT_EQ(h.points[0], 4);
        EXPECT_EQ(real_parts(), c.reversed ? (values{4, 3, 2, 1}) : (values{1, 2, 3, 4}));
        // In Hz from 0 ppm (400 MHz); a rising table is stored from the file's last point down.
        EXPECT_NEAR(point_to_ppm_d(h, 0, 0) * 400, c.reversed ? c.last_x : c.first_x, 1e-3);
        EXPECT_NEAR(point_to_ppm_d(h, 0, 3) * 400, c.reversed ? c.first_x : c.last_x, 1e-3);
    }
    // A FID with ##$SW_h has its axis without the ends, its points in the order read.
    ASSERT_EQ(import_text(xydata_file({"##DATA TYPE= NMR FID", "##$SW_h= 5000"}, {"0 1 2 3"})), CODE_JCAMP)
        << message;
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 5000);
    EXPECT_EQ(real_parts(), (values{1, 2, 3}));

    const std::vector<std::string> refused{
        "The JCAMP labels do not place the abscissa of the points: ##FIRSTX and ##LASTX, or one of them "
        "and ##DELTAX, are needed."};
    for (const lines& labels : {lines{}, lines{"##FIRSTX= 1000"}, lines{"##LASTX= 0"},
                                lines{"##DELTAX= -250"}, lines{"##DATA TYPE= NMR FID", "##FIRSTX= 0"}}) {
        SCOPED_TRACE(labels.empty() ? "no abscissa label" : labels.back());
        EXPECT_EQ(import_text(xydata_file(labels, {"0 1 2 3"})), 0);
        EXPECT_EQ(services().box_texts(), refused);
        EXPECT_FALSE(scratch_left());
    }
}

// An XYDATA FID laid out as JCAMP-DX describes one: times in seconds from ##FIRSTX= 0 to ##LASTX=
// (N-1) dwell times (or by ##DELTAX), each line's abscissa counted in dwell times by ##XFACTOR, a
// real and an imaginary block. The sweep width is the inverse of the dwell time, the points stay
// in time order. An abscissa in ppm is a frequency span only with a frequency, one in another
// unit is none: the file then gives no sweep width, and the output stage says so.
TEST_F(JcampImport, XydataFidSweepWidthIsTheInverseOfTheDwellTime) {
    constexpr double DWELL = 0.00025;  // seconds
    constexpr int N = 8;
    auto fid = [&](const lines& axis) {
        lines real{"##TITLE= fid real",
                   "##JCAMP-DX= 5.01",
                   "##DATA TYPE= NMR FID",
                   "##DATA CLASS= XYDATA",
                   "##YUNITS= ARBITRARY UNITS",
                   "##XFACTOR= " + std::to_string(DWELL),
                   "##YFACTOR= 1",
                   "##NPOINTS= " + std::to_string(N)};
        real.insert(real.end(), axis.begin(), axis.end());
        real.insert(real.end(), {"##XYDATA= (X++(R..R))", "0 8 7 6 5", "4 4 3 2 1",
                                 "##END=", "##TITLE= fid imaginary", "##JCAMP-DX= 5.01",
                                 "##XYDATA= (X++(I..I))", "0 1 2 3 4", "4 5 6 7 8", "##END=", "##END="});
        return kavo_test::jcamp_text({"##TITLE= fid", "##JCAMP-DX= 5.01", "##DATA TYPE= LINK", "##BLOCKS= 3"},
                                     real);
    };
    const std::string last = "##LASTX= " + std::to_string((N - 1) * DWELL);
    const std::string step = "##DELTAX= " + std::to_string(DWELL);
    const std::string no_sweep_width = "\ngives no usable sweep width (it reads -1 Hz):";
    const std::string frequency = "##.OBSERVE FREQUENCY= 400.13";
    struct Case {
        const char* name;
        lines axis;
        double sweep_width;  // 0: none given
    } cases[] = {
        {"seconds, both ends", {"##XUNITS= SECONDS", "##FIRSTX= 0", last}, 1 / DWELL},
        {"seconds, the first end and the step", {"##XUNITS= SECONDS", "##FIRSTX= 0", step}, 1 / DWELL},
        {"no unit, the last end and the step", {last, step}, 1 / DWELL},
        {"seconds, SW_h given", {"##XUNITS= SECONDS", "##FIRSTX= 0", last, "##$SW_h= 3000"}, 3000},
        {"seconds, SW in ppm times the frequency",
         {frequency, "##XUNITS= SECONDS", "##FIRSTX= 0", last, "##$SW= 10"},
         10 * 400.13},
        {"ppm times the frequency", {frequency, "##XUNITS= PPM", "##FIRSTX= 5", "##LASTX= -5"}, 10 * 400.13},
        {"ppm without a frequency", {"##XUNITS= PPM", "##FIRSTX= 5", "##LASTX= -5"}, 0},
        {"another unit", {frequency, "##XUNITS= POINTS", "##FIRSTX= 0", "##LASTX= 7"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = fid(c.axis);
        ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.domain[0], 0);
        EXPECT_EQ(h.points[0], N);
        EXPECT_EQ(real_parts(), (values{8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(imaginary_parts(), (values{1, 2, 3, 4, 5, 6, 7, 8}));
        bool named = false;
        for (const std::string& text : services().box_texts())
            named = named || text.find(no_sweep_width) != std::string::npos;
        if (c.sweep_width > 0) {
            EXPECT_NEAR(h.sweep_width[0], c.sweep_width, 1e-6 * c.sweep_width);
            EXPECT_FALSE(named);
        } else {
            EXPECT_TRUE(named) << ::testing::PrintToString(services().box_texts());
        }
    }
}

TEST_F(JcampImport, ExportsReadBackWithTheirValues) {
    const values reals{123456.789f, -2000.5f, 0, 17.25f, 99999, -1, 3, 8};
    ASSERT_EQ(import_text(xydata_export(reals, 400.13, 2000, -2000)), CODE_JCAMP) << message;
    values truncated;
    for (float v : reals) truncated.push_back(std::trunc(v / 0.001f) * 0.001f);
    const values got = real_parts();
    ASSERT_EQ(got.size(), truncated.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], truncated[i], 1e-3 + 1e-6 * std::fabs(truncated[i])) << i;
    EXPECT_NEAR(reference_frequency(translated.header, 0), 400.13, 4e-5);
    // 8 points from 2000 down to -2000 Hz, 4000/7 Hz apart (SW/N): point 0 at 2000 Hz.
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 4000.0f * 8 / 7);
    EXPECT_FLOAT_EQ(translated.header.offset[0], 2000 - 2000.0f * 8 / 7);

    // The NTUPLES export names each page in a "$$" comment: a comment, not a page of data.
    const values re{1, -2, 3, 4, 5, 6, 7}, im{-7, 6, -5, 4, -3, 2, -1};
    ASSERT_EQ(import_text(ntuples_file(EXPORT_LABELS,
                                       {real_page(export_lines(re)), imaginary_page(export_lines(im))})),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), re);
    EXPECT_EQ(imaginary_parts(), im);
    EXPECT_EQ(translated.header.points[0], 7);
    EXPECT_EQ(translated.header.points[1], 1);
    EXPECT_STREQ(translated.header.date, "Tue Jan 31 09:24:52 2006");  // a date as text stays what it says
    EXPECT_NEAR(reference_frequency(translated.header, 0), 400.13, 4e-5);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 4000.0f * 7 / 6);  // 7 points

    // Two slices: real and imaginary page for each, slice after slice.
    const values re2{10, 20, 30, 40, 50, 60, 70}, im2{-10, -20, -30, -40, -50, -60, -70};
    ASSERT_EQ(import_text(ntuples_file(EXPORT_LABELS,
                                       {real_page(export_lines(re)), imaginary_page(export_lines(im)),
                                        real_page(export_lines(re2)), imaginary_page(export_lines(im2))})),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(translated.header.points[1], 2);
    values both_re = re, both_im = im;
    both_re.insert(both_re.end(), re2.begin(), re2.end());
    both_im.insert(both_im.end(), im2.begin(), im2.end());
    EXPECT_EQ(real_parts(), both_re);
    EXPECT_EQ(imaginary_parts(), both_im);
}

TEST_F(JcampImport, NtuplesLabelsFillTheHeader) {
    const std::string file =
        ntuples_file({"##OWNER= nmr", "##.OBSERVE FREQUENCY= 400.13", "##.AVERAGES= 16", "##.DELAY= 1.5",
                      "##$PULSE_LENGTH= 9.5", "##$Date= 31 Jan 2006", "##$PULPROG= <zg30>", "##$TD= 8",
                      "##$SW_h= 999", "##$O1= 5", "##$SFO2= 100600000", "##$SW_h_2D= 50", "##$O2= 7",
                      "##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS", "##VAR_FORM= AFFN, ASDF, ASDF",
                      "##FACTOR= 0.5, 2, 3", "##FIRST= 1000, 0, 0", "##LAST= 0, 0, 0"},
                     {real_page({"0A1B2C3"}), imaginary_page({"0a1b2c3"})});
    ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(real_parts(), (values{22, 44, 66}));
    EXPECT_EQ(imaginary_parts(), (values{-33, -66, -99}));
    EXPECT_EQ(h.points[0], 3);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(h.domain[1], 1);
    EXPECT_EQ(h.averages, 16);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_FLOAT_EQ(h.pulse_length, 9.5f);
    EXPECT_STREQ(h.date, "31 Jan 2006");
    EXPECT_STREQ(h.pulse_program, "<zg30>");
    // The abscissa in Hz replaces ##$SW_h and ##$O1: 3 points from 1000 down to 0 Hz, 500 apart.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 1500);
    EXPECT_FLOAT_EQ(h.offset[0], 250);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 50);
    EXPECT_FLOAT_EQ(h.offset[1], 7);
}

TEST_F(JcampImport, PagesThatDoNotMakeADataSetAreRefused) {
    const lines labels{"##UNITS= HZ", "##FIRST= 100, 0, 0", "##LAST= 0, 0, 0"};
    const std::string good = ntuples_file(labels, {real_page({"0 1 2 3"}), imaginary_page({"0 4 5 6"})});
    const auto data_error = [](const std::string& reason) {
        return std::vector<std::string>{reason + "\n\nError in JCAMP_Data Module"};
    };
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> boxes;
    } cases[] = {
        {"real pages of different lengths",
         ntuples_file(labels, {real_page({"0 1 2 3"}), imaginary_page({"0 4 5 6"}), real_page({"0 1 2"}),
                               imaginary_page({"0 4 5"})}),
         data_error("The JCAMP tables hold different numbers of points: the first real table holds 3, "
                    "a page or block 2 real and 0 imaginary values.")},
        {"an imaginary page of another length",
         ntuples_file(labels, {real_page({"0 1 2 3"}), imaginary_page({"0 4 5"})}),
         data_error("The JCAMP tables hold different numbers of points: the first real table holds 3, "
                    "a page or block 0 real and 2 imaginary values.")},
        // Pages come in pairs, a real page and its imaginary page: a page of the other part
        // would leave one part of a row zero.
        {"two real pages in a pair", ntuples_file(labels, {real_page({"0 1 2 3"}), real_page({"0 4 5 6"})}),
         data_error("The JCAMP page N=2 gives a table of real values (##DATA TABLE=(X++(R..R)),XYDATA):\nthe "
                    "pages alternate, each real page followed by its imaginary one.\nImport refused.")},
        {"two real pages in the second pair",
         ntuples_file(labels, {real_page({"0 1 2 3"}), imaginary_page({"0 4 5 6"}), real_page({"0 1 2 3"}),
                               real_page({"0 4 5 6"})}),
         data_error("The JCAMP page N=4 gives a table of real values (##DATA TABLE=(X++(R..R)),XYDATA):\nthe "
                    "pages alternate, each real page followed by its imaginary one.\nImport refused.")},
        {"an imaginary page opening a pair",
         ntuples_file(labels, {real_page({"0 1 2 3"}), imaginary_page({"0 4 5 6"}),
                               imaginary_page({"0 1 2 3"}), real_page({"0 4 5 6"})}),
         data_error(
             "The JCAMP page N=3 gives a table of imaginary values (##DATA TABLE=(X++(I..I)),XYDATA):\n"
             "the pages alternate, each real page followed by its imaginary one.\nImport refused.")},
        {"the first page imaginary",
         ntuples_file(labels, {imaginary_page({"0 4 5 6"}), real_page({"0 1 2 3"})}),
         data_error("The first JCAMP table holds no real values: the length of the tables is not known.")},
        {"a single page", ntuples_file(labels, {real_page({"0 1 2 3"})}),
         data_error("The JCAMP table ends after its first page: no second page or end line gives the length "
                    "of its pages.")},
        {"a line between ##PAGE and ##DATA TABLE",
         replaced(good, "##PAGE= N=1\r\n", "##PAGE= N=1\r\n##NPOINTS= 3\r\n"),
         {"The first JCAMP ##PAGE= line is not followed by its ##DATA TABLE= line."}},
        {"pages of another variable",
         replaced(good, "##PAGE= N=1", "##PAGE= F1=0"),
         {"JCAMP NTUPLES pages of F1 are not read: only the pages N=1, N=2, ... of one-dimensional spectra "
          "and FIDs are."}},
        {"no page",
         good.substr(0, good.find("##PAGE")),
         {"The JCAMP NTUPLES file ends before its first ##PAGE= line."}},
        {"a table of another kind",
         replaced(good, "(X++(R..R))", "(F2++(Y..Y))"),
         {"JCAMP NTUPLES DATA TABLE TYPE is unknown."}},
        {"an XYDATA peak table", xydata_file({}, {"1 2 3 4"}, "(XY..XY)"), {"JCAMP XYTYPE is unknown."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import_text(c.file), 0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_FALSE(scratch_left());
    }
    EXPECT_EQ(import_text(good), CODE_JCAMP) << message;
}

// A linked file: a LINK block whose ##BLOCKS counts the blocks it links, or those and itself, as
// writers differ, around a real and an imaginary XYDATA block, each block with its own ##YFACTOR.
// Whatever the count says (or without one), both parts are read, each with its block's factor.
TEST_F(JcampImport, LinkedBlocksGiveTheRealAndImaginaryParts) {
    const auto linked = [](const std::string& blocks) {
        lines link{"##TITLE= linked", "##JCAMP-DX= 5.01", "##DATA TYPE= LINK"};
        if (!blocks.empty()) link.push_back("##BLOCKS= " + blocks);
        return kavo_test::jcamp_text(
            link, {"##TITLE= real", "##JCAMP-DX= 5.01", "##DATA CLASS= XYDATA", "##BLOCK_ID= 1",
                   "##FIRSTX= 100", "##LASTX= 0", "##YFACTOR= 2", "##XYDATA= (X++(R..R))", "0 1 2 3",
                   "##END=", "##TITLE= imaginary", "##JCAMP-DX= 5.01", "##BLOCK_ID= 2",
                   "##YFACTOR= 10 $$ its own", "##XYDATA= (X++(I..I))", "0 4 5 6", "##END=", "##END="});
    };
    for (const char* blocks : {"2", "3", "", "-99999999999", "1"}) {
        SCOPED_TRACE(blocks);
        ASSERT_EQ(import_text(linked(blocks)), CODE_JCAMP) << message;
        EXPECT_EQ(real_parts(), (values{2, 4, 6}));
        EXPECT_EQ(imaginary_parts(), (values{40, 50, 60}));
        EXPECT_EQ(translated.header.points[1], 1);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}

// A FID as XYDATA with its (X++(R..R)) and (X++(I..I)) tables one after the other in one block:
// 16 complex points 1 ms apart (##XFACTOR= 0.001 counts the abscissa in dwell times), the real
// table plain, the imaginary one in DIF form with DUP counts and a check value opening its second
// line. The sweep width is the inverse of the dwell time.
TEST_F(JcampImport, AFidWithBothTablesInOneBlockReadsItsComplexPoints) {
    const std::string file = kavo_test::jcamp_text(
        {"##TITLE= fid", "##JCAMP-DX= 5.01", "##DATA TYPE= NMR FID", "##DATA CLASS= XYDATA",
         "##.OBSERVE FREQUENCY= 400.13", "##XUNITS= SECONDS", "##YUNITS= ARBITRARY UNITS", "##XFACTOR= 0.001",
         "##FIRSTX= 0", "##LASTX= 0.015", "##NPOINTS= 16"},
        {"##YFACTOR= 10", "##XYDATA= (X++(R..R))", "0 1 2 3 4 5 6 7 8", "8 9 10 11 12 13 14 15 16",
         "##YFACTOR= 1", "##XYDATA= (X++(I..I))", "0@JY", "8GJZ", "##END="});
    ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
    values real, imaginary;
    for (int i = 0; i < 16; ++i) real.push_back(10.0f * float(i + 1)), imaginary.push_back(float(i));
    EXPECT_EQ(real_parts(), real);
    EXPECT_EQ(imaginary_parts(), imaginary);
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 16);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_NEAR(h.sweep_width[0], 1000, 1e-2);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});

    // Tables of different lengths are no data set.
    EXPECT_EQ(import_text(replaced(file, "8GJZ", "8GJY")), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  "The JCAMP tables hold different numbers of points: the first real table holds 16, a "
                  "page or block 16 real and 15 imaginary values.\n\nError in JCAMP_Data Module"});
}

// A block of a FID holds one table of each part. A second (X++(R..R)) table where the imaginary
// one belongs would be read on as 16 more real points, with a sweep width from the abscissa of
// 32: it is refused, naming the line the file gives.
TEST_F(JcampImport, ASecondTableOfOnePartInABlockIsRefused) {
    const std::string file = kavo_test::jcamp_text(
        {"##TITLE= fid", "##JCAMP-DX= 5.01", "##DATA TYPE= NMR FID", "##DATA CLASS= XYDATA",
         "##.OBSERVE FREQUENCY= 400.13", "##XUNITS= SECONDS", "##XFACTOR= 0.001", "##FIRSTX= 0",
         "##LASTX= 0.015", "##NPOINTS= 16"},
        {"##XYDATA= (X++(R..R))", "0 1 2 3 4 5 6 7 8", "8 9 10 11 12 13 14 15 16", "##XYDATA= (X++(R..R))",
         "0 1 2 3 4 5 6 7 8", "8 9 10 11 12 13 14 15 16", "##END="});
    EXPECT_EQ(import_text(file), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"The JCAMP data give a second table of real values in one block "
                                       "(##XYDATA= (X++(R..R))):\na block holds one table of each "
                                       "part.\nImport refused.\n\nError in JCAMP_Data Module"});
    EXPECT_FALSE(scratch_left());
}

// A factor of the ordinates that is 0 (or no number) would make every ordinate 0: it is named, and
// the ordinates are read unscaled.
TEST_F(JcampImport, AFactorOfZeroIsNamedAndOneStandsIn) {
    ASSERT_EQ(import_text(xydata_file({"##FIRSTX= 100", "##LASTX= 0", "##YFACTOR= 0"}, {"0 1 2 3"})),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), (values{1, 2, 3}));
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"The file gives ##YFACTOR= 0, which makes every ordinate 0:\nthe "
                                       "ordinates are read unscaled (a factor of 1)."});
    ASSERT_EQ(import_text(ntuples_file({"##.OBSERVE FREQUENCY= 400", "##UNITS= HZ", "##FIRST= 100, 0, 0",
                                        "##LAST= 0, 0, 0", "##FACTOR= 1, 0, 0"},
                                       {real_page({"0 1 2 3"}), imaginary_page({"0 4 5 6"})})),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), (values{1, 2, 3}));
    EXPECT_EQ(imaginary_parts(), (values{4, 5, 6}));
    EXPECT_EQ(
        services().box_texts(),
        (std::vector<std::string>{"The file gives ##FACTOR= for its real values 0, which makes every "
                                  "ordinate 0:\nthe ordinates are read unscaled (a factor of 1).",
                                  "The file gives ##FACTOR= for its imaginary values 0, which makes "
                                  "every ordinate 0:\nthe ordinates are read unscaled (a factor of 1)."}));
}

TEST_F(JcampImport, LinkedNtuplesBlocksImportTheFirst) {
    std::string fid =
        ntuples_file({"##UNITS= SECONDS", "##$SW_h= 10", "##FIRST= 0, 0, 0", "##LAST= 0.3, 0, 0"},
                     {real_page({"0 1 2 3 4"}), imaginary_page({"0 5 6 7 8"})}, "NMR FID");
    std::string spectrum =
        ntuples_file({"##UNITS= HZ", "##FIRST= 100, 0, 0", "##LAST= 0, 0, 0"},
                     {real_page({"0 1 2 3 4 5 6 7 8"}), imaginary_page({"0 1 2 3 4 5 6 7 8"})});
    const std::string file = "##TITLE= link\r\n##JCAMP-DX= 6.0\r\n##DATA TYPE= LINK\r\n##BLOCKS= 2\r\n" +
                             fid + spectrum + "##END=\r\n";
    ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
    EXPECT_EQ(real_parts(), (values{1, 2, 3, 4}));
    EXPECT_EQ(imaginary_parts(), (values{5, 6, 7, 8}));
    EXPECT_EQ(translated.header.domain[0], 0);
    EXPECT_EQ(translated.header.td[0], 4);
}

// Detection takes a file for JCAMP-DX only by a ##JCAMP-DX label within its first 20 lines; a
// file named by the keyword is read when it holds a table, label or not.
TEST_F(JcampImport, DetectionWantsTheLabelANamedFileATable) {
    const std::string short_file =
        "##TITLE= t\r\n##JCAMP-DX= 5.01\r\n##FIRSTX= 100\r\n##LASTX= 0\r\n##XYDATA= (X++(Y..Y))\r\n0 1 "
        "2\r\n##END=\r\n";
    const std::string unlabelled =
        kavo_test::jcamp_text({"##TITLE= no label", "##FIRSTX= 100", "##LASTX= 0", "##YFACTOR= 2"},
                              {"##XYDATA= (X++(Y..Y))", "0 7 8 9", "##END="});
    const std::string pages = ntuples_file({"##UNITS= HZ", "##FIRST= 100, 0, 0", "##LAST= 0, 0, 0"},
                                           {real_page({"0 1 2"}), imaginary_page({"0 3 4"})});
    // Without the label and ##DATA CLASS the ##NTUPLES= table gives the class.
    const std::string unlabelled_pages =
        replaced(replaced(pages, "##JCAMP-DX= 5.0  $$Exported KAVO Data File\r\n", ""),
                 "##DATA CLASS= NTUPLES\r\n", "");
    const std::string no_table =
        kavo_test::jcamp_text({"##TITLE= labels only", "##FIRSTX= 100", "##LASTX= 0"}, {"0 1 2", "##END="});
    const char* const UNKNOWN = "unknown data source";
    struct Case {
        const char* name;
        std::string file;
        const char* keyword;
        values reals, imaginaries;  // none: refused with `refusal`
        std::string refusal = "";
    } cases[] = {
        {"labelled, under 20 lines, detected", short_file, "", {}, {}, UNKNOWN},
        {"labelled, under 20 lines, named", short_file, "JCAMP", {1, 2}, {0, 0}},
        {"no label, detected", unlabelled, "", {}, {}, UNKNOWN},
        {"no label, named", unlabelled, "jcamp", {14, 16, 18}, {0, 0, 0}},
        {"NTUPLES without label and class, named", unlabelled_pages, "JCAMP", {1, 2}, {3, 4}},
        {"no table, named",
         no_table,
         "JCAMP",
         {},
         {},
         path("spectrum.dx") +
             "\nholds no JCAMP-DX data table: none of its lines is an ##XYDATA= or ##NTUPLES= "
             "label.\n\nError in JCAMP_file_test Module"},
        // A swap request names no format: detection decides, and wants the label.
        {"no label, swap request", unlabelled, "SR1", {}, {}, UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t code = import_text(c.file, c.keyword);
        EXPECT_FALSE(scratch_left());
        if (c.reals.empty()) {
            EXPECT_EQ(code, 0);
            if (c.refusal == UNKNOWN)
                EXPECT_EQ(message.rfind("Unknown data source for " + path("spectrum.dx"), 0), 0u) << message;
            else
                EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.refusal});
            continue;
        }
        ASSERT_EQ(code, CODE_JCAMP) << message;
        EXPECT_EQ(kavo_test::boxes_besides_missing_axis(), std::vector<std::string>{});
        EXPECT_EQ(real_parts(), c.reals);
        EXPECT_EQ(imaginary_parts(), c.imaginaries);
    }

    // A file named by its keyword is read as what its own test finds, not as the file before.
    // Nor does it keep the date of the file before when it has none.
    const std::string dated =
        ntuples_file({"##$DATE= 1138699492", "##UNITS= HZ", "##FIRST= 100, 0, 0", "##LAST= 0, 0, 0"},
                     {real_page({"0 1 2"}), imaginary_page({"0 3 4"})});
    ASSERT_EQ(import_text(dated, "", "pages.dx"), CODE_JCAMP) << message;
    ASSERT_EQ(import_text(xydata_file({"##FIRSTX= 100", "##LASTX= 0"}, {"0 7 8 9"}), "jcamp"), CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), (values{7, 8, 9}));
    EXPECT_STREQ(translated.header.date, "");
}

// A linked file whose ##BLOCKS promises two blocks but holds only the real one: the real parts are
// read and the imaginary parts, which the file does not give, are named as 0.
TEST_F(JcampImport, ALinkedRealBlockWithoutItsImaginaryBlockIsNamed) {
    const std::string file = kavo_test::jcamp_text(
        {"##TITLE= linked", "##JCAMP-DX= 5.01", "##DATA TYPE= LINK", "##BLOCKS= 2"},
        {"##TITLE= real", "##JCAMP-DX= 5.01", "##DATA CLASS= XYDATA", "##BLOCK_ID= 1", "##FIRSTX= 100",
         "##LASTX= 0", "##YFACTOR= 2", "##XYDATA= (X++(R..R))", "0 1 2 3", "##END=", "##END="});
    ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
    EXPECT_EQ(real_parts(), (values{2, 4, 6}));
    EXPECT_EQ(imaginary_parts(), (values{0, 0, 0}));
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"The JCAMP data end after a table of real values with no table of "
                                       "imaginary values to pair it: the imaginary parts are 0."});
}
