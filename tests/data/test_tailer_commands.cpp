// The tailer commands TS, T+ and T-, and the INFO dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_tailer_fixture.h"

namespace {

using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::TailerTest;
using kavo_test::write_file_bytes;

// Runs the three tailer commands on small files and checks their outcome, the message boxes and
// the exact bytes left on disk, then edits headerA through the INFO dialog's state. The commands
// ask for a file through services(), so a test queues the answer beforehand, and after any reset
// of the services. Offsets on disk follow the file's own header, and several tests change headerA
// in memory to prove it.
class TailerCommands : public TailerTest {
   protected:
    // File A's bytes up to the end of its slices.
    std::string slices_of(const std::string& name, size_t end) const {
        return read_file_bytes(path(name)).substr(0, end);
    }
};

TEST_F(TailerCommands, SaveTailerCopiesTheTailerIntoTheChosenFile) {
    make_fileA("a.dat", 1, 8, 2);
    services().file_dialog_answers = {{path("a.txt")}};
    ASSERT_TRUE(save_tailer(nullptr).ok());
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    // The dialog proposes File A's path with the extension tlr, but the text goes to the file that
    // was answered.
    EXPECT_EQ(services().file_dialogs[0].start, path("a.tlr"));
    EXPECT_EQ(read_file_bytes(path("a.txt")), text_from(read_file_bytes(path("a.dat")), 1032 + 2 * 68));
}

TEST_F(TailerCommands, TailerCommandsRefuseType3Files) {
    make_fileA("t3.dat", 3, 8, 2);
    const std::string before = read_file_bytes(path("t3.dat"));
    const std::pair<const char*, outcome (*)(HWND)> commands[] = {
        {"TS", save_tailer}, {"T-", strip_tailer}, {"T+", append_tailer}};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        services().reset();
        // Answers are queued although no dialog may open: a command that wrongly went on would
        // then write to one of these files, and the checks after the loop would see it.
        services().file_dialog_answers = {{path("out.txt")}, {path("t3.dat")}};
        EXPECT_FALSE(command(nullptr).ok());
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"No tailers used with header type 3"});
        EXPECT_TRUE(services().file_dialogs.empty()) << "nothing asked";
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
    EXPECT_EQ(read_file_bytes(path("t3.dat")), before);
}

TEST_F(TailerCommands, StripTailerWritesExactlyHeaderAndSlicesWithoutTheFlag) {
    struct Case {
        int type;
        // A type 1 slice has 4 bytes ahead of its 64 bytes of points and a type 2 slice has none,
        // so the files end at 1236 and 4296 bytes.
        size_t end;  // header and slices
    } cases[] = {{1, 1032 + 3 * (4 + 64)}, {2, 4104 + 3 * 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        make_fileA("a.dat", c.type, 8, 3);
        headerA.points[0] = 32;  // changed in memory only: the file's own header decides
        services().file_dialog_answers = {{path("stripped.dat")}};
        ASSERT_TRUE(strip_tailer(nullptr).ok());
        std::string expected = slices_of("a.dat", c.end);
        // The tailer flag takes bytes 32 to 35 of the header, the one place where the stripped
        // file differs from File A's header and slices.
        std::memset(expected.data() + 32, 0, 4);
        EXPECT_EQ(read_file_bytes(path("stripped.dat")), expected);
    }
}

// The new text is shorter than the old tailer, so the old end has to be cut off as well. Its bare
// line feeds are written to the file as CR LF.
TEST_F(TailerCommands, AppendTailerReplacesTheWholeTailerAndKeepsTheSlices) {
    make_fileA("a.dat", 1, 8, 2);
    const size_t end = 1032 + 2 * 68;
    const std::string slices = slices_of("a.dat", end);
    write_file_bytes(path("new.txt"), "INFORMATION\nName1=short\nEND_INFORMATION\nEND_TAILER\n");
    services().file_dialog_answers = {{path("new.txt")}};
    // By this header the slices would end at 1032 + 2 * (4 + 32) = 1104, inside the second slice,
    // which runs from 1100 to 1168.
    headerA.points[0] = 4;  // shrunk in memory: the text must still go after the slices on disk
    headerA.tailer_flag = 0;
    ASSERT_TRUE(append_tailer(nullptr).ok());
    EXPECT_EQ(headerA.tailer_flag, 1);
    EXPECT_EQ(read_file_bytes(path("a.dat")),
              slices + "INFORMATION\r\nName1=short\r\nEND_INFORMATION\r\nEND_TAILER\r\n");
}

// No answer is queued, so each file dialog counts as cancelled: the command fails, but without a
// message box.
TEST_F(TailerCommands, CancelledDialogsChangeNothing) {
    make_fileA("a.dat", 1, 8, 2);
    const std::string before = read_file_bytes(path("a.dat"));
    EXPECT_FALSE(save_tailer(nullptr).ok());
    EXPECT_FALSE(strip_tailer(nullptr).ok());
    EXPECT_FALSE(append_tailer(nullptr).ok());
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(TailerCommands, ShortFileAIsReportedAndNotRewritten) {
    make_fileA("a.dat", 1, 8, 3);
    // The header and the first of three slices remain, 1100 of 1236 bytes.
    const std::string cut = slices_of("a.dat", 1032 + 68);
    write_file_bytes(path("a.dat"), cut);
    services().file_dialog_answers = {{path("s.dat")}};
    EXPECT_FALSE(strip_tailer(nullptr).ok());
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("shorter than its header"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("s.dat")));
}

// ---- INFO dialog ----

TEST_F(TailerCommands, InfoDialogStoresEachEditWithinItsField) {
    const std::string long_text(PATH_SIZE + 40, 'x');
    struct Case {
        int id;
        size_t stored;  // characters kept of a long edit
    } cases[] = {
        {INFO_USER, 127},    {INFO_DATE, 127},    {INFO_NAME1, 127},          {INFO_NAME2, 127},
        {INFO_NAME3, 127},   {INFO_COMMENT, 126}, {INFO_FORMULA, 127},        {INFO_SPECTROMETER, 79},
        {INFO_NUCLEUS1, 39}, {INFO_NUCLEUS4, 39}, {INFO_PATH, PATH_SIZE - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        headerA = cdff_header{};
        info_dialog_state state(headerA);
        ASSERT_TRUE(state.edit(c.id, "13C"));
        EXPECT_EQ(state.text(c.id), "13C");
        ASSERT_TRUE(state.edit(c.id, long_text.c_str()));
        EXPECT_EQ(state.text(c.id), long_text.substr(0, c.stored));
    }
    // The last case edited the path and the header is cleared only at the start of a case, so the
    // cut text is still there. It shows that edits go straight into headerA.
    EXPECT_EQ(std::string(headerA.path), std::string(PATH_SIZE - 1, 'x'));
    info_dialog_state state(headerA);
    // An id that belongs to no field is refused.
    EXPECT_FALSE(state.edit(432, "x"));
}

TEST_F(TailerCommands, InfoDialogCancelRestoresEveryField) {
    describe();
    std::strcpy(headerA.spectrometer, "AV 400");
    cdff_header opened = headerA;
    // The second state works on a copy of the header, which the edits do not reach, and so
    // supplies the opening texts to compare with.
    info_dialog_state state(headerA), before(opened);
    int count = 0;
    const int* ids = info_dialog_state::field_ids(&count);
    ASSERT_EQ(count, 13);
    for (int i = 0; i < count; ++i) state.edit(ids[i], ("edited " + std::to_string(ids[i])).c_str());
    // Checked after all edits are made, so two ids sharing one field would show. It also proves
    // that cancel has something to undo.
    for (int i = 0; i < count; ++i) EXPECT_EQ(state.text(ids[i]), "edited " + std::to_string(ids[i]));
    state.cancel();
    for (int i = 0; i < count; ++i) EXPECT_EQ(state.text(ids[i]), before.text(ids[i])) << "field " << ids[i];
}

}  // namespace
