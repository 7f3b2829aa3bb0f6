// The shift searches over small tables in a program folder of the test's own: the four kinds typed
// as JJC and JJH would type them, the patterns' split and comparison, and what a search says when
// a table is missing, a query is empty or a row is broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/path_util.h"
#include "simulation/shift_search.h"
#include "simulation/shift_tables.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::services;

constexpr const char* CARBON_MAIN =
    "KAVOCarbonShiftTable\r\n"
    "; environment\tppm\treference\r\n"
    "1-ABC\t10.0\t101\r\n"
    "1-ABD\t15.5\t102\r\n"
    "3-AB\t20.0\t012\r\n"
    "2-A\t20.01\t12a\r\n"
    "4-A\t77.0\t12\r\n"
    "4-B\t77.01\t13\r\n"
    "5-ABCD\t9.99\t14\r\n";
constexpr const char* CARBON_USER = "MyCarbonShiftTable\r\n1-ABC\t12.0\t201\r\n";
constexpr const char* CARBON_NAMES = "KAVOCarbonNamesTable\r\n12 C2H4O2\tacetic acid\r\n101 CH4\tmethane\r\n";
constexpr const char* CARBON_USER_NAMES = "MyCarbonNamesTable\r\n201 C2H6O\tEthanol, Acid-free\r\n";
constexpr const char* PROTON_MAIN =
    "KAVOProtonShiftTable\n1-A\t0.99\t1\n1-B\t1.0\t2\n1-C\t2.0\t3\n1-D\t2.01\t4\n";
constexpr const char* PROTON_USER = "MyProtonShiftTable\n1-E\t1.5\t5\n";

class ShiftSearch : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
        std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
        fs::create_directory(dir() / "data");
        write_table("!cppm.txt", CARBON_MAIN);
        write_table("!mycppm.txt", CARBON_USER);
        write_table("!cnames.txt", CARBON_NAMES);
        write_table("!mycnames.txt", CARBON_USER_NAMES);
        write_table("!hppm.enc", PROTON_MAIN);
        write_table("!myhppm.txt", PROTON_USER);
    }
    void write_table(const std::string& name, const std::string& bytes) const {
        kavo_test::write_file_bytes(path("data/" + name), bytes);
    }
    // Types a JJ line as the interpreter hands it over: the tokenizer behind the command word.
    static int type_line(const std::string& line) {
        static char text[512];
        std::snprintf(text, sizeof text, "%s", line.c_str());
        set_command_tokens(text);
        const std::string word = next_command_token(" \r\n");
        return JJ_command(nullptr, word == "JJH" ? "1H" : "13C").result();
    }
    static std::vector<std::string> references() {
        std::vector<std::string> refs;
        for (const shift_hit& hit : hit_list) refs.push_back(hit.reference);
        return refs;
    }
    static std::vector<std::string> boxes() {
        std::vector<std::string> texts = services().box_texts();
        services().boxes.clear();
        return texts;
    }
};

TEST(ShiftPattern, SplitsHeadAndSubstituents) {
    const struct {
        const char* text;
        std::vector<std::string> parts;  // head, then the substituents present
    } cases[] = {
        {"5-AB(C)H", {"5", "A", "B", "(C)", "H"}},
        {"11-a-BC", {"11", "a", "B", "C"}},
        {"12-b-A-B-C", {"12", "b", "A-", "B-", "C"}},
        {"--5-A", {"5", "A"}},
        {"5", {"5"}},
        {"12345-A", {"1234", "A"}},
        {"1-(ab)-CD", {"1", "(ab)"}},  // a group that begins with a small letter ends the list
        {"1-A*B", {"1", "A", "*", "B"}},
        {"1-ABCDE", {"1", "A", "B", "C", "D"}},  // a fifth substituent is ignored
        {"1-AB\r\nC", {"1", "A", "B"}},
        // Texts that end inside a substituent's form are read to their end and no further.
        {"5-(", {"5", "("}},
        {"5-(C", {"5", "(C"}},
        {"1-(ab", {"1", "(ab"}},
        {"1-A(", {"1", "A", "("}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        parsed_pattern p;
        ASSERT_TRUE(parse_pattern(c.text, p));
        std::vector<std::string> parts{p.head};
        for (const std::string& s : p.sub)
            if (!s.empty()) parts.push_back(s);
        EXPECT_EQ(parts, c.parts);
    }
    for (const char* text : {"", "-", "---"}) {
        parsed_pattern p;
        EXPECT_FALSE(parse_pattern(text, p)) << "'" << text << "'";
    }
    // A substituent longer than a query field is cut to it.
    parsed_pattern p;
    ASSERT_TRUE(parse_pattern(("1-A" + std::string(400, 'b')).c_str(), p));
    EXPECT_EQ(p.sub[0].size(), 255u);
}

TEST(ShiftPattern, MatchesByTheRuleOfTheQueryHead) {
    const struct {
        const char* query;
        const char* candidate;
        int match;
    } cases[] = {
        // Any other head: the query's substituents, in order, among the candidate's.
        {"1-AC", "1-ABC", 1},
        {"1-CA", "1-ABC", 0},
        {"1-AD", "1-ABC", 0},
        {"1-(B)", "1-B", 0},
        {"1-B", "1-(B)", 0},
        {"1-(B)", "1-(B)A", 1},
        {"1-AB", "1-AbcB", 1},  // the rest of a substituent: in ascending order, a subset
        {"1-Acb", "1-AbcB", 0},
        {"1-(ab)", "1-(ab)", 1},
        {"1-(ab)", "1-(ac)", 0},
        {"2-a-B*D", "2-a-BCD", 1},  // a first substituent "a", "b" or "g": slots 2 to 4 compared whole
        {"2-a-BCE", "2-a-bcD", 0},
        {"2-a-BCD", "2-a-bcd", 0},
        {"2-a-BCD", "2-a-B-C-D", 0},
        // Heads 5, (5) and 10: the same head and all four slots, a slot empty in both alike (a
        // carbon with a double bond has three neighbours at most).
        {"5-ABC", "5-ABCD", 0},
        {"5-ABC", "5-ABC", 1},
        {"(5)-(C)A(C)", "(5)-(C)A(C)", 1},
        {"(5)-(C)A(C)", "(5)-(C)(C)", 0},
        {"(5)-(C)(C)", "(5)-(C)A(C)", 0},
        {"5-ABCD", "5-ABCD", 1},
        {"5-A*CD", "5-AXCD", 1},
        {"10-ABCD", "5-ABCD", 0},
        {"(5)-ABCD", "(5)-ABCD", 1},
        // Heads 11 to 14: what the first substituent begins with decides how many slots match.
        {"12-b-ABC", "12-b-AXC", 1},
        {"12-b-ABC", "12-b-AXY", 0},
        {"11-b-ABC", "11-b-AXC", 0},
        {"11-b-ABC", "11-b-ABC", 1},
        {"11-g-ABC", "11-g-ABC", 1},
        {"12-g-ABC", "12-g-ABC", 0},
        {"13-a-AB", "13-a-AB", 1},
        {"14-a-AB", "14-b-AB", 0},
        {"11-", "11-", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " ~ " + c.candidate);
        parsed_pattern q, cand;
        ASSERT_TRUE(parse_pattern(c.query, q));
        ASSERT_TRUE(parse_pattern(c.candidate, cand));
        EXPECT_EQ(pattern_matches(q, cand), c.match);
    }
    EXPECT_EQ(ordered_subset("", ""), 1);
    EXPECT_EQ(ordered_subset("A", ""), 0);
    EXPECT_EQ(ordered_subset("AC", "ABC"), 1);
    EXPECT_EQ(ordered_subset("CA", "ABC"), 0);
}

TEST_F(ShiftSearch, CommandWordsAndTheirReplies) {
    const struct {
        const char* line;
        int result;
        const char* reply;
    } cases[] = {
        {"JJC # 12", 1, ""},
        // Refused, with nothing searched:
        {"JJC P", 0, " - missing second argument"},
        {"JJC range", 0, " - missing second argument"},
        {"JJC Q 4", 0, " - Usage: JJC [ pattern / p ] [string]"},
        {"JJH Q 4", 0, " - Usage: JJC [ pattern / p ] [string]"},
        {"JJC R abc", 0, "   JJC: \"abc\" is not a number"},
        {"JJH R 1-nan", 0, "   JJH: \"nan\" is not a number"},
        {"JJC R 1-2-3", 0, "   JJC: one word too many, \"3\""},
        {"JJC P CH3 more", 0, "   JJC: one word too many, \"more\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        EXPECT_EQ(type_line(c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
    }
}

TEST_F(ShiftSearch, RangeIncludesBothBoundsInEitherOrder) {
    const std::vector<std::string> ten_to_twenty{"101", "102", "012", "201"};
    EXPECT_EQ(type_line("JJC R 10-20"), 1);
    EXPECT_EQ(references(), ten_to_twenty);
    EXPECT_EQ(range_low, 10.0);
    EXPECT_EQ(range_high, 20.0);

    auto search = make_shift_search("13C");
    std::snprintf(search->range, QUERY_SIZE, "%s", "20 10");  // as the dialog's field may hold it
    EXPECT_TRUE(run_range_search(*search).ok());
    EXPECT_EQ(references(), ten_to_twenty);
    EXPECT_EQ(search->hits, 4);
    EXPECT_FLOAT_EQ(search->smallest, 10.0f);
    EXPECT_FLOAT_EQ(search->largest, 20.0f);
    EXPECT_FLOAT_EQ(search->average, (10.0f + 15.5f + 20.0f + 12.0f) / 4);

    type_line("JJC R 77");
    EXPECT_EQ(references(), std::vector<std::string>{"12"});
    EXPECT_EQ(range_low, 77.0);
    EXPECT_EQ(range_high, 77.0);

    // The second word ends at the blank: a word after it is refused, the last hits kept.
    EXPECT_EQ(type_line("JJH range 2 1"), 0);
    EXPECT_EQ(references(), std::vector<std::string>{"12"});
    type_line("JJH range 2");
    EXPECT_EQ(references(), std::vector<std::string>{"3"});
    type_line("JJH range 2-1");
    EXPECT_EQ(references(), (std::vector<std::string>{"2", "3", "5"}));
    EXPECT_TRUE(boxes().empty());
}

// A "-" that begins a bound is its sign: a range below 0 ppm is searched as typed, not as its size.
TEST_F(ShiftSearch, ARangeMayStartOrEndBelowZero) {
    const struct {
        const char* line;
        double low, high;
    } cases[] = {
        {"JJC R -5-300", -5, 300}, {"JJC R 5--3", -3, 5},   {"JJC R -12.5", -12.5, -12.5},
        {"JJC R .5-2", 0.5, 2},    {"JJC R 10-20", 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(type_line(c.line), 1);
        EXPECT_EQ(range_low, c.low);
        EXPECT_EQ(range_high, c.high);
    }
    write_table("!mycppm.txt", "MyCarbonShiftTable\r\n1-ABC\t-3.5\t301\r\n");
    type_line("JJC R -5-300");
    EXPECT_EQ(references().front(), "101");
    EXPECT_EQ(references().back(), "301") << "the row below 0 ppm is found";
    boxes();
}

// A shift that is no finite number ("nan", "inf") would make the hit statistics NaN: its row is
// left out with a warning that names the table and the line, and the search goes on.
TEST_F(ShiftSearch, ARowWhoseShiftIsNotFiniteIsLeftOutWithAWarning) {
    write_table("!mycppm.txt",
                "MyCarbonShiftTable\r\n; a comment\r\n1-ABC\tnan\t201\r\n1-ABC\t12.0\t202\r\n"
                "1-ABC\tinf\t203\r\n");
    const std::string table = path("data/!mycppm.txt");
    const std::vector<std::string> warned = {
        "The shift table " + table +
            " holds a shift that is not a finite number at line 3:\n\"nan\"\n"
            "The row is left out of the search.",
        "The shift table " + table +
            " holds a shift that is not a finite number at line 5:\n\"inf\"\n"
            "The row is left out of the search."};
    for (const char* line : {"JJC R 10-20", "JJC P 1-AC"}) {
        SCOPED_TRACE(line);
        type_line(line);
        EXPECT_EQ(references().back(), "202");
        EXPECT_EQ(boxes(), warned);
    }
    auto search = make_shift_search("13C");
    std::snprintf(search->range, QUERY_SIZE, "%s", "10 20");
    EXPECT_TRUE(run_range_search(*search).ok());
    boxes();
    EXPECT_EQ(search->hits, 4);
    EXPECT_FLOAT_EQ(search->average, (10.0f + 15.5f + 20.0f + 12.0f) / 4);
}

TEST_F(ShiftSearch, ReferenceAndNameSearches) {
    type_line("JJC # 12");
    EXPECT_EQ(references(), std::vector<std::string>{"12"});
    ASSERT_EQ(hit_list.size(), 1u);
    EXPECT_EQ(hit_list[0].key, "4-A");
    EXPECT_FLOAT_EQ(hit_list[0].shift, 77.0f);

    type_line("JJC N ACID");
    EXPECT_EQ(references(), (std::vector<std::string>{"12", "201"}));
    EXPECT_EQ(hit_list[0].key, "");
    EXPECT_EQ(hit_list[0].shift, 0.0f);
    EXPECT_TRUE(boxes().empty());

    // A name with blanks in double quotes is one query.
    type_line("JJC N \"acetic acid\"");
    EXPECT_EQ(references(), std::vector<std::string>{"12"});
    type_line("JJC N \"Ethanol,   Acid-free\"");
    EXPECT_EQ(references(), std::vector<std::string>{"201"}) << "blanks between the words count as one";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ShiftSearch, PatternHitsCarryTheQueryAndTheRowKey) {
    type_line("JJC P 1-AC");
    EXPECT_EQ(references(), (std::vector<std::string>{"101", "201"}));
    ASSERT_EQ(hit_list.size(), 2u);
    EXPECT_EQ(hit_list[0].query, "1-AC");
    EXPECT_EQ(hit_list[0].key, "1-ABC");
    EXPECT_FLOAT_EQ(hit_list[1].shift, 12.0f);

    type_line("JJC P *-A");  // any head: the ordered walk over every row
    EXPECT_EQ(references(), (std::vector<std::string>{"101", "102", "012", "12a", "12", "14", "201"}));
}

TEST_F(ShiftSearch, WhatEachSearchSaysWhenNothingIsFound) {
    type_line("JJC P 9-A");
    EXPECT_EQ(boxes(), std::vector<std::string>{"   No Matches"});
    EXPECT_TRUE(hit_list.empty());

    // Without the user table its absence is reported and the main table's hits still count.
    fs::remove(dir() / "data" / "!mycppm.txt");
    auto search = make_shift_search("13C");
    std::snprintf(search->pattern, QUERY_SIZE, "%s", "1-AC");
    EXPECT_TRUE(run_pattern_search(*search).ok());
    EXPECT_EQ(boxes(), std::vector<std::string>{"Could not open/find " + path("data/!mycppm.txt")});
    EXPECT_EQ(search->hits, 1);

    // Without the main table, as an installation that ships only the user tables has it: its
    // absence is said, and the user table's hits are the search's result.
    write_table("!mycppm.txt", CARBON_USER);
    fs::remove(dir() / "data" / "!cppm.txt");
    EXPECT_TRUE(run_pattern_search(*search).ok());
    EXPECT_EQ(boxes(), std::vector<std::string>{"Could not open/find " + path("data/!cppm.txt")});
    EXPECT_EQ(search->hits, 1);
    EXPECT_EQ(references(), std::vector<std::string>{"201"});
    write_table("!cppm.txt", CARBON_MAIN);

    // Empty queries, from the dialog: said once for each table, and the search fails, having
    // read no table.
    const struct {
        int kind;
        const char* message;
    } empty[] = {
        {SEARCH_PATTERN, "No search string to search with"},
        {SEARCH_RANGE, "No search string to search with"},
        {SEARCH_NAME, "No names string to search with"},
        {SEARCH_NUMBER, "No reference number to search with"},
    };
    for (const auto& e : empty) {
        SCOPED_TRACE(e.kind);
        auto blank = make_shift_search("13C");
        const outcome searched = run_shift_search(*blank, e.kind);
        EXPECT_EQ(searched.end(), ending::failed);
        EXPECT_EQ(searched.text(), "   The search read no shift table.");
        EXPECT_EQ(boxes(), (std::vector<std::string>{e.message, e.message}));
    }
    auto dashes = make_shift_search("13C");
    std::snprintf(dashes->range, QUERY_SIZE, "%s", "- -");
    EXPECT_FALSE(run_range_search(*dashes).ok());
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"Could not parse RANGE string.", "Could not parse RANGE string."}));

    // Neither table there: the search fails, each table's absence said.
    fs::remove(dir() / "data" / "!mycppm.txt");
    fs::remove(dir() / "data" / "!cppm.txt");
    EXPECT_EQ(run_pattern_search(*search).end(), ending::failed);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Could not open/find " + path("data/!cppm.txt"),
                                                 "Could not open/find " + path("data/!mycppm.txt")}));
}

TEST_F(ShiftSearch, ABrokenRowStopsOnlyItsOwnTable) {
    write_table("!cppm.txt",
                "KAVOCarbonShiftTable\n"
                "1-ABC\t10.0\t101\n"
                "1-ABC\t11.0\n"  // no reference: the main table's search stops here
                "1-ABC\t12.0\t103\n");
    type_line("JJC P 1-AC");
    EXPECT_EQ(references(), (std::vector<std::string>{"101", "201"}));
    type_line("JJC R 10-12");
    EXPECT_EQ(references(), (std::vector<std::string>{"101", "201"}));

    // A row whose key is no pattern stops the pattern search of its table.
    write_table("!cppm.txt", "KAVOCarbonShiftTable\n1-ABC\t10.0\t101\n--\t11.0\t102\n1-ABC\t12.0\t103\n");
    type_line("JJC P 1-AC");
    EXPECT_EQ(references(), (std::vector<std::string>{"101", "201"}));
    EXPECT_TRUE(boxes().empty());

    // Rows without their fields are passed over by the searches that need them.
    write_table("!cppm.txt", "KAVOCarbonShiftTable\n4-A\t77\n4-A\n4-A\t77\t12\n");
    type_line("JJC # 12");
    EXPECT_EQ(references(), (std::vector<std::string>{"12"}));
}

TEST_F(ShiftSearch, AnotherNucleusHasNoTables) {
    auto search = make_shift_search("15N-and-more");
    EXPECT_STREQ(search->nucleus, "15N-and-m");
    EXPECT_STREQ(search->main_table, "");
    std::snprintf(search->range, QUERY_SIZE, "%s", "1-100");
    const outcome searched = run_range_search(*search);
    EXPECT_EQ(searched.end(), ending::failed);
    EXPECT_EQ(searched.text(), "   There are no shift tables for the nucleus 15N-and-m.");
    set_search_nucleus(*search, "1H");
    EXPECT_STREQ(search->main_table, "!hppm.enc");
    EXPECT_STREQ(search->user_names_table, "!myhnames.txt");
}

}  // namespace
