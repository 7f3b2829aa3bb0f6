// The macro runner in batch runs: every line it reaches runs where it stands, and every name a
// macro gave (File A/B, the LOOP, the two-letter mode) lasts as long as the macro that gave it,
// whichever way the run goes on (a label, a chain of RU, a stored link, a called 2D macro).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "data/dataset.h"
#include "data/file.h"
#include "example_fid.h"
#include "import/native_fixture.h"
#include "shell/subroutine_keys.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;
using kavo_test::data_of;
using kavo_test::expect_said;
using kavo_test::read_file_bytes;
using kavo_test::run_result;
using kavo_test::said_at;
using kavo_test::stopped_at;
using kavo_test::write_file_bytes;

constexpr size_t POINT = 8;  // bytes of a complex point

class MacroRunner : public kavo_test::BatchRunsOnSets {};

struct road_case {
    const char* name;
    std::vector<std::string> lines;  // after KAVOMACRO and the switch to whole words
    int code;
    std::vector<std::string> said;  // "*" ends a prefix
    std::function<void()> check;
};

// Each road a macro line takes, through the built program: sub-routines left by Enter, labels,
// chains, stored links, the two-letter mode of a called 2D macro, and the words RU and IM refuse.
TEST_F(MacroRunner, EveryRoadKeepsItsLinesAndNames) {
    const std::string mac = macro();
    auto at = [&](int line, const std::string& text) { return said_at(mac, line, text); };
    auto stopped = [&](int line, const std::string& command) { return stopped_at(mac, line, command); };
    auto macro_file = [&](const std::string& name, const std::string& body) {
        write_file_bytes(path(name), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + body);
        return path(name);
    };
    // One more of File B's numbered name; a macro whose last line chains to another; a missing one.
    const std::string step = macro_file("step.mac", "IB,\nSB,\n");
    const std::string last = macro_file("last.mac", "EM 1,\n");
    const std::string chains = macro_file("chains.mac", "FT,\nRU " + last + ",\n; nothing more\n");
    const std::string ends_missing = macro_file("ends-missing.mac", "FT,\nRU " + path("missing.mac") + ",\n");
    // Stored links: one that transforms, one that never enters its command, one that fails.
    const std::string ini = path("links.ini");
    write_file_bytes(ini, "LINK2=FT,\nLINK3=FT\nLINK4=QQ,\n");
    // A switch's value runs to the next quote: quoted, the -m after it is a switch of its own.
    const std::vector<std::string> with_links = {"-i", "\"" + ini + "\""};
    // A configuration whose writer meant something the reader does not: a flag of another form, an
    // unknown key.
    const std::string odd_ini = path("odd.ini");
    write_file_bytes(odd_ini, "NO_FILE_OVERWRITE=1\nNOT_A_KEY=2\nTOOLBAR=false\n");
    write_file_bytes(path("columns.txt"), "1 2\n3 4\n");
    const std::string ft = path("ft.dat");

    struct {
        road_case c;
        std::vector<std::string> before;
    } cases[] = {
        {{"a line of only \",\" leaves a sub-routine",
          {"GA " + fid_ + ",", "FT,", "DP,", ",", "SA " + path("dp.dat") + ","},
          0,
          {},
          [&] { EXPECT_EQ(data_of(path("dp.dat")), data_of(ft)); }},
         {}},
        {{"^M leaves PH as its Enter and leaves nothing on the line",
          {"GA " + fid_ + ",", "FT,", "PH,", "^M,", "SA " + path("ph.dat") + ","},
          0,
          {},
          [&] { EXPECT_EQ(data_of(path("ph.dat")), data_of(ft)); }},
         {}},
        {{"a :top ... GOTO top loop runs three passes and saves three files",
          {"GA " + fid_ + ",", "SET FULLFILEB " + path("b.000"), "SV p1,", ":top", "IB,", "SB,",
           "IF strcmp p3", "END", "IF strcmp p2", "SV p3,", "IF strcmp p1", "SV p2,", "GOTO top"},
          0,
          {},
          [&] {
              for (const char* name : {"b.001", "b.002", "b.003"})
                  EXPECT_TRUE(fs::exists(path(name))) << name;
              EXPECT_FALSE(fs::exists(path("b.004")));
          }},
         {}},
        {{"a macro that ends in RU gives its caller back the File B it named",
          {"GA " + fid_ + ",", "SET FULLFILEB " + path("b1.dat"), "RU " + chains + ",", "SB,"},
          0,
          {},
          [&] { EXPECT_EQ(data_of(path("b1.dat")).size(), 4096 * POINT); }},
         {}},
        {{"a LOOP whose body is a tail RU runs every pass with the names the caller gave",
          {"GA " + fid_ + ",", "SET FULLFILEB " + path("s.000"), "LOOP 3 1", "RU " + step + ","},
          0,
          {},
          [&] {
              for (const char* name : {"s.001", "s.002", "s.003"})
                  EXPECT_TRUE(fs::exists(path(name))) << name;
              EXPECT_FALSE(fs::exists(path("s.004")));
          }},
         {}},
        {{"a tail RU of a missing macro stops the run at the caller's line",
          {"GA " + fid_ + ",", "RU " + ends_missing + ","},
          1,
          {"kavo: Kavo: Unable to open Macro file pointer for " + path("missing.mac") + ". -> OK",
           said_at(ends_missing, 4, "Unable to open Macro file pointer for " + path("missing.mac") + "."),
           stopped_at(ends_missing, 4, "RU " + path("missing.mac"))},
          nullptr},
         {}},
        {{"A2 on a macro line runs its stored commands there",
          {"GA " + fid_ + ",", "A2,", "SA " + path("a2.dat") + ","},
          0,
          {},
          [&] { EXPECT_EQ(data_of(path("a2.dat")), data_of(ft)) << "transformed"; }},
         with_links},
        {{"A link whose last command has no comma is refused, not run half",
          {"GA " + fid_ + ",", "A3,", "SA " + path("a3.dat") + ","},
          1,
          {at(4, "A3: LINK3 \"FT\" ends without a comma: its last command would never be entered."),
           stopped(4, "A3")},
          [&] { EXPECT_FALSE(fs::exists(path("a3.dat"))); }},
         with_links},
        {{"a stored command that fails fails the run",
          {"GA " + fid_ + ",", "A4,", "SA " + path("a4.dat") + ","},
          1,
          {at(4, "Not a Valid Command"), stopped(4, "QQ")},
          [&] { EXPECT_FALSE(fs::exists(path("a4.dat"))); }},
         with_links},
        {{"RU with a word after the macro's name is refused",
          {"RU " + last + " extra,", "SA " + path("ru.dat") + ","},
          1,
          {at(3, "RU: one word too many, \"extra\""), stopped(3, "RU " + last + " extra")},
          [&] { EXPECT_FALSE(fs::exists(path("ru.dat"))); }},
         {}},
        {{"AL without data to copy is refused",
          {"AL,", "SA " + path("al.dat") + ","},
          1,
          {at(3, "There is no spectrum to copy into the AS buffer."), stopped(3, "AL")},
          [&] { EXPECT_FALSE(fs::exists(path("al.dat"))); }},
         {}},
        {{"IM with a word after the path is refused",
          {"IM -type ASC " + path("columns.txt") + " extra,", "SA " + path("im.dat") + ","},
          1,
          {at(3, "IM -type: one word too many, \"extra\""),
           stopped(3, "IM -type ASC " + path("columns.txt") + " extra")},
          [&] { EXPECT_FALSE(fs::exists(path("im.dat"))); }},
         {}},
        {{"a configuration line read otherwise than written is named",
          {"GA " + fid_ + ",", "SA " + path("odd.dat") + ","},
          0,
          {"kavo: " + odd_ini + ": NO_FILE_OVERWRITE=1 is read as FALSE: a flag is TRUE or FALSE.",
           "kavo: " + odd_ini + ": NOT_A_KEY is not a key kavo knows; the line is ignored."},
          [&] { EXPECT_TRUE(fs::exists(path("odd.dat"))); }},
         {"-i", "\"" + odd_ini + "\""}},
        {{"ARRAY on, then SA, saves a whole 2D set",
          {"GA " + rows_ + ",", "ARRAY on,", "SA " + path("whole.dat") + ","},
          0,
          {},
          [&] { EXPECT_EQ(data_of(path("whole.dat")).size(), 8 * 256 * POINT); }},
         {}},
    };
    // The transformed example, which the cases above compare with.
    ASSERT_EQ(run_lines({"GA " + fid_ + ",", "FT,", "SA " + ft + ","}).code, 0);
    for (const auto& [c, before] : cases) {
        SCOPED_TRACE(c.name);
        const run_result r = run_lines(c.lines, before);
        EXPECT_EQ(r.code, c.code);
        expect_said(r.lines, c.said);
        if (c.check) c.check();
    }
}

// A wrapper that switches commands to whole words for its own lines, runs a shipped 2D macro and
// asks for the mode it replaced gets the mode it started in back: the next line, written for
// two-letter mode, saves.
TEST_F(MacroRunner, AWrapperAroundEachShipped2DMacroEndsInTheModeItStartedIn) {
    int macros = 0;
    for (const auto& file : fs::directory_iterator(KAVO_SOURCE_DIR "/MAC")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("2d_", 0) != 0 || file.path().extension() != ".mac") continue;
        ++macros;
        SCOPED_TRACE(name);
        const std::string out = path(name + ".dat");
        // The rows file's native header records no scheme: PT gives it the first the macro takes.
        std::istringstream text(read_file_bytes(file.path().string()));
        std::string scheme;
        for (std::string line; scheme.empty() && std::getline(text, line);)
            if (line.rfind("DO REQUIRE_2D ", 0) == 0) std::istringstream(line.substr(14)) >> scheme;
        ASSERT_FALSE(scheme.empty()) << "the macro names no scheme";
        const run_result r =
            run_lines({"GA " + rows_ + ",", "PT " + scheme + ",", "RU " + file.path().string() + ",",
                       "SET TWO_LETTERED_COMMANDS PREVIOUS", "SET FULLFILEB " + out, "SB"});
        EXPECT_EQ(r.code, 0);
        expect_said(r.lines, {});
        EXPECT_FALSE(data_of(out).empty());
    }
    EXPECT_GT(macros, 0) << "no 2D macro in MAC/";
}

// A line of keys of which the last cannot act on the run's data, and the reason it gives.
struct cannot_act {
    const char* keys;
    const char* why;  // after "<sub-routine>: the key <key>: "
};

// Where a macro can enter a sub-routine, the key line it must refuse, a line of its keys that act
// and, wherever the data of the run give one, each line whose key cannot act there; sub-routines
// entered otherwise say how.
struct entry_road {
    std::vector<std::string> lines;  // the lines that enter it, after File A is read
    const char* data;                // "fid", "spectrum" (the fid transformed), "2d" or "series"
    char key;                        // a key it does not take; 0: the first letter its table lacks
    const char* works;               // keys that act (the line's Enter leaves the sub-routine)
    std::vector<cannot_act> cannot = {};
};

const std::map<std::string, entry_road>& entry_roads() {
    static const std::map<std::string, entry_road> roads = {
        {"shim simulation", {{"SM,"}, "spectrum", 0, "F,", {{"=", "There is no Z1 profile to remove."}}}},
        {"BU", {{"BU,"}, "spectrum", 0, "C,", {{"D", "There is no current buffer to delete."}}}},
        {"MT", {{"MT,"}, "fid", 0, "A,"}},
        {"SP", {{"SP,"}, "2d", 0, "W,"}},
        {"PPM lines",
         {{"2D,", "LL,"},
          "2d",
          0,
          "C,",
          {{"D", "There is no current line to delete."}, {"E", "There is no current line to edit."}}}},
        {"View Slices", {{"VW,"}, "2d", 'S', "N,", {{"R", "The first slice is shown already."}}}},
        {"DR", {{"GR,", "DR,"}, "series", 0, "S,"}},
        {"ZO", {{"ZO,"}, "spectrum", 'S', "1,"}},
        {"DC offset", {{"DC,"}, "spectrum", 'S', "3,"}},
        {"ID", {{"ID,"}, "spectrum", 'S', "F,"}},
        {"LF",
         {{"LF,"},
          "spectrum",
          0,
          "L,",
          {{"G", "In a macro and no LF get filename set."},
           {"F", "No next line (end of list)."},
           {"B", "No previous line (beginning of list)."}}}},
        {"NS", {{"NS,"}, "spectrum", 0, "C,"}},
        {"DP",
         {{"DP,"},
          "spectrum",
          0,
          "H,",
          {{"K", "There is no peak to remove."}, {"U", "There is no peak whose label could move."}}}},
        {"notes", {{"NO,"}, "spectrum", 0, "S,"}},
        {"inserts", {{"IS,"}, "spectrum", 0, "S,", {{"D", "No insert is chosen to delete."}}}},
        {"MO",
         {{"MO,"},
          "spectrum",
          0,
          "S,",
          {{"D", "There is no Meta Object."},
           {"N", "There is no Meta Object."},
           {"P", "There is no Meta Object."},
           {"C", "The clipboard holds no picture to paste."}}}},
        {"WindowView", {{"WV,"}, "fid", 'S', "^Z,,"}},  // the second Enter leaves it
        {"PE", {{"PE,"}, "spectrum", 'S', ","}},        // no keys of its own: Enter leaves it
        {"PH", {{"PH,"}, "spectrum", 'S', "0,"}},
    };
    return roads;
}

// The modes of the key order no command enters.
const std::map<std::string, const char*> NOT_ENTERED = {
    {"2D display", "the display of a 2D set, under which 2D macros type their commands"},
    {"read-out cursor", "a click starts it"},
    {"LOOK", "its file comes from a chooser, which nobody answers in a batch run"},
    {"molecule", "its molecule file comes from a chooser, which nobody answers in a batch run"},
    {"FB", "in a macro FB fits the baseline and leaves at once"},
    {"RE", "in a macro RE fits, subtracts the line and leaves at once"},
    {"AS", "in a macro AS adds the buffer and leaves at once"},
};

bool table_takes(const key_table& table, int key) {
    for (size_t i = 0; i < table.count; ++i) {
        const int k = table.actions[i].key;
        if (k == key || (k >= 0 && k < 256 && std::toupper(k) == key)) return true;
    }
    return false;
}

// The lines of a run that reads the data a road asks for and enters its sub-routine.
std::vector<std::string> entering(const entry_road& road, const std::string& fid, const std::string& rows,
                                  const std::string& series) {
    const std::string kind = road.data;
    const std::string data = kind == "2d" ? rows : kind == "series" ? series : fid;
    std::vector<std::string> lines = {"GA " + data + ","};
    if (kind == "2d") lines.push_back("ARRAY 1,");
    if (kind == "spectrum") lines.push_back("FT,");
    lines.insert(lines.end(), road.lines.begin(), road.lines.end());
    return lines;
}

// For every sub-routine of the key order that a macro can enter: a line of keys it does not take
// stops the run naming the sub-routine and the key, and the save on that line never runs; a key of
// its own that cannot act on the run's data does the same with its reason; and keys that act let
// the run go on to its save.
TEST_F(MacroRunner, EverySubroutineActsOnItsKeysAndStopsAtOneThatIsNotOrCannotAct) {
    const std::string series = path("series.dat");
    write_file_bytes(series, kavo_test::series_bytes({{0.1f, 1}, {0.2f, 2}, {0.4f, 3}, {0.8f, 4}}));
    const std::string out = path("out.dat");
    // Runs the entering lines, then `keys` (when not empty) and the save; the line of the keys.
    const auto run_keys = [&](const entry_road& road, const std::string& keys) {
        std::vector<std::string> lines = entering(road, fid_, rows_, series);
        const int key_line = int(lines.size()) + 3;
        if (!keys.empty()) lines.push_back(keys);
        lines.push_back("SA " + out + ",");
        fs::remove(out);
        return std::make_pair(run_lines(lines), key_line);
    };
    const auto expect_stopped = [&](const std::pair<run_result, int>& r, const std::string& reason) {
        EXPECT_EQ(r.first.code, 1);
        const std::string want = said_at(macro(), r.second, reason);
        EXPECT_NE(std::find(r.first.lines.begin(), r.first.lines.end(), want), r.first.lines.end())
            << want << "\n"
            << ::testing::PrintToString(r.first.lines);
        EXPECT_FALSE(fs::exists(out));
    };
    for (const subroutine_keys_entry& mode : subroutine_key_order()) {
        SCOPED_TRACE(mode.name);
        if (NOT_ENTERED.count(mode.name)) continue;
        const auto found = entry_roads().find(mode.name);
        ASSERT_NE(found, entry_roads().end()) << "how does a macro enter " << mode.name << "?";
        const entry_road& road = found->second;
        const std::string name = mode.name;

        // A key it does not take ("S" of the save line when the table lacks it).
        char key = road.key;
        if (!key) {
            ASSERT_NE(mode.table, nullptr);
            key = table_takes(*mode.table, 'S') ? 0 : 'S';
            for (int c = 'A'; !key && c <= 'Z'; ++c)
                if (!table_takes(*mode.table, c)) key = char(c);
            ASSERT_NE(key, 0) << "the table takes every letter";
        }
        expect_stopped(run_keys(road, key == 'S' ? "" : std::string(1, key) + ","),
                       name + ": the key " + key + " is not one of " + name + "'s keys");

        // Keys that act.
        const auto worked = run_keys(road, road.works);
        EXPECT_EQ(worked.first.code, 0) << ::testing::PrintToString(worked.first.lines);
        EXPECT_TRUE(fs::exists(out)) << "after " << road.works;

        // Keys of its own that cannot act here.
        for (const cannot_act& c : road.cannot) {
            const std::string keys = c.keys;
            SCOPED_TRACE(keys);
            expect_stopped(run_keys(road, keys + ","), name + ": the key " + keys.back() + ": " + c.why);
        }
    }
}

}  // namespace
