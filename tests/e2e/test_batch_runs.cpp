// Batch runs as a user without a display meets them: the built program run as a process with a
// small macro, judged by what it writes on stderr and by its exit status alone.
#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch_fixture.h"
#include "data/dataset.h"
#include "data/file.h"
#include "example_fid.h"
#include "import/native_fixture.h"
#include "shell/command_table.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// The path length the long-path case uses for every file it names.
constexpr size_t LONG_PATH = 200;

// One row of the table below. A non-empty text is written to the macro file before the run. The
// exit status and the lines are compared whole, so an empty list means the run must report
// nothing. The check may be null; where it is set, it looks at the files after the run.
struct batch_case {
    const char* name;
    std::string text;  // the macro; empty: the arguments alone
    std::vector<std::string> arguments;
    int code;
    std::vector<std::string> lines;
    std::function<void()> check;  // what else the run must have left behind
};

using kavo_test::BatchRuns;
using kavo_test::data_of;
using kavo_test::expect_said;
using kavo_test::run_result;
using kavo_test::said_at;
using kavo_test::series_bytes;
using kavo_test::stopped_at;
using kavo_test::work_case;

// A word of the command table whose operation is not built yet, typed as a whole command line;
// empty when every operation is built. Words that a macro reads as its own statements are left out.
std::string unbuilt_word() {
    const char* const STATEMENTS[] = {"DO", "SET", "ASK", "IF", "GOTO", "CALL", "LOOP", "QUESTION", "END"};
    // The first entry that passes the tests below is returned, so the word tried depends on the
    // order and the present state of the command table. Nothing here has to be edited when a
    // command gains its action.
    for (const command_entry& entry : command_words()) {
        const char* word = entry.words[0];
        // An entry with an action is built, and one with an empty first word cannot be typed. The
        // lookup must lead back to this very entry: if another one answers to the same word,
        // typing it would run that other command and the expected refusal would not come.
        if (entry.action || !*word || find_command_word(word) != &entry) continue;
        // The caller types the word and a comma on a macro line and expects it back whole in the
        // message. A word holding a blank or one of these separators could not be relied on for
        // that.
        if (std::string(word).find_first_of(" ,;:\t") != std::string::npos) continue;
        bool statement = false;
        // Whole words are compared without regard to case, and the flag keeps its value once set,
        // so a match early in the list is not undone by the later comparisons.
        for (const char* s : STATEMENTS) statement = statement || strcasecmp(s, word) == 0;
        if (!statement) return word;
    }
    return "";
}

TEST_F(BatchRuns, EachEndOfAMacroHasItsExitStatusAndItsLinesOnStderr) {
    const std::string macro = path("run.mac");
    const std::string unbuilt = unbuilt_word();
    const std::string gone = path("missing.mac");
    // The slash and the x's make PATH_MAX + 11 characters, beyond the PATH_MAX - 1 that the
    // message names as the limit. The refusal quotes only the first 300 characters of the name,
    // the slash included, hence the substr in the expected line.
    const std::string too_long = "/" + std::string(PATH_MAX + 10, 'x');
    const std::string no_display = "kavo: no display; run a macro with -m FILE";
    const std::string data = long_path("given.dat", LONG_PATH);  // three names of one folder
    const std::string saved = long_path("saved.dat", LONG_PATH);
    const std::string foreign = long_path("other.cdf", LONG_PATH);
    // The name an import of other.cdf would have beside its source: the same file name with a $ in
    // front. The long-path case checks that no such file appears.
    const std::string translated = (fs::path(foreign).parent_path() / "$other.cdf").string();
    // The rows hold names only; the data files are written further down, before the first run. The
    // checks capture this function's variables by reference, which holds because they run before
    // it returns. The table is not const since one more row may be added below.
    std::vector<batch_case> cases = {
        {"a macro that runs to its END", "KAVOMACRO\nIV,\nEND\nQQ,\n", {"-m", macro}, 0, {}, nullptr},
        {"a statement the line-fit model serves runs now that it is built",
         "KAVOMACRO\nSET LF_WRITE_FILENAME lf.txt\nIV,\n",
         {"-m", macro},
         0,
         {},
         nullptr},
        {"an unknown word stops the run there",
         "KAVOMACRO\nIV,\nQQ,\nIV,\n",
         {"-m", macro},
         1,
         {"kavo: " + macro + ":3: Not a Valid Command",
          "kavo: " + macro + ":3: Macro stopped at the failed command \"QQ\""},
         nullptr},
        {"a statement error",
         "KAVOMACRO\nIV,\nGOTO nowhere\nIV,\n",
         {"-m", macro},
         1,
         {"kavo: " + macro + ":3: GOTO nowhere: no label nowhere in the macro"},
         nullptr},
        {"a line longer than a command line is refused, not cut",
         "KAVOMACRO\nIV,\n" + std::string(256, 'I') + "\nIV,\n",
         {"-m", macro},
         1,
         {"kavo: " + macro + ":3: Line 3 is longer than 255 characters"},
         nullptr},
        {"a file without the macro word",
         "IV,\n",
         {"-m", macro},
         1,
         {"kavo: " + macro + ":0: Macro error on line # 0"},
         nullptr},
        {"a question takes its default button and says so",
         "KAVOMACRO\nQUESTION\nGo on?\nSure?\nEND_QUESTION\nIV,\n",
         {"-m", macro},
         1,
         {"kavo: Macro Question: Go on? / Sure? -> Yes", "kavo: " + macro + ":5: Aborted Macro on line # 5"},
         nullptr},
        {"GA, SA and IM with 200-character paths",
         "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + data + ",\nSA " + saved + ",\nIM " + foreign +
             ",\n",
         {"-m", macro},
         0,
         {"kavo: " + macro + ":4: Slice 1 of 2 saved as a 1D file: " + saved +
          " (ARRAY on, then SA, saves the whole set)"},
         [&] {
             // The saved file holds one of the two slices and a header of its own, so the two
             // sizes need not be equal. More than half the size of the given file is enough to
             // show that a header and a slice arrived there.
             EXPECT_GT(read_file_bytes(saved).size(), read_file_bytes(data).size() / 2) << "SA wrote File A";
             EXPECT_FALSE(fs::exists(translated))
                 << "a batch run's import is left in no folder it did not name";
         }},
        {"a macro file that cannot be opened",
         "",
         {"-m", gone},
         2,
         {"kavo: Kavo: Unable to open Macro file pointer for " + gone + ". -> OK"},
         nullptr},
        {"a macro name longer than any path",
         "",
         {"-m", too_long},
         2,
         {"kavo: Kavo: Path longer than " + std::to_string(PATH_MAX - 1) + " characters refused: / " +
          too_long.substr(0, 300) + " -> OK"},
         nullptr},
        {"no arguments", "", {}, 2, {no_display}, nullptr},
        {"-m without a name", "", {"-m"}, 2, {no_display}, nullptr},
        {"a data file without a macro", "", {data}, 2, {no_display}, nullptr},
    };
    // With every command built there is no word for this case. A note is printed instead of
    // skipping the test, so that the other rows still run.
    if (unbuilt.empty()) {
        std::printf("Every command is built: no word is tried that is not available yet.\n");
    } else {
        cases.push_back({"a word not available yet stops the run there",
                         "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + unbuilt + ",\nIV,\n",
                         {"-m", macro},
                         1,
                         {"kavo: " + macro + ":3: " + unbuilt + " is not available yet",
                          "kavo: " + macro + ":3: Macro stopped at the failed command \"" + unbuilt + "\""},
                         nullptr});
    }

    // The files of the long-path case: a native file for GA, one of the other byte order for IM.
    kavo_test::native_file native(256, 2, 2);
    // Each row is two complex points given as real and imaginary floats: 1+2i and 3+4i here, 5+6i
    // and 7+8i in the next. Two rows make a set of two slices, which is why SA reports "Slice 1 of
    // 2".
    native.add_float_row({1, 2, 3, 4});
    native.add_float_row({5, 6, 7, 8});
    // The three long names share one folder, so creating the parent of one serves them all. It has
    // to exist before the two files are written into it.
    fs::create_directories(fs::path(data).parent_path());
    write_file_bytes(data, native.bytes());
    write_file_bytes(foreign, native.bytes(true));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without text leaves the previous row's macro file where it is. That does no harm,
        // because none of those rows names run.mac: they give a missing file, an overlong name, a
        // data file or no name at all.
        if (!c.text.empty()) write_file_bytes(macro, c.text);
        const run_result r = run(c.arguments);
        EXPECT_EQ(r.code, c.code);
        // The lists are compared as a whole, so an additional line, a missing one or a changed
        // order fails the row just as a wrong text does.
        EXPECT_EQ(r.lines, c.lines);
        // Several rows have a null check, and calling an empty std::function would throw
        // std::bad_function_call.
        if (c.check) c.check();
    }
}

// FFTW and LAPACK are opened when first needed; when what the loader finds under their names is
// not them, the commands that need them fail the run with their warnings, and a transform does not
// mark the data as transformed.
TEST_F(BatchRuns, CommandsFailTheRunWhenTheirLibraryCannotBeOpened) {
    kavo_test::native_file native(256, 256, 2);
    // Two rows of 256 complex points, each a single decaying oscillation, with the second one
    // radian ahead of the first. The factor falls from 1 at k = 0 to about 0.014 at k = 255, so
    // the commands get a plausible FID and their failure can be put down to the library alone.
    for (int row = 0; row < 2; ++row) {
        std::vector<float> words;
        for (int k = 0; k < 256; ++k) {
            const double decay = std::exp(-k / 60.0);
            words.push_back(float(decay * std::cos(0.3 * k + row)));
            words.push_back(float(decay * std::sin(0.3 * k + row)));
        }
        native.add_float_row(words);
    }
    const std::string data = path("given.dat");
    write_file_bytes(data, native.bytes());
    const std::string macro = path("run.mac");
    // A library by the name the loader looks for, a command that needs it, and the warnings
    // expected from that command in the order they appear. The first warning also serves as the
    // reason reported for the failed line.
    struct library_case {
        const char* library;
        const char* command;
        std::vector<std::string> warnings;
    };
    // A std::string copy of the macro's literal, so that it can be joined to the warning text in
    // the LN row.
    const std::string lapack = KAVO_LAPACK_LIBRARY;
    const library_case cases[] = {
        {KAVO_FFTW3F_LIBRARY, "CT", {"Forward FT routine failed"}},
        {KAVO_FFTW3F_LIBRARY, "FT complex", {"Forward FT routine failed"}},
        {KAVO_FFTW3F_LIBRARY, "FT complex 2D", {"Forward FT routine failed"}},
        {KAVO_FFTW3F_LIBRARY, "IT", {"Inverse FT routine failed"}},
        {KAVO_LAPACK_LIBRARY,
         "LN",
         {"Cannot load zheev_ from the LAPACK library " + lapack, "Failed to diagonalize data matrix",
          "Failed linPredFrst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string name = c.library;
        // The loader searches its folders only for a bare name; a name with a slash is opened as
        // the path it is. The empty library put into a folder would then not be found, so the row
        // is passed over with a note instead of failing for the wrong reason.
        if (name.find('/') != std::string::npos) {
            std::printf("%s is opened by its full path: not tried\n", c.library);
            continue;
        }
        // Each command has a folder of its own. Several rows copy the same FFTW name, and
        // fs::copy_file throws when its target already exists, so one shared folder would end the
        // test at the second row.
        const std::string folder = path(std::string("libs-") + c.command);
        fs::create_directories(folder);
        // The empty library is a file the loader can find under the expected name but that has
        // none of the functions in it. This is a different case from a library that is absent.
        fs::copy_file(KAVO_EMPTY_LIBRARY, folder + "/" + name);
        // The member belongs to the fixture and must be set before run(). It keeps its value
        // between rows, so each row that gets this far replaces it.
        library_folder_ = folder;
        write_file_bytes(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + data +
                                    ",\nARRAY complex,\n" + c.command + ",\nIV,\n");
        const run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, 1);
        std::vector<std::string> want;
        // A warning box is reported as its text between "kavo: Kavo: " and the button taken, " ->
        // OK". The boxes come first, before the two lines that stop the macro.
        for (const std::string& w : c.warnings) want.push_back("kavo: Kavo: " + w + " -> OK");
        // The first warning, on one line, is the reason the command failed.
        std::string reason = c.warnings.empty() ? "Not a Valid Command" : c.warnings.front();
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        want.push_back("kavo: " + macro + ":5: " + reason);
        want.push_back("kavo: " + macro + ":5: Macro stopped at the failed command \"" +
                       std::string(c.command) + "\"");
        EXPECT_EQ(r.lines, want);
        // The raw stderr is read here and not r.lines: for the FFTW rows the exact list just
        // compared holds no "Cannot load", so the message about the library has to be looked for
        // in everything the program wrote.
        EXPECT_NE(read_file_bytes(path("stderr.txt")).find("Cannot load"), std::string::npos)
            << "names the library";
    }
}

}  // namespace

namespace {

// The header lines of `file` that begin with `key`.
std::vector<std::string> lines_with(const std::string& file, const std::string& key) {
    // Lines are split at the newline only, so the carriage return of a header line stays on it and
    // expected texts have to end in \r. The key is compared at the start of the line alone; the
    // blank in a key such as "##$DP " keeps longer keywords with the same beginning out.
    std::vector<std::string> found;
    std::istringstream text(read_file_bytes(file));
    for (std::string line; std::getline(text, line);)
        if (line.rfind(key, 0) == 0) found.push_back(line);
    return found;
}

// The `n`th blank-separated word of each line (the first is 0).
std::vector<double> column(const std::vector<std::string>& lines, int n) {
    // For the line "a 3 4.5", n = 1 gives 3 and n = 2 gives 4.5. When a line has fewer words, the
    // failed read leaves the last word in place and that one is converted. A word that is no
    // number converts to 0, so it shows up in has_zero as well.
    std::vector<double> values;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        for (int k = 0; k <= n && (words >> word); ++k) {
        }
        values.push_back(std::strtod(word.c_str(), nullptr));
    }
    return values;
}

// The comparison with zero is exact: a value however small passes, while a field written as 0, or
// one that strtod could not read, is found.
bool has_zero(const std::vector<double>& values) {
    for (double v : values)
        if (v == 0.0) return true;
    return false;
}

}  // namespace

// Work a batch run used to lose without a word: each recipe runs through the built program, and
// its exit status, what it says on stderr and the files it writes show that the work was done or
// that the run stopped and said why.
TEST_F(BatchRuns, NoBatchRunLosesWorkWithoutAWord) {
    const std::string macro = path("run.mac");
    auto at = [&](int line, const std::string& text) { return said_at(macro, line, text); };
    auto stopped = [&](int line, const std::string& command) { return stopped_at(macro, line, command); };

    // Eight rows of 256 points (File A read at level 0), and the example FID of the demo.
    kavo_test::native_file rows(256, 256, 8);
    // The same floats are kept twice, in the native file and as plain bytes in row order, so that
    // the saved data can be compared byte for byte. The total is 8 rows of 256 points of 8 bytes,
    // 16384 bytes. The scale r + 1 and the phase r make every row different, so a row lost,
    // repeated or moved would show.
    std::string row_bytes;
    for (int r = 0; r < 8; ++r) {
        std::vector<float> words;
        for (int k = 0; k < 256; ++k) {
            const double decay = std::exp(-k / 40.0) * (r + 1);
            words.push_back(float(1000 * decay * std::cos(0.2 * k + r)));
            words.push_back(float(1000 * decay * std::sin(0.2 * k + r)));
        }
        rows.add_float_row(words);
        row_bytes.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(float));
    }
    const std::string rows_file = path("rows.dat");
    write_file_bytes(rows_file, rows.bytes());
    const std::string fid = path("ex.fid");
    // FileWrite is given only the points and the name; what describes them is the global headerA.
    // It is therefore set before the call, and cleared after it so that the example's header does
    // not stay behind in the test process.
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    ASSERT_EQ(FileWrite(nullptr, fid.c_str(), points.data()), 1);
    headerA = cdff_header{};
    // The bytes are taken before any run, so that the XX row can show that File A was not replaced
    // by its changed data.
    const std::string fid_bytes = read_file_bytes(fid);
    // An editor that would leave a mark if a run started it.
    const std::string mark = path("editor-ran");
    environment_ = {{"VISUAL", "touch " + mark}, {"EDITOR", "touch " + mark}};

    const std::string pw = path("pw.dat"), pw2 = path("pw2.dat"), base = path("base.dat"),
                      out = path("out.dat");
    // The order of the rows matters, because later ones read what earlier ones wrote: pw.dat from
    // the first row is used by the next two, and base.dat from the row with peaks and integrals is
    // read by the one after it. A row moved ahead of its source would fail for lack of a file.
    const std::vector<work_case> cases = {
        {"a PairWise save reads back whole",
         {"GA " + rows_file + ",", "SET ARRAY_PAIRWISECOMPLEX", "SA " + pw + ",", "GA " + pw + ",",
          "SA " + pw2 + ","},
         0,
         {},
         [&] {
             // The first save has to match the fixture, and the second is made from the first
             // after it was read again. Together they show that neither the writing nor the
             // reading drops the second row of a pair.
             EXPECT_EQ(data_of(pw), row_bytes) << "every pair, A then B";
             EXPECT_EQ(data_of(pw2), row_bytes) << "read back at the PairWise level, all pairs";
             EXPECT_EQ(lines_with(pw, "##$PROCESSTYPE"),
                       std::vector<std::string>{"##$PROCESSTYPE=2D_HYPERCOMPLEX\r"});
             // The key is given up to the byte order, so the point and byte counts have to agree
             // exactly: 8 rows of 256 are 2048 points, and 2048 times 8 bytes are 16384.
             EXPECT_EQ(lines_with(pw, "##BINARY(2048)=16384,IEEE32L").size(), 1u) << "the points written";
         }},
        // Left for level 0, the PairWise set's slices are the eight rows on disk, each read in turn.
        {"the slices of a PairWise set are read at level 0 once the level is left",
         {"GA " + pw + ",", "ARRAY off,", "SET EXPORTFILE " + path("pw.jdx"), "E6,", "SU,",
          "SA " + path("pw_sum.dat") + ","},
         0,
         {},
         [&] {
             const std::string e6 = path("pw.jdx");
             EXPECT_EQ(lines_with(e6, "##$POINTS="), std::vector<std::string>{"##$POINTS=256, 8, 1, 1\r"});
             // Eight rows with two pages each make 16. Had the set still been read as pairs, the
             // count of slices in the line above would not be 8.
             EXPECT_EQ(lines_with(e6, "##PAGE=").size(), 16u) << "a real and an imaginary page a row";
             // The sum of the eight rows of the fixture, point by point.
             std::vector<float> rows(row_bytes.size() / sizeof(float));
             // The bytes are copied into floats instead of being read through a cast pointer,
             // which avoids any question of alignment. The same is done for each summed word
             // below.
             std::memcpy(rows.data(), row_bytes.data(), row_bytes.size());
             const std::string sum = data_of(path("pw_sum.dat"));
             ASSERT_EQ(sum.size(), 256u * 8);
             // The 512 words are 256 complex points, and word i of row r lies at r * 512 + i. The
             // tolerance is one part in a thousand plus a fixed 0.001, since the oscillating rows
             // can nearly cancel and a purely relative limit would then come close to zero.
             for (size_t i = 0; i < 512; ++i) {
                 double want = 0;
                 for (size_t r = 0; r < 8; ++r) want += rows[r * 512 + i];
                 float got;
                 std::memcpy(&got, sum.data() + 4 * i, 4);
                 EXPECT_NEAR(got, want, 1e-3 * std::fabs(want) + 1e-3) << "word " << i;
             }
         }},
        {"TD in a file refuses a set read as pairs instead of leaving half its rows out",
         {"GA " + pw + ",", "ARRAY off,", "SET FULLFILEC " + path("pw_td.dat"), "TD 2,"},
         1,
         {"kavo: Kavo: TD in a file transposes rows*", at(6, "TD in a file transposes rows*"),
          stopped(6, "TD 2")},
         [&] { EXPECT_FALSE(fs::exists(path("pw_td.dat"))); }},
        {"peaks and integrals of a macro's set keep their values",
         {"GA " + fid + ",", "EM 1,", "FT,", "PC 35,", "DP,", "A,", "SET Integral 4 3.5 100",
          "SET Integral 2.2 1.9", "SET Integral 1.2 0.9", "SA " + base + ","},
         0,
         {},
         [&] {
             const std::vector<std::string> peaks = lines_with(base, "##$DP "),
                                            integrals = lines_with(base, "##$ID");
             // The integrals are counted exactly, since the macro sets three of them. The peaks
             // come from the program's own picking, so only a lower bound is asked for; it also
             // keeps the check for zeros from passing on an empty list.
             EXPECT_GE(peaks.size(), 4u);
             EXPECT_EQ(integrals.size(), 3u);
             EXPECT_FALSE(has_zero(column(peaks, 5))) << "REL_INT";
             EXPECT_FALSE(has_zero(column(integrals, 5))) << "VALUE";
         }},
        {"a set read with its peaks and integrals is saved with the same values",
         {"GA " + base + ",", "TA,", "SA " + out + ","},
         0,
         {},
         [&] {
             EXPECT_EQ(lines_with(out, "##$DP "), lines_with(base, "##$DP "));
             // The scale is written with seven digits: a value read back and scaled again may move
             // in its seventh digit.
             const std::vector<std::string> before = lines_with(base, "##$ID"),
                                            after = lines_with(out, "##$ID");
             // The sizes must agree before the values are compared by index below; otherwise the
             // loop could read past the end of the shorter list.
             ASSERT_EQ(after.size(), before.size());
             // These columns must come back exactly, whereas the value in column 5 is rescaled on
             // the way and gets a tolerance.
             for (int k : {1, 3, 6, 7}) EXPECT_EQ(column(after, k), column(before, k)) << "column " << k;
             const std::vector<double> was = column(before, 5), is = column(after, 5);
             // The limit is one part in a million of the old value: an integral of 100 may move by
             // 0.0001.
             for (size_t i = 0; i < was.size(); ++i)
                 EXPECT_NEAR(is[i], was[i], 1e-6 * std::fabs(was[i])) << i;
             EXPECT_EQ(lines_with(out, "##$REL_VALUE"), lines_with(base, "##$REL_VALUE"));
         }},
        {"DL without a cutoff is refused instead of zeroing the data",
         {"GA " + fid + ",", "DL,", "SA " + path("dl0.dat") + ","},
         1,
         {"kavo: Kavo: DL 0.0 / The cutoff must be at least 1.0 Hz (one point step): / DL would zero the "
          "data, DH "
          "would leave it unchanged. /   - USAGE:  DL   [Cutoff Hz] -> OK",
          at(4,
             "DL 0.0 The cutoff must be at least 1.0 Hz (one point step): DL would zero the data, DH would "
             "leave it unchanged.   - USAGE:  DL   [Cutoff Hz]"),
          stopped(4, "DL")},
         [&] { EXPECT_FALSE(fs::exists(path("dl0.dat"))); }},
        {"DL and DH take their cutoff after the word",
         {"GA " + fid + ",", "DL 500,", "SA " + path("dl.dat") + ",", "DH 500,",
          "SA " + path("dh.dat") + ","},
         0,
         {},
         [&] {
             // One macro saves after DL and again after DH, so the second file holds the result of
             // both. Comparing each with the state before it shows that both words took their
             // cutoff and changed the data.
             EXPECT_NE(data_of(path("dl.dat")), data_of(fid));
             EXPECT_NE(data_of(path("dh.dat")), data_of(path("dl.dat")));
         }},
        {"a line typed into PH stops the run and names itself",
         {"GA " + fid + ",", "PH,", "PC 90,", "SA " + path("ph.dat") + ","},
         1,
         {at(5, "PH: the key C is not one of PH's keys"), stopped(5, "PC 90,")},
         [&] { EXPECT_FALSE(fs::exists(path("ph.dat"))); }},
        {"a line of PH's keys needs no comma, as in the window",
         {"GA " + fid + ",", "PH,", "0", ",", "SA " + path("ph0.dat") + ","},
         0,
         {},
         [&] { EXPECT_TRUE(fs::exists(path("ph0.dat"))); }},
        {"a key PH does not take, without a comma, names PH and the key",
         {"GA " + fid + ",", "PH,", "x", ",", "SA " + path("phx.dat") + ","},
         1,
         {at(5, "PH: the key x is not one of PH's keys"), stopped(5, "x")},
         [&] { EXPECT_FALSE(fs::exists(path("phx.dat"))); }},
        {"a command typed and not entered stops the run at its line",
         {"GA " + fid + ",", "EM 1", "SA " + path("em.dat") + ","},
         1,
         {at(4, "Line 4 ends its last command without a comma, so it would never be entered")},
         [&] { EXPECT_FALSE(fs::exists(path("em.dat"))); }},
        {"PE takes no key of a macro line",
         {"GA " + fid + ",", "PE,", "FT,", "SA " + path("pe.dat") + ","},
         1,
         {at(5, "PE: the key F is not one of PE's keys"), stopped(5, "FT,")},
         [&] { EXPECT_FALSE(fs::exists(path("pe.dat"))); }},
        {"a key MT does not know stops the run after its warning",
         {"GA " + fid + ",", "MT,", "X,", "SA " + path("mt.dat") + ","},
         1,
         {"kavo: Kavo: Sub-Command not known. -> OK", at(5, "MT: the key X is not one of MT's keys"),
          stopped(5, "X,")},
         [&] { EXPECT_FALSE(fs::exists(path("mt.dat"))); }},
        {"keys of MT are its own, and Enter leaves it",
         {"GA " + fid + ",", "MT,", "A,", "FT,", "SA " + path("mt.dat") + ","},
         0,
         {},
         [&] { EXPECT_TRUE(fs::exists(path("mt.dat"))); }},
        {"keys of ZO are its own, and Enter leaves it",
         {"GA " + fid + ",", "ZO,", "1,", "PC 90,", "SA " + path("zo.dat") + ","},
         0,
         {},
         [&] { EXPECT_TRUE(fs::exists(path("zo.dat"))); }},
        {"LN refused for its parameters fails the run",
         {"SET LNmdim 2100", "GA " + fid + ",", "LN,", "SA " + path("ln.dat") + ","},
         1,
         {"kavo: Kavo: Points to use (ndim): 2100 / must be at most 512 -> OK",
          "kavo: Kavo: Failed checkLinPredFrst -> OK",
          at(5, "Points to use (ndim): 2100 must be at most 512"), stopped(5, "LN")},
         [&] { EXPECT_FALSE(fs::exists(path("ln.dat"))); }},
        {"cmdlog of a file starts no editor and names the file",
         {"cmdlog on,", "GA " + fid + ",", "SA " + path("logged.dat") + ",",
          "cmdlog " + path("logged.dat") + ","},
         0,
         {"kavo: text file not opened: *"},
         [&] { EXPECT_FALSE(fs::exists(mark)) << "the editor ran"; }},
        {"IN on a one-slice set ends when no next file is there",
         {"GA " + fid + ",", "IN,", "SA " + path("after-in.dat") + ","},
         0,
         {at(4, "No next file: " + path("ex.001") + "; the stepping ends.")},
         [&] { EXPECT_TRUE(fs::exists(path("after-in.dat"))) << "the macro went on"; }},
        {"XX with changes keeps them in a new file and says where",
         {"GA " + fid + ",", "EM 1,", "PL,", "XX,"},
         0,
         {"kavo: printed to *",
          "kavo: changes in ex.fid not saved by the macro; kept in " + fid + ".unsaved"},
         [&] {
             EXPECT_EQ(read_file_bytes(fid), fid_bytes) << "File A itself is not replaced";
             EXPECT_TRUE(fs::exists(fid + ".unsaved"));
         }},
        {"IB steps File B's name",
         {"GA " + fid + ",", "SET FILEB b.001", "IB,", "SB,"},
         0,
         {},
         [&] {
             // IB steps the name before SB writes, so b.001 becomes b.002 and nothing is ever
             // written under the first name.
             EXPECT_TRUE(fs::exists(path("b.002")));
             EXPECT_FALSE(fs::exists(path("b.001")));
         }},
        {"SA of one slice of a 2D set says so",
         {"GA " + rows_file + ",", "SA " + path("one.dat") + ","},
         0,
         {at(4, "Slice 1 of 8 saved as a 1D file: " + path("one.dat") +
                    " (ARRAY on, then SA, saves the whole set)")},
         [&] { EXPECT_EQ(data_of(path("one.dat")), row_bytes.substr(0, 256 * 8)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& line : c.lines) text += line + "\n";
        write_file_bytes(macro, text);
        const run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, c.code);
        // Some expected texts end in * where only the beginning is fixed, for example "kavo:
        // printed to *". They need this comparison; plain equality of the lists would fail on
        // them.
        expect_said(r.lines, c.said);
        if (c.check) c.check();
    }
}

namespace {

// An FID of the example's acquisition whose lines lie at these shifts, with no noise: lines of
// height 1000 after the transform, decaying over 8 Hz.
std::vector<fcomplex> lines_fid(const cdff_header& h, const std::vector<double>& ppms) {
    // The points start at zero and each line is added to them, so the order of the shifts does not
    // matter and an empty list gives an FID of zeros.
    std::vector<fcomplex> v(size_t(h.points[0]));
    // The time between two points in seconds, the inverse of the sweep width in Hz. A sweep width
    // of zero in the header would make every time infinite or undefined, so the header has to be
    // filled in before the call.
    const double dwell = 1.0 / h.sweep_width[0];
    for (double ppm : ppms) {
        const double hz = (ppm - example_fid::CENTRE_PPM) * h.frequency[0];
        for (size_t k = 0; k < v.size(); ++k) {
            const double t = double(k) * dwell, decay = 1000.0 * std::exp(-M_PI * 8.0 * t);
            v[k] += fcomplex(float(decay * std::cos(2 * M_PI * hz * t)),
                             float(decay * std::sin(2 * M_PI * hz * t)));
        }
    }
    return v;
}

// The lines of a shipped macro after its KAVOMACRO line.
std::vector<std::string> shipped_lines(const std::string& name) {
    // The first line is read and dropped, because the caller puts the rest into a macro that
    // already has a KAVOMACRO line of its own.
    std::istringstream text(read_file_bytes(std::string(KAVO_SOURCE_DIR "/MAC/") + name));
    std::vector<std::string> lines;
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line)) lines.push_back(line);
    return lines;
}

}  // namespace

// Analysis in a batch run either gives a number a scientist can use or stops the run and says
// why: automatic integration of a spectrum nothing has drawn, a relaxation fit over a processed
// series, data that hold points that are not numbers, and a table without peaks.
TEST_F(BatchRuns, AnalysisGivesTrustworthyNumbersOrStopsTheRun) {
    const std::string macro = path("run.mac");
    auto at = [&](int line, const std::string& text) { return said_at(macro, line, text); };
    auto stopped = [&](int line, const std::string& command) { return stopped_at(macro, line, command); };
    headerA = example_fid::header();
    const std::vector<double> line_ppms = {2.7, 4.7, 6.7};  // symmetric about the centre
    // The FID without NaN has to be written first, because the same points are then spoiled in
    // place for the second file. Both use the header set above, which is cleared once the two are
    // written.
    std::vector<fcomplex> three = lines_fid(headerA, line_ppms);
    const std::string three_fid = path("three.fid");
    ASSERT_EQ(FileWrite(nullptr, three_fid.c_str(), three.data()), 1);
    // Four separate points, two of them neighbours, get a NaN as their real part and 0 as their
    // imaginary part. The messages below speak of 4 points, so a point is counted once and not
    // once for each of its parts.
    for (size_t k : {100u, 101u, 2000u, 4000u}) three[k] = fcomplex(std::nanf(""), 0.0f);
    const std::string nan_fid = path("nan.fid");
    ASSERT_EQ(FileWrite(nullptr, nan_fid.c_str(), three.data()), 1);
    headerA = cdff_header{};

    // T1 = 1 s, A(inf) 1000, full inversion; the last two rows are the padding a processed series
    // carries (time -1, no signal).
    std::vector<std::pair<float, float>> recovery;
    // The heights follow 1000 * (1 - 2 * exp(-t)): about -902 at 0.05 s, through zero near 0.69 s,
    // and 997 at 6.4 s. The times therefore cover both signs and nearly the full recovery. With
    // the two padding rows the series has 10 slices, as the save in the fit's row reports.
    for (float t : {0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 1.6f, 3.2f, 6.4f})
        recovery.push_back({t, 1000.0f * (1.0f - 2.0f * std::exp(-t / 1.0f))});
    recovery.push_back({-1.0f, 0.0f});
    recovery.push_back({-1.0f, 0.0f});
    const std::string series = path("series.dat");
    write_file_bytes(series, series_bytes(recovery));
    std::vector<std::pair<float, float>> with_nan = recovery;
    // Only the copy is changed, at the row for 0.4 s. The height given for a row fills the whole
    // row, which is why this one NaN is reported as 64 points.
    with_nan[3].second = std::nanf("");
    const std::string nan_series = path("nan_series.dat");
    write_file_bytes(nan_series, series_bytes(with_nan));

    // The warning given on loading nan.fid. It is kept in one place because the row that only
    // loads the file and every row added from the list of commands below expect it as their first
    // line.
    const std::string loaded_nan =
        "kavo: Kavo: The data hold 4 points that are not finite numbers (NaN or "
        "infinite): / " +
        nan_fid +
        " / Commands that would spread them or store results made from them "
        "refuse to run. -> OK";
    std::vector<work_case> cases = {
        {"AI integrates each line of a spectrum nothing has drawn",
         {"GA " + three_fid + ",", "FT,", "AI,", "SA " + path("ai.dat") + ","},
         0,
         {},
         [&] {
             const std::vector<std::string> integrals = lines_with(path("ai.dat"), "##$ID");
             // The count is an assertion because the loop below indexes the columns by it. Three
             // lines well apart must give three integrals: one region over the whole spectrum, or
             // further ones over the baseline, would change the number.
             ASSERT_EQ(integrals.size(), line_ppms.size()) << ::testing::PrintToString(integrals);
             const std::vector<double> from = column(integrals, 2), to = column(integrals, 4),
                                       value = column(integrals, 5);
             // Each region must hold exactly one of the three shifts. Its ends are put in order
             // first, since a ppm axis runs downwards and the larger value may come first. The
             // value must be finite and positive, which a NaN or a region over nothing but a zero
             // baseline would not be.
             for (size_t k = 0; k < integrals.size(); ++k) {
                 int inside = 0;
                 for (double ppm : line_ppms)
                     inside += std::min(from[k], to[k]) < ppm && ppm < std::max(from[k], to[k]);
                 EXPECT_EQ(inside, 1) << integrals[k];
                 EXPECT_TRUE(std::isfinite(value[k]) && value[k] > 0) << integrals[k];
             }
         }},
        {"loading data that hold NaN says how many points",
         {"GA " + nan_fid + ","},
         0,
         {loaded_nan},
         nullptr},
        {"GR and the fit of key O over a series with padding rows",
         {"GA " + series + ",", "GR,", "DR,", "O,", "SA " + path("dr.dat") + ","},
         0,
         {at(7, "Slice 10 of 10 saved as a 1D file: " + path("dr.dat") +
                    " (ARRAY on, then SA, saves the whole set)")},
         [&] { EXPECT_TRUE(fs::exists(path("dr.dat"))); }},
        {"GR refuses a series with a row that holds NaN",
         {"GA " + nan_series + ",", "GR,", "SA " + path("nan_dr.dat") + ","},
         1,
         {"kavo: Kavo: The data hold 64 points that are not finite numbers (NaN or infinite): / " +
              nan_series +
              " / Commands that would spread them or store results made from them refuse to run. -> OK",
          "kavo: Kavo: The data hold 64 points that are not finite numbers (NaN or infinite): / Collecting "
          "the relaxation values would spread them or store them, and is refused. -> OK",
          at(4,
             "The data hold 64 points that are not finite numbers (NaN or infinite): Collecting the "
             "relaxation values would spread them or store them, and is refused."),
          stopped(4, "GR")},
         [&] { EXPECT_FALSE(fs::exists(path("nan_dr.dat"))); }},
        {"DT getpeaks without peaks keeps the table and fails the run",
         {"GA " + three_fid + ",", "DT,", "DT getpeaks,", "SA " + path("dt.dat") + ","},
         1,
         {at(5, "Error -- Peak List is empty: the Data Table is kept."),
          at(5, "Macro stopped at the failed command \"DT getpeaks*")},
         [&] { EXPECT_FALSE(fs::exists(path("dt.dat"))); }},
    };
    // Each command that would spread the NaN points, or store a result made from them, refuses.
    const std::pair<const char*, const char*> spreading[] = {
        {"SMOOTH 5", "Smoothing"},
        {"SO 3", "Smoothing"},
        {"AP", "Automatic phasing"},
        {"CF", "The convolution filter"},
        {"CA", "The convolution filter"},
        {"AI", "Automatic integration"},
        {"FT", "FT"},
        {"DL 100", "DL"},
        {"DH 100", "DH"},
        {"BURG", "BURG"},
        {"PC", "PC"},
        {"PS", "PS"},
    };
    for (const auto& [command, what] : spreading) {
        // The reason is the box's text on one line: where the box shows " / " between its lines,
        // the reason has a single blank.
        const std::string reason =
            "The data hold 4 points that are not finite numbers (NaN or infinite): " + std::string(what) +
            " would spread them or store them, and is refused.";
        // The check is called after this loop has ended, when command, what and reason are gone.
        // It therefore uses only path(), and no more may be taken by reference from inside the
        // loop. The rows can share the name spread.dat because none of them may write it.
        cases.push_back(
            {command,
             {"GA " + nan_fid + ",", std::string(command) + ",", "SA " + path("spread.dat") + ","},
             1,
             {loaded_nan,
              "kavo: Kavo: The data hold 4 points that are not finite numbers (NaN or "
              "infinite): / " +
                  std::string(what) +
                  " would spread them or store them, and "
                  "is refused. -> OK",
              at(4, reason), stopped(4, command)},
             [&] { EXPECT_FALSE(fs::exists(path("spread.dat"))); }});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& line : c.lines) text += line + "\n";
        write_file_bytes(macro, text);
        const run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, c.code);
        expect_said(r.lines, c.said);
        if (c.check) c.check();
    }
}

// Macro roads that used to drop lines or lose work while the run went on: RU returns to its
// caller, WindowView takes only its own keys, XT and X1 of an unzoomed set keep every point, SC
// never starts over a File C the macro wrote, IM takes a keyword and a path, and a header scan
// that needs its chooser says so.
TEST_F(BatchRuns, MacrosDropNoLineAndLoseNoWork) {
    const std::string macro = path("run.mac");
    // Unlike in the tests above, this is the function itself and not a lambda that fills in the
    // macro's name, so each call has to pass macro first. The name stays free for naming another
    // file.
    auto at = said_at;
    auto stopped = [&](int line, const std::string& command) { return stopped_at(macro, line, command); };
    constexpr size_t POINT = 8;  // bytes of a complex point

    // Eight rows of 256 points: a small 2D FID for the 2D macro; and the example FID.
    const std::string rows_file = path("rows.dat");
    write_file_bytes(rows_file, kavo_test::small_2d_fid_bytes());
    const std::string fid = path("ex.fid");
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    ASSERT_EQ(FileWrite(nullptr, fid.c_str(), points.data()), 1);
    headerA = cdff_header{};

    // Macros the cases call: one more slice of File B's numbered name, and a chain of twenty
    // macros each ending with RU of the next, the last of which saves.
    const std::string step = path("step.mac");
    // The name is stepped before the save, so a run that begins with b.001 writes b.002 first.
    write_file_bytes(step, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIB,\nSB,\n");
    // Twenty is chosen to be above the limit of 16 nested calls named in the message below. If
    // each RU of the chain counted as a call, the run would stop before the last macro could save.
    constexpr int CHAIN = 20;
    for (int i = 0; i < CHAIN; ++i) {
        // Macros c0 to c18 each start the next one, and c19 reads the FID and saves it. The file
        // chained.dat therefore exists only if all twenty were reached.
        const std::string next = i + 1 < CHAIN ? "RU " + path("c" + std::to_string(i + 1) + ".mac") + ",\n"
                                               : "GA " + fid + ",\nSA " + path("chained.dat") + ",\n";
        // A line beginning with a semicolon follows the RU. The chain must pass the limit all the
        // same, so such a line must not make RU count as a call that has to return.
        write_file_bytes(path("c" + std::to_string(i) + ".mac"),
                         "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + next + "; the end\n");
    }
    const std::string ascii = path("columns.txt");
    // Three lines of two columns, which the import row expects back as three complex points.
    write_file_bytes(ascii, "1 2\n3 4\n5 6\n");

    // The rows file's native header records no scheme: PT gives it its own.
    std::vector<std::string> inlined{"GA " + rows_file + ",", "PT 2D_MAGNITUDE,"};
    // The shipped macro's lines are set between the reading and the saving, as if they had been
    // typed there. The file this gives is the measure for the two rows that reach the same macro
    // through RU.
    for (const std::string& line : shipped_lines("2d_magnitude.mac")) inlined.push_back(line);
    inlined.push_back("SA " + path("inlined.dat") + ",");
    const std::string nobody =
        "Nobody can answer the open chooser in a batch run: the command was cancelled.";
    // A separate File C for each row: SC behaves differently once a macro has written the file,
    // and data left by another row would change the sizes that are compared.
    const std::string fileC = path("c.dat"), fileC2 = path("c2.dat"), fileC3 = path("c3.dat"),
                      fileC4 = path("c4.dat");
    // A text named as a byte-reversed native file; the program's data folder would get its copy.
    const std::string text = path("refused-native.txt");
    write_file_bytes(text, "##TITLE= a text\n1 2\n");
    const fs::path text_output = fs::path(KAVO_PROGRAM).parent_path() / "DATA" / "$refused-native.txt";
    // This path lies in the program's own folder and not in the test's, so a copy from an earlier
    // run could still be there and make the check below fail. Removing a file that does not exist
    // is no error.
    fs::remove(text_output);
    const std::string not_native = " does not begin with the byte-reversed native key word.";

    // The order counts here too: inlined.dat, wv.dat and xt.dat are written by the first row that
    // names them and serve later rows for comparison.
    const std::vector<work_case> cases = {
        {"the 2D macro's lines inlined",
         inlined,
         0,
         {},
         [&] { EXPECT_GT(data_of(path("inlined.dat")).size(), 8 * 256 * POINT) << "F1 zero-filled"; }},
        {"RU returns to its caller, which saves what the called macro made",
         {"GA " + rows_file + ",", "PT 2D_MAGNITUDE,", "RU 2d_magnitude.mac,",
          "SA " + path("called.dat") + ",", "XX,"},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("called.dat")), data_of(path("inlined.dat"))); }},
        {"the rest of the line that typed RU runs after the called macro",
         {"GA " + rows_file + ",", "PT 2D_MAGNITUDE,",
          "RU 2d_magnitude.mac, SA " + path("same-line.dat") + ","},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("same-line.dat")), data_of(path("inlined.dat"))); }},
        {"a LOOP around RU runs every pass and the caller goes on after it",
         {"GA " + fid + ",", "SET FULLFILEB " + path("b.001"), "LOOP 2 1", "RU " + step + ",",
          "SA " + path("after-loop.dat") + ","},
         0,
         {},
         [&] {
             // LOOP 2 runs the called macro twice, and each pass steps the name before it saves,
             // which gives b.002 and b.003. A b.004 would mean a third pass, and a missing b.003
             // that the run did not come back for the second.
             EXPECT_TRUE(fs::exists(path("b.002")));
             EXPECT_TRUE(fs::exists(path("b.003")));
             EXPECT_FALSE(fs::exists(path("b.004")));
             // This save stands after the loop's RU in the calling macro, so the file shows that
             // the caller went on. The FID has 4096 points of 8 bytes, 32768 bytes in all.
             EXPECT_EQ(data_of(path("after-loop.dat")).size(), 4096 * POINT);
         }},
        {"a macro calling itself stops at the depth limit",
         {"RU " + macro + ",", "IV,"},
         1,
         {at(macro, 3, "RU " + macro + ": macros may call each other only 16 deep."),
          stopped(3, "RU " + macro)},
         nullptr},
        {"RU as the last line starts the next macro in place of its own: a chain is no call",
         {"RU " + path("c0.mac") + ","},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("chained.dat")).size(), 4096 * POINT); }},
        {"a line typed into WindowView stops the run and names itself",
         {"GA " + fid + ",", "WV,", "EM 5,", "SA " + path("wa.dat") + ",", "SA " + path("wb.dat") + ","},
         1,
         {at(macro, 5, "WindowView: the key E is not one of WindowView's keys"), stopped(5, "EM 5,")},
         [&] {
             EXPECT_FALSE(fs::exists(path("wa.dat")));
             EXPECT_FALSE(fs::exists(path("wb.dat")));
             EXPECT_FALSE(fs::exists(path("WV.datSA")));
         }},
        {"Enter (^M) leaves WindowView with the weighted spectrum and nothing on the line",
         {"GA " + fid + ",", "WV,", "^M,", "SA " + path("wv.dat") + ","},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("wv.dat")).size(), 4096 * POINT); }},
        {"in two-letter mode a window command acts inside WindowView",
         {"GA " + fid + ",", "WV,", "SET LB 5", "SET TWO_LETTERED_COMMANDS ON", "EM,",
          "SET TWO_LETTERED_COMMANDS OFF", "SA " + path("wv-em.dat") + ","},
         0,
         {},
         [&] {
             // The size shows that no point was lost, and the difference from the row before shows
             // that EM acted. Without the second check, a key that was taken and did nothing would
             // pass.
             EXPECT_EQ(data_of(path("wv-em.dat")).size(), 4096 * POINT);
             EXPECT_NE(data_of(path("wv-em.dat")), data_of(path("wv.dat"))) << "the window was broadened";
         }},
        {"XT of an unzoomed spectrum keeps every point",
         {"GA " + fid + ",", "FT,", "XT,", "SA " + path("xt.dat") + ","},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("xt.dat")).size(), 4096 * POINT); }},
        {"X1 of a region never stored keeps every point",
         {"GA " + fid + ",", "FT,", "X1,", "SA " + path("x1.dat") + ","},
         0,
         {},
         [&] { EXPECT_EQ(data_of(path("x1.dat")), data_of(path("xt.dat"))); }},
        {"XT with a word it does not take is refused",
         {"GA " + fid + ",", "XT abc,", "SA " + path("xt-abc.dat") + ","},
         1,
         {at(macro, 4, "Usage - extract -2 [StartSlice] [EndSlice]"), stopped(4, "XT abc")},
         [&] { EXPECT_FALSE(fs::exists(path("xt-abc.dat"))); }},
        {"SC on a later line does not start the File C the macro wrote afresh",
         {"GA " + rows_file + ",", "SET FULLFILEC " + fileC, "SC,", "SET FULLFILEC " + fileC, "SC,"},
         1,
         {"kavo: Kavo: SC would start File C " + fileC +
              " afresh, losing the slices this macro wrote to it. OC opens it to append. -> OK",
          at(macro, 7,
             "SC would start File C " + fileC +
                 " afresh, losing the slices this macro wrote to it. OC opens it to append."),
          stopped(7, "SC")},
         [&] { EXPECT_EQ(data_of(fileC).size(), 256 * POINT) << "the first slice kept"; }},
        {"OC and SC on one line append to it",
         {"GA " + rows_file + ",", "SET FULLFILEC " + fileC2, "SC,", "SET FULLFILEC " + fileC2, "OC, SC,"},
         0,
         {},
         [&] { EXPECT_EQ(data_of(fileC2).size(), 2 * 256 * POINT); }},
        // A row larger than File C's header and smaller than its stream's buffer: the eight-row
        // fixture's rows are smaller than the header, which hid slices still in the buffer.
        {"SC and OC, SC on a later line build File C of the example FID",
         {"GA " + fid + ",", "SET FULLFILEC " + fileC3, "SC,", "SET FULLFILEC " + fileC3, "OC, SC,"},
         0,
         {},
         [&] {
             // The content is compared and not just the size, so a second slice that was written
             // over the first, or only partly, is noticed. Each row is 32768 bytes.
             const std::string row(reinterpret_cast<const char*>(points.data()), points.size() * POINT);
             EXPECT_EQ(data_of(fileC3), row + row);
         }},
        // File C written at the end of its line is closed; OC on a later line of the same macro,
        // with no File C named again, appends to the File C the macro wrote, as README says.
        {"OC on a later line appends to the File C the macro wrote",
         {"GA " + fid + ",", "SET FULLFILEC " + fileC4 + ",", "SC,", "OC, SC,"},
         0,
         {},
         [&] {
             const std::string row(reinterpret_cast<const char*>(points.data()), points.size() * POINT);
             EXPECT_EQ(data_of(fileC4), row + row);
         }},
        // Two plain columns give no axis: the import says what stands in for it.
        {"IM with a format keyword imports the path after it",
         {"IM -type ASC " + ascii + ",", "SA " + path("columns.dat") + ","},
         0,
         {"kavo: Kavo: " + ascii +
              " / gives no usable spectrometer frequency (it reads -1 MHz): / A frequency of 1 MHz is used "
              "instead. -> OK",
          "kavo: Kavo: " + ascii +
              " / gives no usable sweep width (it reads -1 Hz): / A sweep width of 1 Hz is used instead. -> "
              "OK"},
         [&] { EXPECT_EQ(data_of(path("columns.dat")).size(), 3 * POINT); }},
        {"IM with a native keyword on a text file fails the run naming the input, nothing written",
         {"IM -type CDFFUNIX " + text + ",", "SA " + path("not-native.dat") + ","},
         1,
         {"kavo: Kavo: Failed to import / " + text + not_native + " / Import refused. -> OK",
          at(macro, 3, "Failed to import " + text + not_native + " Import refused."),
          stopped(3, "IM -type CDFFUNIX " + text)},
         [&] {
             // Two places are looked at, because a refused import could leave its output in the
             // program's folder and the save after it could still write to the test's folder.
             EXPECT_FALSE(fs::exists(text_output)) << "no output of the refused import";
             EXPECT_FALSE(fs::exists(path("not-native.dat")));
         }},
        {"hdrsearch, whose folder only its chooser gives, fails the run naming the chooser",
         {"hdrsearch ##TITLE sample,", "IV,"},
         1,
         {"kavo: chooser open: no script, cancelled", at(macro, 3, nobody),
          stopped(3, "hdrsearch ##TITLE sample")},
         nullptr},
        {"uid -s, whose folder only its chooser gives, fails the run naming the chooser",
         {"uid -s sample,", "IV,"},
         1,
         {"kavo: chooser open: no script, cancelled", at(macro, 3, nobody), stopped(3, "uid -s sample")},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This string is the macro's text and hides the path of the same name declared above. The
        // table already holds its own copies of that path, and the checks use text_output, so
        // neither is affected.
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& line : c.lines) text += line + "\n";
        write_file_bytes(macro, text);
        const run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, c.code);
        expect_said(r.lines, c.said);
        if (c.check) c.check();
    }
}
