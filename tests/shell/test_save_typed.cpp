// The saving commands as the user types them: SA with and without a name, SA on a slice of a 2D
// file, S2 and SC.
#include <filesystem>

#include "data/file.h"
#include "data/filec.h"
#include "data/save.h"
#include "data/slice.h"
#include "support/native_file_builder.h"
#include "support/numbered_sets.h"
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
        ASSERT_TRUE(FileRead(hWndMain, data("a.dat").c_str()));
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

// The road a user types: a 3D set at level 0, slice 2 broadened, Plane 2, S2 over File A answered
// Yes and Yes. Plane 2 reads slice 2 of plane 2 (the broadening of the slice left is dropped, as
// SL drops it), and what S2 writes goes to that slice's own row; no other row of File A changes.
TEST_F(SaveTyped, S2AfterPlaneWritesTheSliceOfThatPlane) {
    using kavo_test::numbered_row;
    const kavo_test::numbered_set d{{8, 4, 3, 1}, "3D_GENERIC"};
    const std::string fileA = data("t3.dat");
    kavo_test::write_file_bytes(fileA, kavo_test::numbered_set_bytes(d));
    const auto rows = [&] { return kavo_test::type3_rows(kavo_test::read_file_bytes(fileA), 8); };
    const auto original = rows();
    ASSERT_EQ(long(original.size()), d.rows());
    const auto in_view = [] {
        return std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + headerA.points[0]);
    };
    set_two_letter_mode(0);
    set_header_type(3);
    type("GA " + fileA + "\r");
    type("ARRAY\r");
    ASSERT_EQ(get_arrayed_level(), LEVEL_NONE);
    type("SL 2\r");
    type("EM 1\r");
    type("Plane 2\r");
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(plane_index, 1);
    const long place = d.place(2, 2, 1);  // row 6
    EXPECT_EQ(in_view(), numbered_row(place, 8));
    const auto answer_S2 = [&] {
        headless::answer_save_file(fileA);
        headless::answer_box_containing("Slected name has the same name as File A.", ID_YES);
    };
    answer_S2();
    type("S2\r");
    EXPECT_EQ(previous(), ">S2");
    EXPECT_EQ(rows(), original) << "the slice of plane 2 went back unchanged to its own row";

    // Changed in plane 2, it lands in row 6 and nowhere else.
    type("EM 1\r");
    const std::vector<fcomplex> broadened = in_view();
    ASSERT_NE(broadened, numbered_row(place, 8));
    answer_S2();
    type("S2\r");
    auto want = original;
    want[size_t(place)] = broadened;
    EXPECT_EQ(rows(), want);
    EXPECT_FALSE(box_shown("Error writing 2D file!"));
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
