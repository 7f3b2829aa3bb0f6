// The shift tables as the searches read them: the files of each nucleus and their key words, the
// row rules, and decoding through the coder library that lies beside the program (the built one,
// or a stand-in that lacks decode or counts its calls).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "simulation/shift_tables.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ShiftTables : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
        fs::create_directory(dir() / "data");
    }
    void write_table(const std::string& name, const std::string& bytes) const {
        kavo_test::write_file_bytes(path("data/" + name), bytes);
    }
    // The coder library the program finds beside it: a copy of `library`, or none.
    void place_coder(const char* library) const {
        fs::remove(dir() / CODER_LIBRARY_NAME);
        if (library) fs::copy_file(library, dir() / CODER_LIBRARY_NAME);
    }
    // The rows of a table, or nothing when the read failed.
    static std::optional<std::vector<std::string>> rows(const char* name, bool decode,
                                                        int limit = SEARCH_ROW_LIMIT) {
        auto table = shift_table::open(name, decode, limit);
        if (!table) return std::nullopt;
        std::vector<std::string> found;
        while (const char* row = table->next_row()) found.push_back(row);
        return found;
    }
    static std::vector<std::string> boxes() {
        std::vector<std::string> texts;
        for (const auto& box : kavo_test::services().boxes) texts.push_back(box.text);
        kavo_test::services().boxes.clear();
        return texts;
    }
};

// The plain text enciphered by the built coder, as an installation's tables are made.
std::string enciphered(const std::string& plain) {
    void* coder = dlopen(KAVO_QEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(coder, nullptr) << dlerror();
    if (!coder) return {};
    auto initialize = reinterpret_cast<void (*)()>(dlsym(coder, "initialize_coder"));
    auto code = reinterpret_cast<int (*)(int)>(dlsym(coder, "code"));
    initialize();
    std::string out;
    for (unsigned char c : plain) out += static_cast<char>(code(c) & 0xFF);
    dlclose(coder);
    return out;
}

TEST_F(ShiftTables, EachNucleusHasItsFourTablesAndTheirKeyWords) {
    const struct {
        table_role role;
        const char* carbon;
        const char* proton;
        const char* proton_keyword;
    } cases[] = {
        {table_role::main_shift, "!cppm.txt", "!hppm.enc", "KAVOProtonShiftTable"},
        {table_role::user_shift, "!mycppm.txt", "!myhppm.txt", "MyProtonShiftTable"},
        {table_role::names, "!cnames.txt", "!hnames.enc", "KAVOProtonNamesTable"},
        {table_role::user_names, "!mycnames.txt", "!myhnames.txt", "MyProtonNamesTable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carbon);
        EXPECT_STREQ(shift_table_file("13C", c.role), c.carbon);
        EXPECT_STREQ(shift_table_file("1H", c.role), c.proton);
        EXPECT_STREQ(shift_table_file("19F", c.role), "");
        EXPECT_STREQ(table_keyword(c.proton), c.proton_keyword);
    }
    EXPECT_STREQ(table_keyword("!CPPM.TXT"), "KAVOCarbonShiftTable");
    EXPECT_EQ(table_keyword("other.txt"), nullptr);
    EXPECT_EQ(table_keyword(""), nullptr);
}

// Line 1 must carry the table's key word (any case, further words allowed); every failure names
// what failed and ends the read. A file that is no table ends it without a word.
TEST_F(ShiftTables, LineOneMustCarryTheTablesKeyWord) {
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // none: the file is missing
        std::string message;               // empty: the read succeeds
    } cases[] = {
        {"!mycppm.txt", std::nullopt, "Could not open/find " + std::string(root_path) + "data/!mycppm.txt"},
        {"!cppm.txt", "", "Unable to read first line of !cppm.txt file."},
        {"!cppm.txt", " \t \r\nKAVOCarbonShiftTable\n", "No Key Word in first line of !cppm.txt file."},
        {"!cppm.txt", "KAVOProtonShiftTable\n", "Wrong Key Word in !cppm.txt file."},
        {"!cppm.txt", "KAVOCarbonShiftTableX\n", "Wrong Key Word in !cppm.txt file."},
        {"!cppm.txt", "kavocarbonshifttable\n", ""},
        {"!mycppm.txt", "  MyCarbonShiftTable\tof 2026, checked\n", ""},
        {"!cnames.txt", "KAVOCarbonNamesTable", ""},
        {"notes.txt", "KAVOCarbonShiftTable\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bytes.value_or("(missing)"));
        fs::remove(path(std::string("data/") + c.name));
        if (c.bytes) write_table(c.name, *c.bytes);
        const bool is_table = table_keyword(c.name) != nullptr;
        EXPECT_EQ(rows(c.name, false).has_value(), c.message.empty() && is_table);
        EXPECT_EQ(boxes(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// The data folder and the tables are found in any letter case; the message of a missing table
// names the path it was looked for under.
TEST_F(ShiftTables, FolderAndTablesAreFoundInAnyLetterCase) {
    fs::remove(dir() / "data");
    fs::create_directory(dir() / "DATA");
    kavo_test::write_file_bytes(path("DATA/!CPPM.TXT"), "KAVOCarbonShiftTable\nC\t1\t2\n");
    EXPECT_EQ(rows("!cppm.txt", false), (std::vector<std::string>{"C\t1\t2"}));
    EXPECT_EQ(shift_table_path("!cppm.txt"), path("DATA/!CPPM.TXT"));
    EXPECT_FALSE(rows("!mycppm.txt", false));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Could not open/find " + path("DATA/!mycppm.txt")});
}

// Rows: a long line comes in pieces of the limit, control bytes vanish, blanks (not tabs) at the
// start go, comments and blank lines are skipped, and a last line without its end still counts.
TEST_F(ShiftTables, RowsFollowTheReadersRules) {
    const std::string long_row = std::string(200, 'a') + std::string(50, 'b');
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> rows;
        int limit = SEARCH_ROW_LIMIT;
    } cases[] = {
        {"long row", long_row + "\n", {std::string(200, 'a'), std::string(50, 'b')}},
        {"long row, names limit", long_row + "\n", {long_row}, NAMES_ROW_LIMIT},
        {"control bytes", std::string("CH3\t12\x01.5\x7F\t4\x00\n", 14), {"CH3\t12.5\t4"}},
        {"leading blanks", "   CH2\t30.1\t9\n\tCH\t40\t1\n", {"CH2\t30.1\t9", "\tCH\t40\t1"}},
        {"comments", "; remark\n    ; indented remark\n     \n\r\nC\t1\t2\r\n", {"C\t1\t2"}},
        {"no line end", "C\t1\t2\nC\t3\t4", {"C\t1\t2", "C\t3\t4"}},
        {"only comments", ";none yet\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_table("!mycppm.txt", "MyCarbonShiftTable\r\n" + c.body);
        EXPECT_EQ(rows("!mycppm.txt", false, c.limit), c.rows);
        EXPECT_EQ(boxes(), std::vector<std::string>{});
    }
}

// An enciphered proton table reads back through the built coder; without the coder its bytes
// fail the key-word test; a coder without decode stops the read of that table alone, and a plain
// table fails when decoding is asked for.
TEST_F(ShiftTables, EncipheredTablesNeedTheirCoder) {
    const std::string plain = "KAVOProtonShiftTable\r\n; aromatic\r\nHa\t7.26\t1021\r\n  Hb\t2.10\t88\n";
    write_table("!hppm.enc", enciphered(plain));
    write_table("!myhppm.txt", "MyProtonShiftTable\nHc\t3.3\t5\n");
    const std::vector<std::string> decoded = {"Ha\t7.26\t1021", "Hb\t2.10\t88"};

    place_coder(KAVO_QEL_LIBRARY);
    EXPECT_EQ(rows("!hppm.enc", true), decoded);
    EXPECT_EQ(rows("!hppm.enc", true), decoded) << "each read seeds the coder again";
    EXPECT_EQ(boxes(), std::vector<std::string>{});

    place_coder(nullptr);
    EXPECT_FALSE(rows("!hppm.enc", true));
    const std::vector<std::string> absent = boxes();
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_TRUE(absent[0] == "Wrong Key Word in !hppm.enc file." ||
                absent[0] == "No Key Word in first line of !hppm.enc file.")
        << absent[0];

    place_coder(KAVO_QEL_WITHOUT_DECODE);
    EXPECT_FALSE(rows("!hppm.enc", true));
    EXPECT_EQ(rows("!myhppm.txt", false), std::vector<std::string>{"Hc\t3.3\t5"});
    EXPECT_EQ(boxes(), std::vector<std::string>{"Could not load necessary DLL decoding functions"});
    EXPECT_FALSE(rows("!hppm.enc", false)) << "read as plain text, the enciphered table fails";
    boxes();

    place_coder(KAVO_QEL_LIBRARY);
    write_table("!hppm.enc", plain);
    EXPECT_FALSE(rows("!hppm.enc", true));
    EXPECT_EQ(boxes().size(), 1u);
}

// The coder sees every byte of the file once, in order, after one seeding: line ends, the byte
// after a CR (here a "Y", dropped), control bytes and the pieces of a long line included. The
// search's own check of its query comes before the seeding and can end the read.
TEST_F(ShiftTables, TheCoderSeesEveryByteOnceAfterOneSeeding) {
    place_coder(KAVO_QEL_COUNTING);
    void* counter = dlopen(path(CODER_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);  // kept loaded
    ASSERT_NE(counter, nullptr) << dlerror();
    auto take = reinterpret_cast<void (*)(int*, int*, int*)>(dlsym(counter, "take_coder_calls"));
    ASSERT_NE(take, nullptr);
    const std::string body =
        "KAVOProtonShiftTable\r\n;x\rY\n\x01\x02\t\n" + std::string(250, 'h') + "\r\n  H\t1\t2";
    write_table("!hppm.enc", body);
    int initialize = 0, decoded = 0, early = 0;
    take(&initialize, &decoded, &early);

    const auto rows_read = rows("!hppm.enc", true);
    take(&initialize, &decoded, &early);
    ASSERT_TRUE(rows_read);
    EXPECT_EQ(*rows_read,
              (std::vector<std::string>{"\t", std::string(200, 'h'), std::string(50, 'h'), "H\t1\t2"}))
        << "the byte after a CR is dropped unseen";
    EXPECT_EQ(initialize, 1);
    EXPECT_EQ(decoded, static_cast<int>(body.size()));
    EXPECT_EQ(early, 0);

    int checked = 0;
    EXPECT_EQ(shift_table::open("!hppm.enc", true, SEARCH_ROW_LIMIT, [&] { return ++checked, false; }),
              nullptr);
    take(&initialize, &decoded, &early);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(initialize + decoded, 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    dlclose(counter);
}

}  // namespace
