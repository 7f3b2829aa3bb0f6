// The saving commands as the user types them: SA with and without a name, SA on a slice of a 2D
// file, S2 and SC.
#include <filesystem>

#include "data/file.h"
#include "data/filec.h"
#include "data/save.h"
#include "data/slice.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::KeyRoadTest;
using kavo_test::native_file_builder;

class SaveTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        headless::on_unscripted_dialog(
            [](const std::string& what) { ADD_FAILURE() << "unscripted " << what; });
    }
    void TearDown() override {
        headless::on_unscripted_dialog(nullptr);
        if (fileC_open) close_fileC(hWndMain, -1).result();
        KeyRoadTest::TearDown();
    }
    // File A of `slices` numbered slices of 8 points in the data folder, read at level 0.
    void open_fileA(int slices) {
        native_file_builder(1, 8).group(2, 0, slices).numbered_slices(slices).write(data("a.dat"));
        ASSERT_EQ(FileRead(hWndMain, data("a.dat").c_str()), 1);
        std::snprintf(fileA_name, PATH_SIZE, "%s", data("a.dat").c_str());
        std::strcpy(fileA_title, "a.dat");
    }
    static std::string data(const std::string& name) { return std::string(data_dir) + name; }
    static int slices_in(const std::string& file) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        cdff_header h;
        const int type = f ? get_file_header_type(f) : 0;
        const int n = type && read_header_record(f, type, h) ? h.points[1] : -1;
        if (f) std::fclose(f);
        return n;
    }
    bool box_shown(const std::string& text) const {
        for (const auto& b : boxes())
            if (b == text) return true;
        return false;
    }
};

TEST_F(SaveTyped, SAWithABareNameNeedsNoDialog) {
    open_fileA(1);
    set_two_letter_mode(0);
    type("SA b.dat\r");
    EXPECT_EQ(previous(), ">SA b.dat");
    EXPECT_TRUE(fs::exists(data("b.dat")));
    EXPECT_TRUE(headless::choosers().empty());
    EXPECT_EQ(std::string(fileA_name), data("b.dat"));
    EXPECT_NE(headless::title().find("b.dat"), std::string::npos);
}

TEST_F(SaveTyped, SAAloneAsksEvenWhenFileAHasAName) {
    open_fileA(4);
    headless::cancel_chooser("save");
    type("SA");
    EXPECT_EQ(previous(), ">SA ?");
    EXPECT_EQ(headless::choosers().size(), 1u);
    EXPECT_EQ(headerA.points[1], 4);
}

TEST_F(SaveTyped, SAOnASliceOfA2DFileWritesA1DFile) {
    open_fileA(4);
    headless::answer_save_file(data("slice.dat"));
    type("SA");
    EXPECT_EQ(previous(), ">SA");
    EXPECT_TRUE(
        box_shown("2D file in Non Arrayed Mode  ! !\n\nThe displayed file slice\nwill be saved as a 1D "
                  "file\nusing a new name.\n"));
    EXPECT_EQ(slices_in(data("slice.dat")), 1);
    EXPECT_EQ(headerA.points[1], 1);
}

TEST_F(SaveTyped, S2) {
    open_fileA(1);
    type("S2");
    EXPECT_TRUE(box_shown("Not a 2D file.\n\nUse SA or SB command to\nsave a 1D file.\n"));
    EXPECT_EQ(previous(), ">S2 ?");

    open_fileA(3);
    ASSERT_EQ(Set_sliceA(1), 1);
    show.cvNMRdata[0] = fcomplex(42.0f, 0.0f);
    data_modified = 1;
    headless::answer_save_file(data("a.dat"));
    headless::answer_box_containing("Slected name has the same name as File A.", ID_YES);
    type("S2");
    EXPECT_EQ(previous(), ">S2");
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(slice_index, 1);
    ASSERT_EQ(Set_sliceA(1), 1);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(42.0f, 0.0f));  // read back from File A
    EXPECT_EQ(slices_in(data("a.dat")), 3);
}

TEST_F(SaveTyped, SCTwiceWritesSlicesOneAndTwo) {
    open_fileA(3);
    headless::answer_save_file(data("c.dat"));
    type("SC");
    EXPECT_TRUE(box_shown("File opened for writing.\n Slice 1 written to file."));
    ASSERT_EQ(Set_sliceA(1), 1);
    type("SC");
    EXPECT_EQ(fileC_slice, 2);
    type("CC");
    EXPECT_EQ(slices_in(data("c.dat")), 2);
}

}  // namespace
