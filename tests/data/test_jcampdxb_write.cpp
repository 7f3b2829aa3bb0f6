#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_line.h"
#include "data/dataset.h"
#include "test_jcampdxb_fixture.h"

using type3_test::file_ptr;
using type3_test::golden_record;
using type3_test::Type3Test;

namespace {

// The lines of a header, CR LF removed; the text after the last CR LF is left out.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string line_starting(const std::string& bytes, const std::string& prefix) {
    for (const auto& l : lines_of(bytes))
        if (l.rfind(prefix, 0) == 0) return l;
    return "(none)";
}

}  // namespace

// A fixed record gives these bytes: every line in its place, the marker with two blanks before
// "$$", the binary line, its pad (the line ends at byte 2,525 here, 1 modulo 4, so CR LF alone) and Ctrl-Z.
TEST_F(Type3Test, GoldenHeaderIsByteExact) {
    const char* const lines[] = {
        "##TITLE=Golden sample",
        "##JCAMP-DXB  $$JCAMPDX Header and Binary Data",
        "##DATA TYPE= NMR SPECTRUM",
        "##DATA Class= NTUPLES",
        "##ORIGIN= KAVO NATIVE (RI)",
        "##OWNER=tester",
        "##SPECTROMETER/DATA SYSTEM= KAVO NATIVE (RI)",
        "##INSTRUMENTAL PARAMETERS=1H",
        "##.OBSERVE FREQUENCY= 400.130005",
        "##.OBSERVE NUCLEUS= 1H",
        "##.DELAY= 1.500000",
        "##.ACQUISITION MODE= SIMULTANEOUS",
        "##.AVERAGES= 16",
        "$$ KAVO specific parameters",
        "##$KAVO_VERSION=20100128",
        "##$AXIS_TYPE=3, 3, 3, 3",
        "##$AQ_mod=1, 1, 0, 0",
        "##$DATE=26:12:09:11:36",
        "##$USER=tester",
        "##$UID=UID-1",
        "##$HZPERMM=11.000000, 11.000000, 11.000000",
        "##$NAME1=benzene",
        "##$NAME2=",
        "##$NAME3=",
        "##$FORMULA=C6H6",
        "##$Nucleus1=1H",
        "##$Nucleus2=13C",
        "##$Nucleus3=",
        "##$Nucleus4=",
        "##$PATH=/data/golden.nmr",
        "##$DECIM=0",
        "##$DOMAIN=1, 0, 0, 0",
        "##$ACQ_ORDER=1, 2, 3, 4",
        "##$DSPFVS=0",
        "##$GRPDLY=68",
        "##$POINTS=4, 2, 1, 1",
        "##$TD= 8",
        "##$NPOINTS_2D= 2",
        "##$FREQUENCY=400.130005, 100.610001, 1.000000, 1.000000",
        "##$SWEEP_WIDTH=5000.000000, 2000.000000, 1.000000, 1.000000",
        "##$FREQ_OFFSET=100.000000, 0.000000, 0.000000, 0.000000",
        "##$FREQ_TMS=400.1300000",
        "##$CHI=1.000000",
        "##$PULPROG=zg30",
        "##$SOLVENT=CDCl3",
        "##$PROCESSTYPE=2D_TPPI",
        "##$PULSE_LENGTH= 10.000000",
        "##$PULSE_ANGLE= 30.000000",
        "##$TOTAL_A= 12.500000, 0.000000, 0.000000, 0.000000",
        "##$TOTAL_B= 0.000000, 0.000000, 0.000000, 0.000000",
        "##$TOTAL_LB= 0.300000, 0.000000, 0.000000, 0.000000",
        "##$TEMPERATURE= 298.000000",
        "##$CHANGER_SLOT= -1",
        "##$D1_LIST",
        "0.500000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000",
        "0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 2.000000",
        "$$ End of KAVO specific parameters",
        "##NTUPLES=NMR SPECTRUM",
        "##VAR_NAME= PPM, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER",
        "##SYMBOL= X, R, I, N",
        "##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE",
        "##VAR_FORM= AFFN, ASDF, ASDF, AFFN",
        "##VAR_DIM= 4, 4, 4, 4",
        "##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS",
        "##YDATA=(Y..Y)",
        "$$  Binary Data follows Control Z",
        "$$  Binary( Total # Points) = Total # Bytes, Intel Little Endian floats",
        "$$  Complex Pairs packed RIRIRIRI...",
    };
    std::string expected;
    for (const char* l : lines) expected += std::string(l) + "\r\n";
    // 2D_TPPI: two pairs of 4 points, 16 points in all.
    expected += "##BINARY(16)=128,IEEE32L  \r\n\x1a";
    cdff_header h = golden_record();
    int result = 0;
    std::string bytes = write_header(h, "golden.dx", 1, 1, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size() % 4, 0u);
}

// The pad after the binary line depends on where that line ends; the data must start 4-byte
// aligned in every case. Titles of four lengths move the line end through all four positions.
TEST_F(Type3Test, PadAlignsDataForEveryPosition) {
    cdff_header base = golden_record();
    std::vector<std::pair<std::size_t, std::size_t>> seen;  // (position mod 4, pad length)
    for (int extra = 0; extra < 4; ++extra) {
        cdff_header h = base;
        std::strcat(h.comment, std::string(extra, 'x').c_str());
        std::string bytes = write_header(h);
        std::size_t end = bytes.rfind("IEEE32L") + 7;
        std::size_t pad = bytes.size() - 1 - end;
        SCOPED_TRACE("position mod 4 = " + std::to_string(end % 4));
        EXPECT_EQ(bytes.back(), '\x1a');
        EXPECT_EQ(bytes.size() % 4, 0u);
        EXPECT_EQ(bytes.substr(end, pad), std::string(pad - 2, ' ') + "\r\n");
        seen.push_back({end % 4, pad});
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 2}, {2, 5}, {3, 4}}));
}

// Values the writer corrects on the way out, and whether the record keeps the correction.
TEST_F(Type3Test, NormalisesValuesOnTheWayOut) {
    struct example {
        const char* name;
        void (*change)(cdff_header&);
        const char* prefix;
        const char* line;
        bool (*record_after)(const cdff_header&);
    };
    const example cases[] = {
        {"axis type 7 in dimension 2 becomes 3 in file and record",
         [](cdff_header& h) { h.axis_type[1] = 7; }, "##$AXIS_TYPE", "##$AXIS_TYPE=3, 3, 3, 3",
         [](const cdff_header& h) { return h.axis_type[1] == 3; }},
        {"negative axis type becomes 3", [](cdff_header& h) { h.axis_type[3] = -1; }, "##$AXIS_TYPE",
         "##$AXIS_TYPE=3, 3, 3, 3", [](const cdff_header& h) { return h.axis_type[3] == 3; }},
        {"negative frequency is written positive", [](cdff_header& h) { h.frequency[1] = -100.5f; },
         "##$FREQUENCY", "##$FREQUENCY=400.130005, 100.500000, 1.000000, 1.000000",
         [](const cdff_header& h) { return h.frequency[1] == -100.5f; }},
        {"negative sweep width is written positive, zero as 1",
         [](cdff_header& h) { h.sweep_width[0] = -5000.0f; }, "##$SWEEP_WIDTH",
         "##$SWEEP_WIDTH=5000.000000, 2000.000000, 1.000000, 1.000000",
         [](const cdff_header& h) { return h.sweep_width[0] == -5000.0f; }},
        {"unknown process type becomes 1D", [](cdff_header& h) { std::strcpy(h.process_type, "2D_FOO"); },
         "##$PROCESSTYPE", "##$PROCESSTYPE=1D",
         [](const cdff_header& h) { return !std::strcmp(h.process_type, "1D"); }},
        {"a known word in lower case stays", [](cdff_header& h) { std::strcpy(h.process_type, "2d_tppi"); },
         "##$PROCESSTYPE", "##$PROCESSTYPE=2d_tppi",
         [](const cdff_header& h) { return !std::strcmp(h.process_type, "2d_tppi"); }},
        {"a spectrometer name replaces the origin text",
         [](cdff_header& h) { std::strcpy(h.spectrometer, "AV400"); }, "##SPECTROMETER",
         "##SPECTROMETER/DATA SYSTEM=AV400", nullptr},
        {"tab and bytes above 126 are dropped from the title",
         [](cdff_header& h) {
             std::strcpy(h.comment,
                         "a\tb\xc8"
                         "c");
         },
         "##TITLE", "##TITLE=abc", nullptr},
        {"td below 2 leaves out the TD line", [](cdff_header& h) { h.td[0] = 1; }, "##$TD=", "(none)",
         nullptr},
        {"an FID names time units", [](cdff_header& h) { h.domain[0] = 0; }, "##UNITS",
         "##UNITS= SECONDS, ARBITRARY UNITS, ARBITRARY UNITS", nullptr},
        {"sequential acquisition", [](cdff_header& h) { h.acquisition_mode[0] = 2; }, "##.ACQUISITION",
         "##.ACQUISITION MODE= SEQUENTIAL", nullptr},
        {"TPPI data type", [](cdff_header& h) { h.domain[0] = 2; }, "##NTUPLES", "##NTUPLES=NMR TPPI",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cdff_header h = golden_record();
        c.change(h);
        std::string bytes = write_header(h);
        EXPECT_EQ(line_starting(bytes, c.prefix), c.line);
        if (c.record_after) {
            EXPECT_TRUE(c.record_after(h));
        }
    }
}

// A frequency in Hz (the nearest float to 500,130,000) is written raw in the observe line and in
// MHz as the first value of the frequency list; the record keeps Hz.
TEST_F(Type3Test, FrequencyInHzIsWrittenInMegahertz) {
    cdff_header h = golden_record();
    h.frequency[0] = 500130000.0f;
    std::string bytes = write_header(h);
    std::string observe = line_starting(bytes, "##.OBSERVE FREQUENCY= ");
    std::string list = line_starting(bytes, "##$FREQUENCY=");
    EXPECT_DOUBLE_EQ(std::stod(observe.substr(22)), static_cast<double>(500130000.0f));
    EXPECT_NEAR(std::stod(list.substr(13)), 500.13, 1e-4);
    EXPECT_EQ(list.substr(list.find(',')), ", 100.610001, 1.000000, 1.000000");
    EXPECT_EQ(h.frequency[0], 500130000.0f);
}

// A record filled to the brim (no terminator in its texts) is written without reading past them.
TEST_F(Type3Test, FullTextFieldsStayInsideTheirCapacity) {
    cdff_header h = golden_record();
    std::memset(h.uid, 'U', sizeof h.uid);
    std::memset(h.spectrometer, 'S', sizeof h.spectrometer);
    std::memset(h.path, 'p', sizeof h.path);
    std::string bytes = write_header(h);
    EXPECT_EQ(line_starting(bytes, "##$UID"), "##$UID=" + std::string(CODE_SIZE, 'U'));
    EXPECT_EQ(line_starting(bytes, "##SPECTROMETER"), "##SPECTROMETER/DATA SYSTEM=" + std::string(80, 'S'));
    EXPECT_EQ(line_starting(bytes, "##$PATH"), "##$PATH=" + std::string(PATH_SIZE, 'p'));
}

// The binary line counts every point the slices hold: every dimension, and a pairwise set's
// pairs twice, as the reader takes them.
TEST_F(Type3Test, BinaryCountsEveryPointTheSlicesHold) {
    struct {
        const char* type;
        int32_t points[4];
        const char* line;
    } cases[] = {
        {"1D", {8, 1, 1, 1}, "##BINARY(8)=64,IEEE32L"},
        {"2D_TPPI", {8, 4, 1, 1}, "##BINARY(64)=512,IEEE32L"},
        {"3D_GENERIC", {256, 64, 16, 1}, "##BINARY(262144)=2097152,IEEE32L"},
        {"4D_GENERIC", {8, 4, 3, 2}, "##BINARY(192)=1536,IEEE32L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        cdff_header h = golden_record();
        std::memcpy(h.points, c.points, sizeof h.points);
        h.set_process_type(c.type);
        const std::string bytes = write_header(h);
        EXPECT_NE(bytes.find(c.line), std::string::npos);
    }
    cdff_header h = golden_record();
    h.points[0] = 256;
    h.points[1] = 64;
    h.points[2] = 16;
    EXPECT_EQ(line_starting(write_header(h), "##VAR_DIM"), "##VAR_DIM= 256, 256, 256, 128");
}

// The saved lists come between the delay list and the end of the parameters, in a fixed order.
TEST_F(Type3Test, SectionsInTheirOrder) {
    auto& s = kavo_test::list_owners();
    for (bool& c : s.content) c = true;
    s.buffers = true;
    set_save_with_buffers(1);
    set_command_line(">FT");
    set_command_logging(1);
    ASSERT_EQ(log_command_line(), 1);
    cdff_header h = golden_record();
    std::vector<std::string> lines = lines_of(write_header(h));
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    const std::vector<std::string> order = {
        "2.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 2.000000",
    };
    std::vector<long> positions;
    for (const char* l : {"##$PEAKLIST", "##$END_PEAKLIST", "##$INTEGRALS", "##$MO_LIST", "##$CMD_LOG", "FT",
                          "##$END_CMD_LOG", "##$NOTE_START", "##$INSERT_START",
                          "##$BUFFER=1=comment=recorded", "$$ End of KAVO specific parameters"})
        positions.push_back(at(l));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_LT(positions.back(), static_cast<long>(lines.size()));
    EXPECT_EQ(lines[positions[0] - 1].substr(0, 8), "0.000000");  // the last line of the delay list
}

TEST_F(Type3Test, NoListsPutTheEndRightAfterTheDelayList) {
    cdff_header h = golden_record();
    kavo_test::list_owners().has(list_kind::peak_list) = true;
    kavo_test::list_owners().buffers = true;  // buffers only with saving with buffers
    std::vector<std::string> lines = lines_of(write_header(h));
    auto end = std::find(lines.begin(), lines.end(), "$$ End of KAVO specific parameters");
    ASSERT_NE(end, lines.end());
    EXPECT_EQ(*(end - 1), "##$END_PEAKLIST");

    kavo_test::install_recording_list_owners();
    lines = lines_of(write_header(h));
    end = std::find(lines.begin(), lines.end(), "$$ End of KAVO specific parameters");
    EXPECT_EQ((end - 1)->substr(0, 8), "0.000000");
    EXPECT_EQ((end - 9)->rfind("##$D1_LIST", 0), 0u);
}

// The first failed write ends the routine with 0.
TEST_F(Type3Test, FailedWriteGivesZero) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "/dev/full not available";
    std::setvbuf(full, nullptr, _IONBF, 0);
    cdff_header h = golden_record();
    EXPECT_EQ(write_JCAMPDXB_header(nullptr, full, h, 1, 1), 0);
    std::fclose(full);
    EXPECT_EQ(write_JCAMPDXB_header(nullptr, nullptr, h, 1, 1), 0);
}

// The text form of the full export: its own marker and origin, the vendor block, and the end lines
// with the first and last point and the Y factors.
TEST_F(Type3Test, TextFormEndsWithPointsAndFactors) {
    fcomplex slice[4] = {{1.5f, -2.0f}, {0, 0}, {0, 0}, {3.0e6f, 4.0f}};
    show.cvNMRdata = slice;
    show.data_min = -1.0f;
    show.data_max = 3.0e6f;
    show.imag_min = -2.0f;
    show.imag_max = 4.0f;
    cdff_header h = golden_record();
    h.points[1] = 1;
    h.frequency[0] = 1.0f;  // Hz and ppm coincide: the abscissa comes out exact
    std::string bytes = write_header(h, "export.dx", 0, 0);
    show = show_record{};
    std::vector<std::string> lines = lines_of(bytes);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "##JCAMP-DX= 5.0  $$Exported KAVO Data File");
    EXPECT_EQ(line_starting(bytes, "##ORIGIN"), "##ORIGIN= KAVO FULL (RI) EXPORT");
    EXPECT_EQ(line_starting(bytes, "##SPECTROMETER"), "##SPECTROMETER/DATA SYSTEM= KAVO FULL (RI) EXPORT");
    EXPECT_EQ(line_starting(bytes, "##$TOTAL_A= 12"), "##$TOTAL_A= 12.500000  0.000000  0.000000  0.000000");
    EXPECT_EQ(line_starting(bytes, "##$SW_h="), "##$SW_h= 5000.000000");
    EXPECT_EQ(bytes.find("##BINARY"), std::string::npos);
    // Spectrum of 4 points over 5000 Hz around 100 Hz, 1250 Hz apart: 2600 Hz down to -1150 Hz.
    // Each part's largest magnitude is written with nine digits: three million in hundredths, 4 in
    // hundred-millionths; the points and extremes as the pages write them.
    const std::vector<std::string> tail = {
        "##FIRST= 2600.0000 ,  1.50,  -2.00000000",
        "##LAST= -1150.0000,  3000000.00,  4.00000000",
        "##MIN= 2600.000  ,  -1.00,  -2.00000000",
        "##MAX= -1150.000 ,  3000000.00,  4.00000000",
        "##FACTOR= 1.0,  0.01,  1E-08",
    };
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), tail);
    EXPECT_FLOAT_EQ(real_factor, 0.01f);
    EXPECT_FLOAT_EQ(imag_factor, 1e-8f);
    real_factor = imag_factor = 1.0f;
}

// With more than one slice the real extremes are the display's over all slices, and the
// imaginary ones are worked out over the slices held (no display value exists for them).
TEST_F(Type3Test, TextFormTakesImaginaryExtremesOverAllSlices) {
    fcomplex** rows = alloc_cvmx(2, 4);
    rows[0][1] = {0.0f, -3.0e6f};
    rows[1][2] = {0.0f, 7.0f};
    fcomplex** kept = cvmxSlices;
    cvmxSlices = rows;
    set_arrayed_level(LEVEL_COMPLEX);
    show.cvNMRdata = rows[0];
    show.slices_min = -5.0f;
    show.slices_max = 6.0f;
    cdff_header h = golden_record();
    std::string bytes = write_header(h, "export.dx", 0, 0);
    show = show_record{};
    cvmxSlices = kept;
    set_arrayed_level(LEVEL_NONE);
    free_cvmx(rows);
    EXPECT_EQ(line_starting(bytes, "##MIN").substr(line_starting(bytes, "##MIN").find(',')),
              ",  -5.00000000,  -3000000.00");
    EXPECT_EQ(line_starting(bytes, "##MAX").substr(line_starting(bytes, "##MAX").find(',')),
              ",  6.00000000,  7.00");
    EXPECT_EQ(line_starting(bytes, "##FACTOR"), "##FACTOR= 1.0,  1E-08,  0.01");
    real_factor = imag_factor = 1.0f;
}
