// The ASCII exports reached as a user reaches them: typed or from a macro that names the export
// file and steps its number, and from the items of the Export File menu.
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/save.h"
#include "platform/messages.h"
#include "resources/menu_ids.h"
#include "shell/macros.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// Runs export commands from a macro or the menu and compares the files they write.
class Exports : public KeyRoadTest {
   protected:
    void TearDown() override {
        // Both names are globals, cleared so that no later test inherits a file of this one.
        export_filename[0] = fileB_name[0] = '\0';
        KeyRoadTest::TearDown();
    }
    std::string run_macro_lines(const std::string& lines) {
        const std::string macro = path("m.mac");
        write_file_bytes(macro, "KAVOMACRO\n" + lines + "\n");
        // The result is 1 even for macros that stop on a bad statement, so the returned status
        // text is what tells success from failure.
        EXPECT_EQ(run_macro(hWndMain, macro.c_str()), 1);
        EXPECT_TRUE(settle());
        return status();
    }
};

TEST_F(Exports, AMacroWritesASeriesOfNumberedFiles) {
    make_fid(2);
    const std::string first = path("run.009"), second = path("run.010");
    // The old content must be replaced, not added to.
    write_file_bytes(first, "old");
    // E4 writes run.009, the DO step moves to run.010 with its three digits kept, E3 writes that
    // file, and EI steps once more to run.011.
    EXPECT_EQ(run_macro_lines("SET EXPORTFILE " + first + "\nE4,\nDO INCREMENT_EXPORT_FILENAME\nE3,\nEI,"),
              "Macro Completed Successfully");
    EXPECT_EQ(read_file_bytes(first),
              "DATA  Reals,Imaginaries\r\n2.000000,0.500000\r\n1.000000,0.500000\r\n");
    EXPECT_EQ(read_file_bytes(second), "DATA  Reals Only\r\n2.000000\r\n1.000000\r\n");
    EXPECT_EQ(std::string(export_filename), path("run.011"));
    // File B names the last file written, while the export name is already one ahead.
    EXPECT_EQ(std::string(fileB_name), second);

    // A statement without its name, or a step of an empty name, stops the macro and says why.
    EXPECT_EQ(run_macro_lines("SET EXPORTFILE"), "SET EXPORTFILE: a file name is missing");
    // The first macro left run.011 here, which could be stepped without complaint.
    export_filename[0] = '\0';
    EXPECT_EQ(run_macro_lines("DO INCREMENT_EXPORT_FILENAME"),
              "DO INCREMENT_EXPORT_FILENAME: no file name is set");
}

TEST_F(Exports, TheMenuItemsTypeTheirCommands) {
    const struct {
        int id;
        const char* first_line;
    } cases[] = {
        {IDM_EXPORT_FULL, "COMMENT: "},         {IDM_EXPORT_HEADER, "COMMENT: "},
        {IDM_EXPORT_REALS, "DATA  Reals Only"}, {IDM_EXPORT_RI, "DATA  Reals,Imaginaries"},
        {IDM_EXPORT_PPM_PAIRS, "5.000000,"},
    };
    make_fid(3);
    const std::string file = path("menu.txt");
    std::snprintf(export_filename, PATH_SIZE, "%s", file.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        // Without this, a file left by the item before could pass for this item's output.
        std::filesystem::remove(file);
        // The command is only posted; settle below lets the program handle it before the file is
        // read.
        post_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(c.id), COMMAND_FROM_MENU),
                     0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(read_file_bytes(file).rfind(c.first_line, 0), 0u) << read_file_bytes(file);
        // The command the item typed has run and left the line empty.
        EXPECT_EQ(line(), ">");
    }
}

}  // namespace
