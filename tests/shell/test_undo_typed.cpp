// The undo ring as the user meets it: UN and UF typed, commands typed, Ctrl+Z pressed, the
// program closed.
#include <filesystem>

#include "data/file.h"
#include "data/undo.h"
#include "processing/window.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::KeyRoadTest;

class UndoTyped : public KeyRoadTest {
   protected:
    void TearDown() override {
        set_undo(0);
        KeyRoadTest::TearDown();
    }
    std::string undo_file(int n) const { return temp_folder() + "/Undo" + std::to_string(n) + ".tmp"; }
    bool any_undo_file() const {
        for (int n = 0; n < UNDO_SLOTS; ++n)
            if (fs::exists(undo_file(n))) return true;
        return false;
    }
    static std::vector<fcomplex> slice(int r) { return {cvmxSlices[r], cvmxSlices[r] + headerA.points[0]}; }
    // A level-1 set of `slices` decays of `points` points.
    static void make_arrayed_fid(int points, int slices) {
        make_fid(points);
        free_cvmx(cvmxSlices);
        headerA.points[1] = slices;
        cvmxSlices = alloc_cvmx(slices, points);
        for (int r = 0; r < slices; ++r)
            for (int i = 0; i < points; ++i) cvmxSlices[r][i] = fcomplex(float(points - i + r), 0.25f * r);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(LEVEL_COMPLEX);
    }
};

// UN, three commands, Ctrl+Z twice: the states before the third and the second command come back
// exactly, at level 1 with the first slice current.
TEST_F(UndoTyped, CtrlZWalksBackThroughTheStatesBeforeEachCommand) {
    make_arrayed_fid(64, 3);
    set_LB(3.0f);
    type("UN");
    std::vector<std::vector<fcomplex>> before;
    for (const char* command : {"EM", "FT", "ZF"}) {
        before.push_back(slice(1));
        type(command);
        EXPECT_EQ(previous(), std::string(">") + command);
    }
    ASSERT_NE(slice(1), before[2]);
    for (int step = 2; step >= 1; --step) {
        slice_index = 2;
        show.cvNMRdata = cvmxSlices[2];
        type("\x1a");
        EXPECT_EQ(slice(1), before[static_cast<size_t>(step)]) << step;
        EXPECT_EQ(slice_index, 0);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    }
    EXPECT_EQ(headerA.domain[0], 0);   // back before FT
    EXPECT_EQ(headerA.points[0], 64);  // and before ZF
}

TEST_F(UndoTyped, TheFirstSaveIsUndo1AndTheTenthUndo0) {
    make_fid(32);
    type("UN");
    EXPECT_FALSE(any_undo_file());
    type("IV");
    EXPECT_TRUE(fs::exists(undo_file(1)));
    for (int n = 2; n <= 9; ++n) type("IV");
    EXPECT_FALSE(fs::exists(undo_file(0)));
    type("IV");
    EXPECT_TRUE(fs::exists(undo_file(0)));
}

TEST_F(UndoTyped, A2DSetAtLevel0IsNotSaved) {
    kavo_test::native_file_builder(1, 16).group(2, 0, 4).numbered_slices(4).write(path("a.dat"));
    ASSERT_TRUE(FileRead(hWndMain, path("a.dat").c_str()));
    ASSERT_EQ(get_arrayed_level(), LEVEL_NONE);
    ASSERT_EQ(headerA.points[1], 4);
    type("UN");
    type("IV");
    EXPECT_FALSE(any_undo_file());
}

TEST_F(UndoTyped, CtrlZAfterUFDoesNothing) {
    make_fid(32);
    type("UN");
    type("IV");
    const auto saved = slice(0);
    type("UF");  // its own undo step is still taken: the ring is on until UF has run
    show.cvNMRdata[3] = fcomplex(9.0f, 9.0f);
    const auto changed = slice(0);
    type("\x1a");
    EXPECT_EQ(slice(0), changed);
    type("UN");
    type("\x1a");
    EXPECT_NE(slice(0), changed);  // the state saved before UF
}

TEST_F(UndoTyped, NoUndoFileOutlivesTheProgram) {
    make_fid(32);
    type("UN");
    for (int n = 0; n < 4; ++n) type("IV");
    ASSERT_TRUE(any_undo_file());
    data_modified = 0;
    post_message(hWndMain, MSG_CLOSE);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(any_undo_file());
}

}  // namespace
