/*
 * Builds small Bruker X32 data sets in a scratch folder, imports them and compares the header,
 * samples, messages and boxes that result. A test writes parameter records and sample words with
 * put(), runs import(), then reads the header from translated and the samples from
 * output_points(). The cases run from a complete 1D set through single record values, a 2D set and
 * format detection to damaged files. Files and boxes last within a test until they are
 * overwritten, removed or reset, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/units.h"
#include "import/bruker_x32.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::param;
using kavo_test::sample_words;
using kavo_test::services;
using kavo_test::x32_entry;
using points = std::vector<std::complex<float>>;

namespace {

class X32Import : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        old_dir_ = fs::current_path();
        fs::current_path(dir());  // the header dump goes to the current folder
    }
    void TearDown() override {
        // The current folder belongs to the whole process. It is put back before the base class
        // tears down, so the process no longer stands in the test's own folder by then.
        fs::current_path(old_dir_);
        BrukerImportTest::TearDown();
    }
    fs::path old_dir_;
};

// Puts middle between the A000 record that marks the format and the ENDE record that stops the
// reader; an empty middle gives a file of just those two. The acqu2s and procs files use it too. A
// case about the end record itself must build its own list, because this one adds ENDE every time.
std::vector<x32_entry> acqus_records(std::vector<x32_entry> middle) {
    std::vector<x32_entry> all{x32_entry::integer("A000", 0)};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back(x32_entry::integer("ENDE", 0));
    return all;
}

}  // namespace

TEST_F(X32Import, FidBesideX32AcqusGivesItsHeaderAndPlainSamples) {
    put("lyso/3/acqus", kavo_test::x32_records(acqus_records({
                            x32_entry::number("SFO1", 400.13),
                            x32_entry::number("SFO2", 100.6),
                            x32_entry::number("SW_h", 5000),
                            x32_entry::integer("AQ_MOD", 1),
                            x32_entry::number("O2", 55),
                            x32_entry::integer("TD", 4),
                            x32_entry::integer("NS", 64),
                            x32_entry::real("PW", 9.5f),
                            x32_entry::real("RD", 1.5f),
                            x32_entry::text("PULPROG", "zg30"),
                            x32_entry::integer("DATE", 1138699492),
                        })));
    put("lyso/3/pdata/1/procs", kavo_test::x32_records(acqus_records({x32_entry::real("offset", 10.0f)})));
    // TD counts single words, so four of them make two complex points. The second word of each
    // pair changes sign: 1, -2 comes back as (1, 2) and 3, 4 as (3, -4).
    put("lyso/3/fid", sample_words({1, -2, 3, 4}));
    ASSERT_EQ(import("lyso/3/fid"), CODE_BRUKERX32_1D) << message;
    EXPECT_EQ(message, "Starting translation for " + path("lyso/3/fid") + " of Bruker X32 1D data type.");
    EXPECT_EQ(output_name(), "$lyso");
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, -4}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Bruker X32 1D");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);
    // The carrier stays SFO1; point 0 reads procs OFFSET.
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 10.0, 1e-6);
    EXPECT_FLOAT_EQ(h.offset[1], 55.0f);
    EXPECT_EQ(h.averages, 64);
    EXPECT_FLOAT_EQ(h.pulse_length, 9.5f);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_STREQ(h.pulse_program, "zg30");
    EXPECT_STREQ(h.date, "Tue Jan 31 09:24:52 2006");
    EXPECT_FALSE(scratch_left());
}

// A case lists everything after A000, its end record included, so it decides where the reader
// stops. Where no record says otherwise, the table expects 1 point, mode 2 and, without a procs,
// offset -1.
TEST_F(X32Import, RecordsTakeTheirValuesAsTheFileGivesThem) {
    struct Case {
        const char* name;
        std::vector<x32_entry> records;  // after "A000"
        bool with_procs;
        int32_t points;
        int16_t mode;
        const char* pulse_program;
        float offset;
    } cases[] = {
        {"TD 16384",
         {x32_entry::integer("TD", 16384), x32_entry::integer("ENDE", 0)},
         false,
         8192,
         2,
         "",
         -1},
        {"AQ_MOD 3", {x32_entry::integer("AQ_MOD", 3), x32_entry::integer("ENDE", 0)}, false, 1, 2, "", -1},
        {"AQ_MOD -1", {x32_entry::integer("aq_mod", -1), x32_entry::integer("ENDE", 0)}, false, 1, 0, "", -1},
        {"eight-letter program",
         {x32_entry::text("PULPROG", "cosygpqf"), x32_entry::integer("ende", 0)},
         false,
         1,
         2,
         "cosygpq",
         -1},
        {"records after ENDE",
         {x32_entry::integer("ENDE", 0), x32_entry::integer("TD", 64)},
         false,
         1,
         2,
         "",
         -1},
        {"second AUNM ends",
         {x32_entry::text("AUNM", "a"), x32_entry::text("AUNM", "b"), x32_entry::integer("TD", 64)},
         false,
         1,
         2,
         "",
         -1},
        {"no end record", {x32_entry::integer("TD", 64)}, false, 32, 2, "", -1},
        // Point 0 at procs OFFSET 10 ppm with the carrier SFO1 100 MHz: 1500 Hz above the carrier's
        // offset over the 0 ppm frequency 100 MHz less that offset.
        {"procs offset",
         {x32_entry::number("SFO1", 100), x32_entry::number("SW_h", 1000)},
         true,
         1,
         2,
         "",
         500.0f / (1.0f + 10e-6f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<x32_entry> all{x32_entry::integer("A000", 0)};
        all.insert(all.end(), c.records.begin(), c.records.end());
        put("set/1/acqus", kavo_test::x32_records(all));
        fs::remove_all(path("set/1/pdata"));
        if (c.with_procs)
            put("set/1/pdata/1/procs",
                kavo_test::x32_records(acqus_records({x32_entry::real("OFFSET", 10)})));
        // 65536 bytes are 16384 words, just what the largest TD in the table asks for. No count is
        // therefore cut by the file: TD 16384 gives 8192 points and TD 64 gives 32.
        put("set/1/fid", std::string(65536, '\0'));
        ASSERT_EQ(import("set/1/fid"), CODE_BRUKERX32_1D) << message;
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_EQ(translated.header.acquisition_mode[0], c.mode);
        EXPECT_STREQ(translated.header.pulse_program, c.pulse_program);
        // The tolerance must stay below 0.005 Hz for the procs case. With o as the carrier's
        // offset and point 0 half the width above it, o + 500 = 10 x (100 - o / 1e6), so o is
        // 499.995; dividing by the carrier instead of the 0 ppm frequency would give 500.
        EXPECT_NEAR(translated.header.offset[0], c.offset, 1e-3);
    }
}

TEST_F(X32Import, SerBesideX32Acqu2sIsTwoDimensional) {
    // Rows of TD 4 hold two complex points, so the twelve words of the ser could fill three rows.
    // The last TD of acqu2s, 4, asks for two, and words 9 to 12 stay unread. Stopping at "ende"
    // would leave TD 6 and give three.
    put("set/2/acqus", kavo_test::x32_records(acqus_records({x32_entry::integer("TD", 4)})));
    std::vector<x32_entry> second{x32_entry::integer("A000", 0),    x32_entry::integer("TD", 6),
                                  x32_entry::number("SFO2", 125.7), x32_entry::number("SW_h", 3000),
                                  x32_entry::number("O1", -20),     x32_entry::integer("ende", 0),
                                  x32_entry::integer("TD", 4)};
    put("set/2/acqu2s", kavo_test::x32_records(second));
    put("set/2/ser", sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(import("set/2/ser"), CODE_BRUKERX32_2D) << message;
    EXPECT_EQ(output_name(), "$set");
    const cdff_header& h = translated.header;
    // Only "ENDE" in capitals ends this file, so the TD after "ende" counts.
    EXPECT_EQ(h.points[1], 2);
    EXPECT_EQ(h.acquisition_mode[1], 1);
    EXPECT_EQ(h.domain[1], 0);
    EXPECT_FLOAT_EQ(h.frequency[1], 125.7f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 3000.0f);
    EXPECT_FLOAT_EQ(h.offset[1], -20.0f);
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}}));

    // A text acqu2s makes the ser Bruker Unix data, whose reader finds no text in the X32 acqus;
    // none leaves the ser to the rest of the chain.
    put("set/2/acqu2s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "2")}));
    services().reset();
    EXPECT_EQ(import("set/2/ser"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"acqus gives no ##$TD\nis not a number of points.\nImport refused."});
    fs::remove(path("set/2/acqu2s"));
    EXPECT_EQ(import("set/2/ser"), 0);
}

TEST_F(X32Import, FirstFourBytesDecideTheTest) {
    struct Case {
        std::string bytes;
        const char* ending;
    } cases[] = {
        {"A000", "of Bruker X32 1D data type."}, {"a000", "of Bruker X32 1D data type."},
        {"A00", "of 1D Bruker UNIX data type."}, {"A001", "of 1D Bruker UNIX data type."},
        {"", "of 1D Bruker UNIX data type."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        put("set/1/acqus", c.bytes);
        put("set/1/fid", sample_words({1, 2}));
        import("set/1/fid");
        // The code returned is not compared, since these parameter files hold four bytes at most;
        // the message alone shows which reader was chosen. Either case of "a000" counts, while
        // three bytes or another last digit do not.
        EXPECT_EQ(message, "Starting translation for " + path("set/1/fid") + " " + c.ending);
    }
}

TEST_F(X32Import, MissingOrForeignParameterFilesAreRefused) {
    // The steps build on each other: first no acqus exists, then a valid one stands without
    // acqu2s, then a text file replaces it. Another order would change which file is found
    // missing.
    put("set/1/fid", sample_words({1, 2}));
    EXPECT_EQ(import("set/1/fid", "BRUKERX32_1D"), 0);
    EXPECT_EQ(message, "File error for Bruker acqus");

    put("set/1/acqus", kavo_test::x32_records(acqus_records({})));
    EXPECT_EQ(import("set/1/fid", "BRUKERX32_2D"), 0);
    EXPECT_EQ(message, "File error for Bruker acqu2s");

    put("set/1/acqus", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "2")}));
    services().reset();
    EXPECT_EQ(import("set/1/fid", "BRUKERX32_1D"), 0);
    EXPECT_EQ(services().box_texts().back(),
              path("set/1/") + "acqus\nis not a Bruker X32 parameter file.\n\nError in BRUX_Test Module");
    EXPECT_FALSE(scratch_left());
}

TEST_F(X32Import, HeaderDumpListsTheRecordsWhenAsked) {
    put("set/1/acqus", kavo_test::x32_records(
                           acqus_records({x32_entry::integer("TD", 2, 7), x32_entry::number("SW_h", 2.5)})));
    put("set/1/fid", sample_words({1, 2}));
    char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
    std::snprintf(in, sizeof in, "%s", path("set/1/fid").c_str());
    std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
    ASSERT_EQ(cdff_main(nullptr, in, out, (path("tmp") + "/K.TMP").c_str(), 0, "", msg, 1, 1),
              CODE_BRUKERX32_1D)
        << msg;
    // The dump prints the same eight value bytes as a double, two integers and two floats,
    // whatever the record holds. The double 2.5 has a low word of 0 and a high word of 0x40040000,
    // which is 1074003968 as an integer and 2.0625 as a float. The pair 2 and 7 of TD is too small
    // as a double or float to show in six decimals.
    EXPECT_EQ(kavo_test::read_file_bytes(path("BruXhdr.txt")),
              "Name\tdouble\tlong1\tlong2\tfloat1\tfloat2 \r\n"
              "A000\t0.000000\t0\t0\t0.000000\t0.000000\r\n"
              "TD\t0.000000\t2\t7\t0.000000\t0.000000\r\n"
              "SW_h\t2.500000\t0\t1074003968\t0.000000\t2.062500\r\n"
              "ENDE\t0.000000\t0\t0\t0.000000\t0.000000\r\n");
    fs::remove(path("BruXhdr.txt"));
    ASSERT_EQ(import("set/1/fid"), CODE_BRUKERX32_1D);
    EXPECT_FALSE(fs::exists(path("BruXhdr.txt")));
}

TEST_F(X32Import, DamagedDataSetsFailCleanlyOrImport) {
    const std::string acq = kavo_test::x32_records(acqus_records(
        {x32_entry::integer("TD", 8), x32_entry::number("SFO1", 400), x32_entry::text("PULPROG", "zg")}));
    // This TD asks for 20000000 rows beside a ser of eight words, so a reader that trusted the
    // count would reach far past the data.
    const std::string second = kavo_test::x32_records(acqus_records({x32_entry::integer("TD", 40000000)}));
    const std::string ser = sample_words({1, 2, 3, 4, 5, 6, 7, 8});
    auto run = [&](const std::string& a, const std::string& a2, const std::string& data) {
        put("set/6/acqus", a);
        put("set/6/acqu2s", a2);
        put("set/6/ser", data);
        put("set/6/pdata/1/procs", a2);
        expect_clean_outcome("set/6/ser", "BRUKERX32_2D");
    };
    for (size_t cut = 0; cut <= acq.size(); cut += 5) run(acq.substr(0, cut), second, ser);
    for (size_t cut = 0; cut <= ser.size(); cut += 3) run(acq, second.substr(0, cut * 2), ser.substr(0, cut));
    for (size_t at = 0; at < acq.size(); ++at) {
        std::string flipped = acq;
        // 0xa5 flips the top bit as well, so a letter of a record name leaves the ASCII range:
        // 'A', 0x41, becomes 0xe4.
        flipped[at] = static_cast<char>(flipped[at] ^ 0xa5);
        run(flipped, flipped, ser);
    }
}
