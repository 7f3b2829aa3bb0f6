// Opening data sets: native files, foreign files and native variants through the import road,
// the questions asked on the way, and the slice-by-slice reading of macros.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/array.h"
#include "data/filec.h"
#include "data/slice.h"
#include "test_open_file_fixture.h"

using namespace kavo_test;

namespace {

// Fixture whose helpers make a replaced data set visible: open_fileA loads numbered slices as File
// A, and in_sub puts the other file in a second folder, so a change of data_dir shows as well.
class OpenFile : public OpenFileTest {
   protected:
    // File A of `slices` numbered slices of 16 points (header type 1), read and named.
    std::string open_fileA(int slices = 8) {
        const std::string file = write_native("a.dat", 1, 16, slices);
        open_as_fileA(file);
        std::snprintf(fileA_title, sizeof fileA_title, "a.dat");
        return file;
    }
    // Returns the name relative to dir(), the form that write_native and path take, after making
    // sure the folder exists.
    std::string in_sub(const std::string& name) {
        std::filesystem::create_directories(dir() / "sub");
        return "sub/" + name;
    }
    static std::string overwrite_question() {
        return "The current opened data set has been modified\nand NOT saved to disk.\n\n"
               "YES will Overwrite the current working data set in memory\n"
               "with a new file from disk leaving the disk copy of the\n"
               "current dataset unchanged.\n\nNO will Abort this operation.";
    }
};

// The data set is marked modified, which outside a macro leads to the overwrite question. No
// answer is queued and the box list must stay empty, so the macro has to skip that question.
TEST_F(OpenFile, NamedNativeFileInAMacroIsReadWithoutQuestions) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        const std::string file = write_native(in_sub("set2d.dat"), type, 16, 4);
        data_modified = 1;
        macro_running = 1;
        services().fail_on_unscripted = true;
        std::snprintf(fileA_name, sizeof fileA_name, "%s", file.c_str());
        EXPECT_EQ(read_named_file(nullptr, fileA_name, fileA_title), 1);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_EQ(services().window_title, "set2d.dat");
        EXPECT_STREQ(fileA_title, "set2d.dat");
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(headerA.points[1], 4);
        // The data folder follows the file just read and keeps its closing separator.
        EXPECT_EQ(std::string(data_dir), (dir() / "sub").string() + "/");
        EXPECT_EQ(services().exit_all_subroutines_calls, 1);
        EXPECT_EQ(services().redraws, 1);
        macro_running = 0;
    }
}

// Every row returns 0, either because the user declined or because the import had no driver. Only
// the list of boxes tells the two roads apart, so it is compared whole.
TEST_F(OpenFile, ForeignFilesAreImportedAfterTheQuestion) {
    struct Case {
        const char* name;
        int macro, link, expert;
        int answer;
        bool asked, imported;
    } cases[] = {
        {"typed, No", 0, 0, 0, ID_NO, true, false}, {"typed, Yes", 0, 0, 0, ID_YES, true, true},
        {"macro", 1, 0, 0, 0, false, true},         {"link", 0, 1, 0, 0, false, true},
        {"expert mode", 0, 0, 1, 0, false, true},
    };
    const std::string foreign = write_foreign("spectrum.fid");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of the previous row would otherwise be counted in this row's list.
        services().reset();
        macro_running = c.macro;
        link_running = c.link;
        expert_mode = static_cast<int16_t>(c.expert);
        if (c.asked) services().answers.push_back(c.answer);
        char path[PATH_SIZE], name[PATH_SIZE] = "";
        std::snprintf(path, sizeof path, "%s", foreign.c_str());
        EXPECT_EQ(read_named_file(nullptr, path, name), 0);
        std::vector<std::string> boxes;
        if (c.asked) {
            boxes.push_back("Selected file: " + foreign +
                            ",\n is not a CDFF file.  \nWant to try an Auto Detect Import?");
            EXPECT_EQ(services().boxes[0].caption, "Import ?");
        }
        // Without an import driver the road reports the failure.
        if (c.imported) boxes.push_back("Failed to import\nNo import driver is available.");
        EXPECT_EQ(services().box_texts(), boxes);
        macro_running = link_running = 0;
        expert_mode = 0;
    }
}

// A foreign file and two native variants must reach the import reader, each with its own format
// word. Each is opened three ways: by name in a macro, through the dialog, and by open_data_file
// in a macro.
TEST_F(OpenFile, VariantsAndForeignFilesTakeTheImportRoad) {
    struct Case {
        const char* name;
        std::string (*make)(const std::string& path);
        const char* format;
        bool own_folder;
    } cases[] = {
        {"foreign",
         [](const std::string& p) {
             write_file_bytes(p, std::string(64, 'x'));
             return p;
         },
         "", false},
        {"word 3 set",
         [](const std::string& p) {
             native_file_builder(1, 16).word(3, 1).numbered_slices(1).write(p);
             return p;
         },
         "CDFFINT", true},
        {"other byte order",
         [](const std::string& p) {
             native_file_builder(1, 16).word(0, CDFF_SWAPPED_KEY).numbered_slices(1).write(p);
             return p;
         },
         "CDFFUNIX", true},
    };
    set_import_reader(recording_import);
    // The translated file has 4 slices while the native variants are written with 1, so a
    // points[1] of 4 shows that the translation was read and not the source.
    import_result().native = write_native("$translated.dat", 1, 16, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        imports().clear();
        // This path is the fixture's helper. The char array declared two lines below hides it for
        // the rest of the block, so the file has to be made first.
        const std::string file = c.make(path(in_sub("in.dat")));
        macro_running = 1;
        char path[PATH_SIZE], name[PATH_SIZE] = "";
        std::snprintf(path, sizeof path, "%s", file.c_str());
        EXPECT_EQ(read_named_file(nullptr, path, name), 1);
        ASSERT_EQ(imports().size(), 1u);
        EXPECT_EQ(imports()[0].path, file);
        EXPECT_FALSE(imports()[0].out_name_given);
        // Native variants are translated into the folder they lie in, foreign files into the data
        // folder.
        EXPECT_EQ(imports()[0].out_dir,
                  c.own_folder ? (dir() / "sub").string() + "/" : std::string(data_dir));
        EXPECT_EQ(imports()[0].format, c.format);
        EXPECT_EQ(headerA.points[1], 4) << "the translated file was read";
        EXPECT_EQ(std::string(fileA_name), import_result().native) << "File A is the translated file";
        EXPECT_STREQ(name, "$translated.dat");
        macro_running = 0;

        // So it stays when the user chose the file in the dialog.
        imports().clear();
        // Emptied so that the name checked below can only come from this opening and not from the
        // one before.
        fileA_name[0] = '\0';
        services().answers.push_back(ID_YES);
        services().file_dialog_answers.push_back({file});
        EXPECT_EQ(open_data_file(nullptr, fileA_name, fileA_title, 1), 1);
        EXPECT_EQ(imports().size(), 1u);
        EXPECT_EQ(std::string(fileA_name), import_result().native);
        EXPECT_STREQ(fileA_title, "$translated.dat");
        macro_running = 1;

        // The macro road makes a translated multi-slice file File A.
        fileA_name[0] = '\0';
        imports().clear();
        // The array path still names the source file, so this call imports it once more and the
        // cleared list must again hold exactly one entry.
        EXPECT_EQ(open_data_file(nullptr, path, name, 1), 1);
        EXPECT_EQ(imports().size(), 1u);
        EXPECT_EQ(std::string(fileA_name), import_result().native);
        EXPECT_STREQ(fileA_title, "$translated.dat");
        macro_running = 0;
    }
}

// The question appears only when the data set is modified and expert mode is off. No must leave
// the data, names, folder and modified mark as they were.
TEST_F(OpenFile, ModifiedDataSetIsReplacedOnlyAfterYes) {
    struct Case {
        const char* name;
        int modified, expert, answer;
        bool asked;
        int result;
    } cases[] = {
        {"modified, No", 1, 0, ID_NO, true, 0},
        {"modified, Yes", 1, 0, ID_YES, true, 1},
        {"modified, expert mode", 1, 1, 0, false, 1},
        {"unmodified", 0, 0, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string b = write_native(in_sub("b.dat"), 2, 16, 3);
        const std::string a = open_fileA();
        // A successful row moves data_dir to the sub folder, so each row sets it back before the
        // check after No compares it.
        std::snprintf(data_dir, PATH_SIZE, "%s/", dir().c_str());
        // After No the very same buffer must still be shown; comparing the pointer also catches a
        // reload of equal data.
        const fcomplex* current = show.cvNMRdata;
        data_modified = c.modified;
        expert_mode = static_cast<int16_t>(c.expert);
        if (c.asked) services().answers.push_back(c.answer);
        // The answer is queued for the No row as well. There it must stay unused, which the empty
        // dialog list shows.
        services().file_dialog_answers.push_back({b});
        EXPECT_EQ(open_data_file(nullptr, fileA_name, fileA_title, 1), c.result);
        if (c.asked) {
            ASSERT_FALSE(services().boxes.empty());
            EXPECT_EQ(services().boxes[0].caption, "Overwrite Dataset A");
            EXPECT_EQ(services().boxes[0].text, overwrite_question());
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
        if (c.result) {
            EXPECT_EQ(std::string(fileA_name), b);
            EXPECT_STREQ(fileA_title, "b.dat");
            EXPECT_EQ(headerA.points[1], 3);
        } else {
            EXPECT_TRUE(services().file_dialogs.empty()) << "no dialog after No";
            EXPECT_EQ(std::string(fileA_name), a);
            EXPECT_STREQ(fileA_title, "a.dat");
            EXPECT_EQ(show.cvNMRdata, current);
            EXPECT_EQ(std::string(data_dir), dir().string() + "/");
            EXPECT_EQ(data_modified, 1);
        }
        expert_mode = 0;
    }
}

TEST_F(OpenFile, TheDialogChoosesFileA) {
    const std::string b = write_native(in_sub("b.dat"), 1, 16, 3);
    open_fileA();
    services().file_dialog_answers.push_back({b});
    // Copied before the call because fileA_name is also the buffer the chosen path is written to.
    const std::string start = fileA_name;
    EXPECT_EQ(open_data_file(nullptr, fileA_name, fileA_title, 1), 1);
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    const auto& shown = services().file_dialogs[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.folder, dir().string() + "/");
    EXPECT_EQ(shown.start, start);
    EXPECT_EQ(shown.flags, 6148u);
    // Opening the dialog changes the current folder of the whole process, so relative paths used
    // afterwards resolve against the data folder.
    EXPECT_EQ(std::filesystem::current_path(), dir()) << "the data folder is the current folder";
    EXPECT_EQ(std::string(fileA_name), b);
    EXPECT_STREQ(fileA_title, "b.dat");
    EXPECT_EQ(services().window_title, "b.dat");
    // The new set's extremes over every slice: slice 2 of three numbered slices holds the largest.
    EXPECT_EQ(show.slices_max_slice, 2);
    EXPECT_FLOAT_EQ(show.slices_max, 2015.0f);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(std::string(data_dir), (dir() / "sub").string() + "/");
}

// A cancelled dialog or an unreadable file puts the names and the data folder back.
TEST_F(OpenFile, FailedOpeningsPutTheNamesBack) {
    struct Case {
        const char* name;
        bool cancel;
        const char* message;  // the last box, with %s the chosen path
    } cases[] = {
        {"cancelled", true, nullptr},
        {"unreadable native file", false, "Could not read file %s -2!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = open_fileA();
        const std::string bad = path(in_sub("bad.dat"));
        // Zero points per slice leave a file that is recognised as native but cannot be read, so
        // the failure comes after the choice in the dialog.
        native_file_builder(1, 0).write(bad);
        // An empty path stands for a cancelled dialog.
        services().file_dialog_answers.push_back({c.cancel ? "" : bad});
        EXPECT_EQ(open_data_file(nullptr, fileA_name, fileA_title, 1), 0);
        EXPECT_EQ(std::string(fileA_name), a);
        EXPECT_STREQ(fileA_title, "a.dat");
        // The bad file lies in the sub folder, so this also shows that the folder does not stay
        // where the failed choice was.
        EXPECT_EQ(std::string(data_dir), dir().string() + "/");
        EXPECT_EQ(services().redraws, 1);
        if (c.message) {
            std::string text = c.message;
            text.replace(text.find("%s"), 2, bad);
            ASSERT_FALSE(services().boxes.empty());
            EXPECT_EQ(services().boxes.back().text, text);
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
    }
}

TEST_F(OpenFile, WithoutAskTheNameComesFromThePath) {
    const std::string b = write_native(in_sub("named.dat"), 1, 16, 2);
    // The name starts out as stale text, so the check below proves that it is replaced and not
    // merely filled when empty.
    char path[PATH_SIZE], name[PATH_SIZE] = "stale";
    std::snprintf(path, sizeof path, "%s", b.c_str());
    EXPECT_EQ(open_data_file(nullptr, path, name, 0), 1);
    EXPECT_TRUE(services().file_dialogs.empty());
    EXPECT_STREQ(name, "named.dat");
    EXPECT_STREQ(fileA_title, "named.dat");
    // File A takes the path although the caller passed buffers of its own and not the global
    // names.
    EXPECT_EQ(std::string(fileA_name), b);
}

// A macro walking through a series of files reads the current slice of each.
TEST_F(OpenFile, MacroReadsTheCurrentSliceOfTheNextFile) {
    struct Case {
        const char* name;
        int slice;
        bool arrayed;
        bool whole_file;
    } cases[] = {
        {"slice 5", 5, false, false},
        {"first slice", 0, false, true},
        {"slice 5 at level 1", 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string b = write_native(in_sub("b.dat"), 2, 16, 8);
        // File A has header type 1 and b.dat type 2, so the hdr_type check below tells whose
        // header is in memory.
        open_fileA();
        if (c.arrayed) {
            ASSERT_TRUE(enter_complex_arrayed(nullptr).ok());
        }
        ASSERT_EQ(Set_sliceA(c.slice), 1);
        macro_running = 1;
        services().fail_on_unscripted = true;
        // In a macro the next file is named by writing to fileA_name, the same buffer that is then
        // passed as the path.
        std::snprintf(fileA_name, sizeof fileA_name, "%s", b.c_str());
        EXPECT_EQ(open_data_file(nullptr, fileA_name, fileA_title, 1), 1);
        EXPECT_EQ(headerA.hdr_type, 2);
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        // In the arrayed row slice 5 is current when the opening starts, yet 0 is expected,
        // because the whole-file road starts again at the first slice.
        const int expected = c.whole_file ? 0 : c.slice;
        EXPECT_EQ(slice_index, expected);
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(expected, 16));
        // The level's slices must be gone together with the level, or they would still describe
        // the previous data set.
        EXPECT_EQ(cvmxSlices[1], nullptr);
        EXPECT_EQ(services().window_title, "b.dat");
        EXPECT_STREQ(fileA_title, "b.dat");
        EXPECT_EQ(data_modified, 0);
        macro_running = 0;
    }
}

// A missing file or a missing slice ends the link and closes file C. A file that is present but
// unreadable only reports its error and lets the link run on.
TEST_F(OpenFile, MacroFailuresEndTheLink) {
    struct Case {
        const char* name;
        int slice;
        // With 8 claimed and 3 written the header promises slice 5 but the data stops after slice
        // 2. The message counts from 1 and so names slice 6. A claim of 0 also writes zero points,
        // which makes the file unreadable.
        int claimed, written;  // slices of the file opened; -1: no file
        bool link_ends;
        const char* message;
    } cases[] = {
        {"missing file", 0, -1, 0, true, nullptr},
        {"current slice missing in the next file", 5, 8, 3, true, "Can't find slice = 6"},
        {"unreadable native file", 0, 0, 0, false, "Could not read file %s! -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_fileA();
        ASSERT_EQ(Set_sliceA(c.slice), 1);
        const std::string b = path("b.dat");
        // The rows share one file name, so a file left by another row must not stand in for a
        // missing one.
        std::filesystem::remove(b);
        if (c.claimed >= 0)
            native_file_builder(1, c.claimed ? 16 : 0)
                .word(2, 2)
                .group(2, 0, c.claimed)
                .numbered_slices(c.written)
                .write(b);
        services().reset();
        // File C is opened so that the end of the link has something to close. Its path, like b
        // above, is built before the local array hides the helper.
        ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
        link_running = 1;
        char path[PATH_SIZE], name[PATH_SIZE] = "";
        std::snprintf(path, sizeof path, "%s", b.c_str());
        // On a pass after the first the link takes the path it is given; on pass 0 the dialog
        // would open instead.
        link_pass = 1;
        EXPECT_EQ(open_data_file(nullptr, path, name, 1), 0);
        EXPECT_EQ(link_running, c.link_ends ? 0 : 1);
        EXPECT_EQ(fileC_open, c.link_ends ? 0 : 1);
        // When the link goes on, file C is still open and has to be closed here before the next
        // row opens it again.
        if (fileC_open) close_fileC(nullptr, -1).result();
        if (c.message) {
            std::string text = c.message;
            if (text.find("%s") != std::string::npos) text.replace(text.find("%s"), 2, b);
            ASSERT_FALSE(services().boxes.empty());
            // Only the beginning is compared, so the box may carry more text after the expected
            // part.
            EXPECT_EQ(services().boxes.back().text.substr(0, text.size()), text);
        }
        // The old slice must still be there even when the next file was found and its header could
        // be read.
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(c.slice, 16)) << "the data set stays";
        link_running = 0;
        link_pass = 0;
    }
}

// Pass 0 gets a path that names no file, so success there must come from the dialog. Pass 1 gets
// the real path with a dialog answer still queued, and the count of 0 shows it was not asked for.
TEST_F(OpenFile, ALinkShowsTheDialogOnItsFirstPassOnly) {
    const std::string b = write_native(in_sub("b.dat"), 1, 16, 2);
    for (int pass : {0, 1}) {
        SCOPED_TRACE(pass);
        services().reset();
        link_running = 1;
        link_pass = pass;
        services().file_dialog_answers.push_back({b});
        char path[PATH_SIZE], name[PATH_SIZE] = "";
        std::snprintf(path, sizeof path, "%s", pass == 0 ? "unused" : b.c_str());
        EXPECT_EQ(open_data_file(nullptr, path, name, 1), 1);
        EXPECT_EQ(services().file_dialogs.size(), pass == 0 ? 1u : 0u);
        EXPECT_STREQ(name, "b.dat");
        link_running = 0;
    }
    // link_pass is a global and would carry the last pass into later tests.
    link_pass = 0;
}

}  // namespace
