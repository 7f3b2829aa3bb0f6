// Chemagnetics data built in the test's folder: type 3 folders (data beside proc, acq and acq_2)
// and type 2 pairs (d beside pb), imported through the driver.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import/chemagnetics.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::sample_words;
using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// Each entry gets its own newline, the last one too, so {"a", "b"} becomes "a\nb\n". An empty list
// becomes an empty text, which is how the refusal cases below make an empty proc, acq or pb.
std::string lines(const std::vector<std::string>& text) {
    std::string all;
    for (const auto& l : text) all += l + "\n";
    return all;
}

// The bits of each float go unchanged into an integer, since sample_words takes 32-bit words and
// sets their byte order: 1.5f travels as 0x3FC00000. A plain conversion to int32_t would drop the
// fraction.
std::string float_words(const std::vector<float>& values, bool big_endian) {
    std::vector<int32_t> words;
    for (float v : values) words.push_back(std::bit_cast<int32_t>(v));
    return sample_words(words, big_endian);
}

// 2 points by 2 rows make 4 complex points, so the file must hold 8 words, the number in
// TYPE3_DATA. A case that changes one of the two must keep them in step, or the import warns of
// short data.
const std::vector<std::string> PROC = {"current_size1=2", "current_size2=2", "datatype=0", "domain1=0"};
// The values differ in unit from the header they are checked against: sw=50 is expected as 50000
// Hz, and pw90X=0.000005s as a pulse length of 5.
const std::vector<std::string> ACQ = {
    "sf1=400.1", "sf2=100.6", "sf3=61.4",        "ch1=1", "sw=50",
    "sw2=2.5",   "na=16",     "pw90X=0.000005s", "pd=2s", "ppfn=/usr/cmx/onepulse"};
// Rows (1, 2), (3, 4) of real values, then (10, 20), (30, 40) of imaginary ones.
const std::string TYPE3_DATA = sample_words({1, 2, 3, 4, 10, 20, 30, 40}, true);

// Builds both kinds of set from lists of parameter lines. The tests use the same few folder names
// again and again, so each builder first removes what the previous case left there.
class ChemagneticsImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    // A type 3 folder `folder`: data, proc, acq and (unless null) acq_2.
    void type3(const std::string& folder, const std::vector<std::string>& proc,
               const std::vector<std::string>& acq, const std::vector<std::string>* acq_2 = nullptr,
               const std::string& data = TYPE3_DATA) {
        // Without this, an acq_2 from an earlier call would stay beside the new files when the new
        // call passes null, and its rfmix would still decide the order of the parts.
        fs::remove_all(path(folder));
        put(folder + "/data", data);
        put(folder + "/proc", lines(proc));
        put(folder + "/acq", lines(acq));
        // Null and empty differ: null writes no acq_2, which is a usable set, while a pointer to
        // an empty list writes a file of 0 bytes, which the import refuses.
        if (acq_2) put(folder + "/acq_2", lines(*acq_2));
    }
    // Here pb is written even for an empty list; a case that needs the file to be missing has to
    // delete it afterwards.
    void type2(const std::string& folder, const std::vector<std::string>& pb, const std::string& data) {
        fs::remove_all(path(folder));
        put(folder + "/d", data);
        put(folder + "/pb", lines(pb));
    }
    // `base` is a copy, so PROC and ACQ stay as they are for the next case. The added lines come
    // last, and cases rely on that: ch1=2 after ACQ's ch1=1 is the value that counts.
    static std::vector<std::string> plus(std::vector<std::string> base,
                                         const std::vector<std::string>& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    }
};

}  // namespace

TEST_F(ChemagneticsImport, Type3FolderGivesRowsWithItsPartsExchangedUnlessRfmixSaysOne) {
    type3("run.dat", PROC, ACQ);
    ASSERT_EQ(import("run.dat/data"), CODE_CHEMAGNETICS3) << message;
    EXPECT_EQ(message, "Starting translation for " + path("run.dat/data") + " of Chemagnetics data Type 3.");
    // The output is named after the folder, not after the file `data` that was given to the
    // import.
    EXPECT_EQ(output_name(), "$run.dat");
    // The file stores the real parts 1 2 3 4 and then the imaginary parts 10 20 30 40. The first
    // point is therefore stored as (1, 10) and comes out exchanged as (10, 1).
    EXPECT_EQ(output_points(), (points{{10, 1}, {20, 2}, {30, 3}, {40, 4}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Chemagnetics Type 3");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 2500.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.1f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.offset[0], 0.0f);  // no rmp1 nor rmv1: the carrier is the reference
    EXPECT_FLOAT_EQ(h.pulse_length, 5.0f);
    EXPECT_FLOAT_EQ(h.delay, 2.0f);
    EXPECT_EQ(h.averages, 16);
    EXPECT_STREQ(h.pulse_program, "/usr/cmx/onepulse");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());

    // The same data and parameters again, now with an acq_2 whose rfmix=1 keeps the parts as
    // stored. Its date and time reach the header as one text with two blanks between them.
    const std::vector<std::string> acq_2 = {"rfmix=1", "date=12-Mar-2003", "time=10:42:07"};
    type3("run.dat", PROC, ACQ, &acq_2);
    ASSERT_EQ(import("run.dat/data"), CODE_CHEMAGNETICS3) << message;
    EXPECT_EQ(output_points(), (points{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    EXPECT_STREQ(translated.header.date, "12-Mar-2003  10:42:07");
}

// Each case changes a few lines of proc or acq and looks only at the header fields these lines
// feed. All run through the same folder, which type3 builds anew for each.
TEST_F(ChemagneticsImport, Type3ParametersAreReadAsTheirKeysSay) {
    std::vector<std::string> taus = {"array_num_values_tau = 3", "tau values", "tau[0] = 0.5s", "tau[1] = 1s",
                                     "tau[2] = 2.25s"};
    // Six more taus than the list holds, with values 1 to 70 s, so that an entry's value tells its
    // position: tau[63] is 64 s.
    std::vector<std::string> many_taus = {"array_num_values_tau = 70", "tau values"};
    for (int k = 0; k < 70; ++k)
        many_taus.push_back("tau[" + std::to_string(k) + "] = " + std::to_string(k + 1) + "s");
    struct Case {
        const char* name;
        std::vector<std::string> proc, acq;
        std::function<void(const cdff_header&)> check;
    } cases[] = {
        {"ch1 2 takes sf2 first", PROC, plus(ACQ, {"ch1=2"}),
         [](const cdff_header& h) {
             // ch1 picks the channel of the first dimension, and the other one of sf1 and sf2
             // moves to the second.
             EXPECT_FLOAT_EQ(h.frequency[0], 100.6f);
             EXPECT_FLOAT_EQ(h.frequency[1], 400.1f);
         }},
        {"ch1 3 takes sf3 and sf1", PROC, plus(ACQ, {"ch1=3"}),
         [](const cdff_header& h) {
             // With ch1=3 the second dimension takes sf1; sf2 is not used although ACQ gives it.
             EXPECT_FLOAT_EQ(h.frequency[0], 61.4f);
             EXPECT_FLOAT_EQ(h.frequency[1], 400.1f);
         }},
        {"another ch1 counts as 1", PROC, plus(ACQ, {"ch1=9"}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.frequency[0], 400.1f); }},
        {"pw90H without a unit", PROC, plus(ACQ, {"PW90H = 5"}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.pulse_length, 5.0f); }},
        {"dec_mode after ppfn", PROC, plus(ACQ, {"dec_mode = cw"}),
         [](const cdff_header& h) { EXPECT_STREQ(h.pulse_program, "/usr/cmx/onepulse DecMode = cw"); }},
        {"a later ppfn replaces dec_mode",
         PROC,
         {"dec_mode=cw", "ppfn=cp"},
         [](const cdff_header& h) { EXPECT_STREQ(h.pulse_program, "cp"); }},
        {"ppfn keeps its leading blanks",
         PROC,
         {"ppfn= cp= x"},
         [](const cdff_header& h) { EXPECT_STREQ(h.pulse_program, " cp"); }},
        {"reference in ppm and in Hz",
         plus(PROC, {"rmvunits=1", "rmv1=2", "rmp1=400", "rmv2=30", "rmp2=100.5"}), ACQ,
         [](const cdff_header& h) {
             // The frequencies are floats; the offsets are formed from them.
             const double sf1 = 400.1f, sf2 = 100.6f;
             // rmvunits=1 makes rmv1 a ppm value: 2 ppm at 400.1 MHz adds 800.2 Hz to the distance
             // from rmp1. As a float 400.1 is about 400.1000061, which shifts the result by some 6
             // Hz, far beyond the tolerance of 0.05; hence the float constants above.
             EXPECT_NEAR(h.offset[0], (sf1 - 400) * 1e6 + 2 * sf1, 0.05);
             // The second dimension has no unit key of its own here, so rmv2 counts as Hz and its
             // 30 is added as it stands.
             EXPECT_NEAR(h.offset[1], (sf2 - 100.5) * 1e6 + 30, 0.05);
         }},
        {"no reference frequency puts the reference value at the carrier",
         plus(PROC, {"rmv1=25", "rmvunits2=1", "rmv2=3"}), ACQ,
         [](const cdff_header& h) {
             // Without rmp1 no frequency difference is formed; the offset is rmv1 alone, 25 Hz. In
             // the second dimension 3 ppm at 100.6 MHz give 301.8 Hz.
             EXPECT_FLOAT_EQ(h.offset[0], 25.0f);
             EXPECT_NEAR(h.offset[1], 3 * 100.6f, 1e-3);
         }},
        {"comment and a key after an empty com",
         {"com=", "current_size1=2", "current_size2=2"},
         ACQ,
         [](const cdff_header& h) {
             EXPECT_STREQ(h.comment, "");
             // An empty comment must not take the following line as its text, or current_size1
             // would be lost.
             EXPECT_EQ(h.points[0], 2);
         }},
        {"comment", plus(PROC, {"com=glycine, 10 kHz spinning"}), ACQ,
         [](const cdff_header& h) { EXPECT_STREQ(h.comment, "glycine, 10 kHz spinning"); }},
        {"taus, then keys separated by blank and = only", PROC, plus(taus, {"sw,7", "sw2 = 4", "sw=50"}),
         [](const cdff_header& h) {
             // Three taus are given, so the fourth entry must read -1, not a leftover value.
             EXPECT_EQ(std::vector<float>(h.d1_list, h.d1_list + 4),
                       (std::vector<float>{0.5f, 1.0f, 2.25f, -1.0f}));
             EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
             EXPECT_FLOAT_EQ(h.sweep_width[1], 4000.0f);
         }},
        {"70 taus keep the 64 the list holds", PROC, plus(many_taus, {"sw=50"}),
         [](const cdff_header& h) {
             // The last entry the list holds is tau[63]. The six taus beyond it must be passed
             // over without hiding the sw line that follows them.
             EXPECT_FLOAT_EQ(h.d1_list[63], 64.0f);
             EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
         }},
        {"float samples", plus(PROC, {"datatype=1"}), ACQ,
         [](const cdff_header& h) { EXPECT_EQ(h.points[1], 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is recognised by its name, so renaming it in the table means changing this text
        // too; otherwise it would be given integer words and its points would go unchecked.
        const bool floats = std::string(c.name) == "float samples";
        type3("run.dat", c.proc, c.acq, nullptr,
              floats ? float_words({1.5f, 2, 3, 4, 10, 20, 30, -40.25f}, true) : TYPE3_DATA);
        // An ASSERT ends the whole test at the first failed import. Going on would run the check
        // on a header that this case did not fill.
        ASSERT_EQ(import("run.dat/data"), CODE_CHEMAGNETICS3) << message;
        c.check(translated.header);
        if (floats) {
            EXPECT_EQ(output_points(), (points{{10, 1.5f}, {20, 2}, {30, 3}, {-40.25f, 4}}));
        }
    }
}

TEST_F(ChemagneticsImport, Type2PairGivesImaginaryThenRealValuesInTheOrderOfItsParameterSet) {
    const std::vector<std::string> pb = {"stat=0",  "dw=20u",    "al=2",          "ac=8",
                                         "ch1=1",   "sf1=300.2", "rmp=0.5",       "rmv=0p",
                                         "pw=4.5u", "pd=500m",   "com=adamantane"};
    // al=2 asks for 2 points, thus 4 words: the imaginary parts 10 20 first, then the real parts 1
    // 2.
    type2("cmx", pb, sample_words({10, 20, 1, 2}, true));
    ASSERT_EQ(import("cmx/d"), CODE_CHEMAGNETICS2) << message;
    EXPECT_EQ(output_name(), "$cmx");
    EXPECT_EQ(output_points(), (points{{1, 10}, {2, 20}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Chemagnetics Type 2");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.domain[0], 0);
    // The sweep width is the inverse of the dwell time: 1 / 20 us = 50000 Hz.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 300.2f);
    // rmp is a position as a share of the width, and 0.5 is its middle, so with rmv=0p nothing is
    // left to shift.
    EXPECT_FLOAT_EQ(h.offset[0], 0.0f);
    EXPECT_FLOAT_EQ(h.pulse_length, 4.5f);
    EXPECT_FLOAT_EQ(h.delay, 0.5f);
    EXPECT_EQ(h.averages, 8);
    EXPECT_STREQ(h.comment, "adamantane");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});

    // The newer parameter set (sf) means little-endian words.
    type2("cmx", plus(pb, {"sf=300.2", "ch=0"}), sample_words({10, 20, 1, 2}, false));
    // The expected points are the same as before. Only the byte order of the data and the two
    // added keys differ, so a wrong choice of order would show in the values.
    ASSERT_EQ(import("cmx/d"), CODE_CHEMAGNETICS2) << message;
    EXPECT_EQ(output_points(), (points{{1, 10}, {2, 20}}));
}

// The pb lists are short on purpose: a case gives al or dl, as its stat needs, and the keys under
// test. Keys left out fall back to their defaults.
TEST_F(ChemagneticsImport, Type2ParametersAreReadAsTheirKeysSay) {
    const std::string two_points = sample_words({10, 20, 1, 2}, true);
    struct Case {
        const char* name;
        std::vector<std::string> pb;
        std::string data;
        std::function<void(const cdff_header&)> check;
    } cases[] = {
        {"dl of 8k for a spectrum",
         {"stat=1", "dl=8k", "al=2"},
         std::string(8 * 8192, '\0'),
         [](const cdff_header& h) {
             // 8k means 8 * 1024 = 8192 points of 8 bytes each, hence the 65536 bytes of data.
             // With stat=1 the size comes from dl, and al=2 is passed over; the next case has it
             // the other way round.
             EXPECT_EQ(h.points[0], 8192);
             EXPECT_EQ(h.domain[0], 1);
         }},
        {"al of 1K for a FID",
         {"stat=0", "dl=8", "al=1K"},
         std::string(8 * 1024, '\0'),
         [](const cdff_header& h) { EXPECT_EQ(h.points[0], 1024); }},
        {"dwell in milliseconds",
         {"al=2", "dw=0.5m"},
         two_points,
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f); }},
        {"dwell in seconds keeps its last digit",
         {"al=2", "dw=0.00002"},
         two_points,
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f); }},
        {"no dwell gives no sweep width: 1 Hz stands in",
         {"al=2"},
         two_points,
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.sweep_width[0], 1.0f); }},
        {"reference",
         {"al=2", "dw=100u", "sf1=400", "ch1=1", "rmp=0.75", "rmv=2.5p"},
         two_points,
         [](const cdff_header& h) { EXPECT_NEAR(h.offset[0], 0.25 * 10000 + 400 * 2.5, 0.01); }},
        {"channels of the older set",
         {"al=2", "sf1=400", "ch1=2", "sf2=100", "ch2=1", "sf3=50", "ch3=2"},
         two_points,
         [](const cdff_header& h) {
             // In the older set chN names the dimension, counted from 1, that sfN belongs to. sf1
             // and sf3 both claim dimension 2, and the later one, sf3, is kept.
             EXPECT_FLOAT_EQ(h.frequency[0], 100.0f);
             EXPECT_FLOAT_EQ(h.frequency[1], 50.0f);
         }},
        {"channels of the newer set",
         {"al=2", "sf=400", "ch=1", "sf1=100", "ch1=0", "sf3=50", "ch3=0"},
         sample_words({10, 20, 1, 2}),
         [](const cdff_header& h) {
             // In the newer set the dimensions count from 0 and sf with ch is a further channel.
             // sf1 and sf3 both claim dimension 0; here the first, sf1, is kept, unlike in the
             // older set.
             EXPECT_FLOAT_EQ(h.frequency[0], 100.0f);
             EXPECT_FLOAT_EQ(h.frequency[1], 400.0f);
         }},
        {"pulse and delay in seconds",
         {"al=2", "pw=0.000005s", "pd=3s"},
         two_points,
         [](const cdff_header& h) {
             EXPECT_FLOAT_EQ(h.pulse_length, 5.0f);
             EXPECT_FLOAT_EQ(h.delay, 3.0f);
         }},
        {"pulse in milliseconds, delay in microseconds",
         {"al=2", "pw=0.01m", "pd=250u"},
         two_points,
         [](const cdff_header& h) {
             // The header keeps the pulse in microseconds and the delay in seconds, so 0.01m
             // becomes 10 and 250u becomes 0.00025.
             EXPECT_FLOAT_EQ(h.pulse_length, 10.0f);
             EXPECT_FLOAT_EQ(h.delay, 0.00025f);
         }},
        {"pulse and delay without a unit",
         {"al=2", "pw=7", "pd=2"},
         two_points,
         [](const cdff_header& h) {
             // A number without a unit is taken in the header's own unit: 7 microseconds for the
             // pulse, 2 seconds for the delay.
             EXPECT_FLOAT_EQ(h.pulse_length, 7.0f);
             EXPECT_FLOAT_EQ(h.delay, 2.0f);
         }},
        {"a key after an empty com",
         {"com", "al=2"},
         two_points,
         [](const cdff_header& h) {
             EXPECT_STREQ(h.comment, "");
             EXPECT_EQ(h.points[0], 2);
         }},
        {"float samples",
         {"stat=2", "al=2"},
         float_words({0.5f, -1, 2, 3.25f}, true),
         [](const cdff_header& h) { EXPECT_EQ(h.points[0], 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type2("cmx", c.pb, c.data);
        ASSERT_EQ(import("cmx/d"), CODE_CHEMAGNETICS2) << message;
        c.check(translated.header);
        // Many cases give neither a frequency nor a dwell time, so a box about the missing axis is
        // expected and left out of the comparison; no other box may appear.
        EXPECT_EQ(kavo_test::boxes_besides_missing_axis(), std::vector<std::string>{});
        if (std::string(c.name) == "float samples") {
            EXPECT_EQ(output_points(), (points{{2, 0.5f}, {3.25f, -1}}));
        }
    }
}

TEST_F(ChemagneticsImport, ShortDataReadAsZeroAndSayHowMuchWasThere) {
    // al=4 needs 8 words and the file has 3. They fill the first three imaginary parts, so every
    // real part and the last imaginary one read as zero.
    type2("cmx", {"al=4"}, sample_words({10, 20, 30}, true));
    ASSERT_EQ(import("cmx/d"), CODE_CHEMAGNETICS2) << message;
    EXPECT_EQ(output_points(), (points{{0, 10}, {0, 20}, {0, 30}, {0, 0}}));
    EXPECT_EQ(kavo_test::boxes_besides_missing_axis(),
              std::vector<std::string>{
                  path("cmx/d") + "\nholds 3 of the 8 values its parameters give;\nthe rest read as zero."});
    // Clears the box of the type 2 import, so that the count of 1 at the end is the type 3
    // import's alone.
    services().reset();
    type3("run.dat", PROC, ACQ, nullptr, sample_words({1, 2, 3, 4, 10}, true));
    ASSERT_EQ(import("run.dat/data"), CODE_CHEMAGNETICS3) << message;
    // Five of 8 words: all four real parts and the first imaginary one. After the exchange only
    // the first point has both its parts.
    EXPECT_EQ(output_points(), (points{{10, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(services().box_texts().size(), 1u);
}

// Parameters that give far more values than a large share of the file holds are refused before
// any scratch file is written: 12 bytes must not become megabytes of zeros.
TEST_F(ChemagneticsImport, DataFarShorterThanLargeParametersAreRefused) {
    // 1000000 points are 2000000 values, 8 MB from a file of 12 bytes. The test before this one
    // has the same 3 words, but against 8 values, and is imported with a warning.
    type2("cmx", {"al=1000000"}, sample_words({10, 20, 30}, true));
    EXPECT_EQ(import("cmx/d"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{path("cmx/d") +
                                       "\nholds 3 of the 2000000 values its parameters give.\nImport refused."
                                       "\n\nError in CHEMAG_Data Module"});
}

TEST_F(ChemagneticsImport, UnusableFilesAreRefusedWithTheirReason) {
    // A named list is needed because type3 takes acq_2 by pointer. The first case's lambda refers
    // to it, so it has to outlive the loop.
    const std::vector<std::string> empty;
    // `make` is a function, not finished files, because the cases share two folders: built
    // together, each would overwrite the one before. An empty `box` means that no box may appear.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* input;
        std::string message;
        std::string box;
    } cases[] = {
        {"empty acq_2", [&] { type3("run.dat", PROC, ACQ, &empty); }, "run.dat/data", "acq_2 is empty.", ""},
        {"empty proc", [&] { type3("run.dat", {}, ACQ); }, "run.dat/data", "proc is empty.", ""},
        {"empty acq", [&] { type3("run.dat", PROC, {}); }, "run.dat/data", "acq is empty.", ""},
        {"no rows",
         [&] {
             type3("run.dat", {"current_size1=2", "current_size2=0"}, ACQ);
         },
         "run.dat/data", "proc gives current_size2 = 0: not a number of points.", ""},
        {"empty data", [&] { type3("run.dat", PROC, ACQ, nullptr, ""); }, "run.dat/data",
         "Starting translation for " + path("run.dat/data") + " of Chemagnetics data Type 3.",
         path("run.dat/data") + "\nholds no sample values.\n\nError in CHEMAG3_Data Module"},
        {"empty pb", [&] { type2("cmx", {}, "12345678"); }, "cmx/d", "pb is empty.", ""},
        {"FID without al", [&] { type2("cmx", {"dl=2"}, "12345678"); }, "cmx/d",
         "pb gives no al, the number of points of a FID.", ""},
        {"spectrum without dl",
         [&] {
             type2("cmx", {"stat=1", "al=2"}, "12345678");
         },
         "cmx/d", "pb gives no dl, the number of points of a spectrum.", ""},
        {"negative al", [&] { type2("cmx", {"al=-4"}, "12345678"); }, "cmx/d",
         "pb gives al = -4: not a number of points.", ""},
        {"no pb",
         [&] {
             type2("cmx", {}, "12345678");
             // type2 has just written an empty pb; deleting it leaves d alone, which is a
             // different refusal from an empty pb.
             fs::remove(path("cmx/pb"));
         },
         "cmx/d", "Unable to open file pointer for " + path("cmx/") + "pb.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        c.make();
        const bool type2_case = std::string(c.input) == "cmx/d";
        // The type 2 cases name their format by keyword, so the reader's own reason is reported
        // even where the pb is empty or absent. The type 3 cases pass no keyword.
        EXPECT_EQ(import(c.input, type2_case ? "CHEMAGNETICS2" : ""), 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(services().box_texts(),
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        // A refusal must leave neither an output file nor a scratch file behind.
        EXPECT_FALSE(fs::exists(out_path));
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(ChemagneticsImport, DamagedFilesFailCleanlyOrImport) {
    // Longer than PROC, so that cuts also fall inside a comment, a unit key and a reference value.
    // The acq below gets a tau block and a dec_mode for the same purpose.
    const std::string proc = lines(plus(PROC, {"com=sample", "rmvunits=1", "rmv1=3"}));
    std::vector<std::string> acq_lines =
        plus(ACQ, {"array_num_values_tau = 2", "x", "t 1s", "t 2s", "dec_mode=cw"});
    const std::string acq = lines(acq_lines);
    const std::string pb = lines({"stat=3", "dl=4", "dw=10u", "sf=100", "ch=0", "rmv=1p", "com=x"});
    // Writes the texts directly, since type3 takes whole lines and would close a cut line with a
    // newline.
    auto run3 = [&](const std::string& p, const std::string& a, const std::string& data) {
        put("run.dat/data", data);
        put("run.dat/proc", p);
        put("run.dat/acq", a);
        expect_clean_outcome("run.dat/data");
    };
    auto run2 = [&](const std::string& p, const std::string& data) {
        put("cmx/d", data);
        put("cmx/pb", p);
        expect_clean_outcome("cmx/d");
    };
    // Steps of 3 through 32 bytes start with an empty file and end most cuts inside a 4-byte word;
    // only 0, 12 and 24 fall between words.
    for (size_t cut = 0; cut <= TYPE3_DATA.size(); cut += 3) run3(proc, acq, TYPE3_DATA.substr(0, cut));
    for (size_t cut = 0; cut <= proc.size(); cut += 4) run3(proc.substr(0, cut), acq, TYPE3_DATA);
    for (size_t cut = 0; cut <= acq.size(); cut += 5) run3(proc, acq.substr(0, cut), TYPE3_DATA);
    // The 8 words of the type 3 data serve here too, as the 4 points that dl=4 gives.
    for (size_t cut = 0; cut <= pb.size(); cut += 2) run2(pb.substr(0, cut), TYPE3_DATA);
    for (size_t at = 0; at < pb.size(); ++at) {
        std::string flipped = pb;
        // Flips three bits of one byte, always in a fresh copy so that damage never adds up. '='
        // turns into '6', '4' into '?', and a newline into the control byte 1, which joins two
        // lines.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x0b);
        run2(flipped, TYPE3_DATA);
    }
}
