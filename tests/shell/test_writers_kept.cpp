// Every writer of a file the user names, over an existing file while the configuration forbids
// overwriting (NO_FILE_OVERWRITE): the write is refused with the system's message and the file
// stays as it was.
#include <filesystem>
#include <functional>
#include <string>

#include "data/dataset.h"
#include "data/file.h"
#include "data/tailer.h"
#include "display/metafiles.h"
#include "display/peak_list_files.h"
#include "processing/baseline_template.h"
#include "support/native_file_builder.h"
#include "test_inline_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// The commands look under root_path, a global, so the fixture points it at the data folder for the
// length of a test and puts the former value back afterwards.
class WritersKept : public kavo_test::InlineTest {
   protected:
    // The commands' bare names are looked for in the data folder.
    void SetUp() override {
        InlineTest::SetUp();
        // Saved before the next line overwrites it, and after the base SetUp, so the value
        // restored is the one that SetUp left.
        std::snprintf(kept_root_, PATH_SIZE, "%s", root_path);
        std::snprintf(root_path, PATH_SIZE, "%s", data_dir);
    }
    void TearDown() override {
        // The setting is global too; left on, it would make writers in later tests refuse.
        set_no_overwrite(0);
        std::snprintf(root_path, PATH_SIZE, "%s", kept_root_);
        InlineTest::TearDown();
    }
    char kept_root_[PATH_SIZE] = "";
    // No separator is added, so data_dir has to end with one.
    static std::string at(const std::string& name) { return std::string(data_dir) + name; }
    // File A: a native file of one slice of 8 points with a tailer, read from the data folder.
    static void open_fileA() {
        native_file_builder(1, 8).group(2, 0, 1).numbered_slices(1).write(at("a.dat"));
        ASSERT_TRUE(FileRead(hWndMain, at("a.dat").c_str()));
        std::snprintf(fileA_name, PATH_SIZE, "%s", at("a.dat").c_str());
    }
    // Writers report in two ways: in a message box, whose whole text must match, or on the command
    // line, where the message may stand among other text.
    bool said_kept() const {
        for (const auto& b : boxes())
            if (b == NO_OVERWRITE_MESSAGE) return true;
        return line().find(NO_OVERWRITE_MESSAGE) != std::string::npos;
    }
};

TEST_F(WritersKept, EveryWriterRefusesAnExistingTarget) {
    // The two inputs are made once, before the loop, because the rows only read them. They lie in
    // the data folder, where the commands find them by bare name.
    write_file_bytes(at("in.bin"), "Cat");
    write_file_bytes(at("in.uu"), "begin 644 x\n#0V%T\n \nend\n");
    // Each row's write returns 0 when refused and nonzero when the file was written. It is called
    // twice, so it must be repeatable.
    const struct {
        const char* name;
        std::function<int(const std::string& target)> write;
    } writers[] = {
        {"uuencode", [this](const std::string&) { return interpret(">UU in.bin old.txt"); }},
        {"uudecode", [this](const std::string&) { return interpret(">uudecode in.uu old.txt"); }},
        {"standard metafile", [](const std::string& t) { return save_metafile(hWndMain, t.c_str(), 0); }},
        {"placeable metafile", [](const std::string& t) { return save_metafile(hWndMain, t.c_str(), 1); }},
        {"enhanced metafile",
         [](const std::string& t) { return write_enhanced_metafile(hWndMain, t.c_str(), 0); }},
        {"peak list file",
         [](const std::string& t) {
             // The answer for the save dialog is queued inside the row, so each of its two calls
             // has one waiting.
             headless::answer_save_file(t);
             return save_peak_list_file(hWndMain).result();
         }},
        {"baseline template",
         [](const std::string& t) { return write_baseline_template(t.c_str(), 8, 0, 0, 0, nullptr, 0); }},
        {"tailer saved",
         [](const std::string& t) {
             headless::answer_save_file(t);
             return save_tailer(hWndMain).result();
         }},
        {"file A without its tailer",
         [](const std::string& t) {
             headless::answer_save_file(t);
             return strip_tailer(hWndMain).result();
         }},
    };
    set_two_letter_mode(0);
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        // File A is read afresh for each row, so that no writer works on a data set the one before
        // it has changed.
        open_fileA();
        const std::string target = at("old.txt");
        write_file_bytes(target, "keep me");
        set_no_overwrite(1);
        // Without clearing the boxes and the command line, a message left by the row before would
        // satisfy said_kept.
        clear_box_log();
        clear_command_line();
        EXPECT_EQ(w.write(target), 0);
        EXPECT_EQ(read_file_bytes(target), "keep me");
        EXPECT_TRUE(said_kept()) << testing::PrintToString(boxes()) << " / " << line();
        // Allowed again, the same writer replaces the file.
        set_no_overwrite(0);
        // The second call shows that the setting caused the refusal, and not an input the writer
        // could never have written.
        EXPECT_NE(w.write(target), 0);
        EXPECT_NE(read_file_bytes(target), "keep me");
        // Looked for after both calls, so a temporary left by the refused write is found as well
        // as one left by the successful write.
        for (const auto& entry : fs::directory_iterator(data_dir))
            EXPECT_EQ(entry.path().filename().string().find(".kavo-"), std::string::npos)
                << "a temporary left beside the target: " << entry.path();
    }
}

}  // namespace
