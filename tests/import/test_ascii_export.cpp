// The ASCII exports E1 to E5 of the current slice, the stepping of numbered file names (EI), and
// the keyword text reader, on files in the test's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/file_stepping.h"
#include "data/memory.h"
#include "data/save.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "import/ascii_export.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;
using points = std::vector<std::complex<float>>;

namespace {

// What the header part must be for the values set in SetUp, compared byte for byte: the blanks
// before some line ends and the number of decimals belong to it. A value changed in SetUp has to
// be changed here as well.
const char HEADER[] =
    "COMMENT: a sample\r\n"
    "DATE: 12-Dec-2026\r\n"
    "USER: lab\r\n"
    "\r\n"
    "Complex_Points = 5 \r\n"
    "Spectrometer_Frequency = 400.250000 MHz\r\n"
    "Sweep_Width = 4000.00    Hz \r\n"
    "Offset = -12.50     Hz \r\n"
    "Domain = Frequency\r\n"
    "Scans = 16\r\n";
const char PAIRS[] =
    "1.000000,-1.000000\r\n2.500000,0.000000\r\n-3.000000,0.125000\r\n0.000000,4.000000\r\n1000000.000000,-0."
    "500000\r\n";
const char REALS[] = "1.000000\r\n2.500000\r\n-3.000000\r\n0.000000\r\n1000000.000000\r\n";

class AsciiExport : public kavo_test::TempDirTest {
   protected:
    // The tests work on globals: set_data gives headerA its point counts and show.cvNMRdata its
    // points, and the lines after it fill the header fields that HEADER and the ppm axis depend
    // on.
    void SetUp() override {
        TempDirTest::SetUp();
        services().reset();
        set_data({{1, -1}, {2.5f, 0}, {-3, 0.125f}, {0, 4}, {1e6f, -0.5f}});
        std::snprintf(headerA.comment, TEXT_SIZE, "a sample");
        std::snprintf(headerA.date, TEXT_SIZE, "12-Dec-2026");
        std::snprintf(headerA.user, TEXT_SIZE, "lab");
        headerA.frequency[0] = 400.25f;
        headerA.sweep_width[0] = 4000;
        headerA.offset[0] = -12.5f;
        headerA.domain[0] = 1;
        headerA.acquisition_mode[0] = 1;
        headerA.averages = 16;
    }
    // The data set, the arrayed level and the overwrite switch are globals that outlive the
    // fixture, so they are put back here lest one test's settings reach the next.
    void TearDown() override {
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        set_no_overwrite(0);
        TempDirTest::TearDown();
    }
    // The data set: one slice of these points.
    static void set_data(const points& values) {
        // The old slices go before new ones are allocated. show.cvNMRdata is a bare pointer to
        // cvmxSlices[0], not a copy, so it has to be set again after the allocation, and
        // headerA.points[0] has to match the slice's length.
        free_arrayed_data();
        headerA.points[0] = static_cast<int32_t>(values.size());
        headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
        cvmxSlices = alloc_cvmx(1, static_cast<long>(values.size()));
        show.cvNMRdata = cvmxSlices[0];
        for (size_t i = 0; i < values.size(); ++i) show.cvNMRdata[i] = values[i];
    }
    // The ppm column of an E5 file.
    static std::vector<double> ppm_column(const std::string& text) {
        // Each line has to start with its ppm number and end with "\r\n". std::stod stops at the
        // comma, and the search then moves on to the next line. A title line would make stod
        // throw, so this suits E5 texts but not those of E1 to E4.
        std::vector<double> column;
        for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2)
            column.push_back(std::stod(text.substr(at)));
        return column;
    }
};

TEST_F(AsciiExport, EachCommandWritesItsPartsToTheExportFile) {
    const struct {
        const char* name;
        outcome (*command)(HWND);
        std::string text;
    } cases[] = {
        {"E1", export_ascii_full, std::string(HEADER) + "DATA  Reals,Imaginaries\r\n" + PAIRS},
        {"E2", export_ascii_header, HEADER},
        {"E3", export_ascii_reals, std::string("DATA  Reals Only\r\n") + REALS},
        {"E4", export_ascii_data, std::string("DATA  Reals,Imaginaries\r\n") + PAIRS},
    };
    const std::string file = path("out.txt");
    set_export_filename(file.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        EXPECT_TRUE(c.command(nullptr).ok());
        // The commands write to one file and its whole content is compared, so the shorter E2 text
        // right after E1 also shows that the old file is replaced, not added to or overwritten in
        // part.
        EXPECT_EQ(read_file_bytes(file), c.text);
        EXPECT_EQ(std::string(fileB_name), file);
        EXPECT_TRUE(services().box_texts().empty());
        EXPECT_TRUE(services().file_dialogs.empty());
    }
    EXPECT_EQ(std::string(export_filename), file);  // the exports never clear it
}

TEST_F(AsciiExport, E5WritesTheppmOfEachPointFromTheLeftEdge) {
    // The first value is (offset + sweep width / 2) / frequency: 2000 / 400 = 5 ppm centred, and
    // (400 + 2000) / 400 = 6 with an offset of 400 Hz. The points go down from there, so in the
    // centred case the last one, at -2.5, is a step short of the right edge at -5.
    const struct {
        const char* name;
        int16_t mode;
        float offset;
        int n;
        std::vector<double> ppm;
    } cases[] = {
        // 4 points over 4000 Hz at 400 MHz (10 ppm) lie SW/N = 2.5 ppm apart.
        {"complex, centred", 1, 0, 4, {5, 2.5, 0, -2.5}},
        // A spectrum of real points lies on the same axis as the display and the peak list give it.
        {"real data on the one axis", 0, 0, 4, {5, 2.5, 0, -2.5}},
        {"an offset moves the edge", 1, 400, 4, {6, 3.5, 1, -1.5}},
        {"one point stands at the edge", 1, 0, 1, {5}},
    };
    const std::string file = path("ppm.txt");
    set_export_filename(file.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_data(points(static_cast<size_t>(c.n), {7, 9}));
        headerA.frequency[0] = 400;
        headerA.sweep_width[0] = 4000;
        headerA.offset[0] = c.offset;
        headerA.acquisition_mode[0] = c.mode;
        EXPECT_TRUE(export_ascii_ppm(nullptr).ok());
        const std::string text = read_file_bytes(file);
        const std::vector<double> column = ppm_column(text);
        ASSERT_EQ(column.size(), c.ppm.size()) << text;
        for (size_t i = 0; i < column.size(); ++i) EXPECT_NEAR(column[i], c.ppm[i], 2e-3) << i;
        // A line end straight after the real part 7 shows that the imaginary part 9 is not
        // written. ppm_column does not look past the comma, so the searches for "nan" and "inf"
        // cover the rest of the lines.
        EXPECT_NE(text.find(",7.000000\r\n"), std::string::npos);
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
    }
    EXPECT_TRUE(services().box_texts().empty());
}

// A refused or failed export tells why, fails (so a batch run stops) and leaves the target as it
// was: an old file keeps its content and a new name gets no file.
TEST_F(AsciiExport, FailuresAreReportedAndLeaveTheTargetAlone) {
    const std::string old_file = path("old.txt"), new_file = path("new.txt");
    write_file_bytes(old_file, "kept");
    // The frequency is put back before the points are set to 0, so that each refusal has one
    // cause, and the 5 points SetUp allocated are restored for the second name. Each refusal gives
    // two boxes: the cause, then the file concerned.
    for (const std::string& file : {old_file, new_file}) {
        SCOPED_TRACE(file);
        set_export_filename(file.c_str());
        headerA.frequency[0] = 0;
        services().reset();
        EXPECT_FALSE(export_ascii_ppm(nullptr).ok());
        EXPECT_EQ(services().box_texts(),
                  (std::vector<std::string>{"No Spectrometer Frequency Entered\nCorrect and try again.",
                                            "Could write data information for File: " + file}));
        headerA.frequency[0] = 400;
        headerA.points[0] = 0;
        services().reset();
        EXPECT_FALSE(export_ascii_ppm(nullptr).ok());
        EXPECT_EQ(services().box_texts(),
                  (std::vector<std::string>{"No Valid Data Set\nUse GA to load one and try again.",
                                            "Could write data information for File: " + file}));
        headerA.points[0] = 5;
    }
    EXPECT_EQ(read_file_bytes(old_file), "kept");
    EXPECT_FALSE(std::filesystem::exists(new_file));

    const std::string nowhere = path("no such folder/out.txt");
    set_export_filename(nowhere.c_str());
    services().reset();
    EXPECT_FALSE(export_ascii_full(nullptr).ok());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not open File: " + nowhere + "\nNo such file or directory"});

    // Points that are no finite numbers would be written as nonsense: nothing is written.
    set_export_filename(old_file.c_str());
    set_data(points(4, {1, 2}));
    // One bad point among four, in its real part alone, is enough to stop the export; the message
    // counts such points, hence 1.
    show.cvNMRdata[2] = {std::nanf(""), 0};
    services().reset();
    EXPECT_FALSE(export_ascii_reals(nullptr).ok());
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The data hold 1 points that are not finite numbers (NaN or infinite):\n" +
                                 old_file + "\nwas not written."});
    EXPECT_EQ(read_file_bytes(old_file), "kept");
}

// Without an export name the save dialog asks (and refuses an existing file when overwriting is
// off); a name set by the macro replaces the file without a question, unless overwriting is off.
TEST_F(AsciiExport, TheDialogAsksOnlyWithoutAnExportName) {
    const std::string file = path("chosen.txt");
    write_file_bytes(file, "old");
    set_no_overwrite(1);
    // The queued answer stands in for the user's choice in the save dialog. Choosing the existing
    // file ends as refused, with a message, unlike the silent cancelled ending of the next step.
    services().file_dialog_answers.push_back({file, 0});
    EXPECT_EQ(export_ascii_full(nullptr).end(), ending::refused);
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_TRUE(services().file_dialogs[0].save);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{NO_OVERWRITE_MESSAGE});
    EXPECT_EQ(read_file_bytes(file), "old");

    // The reset also drops queued answers, so the dialog below has none and counts as cancelled;
    // where an answer is wanted, it is queued after the reset.
    services().reset();
    EXPECT_EQ(export_ascii_reals(nullptr).end(), ending::cancelled);  // nothing said, nothing written
    EXPECT_TRUE(services().box_texts().empty());
    EXPECT_EQ(read_file_bytes(file), "old");

    set_no_overwrite(0);
    services().reset();
    services().file_dialog_answers.push_back({file, 0});
    EXPECT_TRUE(export_ascii_header(nullptr).ok());
    EXPECT_EQ(read_file_bytes(file), HEADER);
    EXPECT_EQ(std::string(fileB_name), file);
    EXPECT_STREQ(export_filename, "");  // a name chosen in the dialog is not kept for the next

    set_export_filename(file.c_str());
    services().reset();
    EXPECT_TRUE(export_ascii_full(nullptr).ok());
    EXPECT_TRUE(services().file_dialogs.empty());
    EXPECT_TRUE(services().box_texts().empty());
    EXPECT_EQ(read_file_bytes(file).substr(0, 9), "COMMENT: ");

    set_no_overwrite(1);
    const std::string written = read_file_bytes(file);
    services().reset();
    EXPECT_FALSE(export_ascii_reals(nullptr).ok());
    EXPECT_TRUE(services().file_dialogs.empty());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{NO_OVERWRITE_MESSAGE});
    EXPECT_EQ(read_file_bytes(file), written);
}

TEST_F(AsciiExport, NumberedNamesStepByOne) {
    // A null `stepped` demands the name unchanged, a return of 0 and no step counted. Leading
    // zeros matter: "009" and "09" both give "010", but "9" gives "10". In a .jdf name the number
    // after "-" is stepped: 10000 still goes to 10001, but 10001 is refused. The two 19-digit
    // numbers are the limits of a signed 64-bit integer, where one more step would overflow.
    const struct {
        const char* name;
        const char* stepped;  // null: left as it was
        int n = 1;
    } cases[] = {
        {"run.009", "run.010"},
        {"run.99", "run.100"},
        {"fid.9", "fid.10"},
        {"fid.09", "fid.010"},
        {"fid.001", "fid.006", 5},
        {"/data/set.1234", "/data/set.1235"},
        {"scan-7.jdf", "scan-8.jdf"},
        {"/d/Scan-10000.JDF", "/d/Scan-10001.JDF"},
        {"scan-10001.jdf", nullptr},
        {"scan.jdf", nullptr},                 // no "-"
        {"fid.002", nullptr, -3},              // below zero
        {"fid.9223372036854775807", nullptr},  // beyond the largest number
        {"fid.-9223372036854775808", nullptr, -1},
        {"fid", nullptr},
        {".001", nullptr},
        {"/data/run.2/fid", nullptr},  // the dot of a folder is no number of the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is stepped in place, so it needs a writable buffer with room to grow, as when
        // "run.99" becomes "run.100".
        char name[PATH_SIZE];
        std::snprintf(name, sizeof name, "%s", c.name);
        // The counter is global and counts steps, not numbers passed: going from "fid.001" to
        // "fid.006" adds 1.
        set_name_step_count(0);
        EXPECT_EQ(increment_file_name(name, c.n), c.stepped ? 1 : 0);
        EXPECT_STREQ(name, c.stepped ? c.stepped : c.name);
        EXPECT_EQ(get_name_step_count(), c.stepped ? 1 : 0);
    }
    EXPECT_TRUE(services().box_texts().empty());

    set_export_filename("run.009");
    // The command and the plain function step the same global name. With an empty name both fail,
    // with one message each, which makes the two equal texts expected below.
    EXPECT_TRUE(increment_export_command(nullptr).ok());
    EXPECT_STREQ(export_filename, "run.010");
    EXPECT_EQ(increment_export_filename(), 1);
    EXPECT_STREQ(export_filename, "run.011");
    set_export_filename("");
    EXPECT_EQ(increment_export_filename(), 0);
    EXPECT_FALSE(increment_export_command(nullptr).ok());
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>(2, "Blank file name for incrementing ??")));

    // A name EI cannot step fails the command: the next export would write over the last one.
    set_export_filename("/data/run");
    services().reset();
    EXPECT_FALSE(increment_export_command(nullptr).ok());
    EXPECT_STREQ(export_filename, "/data/run");
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The export file name\n/data/run\nhas no number that can be stepped."});
}

// ---- read_ascii_file -------------------------------------------------------------------------------

class AsciiRead : public AsciiExport {
   protected:
    // Gives back the result of read_ascii_file: 1 for a file read, 0 for one refused. The reset
    // comes before the answer is queued, as it would drop the answer, and it leaves box_texts()
    // with just the messages of this read.
    int read(const std::string& text) {
        const std::string file = path("in.txt");
        write_file_bytes(file, text);
        services().reset();
        services().file_dialog_answers.push_back({file, 0});
        return read_ascii_file(nullptr);
    }
    // Copies as many points as headerA counts, so the count and the buffer must agree; a count too
    // large would read beyond the slice.
    static points data() { return points(show.cvNMRdata, show.cvNMRdata + headerA.points[0]); }
};

TEST_F(AsciiRead, KeywordLinesThenPointsReplaceTheDataSet) {
    // A value may follow a blank, "=" or ":". Texts keep the blank after the colon, hence " today"
    // but "Ann". The blank line among the points uses up no point: "3" becomes the second, with an
    // imaginary part of 0, and the two points the file lacks are 0.
    ASSERT_EQ(read("; a comment line\r\n"
                   "COMPLEX POINTS = 4\r\n"
                   "SF 300.5\r\n"
                   "Sweep width: 5000\r\n"
                   "Offset=-20\r\n"
                   "Comment: first run, dried\r\n"
                   "User:Ann\r\n"
                   "Date: today\r\n"
                   "Domain Frequency\r\n"
                   "NS 64\r\n"
                   "DATA\r\n"
                   "1,2\r\n"
                   "\r\n"
                   "3\r\n"),
              1);
    EXPECT_EQ(data(), (points{{1, 2}, {3, 0}, {0, 0}, {0, 0}}));
    EXPECT_FLOAT_EQ(headerA.frequency[0], 300.5f);
    EXPECT_FLOAT_EQ(headerA.sweep_width[0], 5000);
    EXPECT_FLOAT_EQ(headerA.offset[0], -20);
    EXPECT_STREQ(headerA.comment, " first run, dried");
    EXPECT_STREQ(headerA.user, "Ann");
    EXPECT_STREQ(headerA.date, " today");
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.averages, 64);
    EXPECT_EQ(headerA.points[1], 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_TRUE(services().box_texts().empty());

    // "End" stops the points; the rest are zero.
    ASSERT_EQ(read("PTS 3\nDATA\n5 6\nend\n7 8\n"), 1);
    EXPECT_EQ(data(), (points{{5, 6}, {0, 0}, {0, 0}}));
}

// Arrayed data are replaced whole by the one slice read, at level 0.
TEST_F(AsciiRead, AnArrayedSetBecomesOneSlice) {
    free_arrayed_data();
    headerA.points[0] = 4;
    headerA.points[1] = 3;
    cvmxSlices = alloc_cvmx(3, 4);
    slice_index = 2;
    show.cvNMRdata = cvmxSlices[2];
    set_arrayed_level(LEVEL_COMPLEX);
    ASSERT_EQ(read("POINTS 2\nDATA\n1 1\n2 2\n"), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(headerA.points[1], 1);
    ASSERT_NE(cvmxSlices, nullptr);
    EXPECT_EQ(cvmxSlices[0], show.cvNMRdata);
    // The slice table ends with a null entry after its last slice, so entry 1 of a one-slice table
    // may be read and must be null.
    EXPECT_EQ(cvmxSlices[1], nullptr);
    EXPECT_EQ(data(), (points{{1, 1}, {2, 2}}));
}

TEST_F(AsciiRead, FilesItCannotTakeLeaveTheDataSetAlone) {
    std::string too_long;
    for (int i = 0; i < 101; ++i) too_long += "SF 100\n";
    // Empty `boxes` still means a refusal, but a silent one: an E1 export names its count
    // "Complex_Points", which does not serve as a points line. A count must be one whole number:
    // "1638,4" is not read as 1638, nor "0x10" as 16.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> boxes;  // {} none; "%s" stands for the path
    } cases[] = {
        {"no DATA line",
         "POINTS 4\nSF 1\n",
         {"End of file found before keyword DATA.", "Error reading file for %s."}},
        {"an empty file", "", {"End of file found before keyword DATA.", "Error reading file for %s."}},
        {"101 lines without DATA", too_long + "DATA\n1\n", {"Error reading file for %s."}},
        {"no points line (an E1 export)", std::string(HEADER) + "DATA  Reals,Imaginaries\r\n" + PAIRS, {}},
        {"no points named",
         "POINTS\nDATA\n1\n",
         {"%s\ngives POINTS (nothing): not a number of points.\nFile not read."}},
        {"negative points",
         "POINTS -7\nDATA\n1\n",
         {"%s\ngives POINTS -7: not a number of points.\nFile not read."}},
        {"points with a decimal comma",
         "SF 100\nPOINTS 1638,4\nDATA\n1\n",
         {"%s\ngives POINTS 1638,4: not a number of points.\nFile not read."}},
        {"hex points",
         "COMPLEX POINTS = 0x10\nDATA\n1\n",
         {"%s\ngives COMPLEX POINTS 0x10: not a number of points.\nFile not read."}},
    };
    const cdff_header header_before = headerA;
    const points before = data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text), 0);
        std::vector<std::string> expected;
        for (const std::string& box : c.boxes) {
            const size_t at = box.find("%s");
            expected.push_back(
                at == std::string::npos ? box : box.substr(0, at) + path("in.txt") + box.substr(at + 2));
        }
        EXPECT_EQ(services().box_texts(), expected);
        // The count is checked before data() relies on it. Files with "SF 1" or "SF 100" would
        // leave that frequency in place of 400.25 if headerA were filled during the reading.
        EXPECT_EQ(headerA.points[0], 5);
        EXPECT_EQ(data(), before);
        // Nothing of the header read is kept either.
        EXPECT_EQ(headerA.frequency[0], header_before.frequency[0]);
    }
    services().reset();
    EXPECT_EQ(read_ascii_file(nullptr), 0);  // cancelled
    EXPECT_TRUE(services().box_texts().empty());
}

// A header value is one whole number or none: a decimal comma, hex, a letter inside or bytes after
// it make it no number, which a warning names with the stand-in used, as every import does; a
// value no axis can use (0, below 0, past any instrument) alike. A point that is no number reads as
// 0 and is counted.
TEST_F(AsciiRead, DamagedHeaderValuesAreNamedWithTheirStandIns) {
    const struct {
        const char* line;
        const char* named;  // as the warning gives it
        float frequency, sweep_width, offset;
    } cases[] = {
        {"SF 300,13", "spectrometer frequency (it reads SF 300,13):\nA frequency of 1 MHz", 1, 5000, 3},
        {"SF 0x10", "spectrometer frequency (it reads SF 0x10):", 1, 5000, 3},
        {"Spectrometer frequency: 40Q.112", "(it reads Spectrometer frequency 40Q.112):", 1, 5000, 3},
        {"SF 1e30", "(it reads SF 1e30):", 1, 5000, 3},
        {"SW 4000;x", "sweep width (it reads SW 4000;x):\nA sweep width of 1 Hz", 400, 1, 3},
        {"SWEEP width = 0", "sweep width (it reads SWEEP width 0):", 400, 1, 3},
        {"SW -5", "(it reads SW -5):", 400, 1, 3},
        {"OFFSET 12,5", "offset (it reads OFFSET 12,5):\nAn offset of 0 Hz", 400, 5000, 0},
        {"OF nan", "offset (it reads OF nan):", 400, 5000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(read(std::string("PTS 2\nSF 400\nSW 5000\nOFFSET 3\n") + c.line + "\nDATA\n1\n2\n"), 1);
        ASSERT_EQ(services().box_texts().size(), 1u);
        EXPECT_EQ(services().box_texts()[0].rfind(path("in.txt") + "\ngives no usable ", 0), 0u);
        EXPECT_NE(services().box_texts()[0].find(c.named), std::string::npos) << services().box_texts()[0];
        EXPECT_EQ(headerA.frequency[0], c.frequency);
        EXPECT_EQ(headerA.sweep_width[0], c.sweep_width);
        EXPECT_EQ(headerA.offset[0], c.offset);
    }
    // The number of scans, and points that are no numbers.
    ASSERT_EQ(read("PTS 3\nNS 6,4\nDATA\n1,2x\n0x10 5\n3 4\n"), 1);
    EXPECT_EQ(data(), (points{{1, 0}, {0, 5}, {3, 4}}));
    EXPECT_EQ(headerA.averages, 0);
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{
                  path("in.txt") + "\ngives NS 6,4, no number of scans:\nA count of 0 is used instead.",
                  path("in.txt") + "\ngives 2 point values that are no numbers or lie beyond the range of "
                                   "floats:\nthey read as 0."}));
}

// A points line is checked against the memory a data set may take before anything is allocated.
TEST_F(AsciiRead, APointsLineBeyondTheMemoryLimitIsRefused) {
    const points before = data();
    // 2000000000 fits a 32-bit count, so its size is what stops it: at 8 bytes a point it asks for
    // 16 GB against a limit of 1 MiB.
    set_data_set_limit(int64_t{1} << 20);
    const int result = read("POINTS 2000000000\nDATA\n1\n");
    // Put back before the first check, since the limit is global and a failing ASSERT leaves the
    // test at once.
    set_data_set_limit(0);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(services().box_texts().size(), 1u);
    EXPECT_EQ(services().box_texts()[0].rfind("Data set too large: 2000000000 x 1 x 1 x 1 points", 0), 0u);
    EXPECT_EQ(headerA.points[0], 5);
    EXPECT_EQ(data(), before);
}

}  // namespace
