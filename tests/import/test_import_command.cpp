#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/replacing_file.h"
#include "data/save.h"
#include "data/text_util.h"
#include "test_import_command_fixture.h"

namespace fs = std::filesystem;
using kavo_test::native_rows;
using kavo_test::points;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::translated_rows;
using kavo_test::write_file_bytes;

namespace {

class ImportCommand : public kavo_test::ImportCommandTest {};

const points sample{{1.5f, -2.5f}, {3, 4}, {5, 6}, {-7, 8}};

}  // namespace

// A byte-reversed native file named on the command line is converted into "$" + its name in the
// data folder, announced, and read back as File A.
TEST_F(ImportCommand, NamedFileIsTranslatedIntoTheDataFolderAndReadBack) {
    kavo_test::native_file titled = native_rows(sample);
    titled.set_comment("native title");  // text, which the conversion keeps in its order
    write_file_bytes(path("elsewhere/x.cdf"), titled.bytes(true));
    write_file_bytes(path("import/y.cdf"), titled.bytes(true));
    struct Case {
        std::string word, input, out_name;
    } cases[] = {
        {path("elsewhere/x.cdf"), path("elsewhere/x.cdf"), "$x.cdf"},
        {"y.cdf", path("import/y.cdf"), "$y.cdf"},  // a bare name is looked for in the import folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        services().reset();
        ASSERT_EQ(im(c.word), 1);
        EXPECT_EQ(std::string(import_file_name), c.input);
        EXPECT_EQ(std::string(fileA_name), path("data/" + c.out_name));
        EXPECT_EQ(services().window_title, c.out_name);
        ASSERT_EQ(services().transient_texts.size(), 1u);
        EXPECT_EQ(services().transient_texts[0].text,
                  "Starting translation for " + c.input + " of CDFF UNIX type.");
        EXPECT_EQ(services().transient_texts[0].milliseconds, 1500);
        EXPECT_EQ(read_file_bytes(path("data/" + c.out_name)), titled.bytes());
        EXPECT_EQ(file_A_points(), sample);
        EXPECT_STREQ(headerA.comment, "native title");
        EXPECT_TRUE(services().boxes.empty());
    }
}

TEST_F(ImportCommand, DebugMessagesKeepTheStartMessageLonger) {
    write_file_bytes(path("x.cdf"), native_rows(sample).bytes(true));
    set_debug_messages(1);
    ASSERT_EQ(im(path("x.cdf")), 1);
    ASSERT_EQ(services().transient_texts.size(), 1u);
    EXPECT_EQ(services().transient_texts[0].milliseconds, 5000);
}

TEST_F(ImportCommand, StartMessageIsOneLineOfPrintableCharacters) {
    show_import_message(nullptr, "Starting\r\ntranslation\tof \x01x", 1500);
    ASSERT_EQ(services().transient_texts.size(), 1u);
    EXPECT_EQ(services().transient_texts[0].text, "Starting  translationof x");
}

TEST_F(ImportCommand, FailuresAreShownOnceWithTheDriversText) {
    write_file_bytes(path("notes.txt"), "plain words nobody claims");
    write_file_bytes(path("fid"), native_rows(sample).bytes());
    struct Case {
        std::string word;
        std::vector<std::string> boxes;
    } cases[] = {
        {path("notes.txt"),
         {"Failed to import\nUnknown data source for " + path("notes.txt") +
          "\n Don't know what to do with it!!!\n"}},
        // The refusal is the driver's own box; its message stays empty.
        {path("fid"), {"Keyword of translated CDFF file found."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        services().reset();
        EXPECT_EQ(im(c.word), 0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_TRUE(services().transient_texts.empty());
        EXPECT_TRUE(fs::is_empty(path("data")));
    }
}

TEST_F(ImportCommand, NoOverwriteSettingKeepsAnExistingNativeFile) {
    write_file_bytes(path("x.cdf"), native_rows(sample).bytes(true));
    write_file_bytes(path("data/$x.cdf"), "OLD");
    set_no_overwrite(1);
    EXPECT_EQ(im(path("x.cdf")), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"System configured to prevent Overwriting of existing files."});
    EXPECT_EQ(read_file_bytes(path("data/$x.cdf")), "OLD");
}

// Macros and links replace an existing translated file without a question and show no start
// message (a file of the name .MRD is taken as SMIS data, which the test translator writes).
TEST_F(ImportCommand, MacroImportsWithoutQuestionOrPause) {
    write_file_bytes(path("x.mrd"), "anything");
    write_file_bytes(path("data/$x.mrd"), "OLD");
    services().fail_on_unscripted = true;
    for (int macro : {1, 0}) {
        SCOPED_TRACE(macro ? "macro" : "link");
        link_running = 1;
        macro_running = macro;
        ASSERT_EQ(im(path("x.mrd")), 1);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_TRUE(services().transient_texts.empty());
        EXPECT_EQ(file_A_points(), translated_rows);
    }
}

TEST_F(ImportCommand, TypeWordNamesTheFormatOfTheFileChosen) {
    write_file_bytes(path("import/params.dat"), "anything");
    struct Case {
        const char* line;
        bool dialog;
        int result;
    } cases[] = {
        {"-type XWINNMR", true, 1}, {"-TYPE topspin", true, 1}, {"-type", false, 0}, {"-bogus", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().reset();
        if (c.dialog) answer_dialog(path("import/params.dat"));
        EXPECT_EQ(im(c.line), c.result);
        EXPECT_EQ(services().file_dialogs.size(), c.dialog ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(services().file_dialogs[0].title, "Import");
            EXPECT_EQ(file_A_points(), translated_rows);
            EXPECT_EQ(std::string(fileA_name), path("data/$params.dat"));
        }
    }
}

TEST_F(ImportCommand, NativeFileChosenInTheDialogIsReadDirectly) {
    write_file_bytes(path("import/plain.cdf"), native_rows(sample).bytes());
    data_modified = 1;
    expert_mode = 1;  // no question
    answer_dialog(path("import/plain.cdf"));
    ASSERT_EQ(im(""), 1);
    EXPECT_EQ(std::string(fileA_name), path("import/plain.cdf"));
    EXPECT_EQ(services().window_title, "plain.cdf");
    EXPECT_EQ(data_modified, 0);
    EXPECT_EQ(file_A_points(), sample);
    EXPECT_TRUE(fs::is_empty(path("data")));
    EXPECT_TRUE(services().transient_texts.empty());
}

TEST_F(ImportCommand, ModifiedFileAIsReplacedOnlyAfterYes) {
    write_file_bytes(path("a.cdf"), native_rows(sample).bytes());
    write_file_bytes(path("import/new.cdf"), native_rows(translated_rows).bytes());
    for (int answer : {ID_NO, ID_YES}) {
        SCOPED_TRACE(answer);
        services().reset();
        ASSERT_TRUE(FileRead(nullptr, path("a.cdf").c_str()));
        remember_file_A_name(path("a.cdf").c_str());
        data_modified = 1;
        services().answers.push_back(answer);
        answer_dialog(path("import/new.cdf"));
        EXPECT_EQ(im(""), answer == ID_YES);
        ASSERT_FALSE(services().boxes.empty());
        EXPECT_EQ(services().boxes[0].caption, "Replace File A");
        EXPECT_EQ(services().boxes[0].text,
                  "File A is opened and has been modified.\nOverwrite with imported file?");
        EXPECT_EQ(std::string(fileA_name), answer == ID_YES ? path("import/new.cdf") : path("a.cdf"));
        EXPECT_EQ(file_A_points(), answer == ID_YES ? translated_rows : sample);
    }
}

TEST_F(ImportCommand, DialogCancelledOrFileMissing) {
    struct Case {
        const char* name;
        int link, macro, pass;
        const char* preset;
        bool dialog;
        std::vector<std::string> boxes;
        int link_ended;
    } cases[] = {
        {"cancelled", 0, 0, 0, "", true, {"Could not find file - "}, 0},
        {"link without a file, cancelled", 1, 0, 0, "", true, {"Could not find file - "}, 1},
        {"first pass of a link asks", 1, 0, 0, "gone.dat", true, {"Could not find file - gone.dat"}, 0},
        {"replayed link, file missing", 1, 0, 1, "gone.dat", false, {}, 1},
        {"macro, file missing", 1, 1, 0, "gone.dat", false, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        link_running = c.link;
        macro_running = c.macro;
        link_pass = c.pass;
        std::snprintf(import_file_name, PATH_SIZE, "%s", c.preset);
        EXPECT_EQ(im(""), 0);
        EXPECT_EQ(services().file_dialogs.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(services().links_ended, c.link_ended);
    }
}

// DEFAULT_IMPORT_OUT_DIR moves the data folder there when it can be written, with or without a
// closing separator; a folder that does not exist changes nothing.
TEST_F(ImportCommand, DefaultOutputFolderReceivesTheNativeFile) {
    write_file_bytes(path("import/x.cdf"), native_rows(sample).bytes(true));
    struct Case {
        std::string setting, data_dir;
    } cases[] = {
        {path("elsewhere") + "/", path("elsewhere") + "/"},
        {path("elsewhere"), path("elsewhere") + "/"},
        {path("missing"), path("data") + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        std::snprintf(data_dir, PATH_SIZE, "%s/", path("data").c_str());
        set_import_out_dir(c.setting.c_str());
        answer_dialog(path("import/x.cdf"));
        ASSERT_EQ(im(""), 1);
        EXPECT_EQ(std::string(data_dir), c.data_dir);
        EXPECT_EQ(std::string(fileA_name), c.data_dir + "$x.cdf");
        EXPECT_TRUE(fs::exists(c.data_dir + "$x.cdf"));
    }
}

// Every import is written in a folder of its own in the scratch folder and read back from there. A
// batch run leaves it there (its File A), so two imports whose files end alike never meet and the
// data folder stays empty; a save without a name and the kept changes of an ending run go to the
// data folder, since the scratch folder goes with the run. In the window, or in the folder that
// DEFAULT_IMPORT_OUT_DIR names, the file takes its place in that folder and nothing stays behind.
// A file in the scratch folder is not flushed to the disk; the one that takes its place elsewhere is.
TEST_F(ImportCommand, EachImportIsWrittenAndReadInItsOwnFolder) {
    const points other{{9, 9}, {8, 8}, {7, 7}, {6, 6}};
    fs::create_directories(path("a/exp"));
    fs::create_directories(path("b/exp"));
    write_file_bytes(path("a/exp/x.cdf"), native_rows(sample).bytes(true));
    write_file_bytes(path("b/exp/x.cdf"), native_rows(other).bytes(true));
    const auto entries = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(e.path().string());
        return names;
    };
    const std::string scratch = path("tmp") + "/import-";

    set_import_output_kept(0);
    int64_t flushes = durable_flushes().flushes;
    ASSERT_EQ(im(path("a/exp/x.cdf")), 1);
    EXPECT_EQ(durable_flushes().flushes, flushes);
    const std::string first = fileA_name;
    EXPECT_EQ(first.rfind(scratch, 0), 0u) << first;
    EXPECT_EQ(std::string(fileA_title), "$x.cdf");
    ASSERT_EQ(im(path("b/exp/x.cdf")), 1);
    const std::string second = fileA_name;
    EXPECT_EQ(second.rfind(scratch, 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(file_A_points(), other);
    EXPECT_EQ(read_file_bytes(first), native_rows(sample).bytes()) << "the first import is untouched";
    EXPECT_TRUE(entries(path("data")).empty());

    char kept[PATH_SIZE] = "";
    ASSERT_EQ(keep_changes_in_new_file(nullptr, kept), 1);
    EXPECT_EQ(std::string(kept), path("data/$x.cdf.unsaved"));
    set_command_tokens(nullptr);
    ASSERT_EQ(save_file_command(nullptr, "SA").result(), 1);
    EXPECT_EQ(std::string(fileA_name), path("data/$x.cdf"));
    EXPECT_TRUE(fs::exists(path("data/$x.cdf")));

    struct Case {
        const char* name;
        int kept;
        std::string named, folder;
    } cases[] = {
        {"batch run, folder named", 0, path("elsewhere"), path("elsewhere/")},
        {"window", 1, "", path("data/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path("tmp"));
        fs::create_directory(path("tmp"));
        fs::remove(c.folder + "$x.cdf");
        set_import_output_kept(c.kept);
        set_import_out_dir(c.named.c_str());
        flushes = durable_flushes().flushes;
        ASSERT_EQ(im(path("a/exp/x.cdf")), 1);
        EXPECT_EQ(durable_flushes().flushes, flushes + 1);
        EXPECT_EQ(std::string(fileA_name), c.folder + "$x.cdf");
        EXPECT_EQ(read_file_bytes(c.folder + "$x.cdf"), native_rows(sample).bytes());
        EXPECT_EQ(file_A_points(), sample);
        EXPECT_TRUE(entries(path("tmp")).empty()) << ::testing::PrintToString(entries(path("tmp")));
    }
}

// A translated file that holds no sample (an IRIS Felix file cut after its point count, another
// cut inside its first value) fails: nothing is left in the data folder, File A stays as it was,
// and the failure names the input.
TEST_F(ImportCommand, FileWithoutSamplesFailsWithNothingLeftAndNamesTheInput) {
    set_test_format({});  // the IRIS Felix translator itself
    const std::string iris_head("\x00\x02\x00\x04\x00\x00\x04\x00", 8);
    for (const std::string& bytes : {iris_head, iris_head + "\x3F\x80"}) {
        SCOPED_TRACE(bytes.size());
        write_file_bytes(path("import/cut.dat"), bytes);
        services().reset();
        EXPECT_EQ(im(path("import/cut.dat")), 0);
        EXPECT_TRUE(fs::is_empty(path("data")));
        EXPECT_STREQ(fileA_name, "");
        const auto boxes = services().box_texts();
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) {
            return b.find(path("import/cut.dat")) != std::string::npos;
        })) << testing::PrintToString(boxes);
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) {
            return b.find("The file holds 0 of the 1024 points its header gives.") != std::string::npos;
        })) << testing::PrintToString(boxes);
    }
}

// A native keyword names a form of our own file: one that is not of that form (empty, a few
// random bytes, a text) is refused, naming the input and the reason, with nothing in the data
// folder and File A as it was.
TEST_F(ImportCommand, NativeKeywordOnAnotherFileIsRefusedWithNothingLeft) {
    const std::string reversed = "does not begin with the byte-reversed native key word.";
    const std::string plain = "does not begin with the native key word.";
    struct keyword_case {
        const char* keyword;
        const std::string& reason;
    } keywords[] = {{"CDFFUNIX", reversed}, {"FELIXNEW", reversed}, {"CDFFINT", plain}, {"CDFFDOS", plain}};
    const std::pair<const char*, std::string> inputs[] = {
        {"empty", ""},
        {"7 random bytes", std::string("\x9c\x03\xf1\x5a\x00\xe7\x41", 7)},
        {"text", "##TITLE= a text file\n##XYDATA=(X++(Y..Y))\n1 2 3 4\n"},
    };
    for (const auto& k : keywords) {
        for (const auto& [name, bytes] : inputs) {
            SCOPED_TRACE(std::string(k.keyword) + ", " + name);
            write_file_bytes(path("import/other.dat"), bytes);
            services().reset();
            EXPECT_EQ(im(std::string("-type ") + k.keyword + " " + path("import/other.dat")), 0);
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{"Failed to import\n" + path("import/other.dat") + " " +
                                               k.reason + "\nImport refused."});
            EXPECT_TRUE(fs::is_empty(path("data")));
            EXPECT_STREQ(fileA_name, "");
        }
    }
}

// A native file with a text header (header type 3, what SA writes by default) has nothing to
// translate: IM opens it as it stands, with no format named or with the native form's keyword, and
// writes nothing; another native form's keyword is refused with the header type and GA named.
TEST_F(ImportCommand, NativeFileWithATextHeaderOpensAsItStands) {
    set_header_type(3);
    headerA = cdff_header{};
    headerA.points[0] = 4;
    headerA.points[1] = 1;
    const std::string file = path("import/set.dat");
    ASSERT_EQ(FileWrite(nullptr, file.c_str(), sample.data()), 1);
    const std::string bytes = read_file_bytes(file);
    ASSERT_EQ(bytes.rfind("##TITLE=", 0), 0u);
    for (const std::string& words : {file, std::string("set.dat"), "-type CDFFDOS " + file}) {
        SCOPED_TRACE(words);
        headerA = cdff_header{};
        fileA_name[0] = '\0';
        services().reset();
        ASSERT_EQ(im(words), 1) << last.reason();
        EXPECT_EQ(std::string(fileA_name), file);
        EXPECT_EQ(file_A_points(), sample);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_TRUE(fs::is_empty(path("data")));
        EXPECT_EQ(read_file_bytes(file), bytes);
    }
    for (const char* keyword : {"CDFFUNIX", "CDFFINT"}) {
        SCOPED_TRACE(keyword);
        fileA_name[0] = '\0';
        EXPECT_EQ(im(std::string("-type ") + keyword + " " + file), 0);
        EXPECT_EQ(last.reason(), "Import: " + file +
                                     " is a native file of header type 3 (a text header), not of the " +
                                     keyword + " form; open it with GA.");
        EXPECT_STREQ(fileA_name, "");
        EXPECT_TRUE(fs::is_empty(path("data")));
    }
}
