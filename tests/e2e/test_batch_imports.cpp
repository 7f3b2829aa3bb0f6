// Where a batch run's import goes: nowhere the user did not name. The configuration that -i names
// beside -m may name a folder for imports (DEFAULT_IMPORT_OUT_DIR); without one the import stays the
// run's own and leaves nothing in the program folder or in the run's temp folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;

// A raw Bruker experiment: acqus as JCAMP-DX text, the FID as 32-bit little-endian words (BYTORDA 0).
void bruker_set(const std::string& experiment, int32_t first) {
    fs::create_directories(experiment);
    kavo_test::write_file_bytes(experiment + "/acqus",
                                "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1\r\n##$TD= 8\r\n##$SW= 10\r\n"
                                "##$SFO1= 400.13\r\n##$BYTORDA= 0\r\n##$AQ_mod= 3\r\n##END=\r\n");
    std::string words;
    for (int32_t v : {first, 2, 3, 4, 5, 6, 7, 8}) words.append(reinterpret_cast<const char*>(&v), 4);
    kavo_test::write_file_bytes(experiment + "/fid", words);
}

std::vector<std::string> files_below(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) found.push_back(it->path().string());
    return found;
}

TEST_F(BatchRuns, ImportsGoOnlyWhereTheUserNamedAFolder) {
    bruker_set(path("set/exp/1"), 1);
    const std::string program_data = fs::path(KAVO_PROGRAM).parent_path().string() + "/DATA/";
    fs::remove(program_data + "$exp_1");
    fs::create_directory(path("kept"));
    kavo_test::write_file_bytes(path("imports.ini"), "DEFAULT_IMPORT_OUT_DIR=" + path("kept") + "\n");
    kavo_test::write_file_bytes(path("run.mac"), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM " +
                                                     path("set/exp/1/fid") + ",\nFT,\nSA " + path("out.dat") +
                                                     ",\n");
    fs::create_directory(path("tmp"));
    environment_ = {{"TMPDIR", path("tmp")}};
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> kept;
    } cases[] = {
        {"no folder named", {"-m", path("run.mac")}, {}},
        {"-i names a configuration that names one",
         {"-i", path("imports.ini"), "-m", path("run.mac")},
         {path("kept/$exp_1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("out.dat"));
        const kavo_test::run_result r = run(c.arguments);
        EXPECT_EQ(r.code, 0) << ::testing::PrintToString(r.lines);
        EXPECT_TRUE(fs::exists(path("out.dat")));
        EXPECT_EQ(files_below(path("kept")), c.kept);
        EXPECT_FALSE(fs::exists(program_data + "$exp_1")) << "an import left in the program folder";
        EXPECT_EQ(files_below(path("tmp")), std::vector<std::string>{}) << "scratch files left behind";
        for (const std::string& kept : c.kept) fs::remove(kept);
    }
}

// An import the configuration keeps in its folder is File A there: a plain SA saves the work over
// the kept copy, as after GA, with no chooser that nobody in a batch run could answer.
TEST_F(BatchRuns, APlainSaveAfterAKeptImportGoesToTheKeptCopy) {
    bruker_set(path("set/exp/1"), 1);
    fs::create_directory(path("kept"));
    kavo_test::write_file_bytes(path("imports.ini"), "DEFAULT_IMPORT_OUT_DIR=" + path("kept") + "\n");
    kavo_test::write_file_bytes(path("run.mac"), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM " +
                                                     path("set/exp/1/fid") + ",\nFT,\nSA,\n");
    const kavo_test::run_result r = run({"-i", path("imports.ini"), "-m", path("run.mac")});
    EXPECT_EQ(r.code, 0) << ::testing::PrintToString(r.lines);
    ASSERT_TRUE(fs::exists(path("kept/$exp_1")));
    EXPECT_EQ(kavo_test::read_set_back(path("kept/$exp_1")).header.domain[0], 1)
        << "the kept copy holds the spectrum";
}

// A path on a macro line is one word and keeps every byte of it: a set in a folder named with letters
// outside ASCII (UTF-8) is imported and saved there; a blank ends the word, so a folder with one in
// its name is refused as one word too many, before anything is read.
TEST_F(BatchRuns, AMacroLineKeepsEveryLetterOfAPath) {
    struct {
        const char* folder;
        int code;
        const char* said;  // the refusal's text after "kavo: run.mac:3: "
    } cases[] = {
        {"d\xc3\xa9j\xc3\xa0", 0, ""},      // "déjà"
        {"M\xc3\xbcller/\xc3\xbc", 0, ""},  // "Müller/ü"
        {"my set", 1, "IM: one word too many, \"set/exp/1/fid\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = path(c.folder);
        bruker_set(folder + "/exp/1", 1);
        kavo_test::write_file_bytes(folder + "/exp/1/acqus",
                                    "##TITLE= Parameter file\r\n##$TD= 8\r\n##$SW_h= 5000\r\n##$SW= 12.49\r\n"
                                    "##$SFO1= 400.13\r\n##$BYTORDA= 0\r\n##$AQ_mod= 3\r\n##END=\r\n");
        const std::string saved = folder + "/out.dat";
        kavo_test::write_file_bytes(path("run.mac"), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM " +
                                                         folder + "/exp/1/fid,\nSA " + saved + ",\n");
        const kavo_test::run_result r = run({"-m", path("run.mac")});
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(r.lines);
        if (c.code == 0) {
            EXPECT_EQ(r.lines, std::vector<std::string>{});
            // The saved set holds the FID's four complex points (TD 8 words).
            EXPECT_EQ(kavo_test::data_of(saved).size(), 4u * 2u * sizeof(float));
        } else {
            ASSERT_FALSE(r.lines.empty());
            EXPECT_EQ(r.lines[0], kavo_test::said_at(path("run.mac"), 3, c.said));
            EXPECT_FALSE(fs::exists(saved));
        }
    }
}

// A file its translator refuses, named with the translator's keyword, stops the run with the
// translator's own reason: the text of the box it showed (its lines joined), not the progress text
// of the import. A keyword that names no format is refused before any file is read.
TEST_F(BatchRuns, AnImportRefusedByItsTranslatorEndsWithTheTranslatorsReason) {
    const std::string bad = path("bad.dat");
    kavo_test::write_file_bytes(bad, "This is no spectrum of any kind.\n12 34 56\n");
    const std::string macro = path("run.mac");
    for (const char* keyword : {"JCAMP", "GALACTIC", "JEOL_DELTA", "GAML", "AZARA", "XWINNMR"}) {
        SCOPED_TRACE(keyword);
        kavo_test::write_file_bytes(
            macro,
            std::string("KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM -type ") + keyword + " " + bad + ",\n");
        const kavo_test::run_result r = run({"-m", macro});
        EXPECT_EQ(r.code, 1);
        // The translator's box, then the line that stops the run with its text.
        const std::string box_head = "kavo: Kavo: ", box_tail = " -> OK";
        const std::string stop_head = kavo_test::said_at(macro, 3, "");
        std::string box, reason;
        for (const std::string& line : r.lines) {
            if (line.starts_with(box_head) && line.ends_with(box_tail))
                box = line.substr(box_head.size(), line.size() - box_head.size() - box_tail.size());
            else if (line.starts_with(stop_head) && reason.empty())
                reason = line.substr(stop_head.size());
        }
        EXPECT_EQ(reason.find("Starting translation"), std::string::npos) << reason;
        ASSERT_FALSE(box.empty()) << ::testing::PrintToString(r.lines);
        for (size_t at = box.find(" / "); at != std::string::npos; at = box.find(" / ", at + 1))
            box.replace(at, 3, " ");
        EXPECT_EQ(reason, box);
    }
    kavo_test::write_file_bytes(macro,
                                "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nIM -type NOSUCH " + bad + ",\n");
    const kavo_test::run_result r = run({"-m", macro});
    EXPECT_EQ(r.code, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines[0], kavo_test::said_at(macro, 3, "Import -type: NOSUCH is no format keyword."));
}

}  // namespace
