// The simulation file and the virtual-sample file: exact bytes written, a round trip of a whole
// spin system, the readers' keyword rules and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

namespace {

// Writes spin systems and virtual samples into a temporary directory, compares the bytes with
// literal text and reads them back. The file functions take a path but no spin system, so the
// tests set up the shared record behind the fixture's pointer, call a writer or reader, and then
// look at that same record. Refusal tests copy the record first and compare it afterwards, because
// a refused file must leave it as it was. Message boxes, beeps and file-dialog answers go through
// the recording services, which are reset wherever a later check must count only its own messages.
class SimulationFile : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        s = init_spin_system(headerA, show);  // 100 MHz without data
    }
    // An AB system at 100 MHz with its four lines.
    void make_ab() {
        // The spin count is not set here: the 2 spins, like the scale of 10000 and the line width
        // of 0.25 Hz in the expected file, come from init_spin_system.
        std::strcpy(s->nuclei, "AB");
        s->shift_ppm[0] = 1.0f;
        s->shift_ppm[1] = 1.1f;
        // Couplings are kept in both halves of the matrix, and the reader tests expect both halves
        // to be filled from one J line.
        s->coupling_hz[0][1] = s->coupling_hz[1][0] = 10.0f;
        // The shifts lie at 100 and 110 Hz with J = 10 Hz, so the centre is 105 and the root of
        // 10² + 10² is 14.1421. Half of that plus or minus J/2 gives offsets of 12.0711 and
        // 2.0711, hence 117.0711, 107.0711, 102.9289 and 92.9289. The intensities are 1 -
        // 10/14.1421 = 0.2929 for the outer lines and 1.7071 for the inner ones.
        const float hz[] = {117.0711f, 107.0711f, 102.9289f, 92.9289f};
        const float intensity[] = {0.2929f, 1.7071f, 1.7071f, 0.2929f};
        s->transition_count = 4;
        for (int t = 0; t < 4; ++t) {
            s->transition_hz[t] = hz[t];
            s->transition_intensity[t] = intensity[t];
        }
    }
    // Stays valid when init_spin_system is called again, since the same record is filled anew; a
    // test that needs the earlier values has to copy the record, not the pointer.
    spin_system* s = nullptr;
};

TEST_F(SimulationFile, WritesTheLayoutByteForByte) {
    make_ab();
    ASSERT_TRUE(write_simulation_file(path("ab.sim").c_str()).ok());
    // The PPM column is the frequency divided by the spectrometer's 100 MHz, so 117.0711 Hz
    // becomes 1.1707, and intensities are rounded to three decimals. A coupling stands below the
    // shift of its higher-numbered spin, with the lower number first.
    const std::string expected =
        "KAVOsimulation\r\n"
        "Nuclei = AB\r\n"
        "Scale =      10000.0\r\n"
        "Spectrometer Frequency =  100.000000  MHz\r\n"
        "LineWidth =     0.250  Hz\r\n"
        "Spins = 2\r\n"
        "\r\n"
        "V(1) =     1.0000  PPM\r\n"
        "\r\n"
        "V(2) =     1.1000  PPM\r\n"
        "J(1,2) =    10.0000  Hz\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "Number   Transitions(Hz)  Transitions(PPM)    Intensities\r\n"
        "\r\n"
        "    1        117.0711            1.1707           0.293\r\n"
        "    2        107.0711            1.0707           1.707\r\n"
        "    3        102.9289            1.0293           1.707\r\n"
        "    4         92.9289            0.9293           0.293\r\n"
        "\r\n"
        "\r\n"
        "End KAVO Simulation File\r\n"
        "\r\n"
        "\r\n";
    EXPECT_EQ(read_file_bytes(path("ab.sim")), expected);
}

TEST_F(SimulationFile, RoundTripRestoresTheWholeSystem) {
    std::strcpy(s->nuclei, "HHXHH");
    s->spins = 5;
    // This and the other values fit the decimals the file prints, so the text form loses nothing
    // that the comparisons below would notice.
    s->scale = 2500.5f;
    s->spectrometer_mhz = 100.0f;  // the data's frequency: no warning
    s->line_width = 0.75f;
    for (int k = 0; k < 5; ++k) {
        s->shift_ppm[k] = 0.5f + 1.25f * static_cast<float>(k);
        // Gives couplings of both signs: spins 1 and 2 get 1.5 - 1 = 0.5 Hz, spins 1 and 5 get 1.5
        // - 4 = -2.5 Hz.
        for (int l = k + 1; l < 5; ++l)
            s->coupling_hz[k][l] = s->coupling_hz[l][k] =
                static_cast<float>(k + 1) * 1.5f - static_cast<float>(l);
    }
    s->transition_count = 7;
    for (int t = 0; t < 7; ++t) {
        s->transition_hz[t] = 500.0f - 37.125f * static_cast<float>(t);
        s->transition_intensity[t] = 0.125f * static_cast<float>(t + 1);
    }
    // A copy by value, because the reset below overwrites the record that s points to.
    const spin_system written = *s;
    ASSERT_TRUE(write_simulation_file(path("five.sim").c_str()).ok());
    init_spin_system(headerA, show);
    // Cleared by hand so that the count of 7 checked below can only come from the file.
    s->transition_count = 0;
    ASSERT_EQ(read_simulation_file(path("five.sim").c_str()).result(), 1);
    EXPECT_STREQ(s->nuclei, written.nuclei);
    EXPECT_EQ(s->spins, 5);
    EXPECT_FLOAT_EQ(s->scale, written.scale);
    EXPECT_FLOAT_EQ(s->spectrometer_mhz, written.spectrometer_mhz);
    EXPECT_FLOAT_EQ(s->line_width, written.line_width);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(s->shift_ppm[k], written.shift_ppm[k], 1e-4f);
        for (int l = 0; l < 5; ++l) {
            // The diagonal is left out because the file names a coupling only between two
            // different spins.
            if (l == k) continue;
            EXPECT_NEAR(s->coupling_hz[k][l], written.coupling_hz[k][l], 1e-4f) << k << "," << l;
        }
    }
    ASSERT_EQ(s->transition_count, 7);
    for (int t = 0; t < 7; ++t) {
        EXPECT_NEAR(s->transition_hz[t], written.transition_hz[t], 1e-4f);
        EXPECT_NEAR(s->transition_intensity[t], written.transition_intensity[t], 1e-3f);
    }
    EXPECT_TRUE(services().boxes.empty());
}

// Keywords in any case, "Spins" wiping earlier shifts, rows outside the table's range, and spin
// counts the record cannot hold.
TEST_F(SimulationFile, ReaderKeywordRules) {
    // V(1) comes before the first Spins line and is lost, while V(2) comes after it and stays. The
    // table's rows are out of order on purpose: row 2 fills index 1, then row 1 fills index 0.
    write_file_bytes(path("a.sim"),
                     "kavosimulation\r\n"
                     "nuclei = HXY\r\n"
                     "v(1) = 9.5\r\n"
                     "SPINS = 3\r\n"
                     "V(2) = 2.5\r\n"
                     "j(1,3) = 4.5\r\n"
                     "J(3,1) = 99\r\n"  // not h < l: ignored
                     "V(13) = 1\r\n"
                     "linewidth = 1.5 Hz\r\n"
                     "Spins = 13\r\n"
                     "Number Transitions\r\n"
                     "\r\n"
                     " 0 10 0.1 1\r\n"
                     " 8193 10 0.1 1\r\n"
                     " 2 20.5 0.2 3.25\r\n"
                     " 1 30.5\r\n"
                     "End\r\n"
                     "Spins = 4\r\n");
    // No row of the file carries this value, so finding it afterwards shows that the slot was not
    // written.
    s->transition_intensity[0] = 7.0f;
    ASSERT_EQ(read_simulation_file(path("a.sim").c_str()).result(), 1);
    EXPECT_STREQ(s->nuclei, "HXY");
    EXPECT_EQ(s->spins, 3) << "13 spins refused; nothing read after the table";
    EXPECT_EQ(s->shift_ppm[0], 0.0f) << "wiped by Spins";
    EXPECT_EQ(s->shift_ppm[1], 2.5f);
    EXPECT_EQ(s->coupling_hz[0][2], 4.5f);
    EXPECT_EQ(s->coupling_hz[2][0], 4.5f);
    EXPECT_EQ(s->line_width, 1.5f);
    // The count follows the number of the last row, not the highest one: row 2 is stored, yet row
    // 1 after it brings the count down to 1.
    EXPECT_EQ(s->transition_count, 1) << "the last row's number";
    EXPECT_EQ(s->transition_hz[0], 30.5f);
    EXPECT_EQ(s->transition_intensity[0], 7.0f) << "a row without intensity keeps it";
    EXPECT_EQ(s->transition_hz[1], 20.5f);
    EXPECT_EQ(s->transition_intensity[1], 3.25f);
    // Only the refused spin count raises a box; V(13), J(3,1) and rows 0 and 8193 are skipped
    // silently.
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"2-12 Spins allowed"});
    // A refused count does not fail the read. The 3 is left over from a.sim, as the reader keeps
    // what a file does not replace.
    for (const char* count : {"1", "0", "-5", "x"}) {
        SCOPED_TRACE(count);
        write_file_bytes(path("b.sim"), std::string("KAVOsimulation\r\nSpins = ") + count + "\r\n");
        ASSERT_EQ(read_simulation_file(path("b.sim").c_str()).result(), 1);
        EXPECT_EQ(s->spins, 3);
    }
}

TEST_F(SimulationFile, SpectrometerFrequencyFarFromTheDataWarns) {
    write_file_bytes(path("f.sim"), "KAVOsimulation\r\nSpectrometer Frequency = 400.0 MHz\r\n");
    ASSERT_EQ(read_simulation_file(path("f.sim").c_str()).result(), 1);
    // The frequency is taken over despite the warning, which does not stop the read.
    EXPECT_EQ(s->spectrometer_mhz, 400.0f);
    ASSERT_EQ(services().boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // opening of the message and leaves the rest open.
    EXPECT_EQ(services().boxes[0].text.rfind("WARNING\nCalculation Spectrometer Frequency and\n", 0), 0u);
}

TEST_F(SimulationFile, RefusesAFileWithoutItsKeyword) {
    make_ab();
    const spin_system before = *s;
    struct bad_case {
        const char* name;
        const char* bytes;
        std::vector<std::string> messages;  // %s stands for the path
    };
    // A wrong keyword gives two messages and an empty file only the second of them, but both give
    // a single beep.
    const bad_case cases[] = {
        {"other keyword",
         "KAVOsim\r\nSpins = 5\r\n",
         {"Error reading keyword in file\n %s", "Error reading file for %s."}},
        {"empty file", "", {"Error reading file for %s."}},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        write_file_bytes(path("bad.sim"), c.bytes);
        EXPECT_EQ(read_simulation_file(path("bad.sim").c_str()).result(), 0);
        std::vector<std::string> expected;
        // Each m is a copy, so the table's text stays intact. Every message must contain %s, since
        // replace throws when find returns npos.
        for (std::string m : c.messages) expected.push_back(m.replace(m.find("%s"), 2, path("bad.sim")));
        EXPECT_EQ(services().box_texts(), expected);
        EXPECT_EQ(services().beeps, 1);
        // Compares the raw bytes of the whole record, so a change in a field no other check names
        // would still show.
        EXPECT_EQ(std::memcmp(&before, s, sizeof before), 0) << "the spin system is unchanged";
    }
    services().reset();
    EXPECT_EQ(read_simulation_file(path("missing.sim").c_str()).result(), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Unable to open file pointer for " + path("missing.sim") + "."});
}

// strtod reads "nan", "inf" and numbers beyond the float range; any of them in a shift, a coupling,
// the line width or a line of the table would make every calculated line NaN. The file is refused
// and nothing of it is kept.
TEST_F(SimulationFile, RefusesNumbersThatAreNotFinite) {
    make_ab();
    const spin_system before = *s;
    struct bad_case {
        const char* line;
        const char* word;
    };
    // The message must quote the word as written, without the unit after it. 1e39 is finite as a
    // double but exceeds the largest float, about 3.4e38, so the check has to respect the float
    // range.
    const bad_case cases[] = {
        {"V(1) = nan  PPM", "nan"},
        {"J(1,2) = inf  Hz", "inf"},
        {"LineWidth = 1e39", "1e39"},
        {"Scale = -Infinity", "-Infinity"},
        {"Spectrometer Frequency = NAN", "NAN"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        services().reset();
        // Valid Spins and V(2) lines come before the bad one. A reader that stored values as it
        // went would already have changed the record, so this needs the whole file to be accepted
        // before anything is kept.
        write_file_bytes(path("bad.sim"), std::string("KAVOsimulation\r\nSpins = 3\r\nV(2) = 7.0\r\n") +
                                              c.line + "\r\nEnd\r\n");
        EXPECT_EQ(read_simulation_file(path("bad.sim").c_str()).result(), 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Not a finite number: \"" + std::string(c.word) + "\" in file\n " +
                                           path("bad.sim") + "\nNothing read."});
        EXPECT_EQ(std::memcmp(&before, s, sizeof before), 0) << "the spin system is unchanged";
    }
    services().reset();
    // The first row is good and the second is not; the four AB lines must survive, not be partly
    // overwritten by row 1.
    write_file_bytes(path("table.sim"),
                     "KAVOsimulation\r\nNumber Transitions\r\n 1  100.0  1.0  0.5\r\n"
                     " 2  nan  1.0  0.5\r\nEnd\r\n");
    EXPECT_EQ(read_simulation_file(path("table.sim").c_str()).result(), 0);
    EXPECT_EQ(std::memcmp(&before, s, sizeof before), 0) << "a refused table keeps the old one";
}

// The dialogs' road: a cancelled save is reported, a chosen file written and read back, and the
// shift dialog the display installs sees the file's values before the spectrum is redigitised.
TEST_F(SimulationFile, DialogsChooseTheFiles) {
    make_ab();
    // An empty path stands for a cancelled dialog; the answers are queued before the call that
    // uses them.
    services().file_dialog_answers.push_back({"", 0});
    EXPECT_EQ(save_simulation(nullptr).end(), ending::cancelled);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Common Dialog failed to open File: (untitled)"});
    services().reset();
    services().file_dialog_answers.push_back({path("chosen.sim"), 0});
    ASSERT_TRUE(save_simulation(nullptr).ok());
    EXPECT_EQ(std::string(get_simulation_path()), path("chosen.sim"));
    // Differs from the 2 spins just saved, so the review callback can tell values read from the
    // file from those left in memory.
    s->spins = 3;
    static int reviewed_spins;
    // Set apart from the declaration because a static is initialised only once, and the test may
    // run repeatedly in one process.
    reviewed_spins = 0;
    set_simulation_review([](HWND) {
        reviewed_spins = get_spin_system()->spins;
        return outcome::cancelled("kept as read");
    });
    // Cancel reads nothing, and is the user's choice rather than a failure.
    services().file_dialog_answers.push_back({"", 0});
    EXPECT_EQ(ReadSimulation(nullptr).result(), 1);
    EXPECT_EQ(reviewed_spins, 0);
    services().file_dialog_answers.push_back({path("chosen.sim"), 0});
    // The review returns cancelled, yet the read still counts as done, and the 2 spins seen there
    // show that the file was read first.
    EXPECT_EQ(ReadSimulation(nullptr).result(), 1);
    EXPECT_EQ(reviewed_spins, 2);
    EXPECT_TRUE(services().boxes.empty());
}

// ---- Virtual-sample files ---------------------------------------------------------------------

TEST_F(SimulationFile, VirtualSampleLayoutAndReadBack) {
    make_ab();
    // A reference to the shared values: the writer gets only a path and picks the sample's data up
    // from here.
    virtual_sample_values& v = get_virtual_sample_values();
    v.concentration = 12.5f;
    v.sensitivity = 250.0f;
    v.pw90 = 9.75f;
    std::strcpy(v.name, "my sample");
    ASSERT_TRUE(write_virtual_sample_file(path("vs.sim").c_str()).ok());
    const std::string bytes = read_file_bytes(path("vs.sim"));
    // Intensities are written as a percentage of their sum, unlike in the simulation file: the
    // four add up to 4.0, so the first is 0.2929 / 4 × 100, printed as 7.322.
    const std::string head =
        "KAVOsimulation\r\n"
        "Sample Name = my sample\r\n"
        "Spectrometer Frequency =  100.000000  MHz\r\n"
        "Concentration =   12.500000  \r\n"
        "EBsensitivity =  250.000000 \r\n"
        "PW90 =    9.750000  \r\n"
        "\r\n\r\n"
        "Number   Transitions(Hz)  Transitions(PPM)    Intensities\r\n\r\n"
        "    1        117.0711            1.1707           7.322\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The ending is 32 bytes long: three line ends, the 24 characters of the closing text and one
    // more line end.
    EXPECT_EQ(bytes.substr(bytes.size() - 32), "\r\n\r\n\r\nEnd KAVO Simulation File\r\n");

    // Both header values start out different from what the read should leave, so the checks below
    // cannot pass on old contents.
    headerA.acquisition_mode[0] = 0;
    headerA.frequency[0] = 1.0f;
    vspec_sample_header values;
    std::vector<std::pair<float, float>> lines;
    // The lines go to the callback one by one, while the head's values land in the header and in
    // values.
    ASSERT_EQ(read_vspec_sample_file(path("vs.sim").c_str(), headerA, values,
                                     [&](float hz, float intensity) {
                                         lines.push_back({hz, intensity});
                                     })
                  .result(),
              1);
    // The blank after the equals sign is kept as part of the name.
    EXPECT_STREQ(headerA.comment, " my sample");
    EXPECT_EQ(headerA.frequency[0], 100.0f);
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_EQ(values.concentration, 12.5f);
    EXPECT_EQ(values.ebsensitivity, 250.0f);
    EXPECT_EQ(values.pw90, 9.75f);
    EXPECT_EQ(values.intensity_per_spin, 1.0f);
    ASSERT_EQ(lines.size(), 4u);
    float total = 0;
    for (const auto& l : lines) total += l.second;
    // The percentages add up to 100 again; the tolerance covers rounding each row to three
    // decimals.
    EXPECT_NEAR(total, 100.0f, 0.01f);
    EXPECT_NEAR(lines[3].first, 92.9289f, 1e-4f);
}

// Intensities adding up to nothing give no share to any line (no undefined numbers in the file);
// no transitions give the heading without rows, and a reader of a file without a table adds no
// signal and keeps its defaults.
TEST_F(SimulationFile, VirtualSampleWithoutIntensities) {
    make_ab();
    for (int t = 0; t < 4; ++t) s->transition_intensity[t] = 0.0f;
    ASSERT_TRUE(write_virtual_sample_file(path("zero.sim").c_str()).ok());
    const std::string bytes = read_file_bytes(path("zero.sim"));
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
    // A line without a share still gets its row, with its frequency and an intensity of 0.000.
    EXPECT_NE(bytes.find("    4         92.9289            0.9293           0.000\r\n"), std::string::npos);

    s->transition_count = 0;
    ASSERT_TRUE(write_virtual_sample_file(path("none.sim").c_str()).ok());
    EXPECT_NE(read_file_bytes(path("none.sim")).find("Intensities\r\n\r\n\r\n\r\nEnd KAVO"),
              std::string::npos);

    // The four numbers after End look like a table row, but no heading opened a table, so they
    // must not reach the callback.
    write_file_bytes(path("head.sim"),
                     "KAVOsimulation\r\nSample Name = x\r\nPW90 = 3\r\nEnd\r\n 1 2 3 4\r\n");
    vspec_sample_header values;
    int added = 0;
    ASSERT_EQ(
        read_vspec_sample_file(path("head.sim").c_str(), headerA, values, [&](float, float) { ++added; })
            .result(),
        1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(values.pw90, 3.0f);
    // The file sets only PW90, so this and the sensitivity of 100 are the defaults of
    // vspec_sample_header.
    EXPECT_EQ(values.concentration, 1.0f);
    EXPECT_EQ(values.ebsensitivity, 100.0f);
}

TEST_F(SimulationFile, VirtualSampleReaderRefusesAnotherFile) {
    // The line itself is a valid sample entry; the file is refused because its first line is not
    // the keyword.
    write_file_bytes(path("other.txt"), "Sample Name = x\r\n");
    std::strcpy(headerA.comment, "kept");
    headerA.acquisition_mode[0] = 0;
    vspec_sample_header values;
    // An empty callback will do, as the refusal comes before any line could be passed on.
    const outcome read = read_vspec_sample_file(path("other.txt").c_str(), headerA, values, {});
    EXPECT_EQ(read.reason(), "Error reading keyword in file  " + path("other.txt"));
    EXPECT_STREQ(headerA.comment, "kept");
    EXPECT_EQ(headerA.acquisition_mode[0], 1) << "the mode is set before the file is looked at";
    // The reader shows its two boxes itself, in addition to returning the reason to the caller.
    EXPECT_EQ(services().boxes.size(), 2u);
}

}  // namespace
