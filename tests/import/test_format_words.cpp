// The header words that choose how a file's samples are decoded (byte order, word size, data type,
// integer or float) in each reader that has one: read whole and held to their set of values, so a
// value outside it is refused with a warning that names the word, the value and the file, never
// read as a default order or type. The real Bruker sets of the shared test data are damaged one
// word at a time; the other formats' files are built from their documented layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/decimal_word.h"
#include "support/delta_file_builder.h"
#include "test_bruker_fixture.h"
#include "test_bytes_fixture.h"

namespace fs = std::filesystem;
using kavo_test::file_text;
using kavo_test::param;
using kavo_test::services;
using kavo_test::with_value;

namespace {

const std::string REFUSED = "\nImport refused.";

// header_choice against the set {0, 1}, and number_choice for a binary header's number: only the
// whole decimal number of the set is taken.
TEST(HeaderChoice, TakesTheWholeNumberOfItsSetAndNothingElse) {
    struct Case {
        const char* token;
        int expected;  // -100: refused
    } cases[] = {
        {"0", 0},      {"1", 1},      {" 1 ", 1},    {"1\r\n", 1},  {"+1", 1},
        {"1.0", 1},    {"2", -100},   {"-1", -100},  {"-5", -100},  {"1e30", -100},
        {"1.5", -100}, {"nan", -100}, {"inf", -100}, {"", -100},    {"2x9", -100},
        {"1x9", -100}, {"2,0", -100}, {"0x1", -100}, {"big", -100}, {"1 1", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.token + "\"");
        int value = -100;
        EXPECT_EQ(header_choice(c.token, {0, 1}, &value), c.expected != -100);
        EXPECT_EQ(value, c.expected);
    }
    int value = -100;
    EXPECT_TRUE(number_choice(2.0, {0, 2}, &value));
    EXPECT_EQ(value, 2);
    for (double number : {1.0, 255.0, -2.0, 2.5, 1e30})
        EXPECT_FALSE(number_choice(number, {0, 2}, &value)) << number;
}

class FormatWords : public kavo_test::BinaryImportTest {
   protected:
    // Copies the real set `set` (below testdata's bruker folder) into the test's folder.
    void copy_real(const std::string& set) {
        fs::remove_all(path(set));
        fs::copy(kavo_test::testdata_dir() / "bruker" / set, path(set), fs::copy_options::recursive);
    }
    // Sets the value of the line `key` of the file `name` (below the test's folder).
    void damage(const std::string& name, const std::string& key, const std::string& value) {
        put(name, with_value(file_text(path(name)), key, value));
    }
    // Imports `input`: refused, its last warning `expected` whole (an earlier one may say what the
    // set lacks besides, as a set without its title file does), and nothing written.
    void expect_refused(const std::string& input, const std::string& expected, const char* keyword = "") {
        fs::remove_all(path("out"));
        fs::create_directories(path("out"));
        services().reset();
        EXPECT_EQ(import(input, keyword), 0) << message;
        const std::vector<std::string> boxes = services().box_texts();
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.back(), expected);
        EXPECT_TRUE(fs::is_empty(path("out"))) << "a refused import leaves its output";
        EXPECT_FALSE(scratch_left());
    }
};

// The Bruker words of acqus and procs on the real sets: the cyclosporin COSY's ser (read by the
// Bruker Unix road as a 2D set, and by the TopSpin road) and aspirin's fid and processed 1r.
// The words as the sets give them import; every value outside their sets is refused.
TEST_F(FormatWords, RealBrukerSetsRefuseDecodingWordsOutsideTheirSets) {
    KAVO_REQUIRE_TESTDATA();
    const std::string byte_order = "\nis not a byte order (0 little-endian, 1 big-endian)." + REFUSED;
    const std::string data_type = "\nis not a data type (0 32-bit integers, 2 64-bit floats)." + REFUSED;
    struct Case {
        const char* set;
        const char* input;  // below the set
        const char* file;   // the parameter file damaged, below the set
        const char* key;
        std::vector<const char*> values;
        std::string reason;
        const char* named;  // the file as the warning names it
    } cases[] = {
        {"cyclosporin_cosy",
         "cyclosporin_cosy/1/ser",
         "cyclosporin_cosy/1/acqus",
         "##$BYTORDA=",
         {"2", "-1", "-5", "1e30", "1.5", "nan", "big", "1x9", "0x1", ""},
         byte_order,
         "acqus"},
        {"aspirin-1h", "1/fid", "1/acqus", "##$BYTORDA=", {"2", "-1", "1e30", "2,0"}, byte_order, "acqus"},
        {"aspirin-1h",
         "1/fid",
         "1/acqus",
         "##$DTYPA=",
         {"2x9", "nan", "2,0", "0x2", "-2", "3", "1", "1e30", ""},
         data_type,
         "acqus"},
        {"aspirin-1h-processed",
         "1/pdata/1/1r",
         "1/pdata/1/procs",
         "##$BYTORDP=",
         {"1x9", "nan", "", "2", "-1"},
         byte_order,
         "procs"},
        {"aspirin-1h-processed",
         "1/pdata/1/1r",
         "1/pdata/1/procs",
         "##$DTYPP=",
         {"2", "1x9", "nan", ""},
         "\nis not a data type read here (0 32-bit integers)." + REFUSED,
         "procs"},
    };
    for (const Case& c : cases) {
        copy_real(c.set);
        const std::string input = std::string(c.set) + "/" + c.input;
        {
            SCOPED_TRACE(input + " as the instrument wrote it");
            services().reset();
            EXPECT_NE(import(input), 0) << message;
        }
        const std::string whole = file_text(path(std::string(c.set) + "/" + c.file));
        for (const char* value : c.values) {
            SCOPED_TRACE(input + ", " + c.key + " " + value);
            put(std::string(c.set) + "/" + c.file, with_value(whole, c.key, value));
            expect_refused(input, c.key + std::string(" ") + (*value ? value : "(nothing)") + " in " +
                                      c.named + c.reason);
        }
    }
}

// The processed 1r read by the Bruker Unix road (named by its keyword-less detection beside a
// procs of the UXNMR title) holds BYTORDP to the same set.
TEST_F(FormatWords, BrukerUnixProcessedRoadRefusesAByteOrderOutsideItsSet) {
    const std::string title = kavo_test::UNIX_TITLE;
    put("set/3/acqus", kavo_test::bruker_params(title, {param("BYTORDA", "1"), param("TD", "4")}));
    put("set/3/pdata/1/1r", kavo_test::sample_words({5, 6}));
    for (const char* value : {"0", "1x9", "nan", "", "2"}) {
        SCOPED_TRACE(std::string("BYTORDP ") + value);
        put("set/3/pdata/1/procs", kavo_test::bruker_params(title, {param("BYTORDP", value)}));
        if (std::string(value) == "0") {
            services().reset();
            EXPECT_EQ(import("set/3/pdata/1/1r"), CODE_BRUKERUNIX_1R) << message;
            continue;
        }
        expect_refused("set/3/pdata/1/1r", std::string("##$BYTORDP= ") + (*value ? value : "(nothing)") +
                                               " in procs\nis not a byte order (0 little-endian, 1 "
                                               "big-endian)." +
                                               REFUSED);
    }
}

// A fid of 64-bit floats (DTYPA 2) reads as doubles; any other spelling of the word is refused
// rather than read as 32-bit integers.
TEST_F(FormatWords, DoubleFidReadsOnlyUnderItsOwnDataType) {
    std::string doubles;
    for (double v : {1.5, -2.5, 3.5, -4.5, 5.5, -6.5, 7.5, -8.5}) doubles += kavo_test::stored<double>({v});
    auto lines = [](const char* dtypa) {
        std::vector<std::string> lines = kavo_test::topspin_acqus_lines(false);
        for (std::string& line : lines) {
            if (line.rfind("##$DTYPA=", 0) == 0) line = param("DTYPA", dtypa);
            if (line.rfind("##$TD=", 0) == 0) line = param("TD", "8");
        }
        return lines;
    };
    put("d/1/fid", doubles);
    put("d/1/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, lines("2")));
    services().reset();
    ASSERT_EQ(import("d/1/fid"), CODE_TOPSPIN) << message;
    const auto points = output_points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0].real(), 1.5f);
    EXPECT_FLOAT_EQ(std::abs(points[3].imag()), 8.5f);
    for (const char* value : {"2x9", "nan", "2,0", "0x2", "-2", "3"}) {
        SCOPED_TRACE(std::string("DTYPA ") + value);
        put("d/1/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, lines(value)));
        expect_refused("d/1/fid", std::string("##$DTYPA= ") + value +
                                      " in acqus\nis not a data type (0 32-bit integers, 2 64-bit floats)." +
                                      REFUSED);
    }
}

// Chemagnetics: type 3's datatype in proc (0 integers, 1 floats) and type 2's stat in pb (a
// hexadecimal word whose bit 1 says floats).
TEST_F(FormatWords, ChemagneticsDataTypeAndStatusWordAreReadWhole) {
    const std::string acq = "sf1=400.1\nch1=1\nsw=50\nna=16\n";
    const std::string data = kavo_test::sample_words({1, 2, 3, 4, 10, 20, 30, 40}, true);
    put("c.dat/data", data);
    put("c.dat/acq", acq);
    for (const char* value : {"0", "1", "1x9", "nan", "", "2", "-1", "0x1", "1,0"}) {
        SCOPED_TRACE(std::string("datatype ") + value);
        put("c.dat/proc",
            std::string("current_size1=4\ncurrent_size2=1\ndatatype=") + value + "\ndomain1=0\n");
        if (value == std::string("0") || value == std::string("1")) {
            services().reset();
            EXPECT_EQ(import("c.dat/data"), CODE_CHEMAGNETICS3) << message;
            continue;
        }
        expect_refused("c.dat/data",
                       std::string("datatype = ") + (*value ? value : "(nothing)") +
                           " in proc\nis not a data type (0 32-bit integers, 1 32-bit floats)." + REFUSED);
    }
    put("c2/d", data);
    for (const char* value : {"0", "2", "0x3", "zz", "1x9", "", "-1"}) {
        SCOPED_TRACE(std::string("stat ") + value);
        put("c2/pb", std::string("al=4\ndl=4\ndw=100u\nsf1=400.1\nch1=1\nstat=") + value + "\n");
        if (value == std::string("0") || value == std::string("2") || value == std::string("0x3")) {
            services().reset();
            EXPECT_EQ(import("c2/d"), CODE_CHEMAGNETICS2) << message;
            continue;
        }
        expect_refused("c2/d", std::string("stat = ") + (*value ? value : "(nothing)") +
                                   " in pb\nis not a status word (hexadecimal: bit 0 a spectrum, bit 1 float "
                                   "samples)." +
                                   REFUSED);
    }
}

// JEOL Delta: the endian flag at byte 8 is 0 (big-endian) or 1 (little-endian).
TEST_F(FormatWords, JeolDeltaEndianFlagIsZeroOrOne) {
    for (int flag : {0, 1, 2, 255, 128}) {
        SCOPED_TRACE("endian " + std::to_string(flag));
        kavo_test::delta_file f;
        f.endian = flag;
        put("jd/x.jdf", f.bytes());
        if (flag <= 1) {
            services().reset();
            EXPECT_EQ(import("jd/x.jdf"), CODE_JEOL_DELTA) << message;
            continue;
        }
        expect_refused("jd/x.jdf", "Endian " + std::to_string(flag) + " in " + path("jd/x.jdf") +
                                       "\nis not a byte order (0 big-endian, 1 little-endian)." + REFUSED);
    }
}

// Varian: the status bits of the file header choose the word (0x8 floats, 0x4 32-bit integers,
// neither 16-bit integers); its bytes a value must be that word's, and the first block's float
// bit the file's.
TEST_F(FormatWords, VarianStatusWordAndValueSizeAgree) {
    auto be = [](uint32_t v, int bytes) {
        std::string b;
        for (int i = bytes - 1; i >= 0; --i) b += static_cast<char>(v >> (8 * i) & 0xFF);
        return b;
    };
    std::string procpar;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"sfrq", "599.79"}, {"sw", "6000"}, {"np", "8"}})
        procpar += name + " 1 1 1e+09 0 0 2 1 11 1 64\n1 " + value + "\n0\n";
    put("v.fid/procpar", procpar);
    struct Case {
        uint16_t status, block_status;
        int value_bytes;
        const char* refusal;  // empty: read
    } cases[] = {
        {0x41, 0x41, 2, ""},
        {0x45, 0x45, 4, ""},
        {0x49, 0x49, 4, ""},
        {0x41, 0x41, 4, "gives status 0x0041 (16-bit integers) and 4 bytes a value"},
        {0x45, 0x45, 2, "gives status 0x0045 (32-bit integers) and 2 bytes a value"},
        {0x49, 0x49, 2, "gives status 0x0049 (32-bit floats) and 2 bytes a value"},
        {0x45, 0x49, 4, "gives its file header status 0x0045 and of its first block 0x0049"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " / " + std::to_string(c.value_bytes));
        const int trace = 8 * c.value_bytes;
        std::string fid = be(1, 4) + be(1, 4) + be(8, 4) + be(static_cast<uint32_t>(c.value_bytes), 4) +
                          be(static_cast<uint32_t>(trace), 4) + be(static_cast<uint32_t>(trace + 28), 4) +
                          be(0, 2) + be(c.status, 2) + be(1, 4);
        fid += be(1, 2) + be(c.block_status, 2) + be(1, 2) + be(0, 2) + be(16, 4) + std::string(16, '\0');
        for (int v : {1, -2, 3, -4, 5, -6, 7, -8}) fid += be(static_cast<uint32_t>(v), c.value_bytes);
        put("v.fid/fid", fid);
        services().reset();
        const int16_t code = import("v.fid/fid");
        if (!*c.refusal) {
            EXPECT_EQ(code, CODE_VARUNIX) << message;
            continue;
        }
        EXPECT_EQ(code, 0);
        EXPECT_NE(message.find(path("v.fid/fid") + "\n" + c.refusal), std::string::npos) << message;
    }
}

// JEOL's generic export: STORAGE float (64-bit) or integer (32-bit), any case; any other word
// is refused rather than read as floats.
TEST_F(FormatWords, JeolGenericStorageIsFloatOrInteger) {
    put("jg/g.BIN", kavo_test::stored<double>({1, -1, 2, -2}, true));
    for (const char* storage : {"float", "FLOAT", "complex", "float64", "1"}) {
        SCOPED_TRACE(storage);
        put("jg/g.hdr",
            std::string("x_curr_points 2\r\nx_freq 399.78\r\nx_sweep 10000\r\nSTORAGE ") + storage + "\r\n");
        if (std::string(storage) == "float" || std::string(storage) == "FLOAT") {
            services().reset();
            EXPECT_NE(import("jg/g.BIN"), 0) << message;
            continue;
        }
        expect_refused("jg/g.BIN", std::string("STORAGE ") + storage + " in " + path("jg/g.hdr") +
                                       "\nis not a storage (float or integer)." + REFUSED);
    }
}

}  // namespace
