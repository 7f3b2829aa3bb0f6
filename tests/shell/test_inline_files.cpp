// Commands that read files named on the command line (GA, GB, GC), hand files to other services
// (EF, Interleave, ST), read the configuration again and set the header type of new files.
#include <filesystem>

#include "data/file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "data/save.h"
#include "import/import_command.h"
#include "processing/window.h"
#include "shell/config.h"
#include "shell/macros.h"
#include "shell/startup.h"
#include "support/native_file_builder.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;
using kavo_test::native_file_builder;

class InlineFileTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        fileC_name[0] = fileC_title[0] = '\0';
        import_file_name[0] = '\0';
    }
    void TearDown() override {
        fileB_name[0] = fileB_title[0] = '\0';
        fileC_name[0] = fileC_title[0] = '\0';
        InlineTest::TearDown();
    }
    // A native file of one slice of 4 points, its first point `first`.
    static void write_data(const std::string& file, float first) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        native_file_builder(2, 4).slice({{first, 0}, {1, 1}, {2, 2}, {3, 3}}).write(file);
    }
    static float first_point() { return show.cvNMRdata ? show.cvNMRdata[0].real() : -1.0f; }
    // A name that makes a path in a deep data folder longer than the longest path.
    static std::string long_name() { return std::string(240, 'n') + ".dat"; }
    static std::string deep_folder() { return "/" + std::string(PATH_SIZE - 100, 'd') + "/"; }
};

TEST_F(InlineFileTest, GetFileReadsNamesFromTheDataFolderOrAsGiven) {
    const std::string in_data = std::string(data_dir) + "a.dat";
    const std::string elsewhere = path("other/b.dat");
    write_data(in_data, 11);
    write_data(elsewhere, 22);
    write_data(path("long.dat"), 33);  // what a cut long name might have named
    struct {
        std::string line;
        int result;
        std::string file_A;  // fileA_name afterwards
        std::string folder;  // the data folder, when the case needs its own
        float first;         // first point of the data in memory
        const char* box;     // a fragment of the last box, or none
    } cases[] = {
        {">GA a.dat", 1, in_data, "", 11, nullptr},
        {">OpenFile " + elsewhere, 1, elsewhere, "", 22, nullptr},
        {">GA missing.dat", 0, "/old/kept.dat", "", 7, "missing.dat"},
        {">GA " + long_name(), 0, "/old/kept.dat", deep_folder(), 7, "characters refused"},
    };
    const std::string own_folder = data_dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::snprintf(data_dir, sizeof data_dir, "%s",
                      c.folder.empty() ? own_folder.c_str() : c.folder.c_str());
        make_fid(2);
        show.cvNMRdata[0] = {7, 0};
        std::snprintf(fileA_name, sizeof fileA_name, "%s", "/old/kept.dat");
        std::snprintf(fileA_title, sizeof fileA_title, "%s", "kept.dat");
        clear_box_log();
        EXPECT_EQ(interpret(c.line.c_str()), c.result);
        EXPECT_EQ(fileA_name, c.file_A);
        EXPECT_EQ(first_point(), c.first);
        if (c.box) {
            ASSERT_FALSE(boxes().empty());
            EXPECT_NE(boxes().back().find(c.box), std::string::npos) << boxes().back();
        }
        if (c.result == 0) {
            EXPECT_STREQ(fileA_title, "kept.dat");
        }
    }
    std::snprintf(data_dir, sizeof data_dir, "%s", own_folder.c_str());
}

TEST_F(InlineFileTest, GetFileBKeepsFileBsName) {
    write_data(std::string(data_dir) + "b.dat", 5);
    EXPECT_EQ(interpret(">GB b.dat"), 1);
    EXPECT_EQ(std::string(fileB_name), std::string(data_dir) + "b.dat");
    EXPECT_EQ(first_point(), 5);
}

// Inside a macro that named File A, GA reads it without a dialog; outside, the dialog chooses.
TEST_F(InlineFileTest, GetFileWithoutANameInAMacroAndOutside) {
    const std::string file = path("m/named.dat");
    write_data(file, 9);
    std::snprintf(fileA_name, sizeof fileA_name, "%s", file.c_str());
    macro_running = 1;
    EXPECT_EQ(interpret(">GA"), 1);
    macro_running = 0;
    EXPECT_TRUE(headless::choosers().empty());
    EXPECT_EQ(first_point(), 9);

    write_data(path("m/chosen.dat"), 4);
    headless::answer_open_file(path("m/chosen.dat"));
    EXPECT_EQ(interpret(">GetFile"), 1);
    EXPECT_EQ(headless::choosers().size(), 1u);
    EXPECT_EQ(std::string(fileA_name), path("m/chosen.dat"));
    EXPECT_EQ(first_point(), 4);
}

// A macro names File A, then GA reads it: no dialog, no question.
TEST_F(InlineFileTest, GetFileAfterAMacroNamedFileA) {
    const std::string data = path("m/by_macro.dat");
    write_data(data, 6);
    const std::string macro = path("m/read.mac");
    kavo_test::write_file_bytes(macro, "KAVOMACRO\nSET FULLFILEA " + data + "\nGA\nEND\n");
    make_fid(2);
    data_modified = 1;  // not asked about in a macro
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(macro_running, 0);
    EXPECT_TRUE(headless::choosers().empty());
    EXPECT_EQ(std::string(fileA_name), data);
    EXPECT_EQ(first_point(), 6);
}

TEST_F(InlineFileTest, ReadFileC) {
    const std::string c_file = path("c/fileC.dat");
    write_data(c_file, 3);
    make_fid(2);
    std::snprintf(fileA_name, sizeof fileA_name, "%s", "/old/kept.dat");

    // A cancelled dialog changes nothing: File A keeps its name and the data stay unmodified.
    headless::cancel_chooser("open");
    EXPECT_EQ(interpret(">GC"), 0);
    EXPECT_STREQ(fileA_name, "/old/kept.dat");
    EXPECT_EQ(data_modified, 0);

    headless::answer_open_file(c_file);
    EXPECT_EQ(interpret(">GC"), 1);
    EXPECT_EQ(std::string(fileA_name), c_file);
    EXPECT_EQ(first_point(), 3);
    EXPECT_EQ(data_modified, 1);

    // In a link at the first slice: File C is read whole, without a dialog.
    write_data(c_file, 8);
    link_running = 1;
    EXPECT_EQ(interpret(">GC"), 1);
    EXPECT_EQ(first_point(), 8);
    EXPECT_EQ(headless::choosers().size(), 2u);
}

TEST_F(InlineFileTest, ReadFileCThatIsNoDataFile) {
    std::filesystem::create_directories(path("c"));
    kavo_test::write_file_bytes(path("c/junk.dat"), "this is no data file");
    headless::answer_open_file(path("c/junk.dat"));
    EXPECT_EQ(interpret(">GC"), 0);
    EXPECT_STREQ(fileC_name, "");
    EXPECT_STREQ(fileC_title, "");
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), "Could not read file junk.dat!");
}

// Only a saved file is mailed: a modified one gets the warning, and EF is refused. Without the mail
// library nothing is shown.
TEST_F(InlineFileTest, MailOnlyASavedFile) {
    std::snprintf(fileA_name, sizeof fileA_name, "%s", "/d/a.dat");
    data_modified = 1;
    EXPECT_EQ(interpret(">EF"), 0);
    EXPECT_EQ(boxes(), Strings{"The file has changes not saved to disk.\nSave file first."});
    data_modified = 0;
    clear_box_log();
    EXPECT_EQ(interpret(">EF"), 1);
    EXPECT_EQ(boxes(), Strings{});
}

TEST_F(InlineFileTest, InterleaveReadsTwoFilesFromTheDataFolder) {
    EXPECT_EQ(interpret(">Interleave one"), 0);
    EXPECT_EQ(line(), ">Interleave oneUsage: Interleave File1 File2");
    std::filesystem::create_directories(data_dir);
    native_file_builder(2, 4).group(2, 0, 16).group(3, 0, 1).group(4, 0, 1).numbered_slices(16).write(
        std::string(data_dir) + "a.dat");
    native_file_builder(2, 4).group(2, 0, 16).group(3, 0, 1).group(4, 0, 1).numbered_slices(16).write(
        path("b.dat"));
    make_arrayed(LEVEL_COMPLEX, 2, 4);
    clear_box_log();
    EXPECT_EQ(interpret((">Interleave a.dat " + path("b.dat")).c_str()), 1);
    EXPECT_TRUE(boxes().empty());
    ASSERT_EQ(headerA.points[1], 32);
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    EXPECT_EQ(data_modified, 0);
    for (int s : {0, 1, 30, 31}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(cvmxSlices[s][3], native_file_builder::numbered(s / 2, 3));
    }
}

TEST_F(InlineFileTest, IniReadsTheNamedConfiguration) {
    const std::string other = path("other.ini");
    kavo_test::write_file_bytes(other, "LB=3.5\n");
    set_LB(0);
    EXPECT_EQ(interpret((">ini " + other).c_str()), 1);
    EXPECT_EQ(std::string(ini_path), other);
    EXPECT_FLOAT_EQ(get_LB(), 3.5f);
}

TEST_F(InlineFileTest, HeaderTypeOfNewFiles) {
    set_header_type(2);
    struct {
        const char* line;
        const char* reply;
        int type;
        int result;
    } cases[] = {
        {">header", " - Current header version is 2", 2, 2},
        {">header ?", " - Current header version is 2", 2, 2},
        {">header 1", "  - Header Version set to 1", 1, 2},
        // A version the files cannot have is refused: the one set stays.
        {">header 7", "   header 7: the version must be 1, 2 or 3.", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(line(), std::string(c.line) + c.reply);
        EXPECT_EQ(get_header_type(), c.type);
    }
    EXPECT_EQ(interpret(">header LENGTH"), 2);
    EXPECT_EQ(line(), ">header LENGTH - Header length is " + std::to_string(get_data_offset(headerA)));
}

// ST by level: pairs are refused, levels 1 and 3 swap in the tags, level 0 writes them to File C
// (opened under a chosen name first).
TEST_F(InlineFileTest, SaveTagsByLevel) {
    make_arrayed(LEVEL_PAIRWISE, 2, 4);
    EXPECT_EQ(interpret(">ST"), 0);
    EXPECT_EQ(boxes(), Strings{"ST not supported in Arrayed mode 2"});

    make_arrayed(LEVEL_COMPLEX, 4, 4);
    clear_box_log();
    EXPECT_EQ(interpret(">ST"), 0) << "no tags yet";
    EXPECT_EQ(interpret(">TR"), 1);
    EXPECT_EQ(interpret(">TI"), 1);
    EXPECT_EQ(interpret(">ST"), 1);
    EXPECT_EQ(headerA.points[1], 2);
    EXPECT_EQ(cvmxSlices[1][2], fcomplex(202, -302));
    EXPECT_TRUE(boxes().empty());

    // Level 0 with nothing tagged: the reason says so, and no name is asked, no File C opened.
    make_fid(4);
    clear_box_log();
    EXPECT_EQ(interpret(">ST"), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fileC_open, 0);

    // File C is opened first, under a name chosen in the save dialog.
    EXPECT_EQ(interpret(">TR"), 1);
    headless::cancel_chooser("save");
    EXPECT_EQ(interpret(">ST"), 0);
    EXPECT_EQ(boxes(), Strings{"Could not open File: (untitled)"});
    const std::string c_file = path("tags.dat");
    EXPECT_FALSE(std::filesystem::exists(c_file));

    headless::answer_save_file(c_file);
    clear_box_log();
    EXPECT_EQ(interpret(">ST"), 1);
    EXPECT_EQ(boxes(), Strings{"File opened for writing.\n Slice 1 written to file."});
    EXPECT_EQ(fileC_slice, 1);
    EXPECT_EQ(points()[0], fcomplex(4, 0)) << "the tag vector, reals only, is the current vector";
    EXPECT_EQ(close_fileC(hWndMain, -1).result(), 1);
}

}  // namespace
