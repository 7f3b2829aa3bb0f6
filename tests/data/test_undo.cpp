// The undo ring: which states are saved, where, and that a restore gives back exactly the state
// that was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/undo.h"
#include "test_tailer_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::TailerTest;
using kavo_test::write_file_bytes;

// Gives each test a ring of its own: temp_file_path is pointed into the test's directory, where
// the slot files are then expected, and the ring is emptied and switched on. The path is a global,
// so its old value is kept and put back.
class Undo : public TailerTest {
   protected:
    void SetUp() override {
        TailerTest::SetUp();
        kept_temp_path_ = temp_file_path;
        std::snprintf(temp_file_path, PATH_SIZE, "%s", path("KAVOFILE.TMP").c_str());
        // Besides removing the slot files this sets the ring index back to 0, so tests call it
        // again wherever a case needs a fresh ring.
        delete_undo_files();
        set_undo(1);
    }
    void TearDown() override {
        delete_undo_files();
        set_undo(0);
        std::snprintf(temp_file_path, PATH_SIZE, "%s", kept_temp_path_.c_str());
        TailerTest::TearDown();
    }

    std::string kept_temp_path_;

    std::string slot_file(int n) const { return path("Undo" + std::to_string(n) + ".tmp"); }

    // A level-1 set of `slices` numbered slices with the header fields an undo must bring back.
    static void make_set(int points, int slices, int hdr_type) {
        // hdr_type is the record's own type. The type that files are written in is set apart from
        // it, by set_header_type(), and the two may differ.
        make_complex_arrayed(points, slices);
        describe();
        headerA.hdr_type = hdr_type;
        headerA.set_process_type("2D_MAGNITUDE");
        headerA.frequency[0] = 400.13f;
        headerA.sweep_width[0] = 6009.6153f;
        headerA.phase_A[0] = 12.5f;
        headerA.phase_C[0] = 3.25f;  // held by no binary header
        headerA.td[1] = slices;
        headerA.domain[0] = 1;
    }

    // The rows of the current level-1 set (or the one row at level 0).
    static std::vector<std::vector<std::complex<float>>> rows() {
        // The rows are copied, so a later process() does not reach them. At level 0
        // headerA.points[1] can be above 1 while one row is at hand, hence the level decides the
        // count.
        std::vector<std::vector<std::complex<float>>> r;
        const int n = get_arrayed_level() == LEVEL_COMPLEX ? headerA.points[1] : 1;
        for (int i = 0; i < n; ++i) r.push_back(row(cvmxSlices[i], headerA.points[0]));
        return r;
    }

    // Changes every point of every row, as a processing command would.
    static void process(float factor) {
        // Touches points, a header value, a header text and the modified flag, so a restore that
        // brings back the data but not the header, or the reverse, is noticed.
        const int n = get_arrayed_level() == LEVEL_COMPLEX ? headerA.points[1] : 1;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < headerA.points[0]; ++k) cvmxSlices[i][k] *= factor;
        headerA.phase_A[0] += factor;
        std::strcpy(headerA.comment, "processed");
        data_modified = 1;
    }

    // Values are compared with != and no tolerance, since an undo has to give back the same floats
    // and not near ones. Fields left out here, such as frequency[1], are not checked.
    static ::testing::AssertionResult same_header(const cdff_header& a, const cdff_header& b) {
        if (std::memcmp(a.points, b.points, sizeof a.points) != 0)
            return ::testing::AssertionFailure() << "points";
        if (std::strcmp(a.process_type, b.process_type) != 0)
            return ::testing::AssertionFailure() << "process type";
        if (std::strcmp(a.comment, b.comment) != 0 || std::strcmp(a.user, b.user) != 0 ||
            std::strcmp(a.nucleus[1], b.nucleus[1]) != 0 || std::strcmp(a.path, b.path) != 0)
            return ::testing::AssertionFailure() << "texts: " << a.comment << " / " << b.comment;
        if (a.frequency[0] != b.frequency[0] || a.sweep_width[0] != b.sweep_width[0] ||
            a.phase_A[0] != b.phase_A[0] || a.phase_C[0] != b.phase_C[0] || a.td[1] != b.td[1] ||
            a.domain[0] != b.domain[0] || a.hdr_type != b.hdr_type)
            return ::testing::AssertionFailure() << "values";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Undo, RingStepsWrapAtBothEnds) {
    // The ring has ten places, 0 to 9: one step back from 0 gives 9, and the tenth step forward
    // comes round to 0.
    struct {
        const char* steps;  // F forward, B back, from a fresh ring (index 0)
        int index;
    } cases[] = {
        {"B", 9}, {"BB", 8}, {"F", 1}, {"FB", 0}, {"BF", 0}, {"FFFFFFFFF", 9}, {"FFFFFFFFFF", 0}, {"FFFB", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        delete_undo_files();
        for (const char* s = c.steps; *s; ++s) *s == 'F' ? undo_step_forward() : undo_step_back();
        EXPECT_EQ(get_undo_index(), c.index);
    }
}

TEST_F(Undo, FirstSaveGoesToSlotOneAndTheTenthToSlotZero) {
    make_set(8, 2, 1);
    // The first save moves the index from 0 to 1 and writes there, so slot 0 stays unused until
    // the tenth save, where 10 % 10 is 0.
    for (int save = 1; save <= 10; ++save) {
        ASSERT_EQ(save_undo(nullptr), 1) << save;
        EXPECT_EQ(get_undo_index(), save % 10);
        EXPECT_EQ(std::string(undo_file_name(save % 10)), slot_file(save % 10));
        EXPECT_TRUE(fs::exists(slot_file(save % 10))) << save;
    }
    delete_undo_files();
    for (int n = 0; n < UNDO_SLOTS; ++n) EXPECT_FALSE(fs::exists(slot_file(n))) << n;
}

TEST_F(Undo, NothingIsSavedWhereTheRingCannotHoldTheDataSet) {
    struct {
        const char* name;
        int level, slices;
        int macro, link;
        bool no_slice;
    } cases[] = {
        {"no current slice", LEVEL_NONE, 1, 0, 0, true},
        {"macro running", LEVEL_COMPLEX, 4, 1, 0, false},
        {"link running", LEVEL_COMPLEX, 4, 0, 1, false},
        {"2D set at level 0", LEVEL_NONE, 4, 0, 0, false},
        {"pairwise", LEVEL_PAIRWISE, 4, 0, 0, false},
        {"3D", LEVEL_3D, 2, 0, 0, false},
        {"4D", LEVEL_4D, 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete_undo_files();
        if (c.level == LEVEL_NONE) {
            // Builds one row and then states c.slices in the header, so the "2D set at level 0"
            // case claims four slices with one row at hand, which the ring refuses. The "no
            // current slice" case has one slice, so the null pointer alone is its reason.
            make_complex_arrayed(8, 1);
            headerA.points[1] = c.slices;
            set_arrayed_level(LEVEL_NONE);
        } else {
            make_arrayed(c.level, 8, c.slices, 2, 2);
        }
        if (c.no_slice) show.cvNMRdata = nullptr;
        macro_running = c.macro;
        link_running = c.link;
        EXPECT_EQ(save_undo(nullptr), 0);
        // A refused save has to leave the index alone: had it stepped, the next undo would look
        // for a slot that was not written.
        EXPECT_EQ(get_undo_index(), 0);
        EXPECT_FALSE(fs::exists(slot_file(1)));
        macro_running = link_running = 0;
    }
}

// Three commands, then two undo steps: the states before the third and the second command come
// back exactly, in every header type and with a record that names none (a set made from scratch).
TEST_F(Undo, UndoStepsBringBackEachEarlierStateExactly) {
    struct {
        int hdr_type, header_type;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {0, 2}, {0, 3}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hdr_type " << c.hdr_type << ", header type " << c.header_type);
        delete_undo_files();
        set_header_type(c.header_type);
        make_set(16, 4, c.hdr_type);
        std::vector<std::vector<std::vector<std::complex<float>>>> data;
        std::vector<cdff_header> headers;
        // The factors make the saved states 1, 2 and 6 times the first data, in slots 1, 2 and 3,
        // with 30 times left current. Rows and header are taken before each save, so data[i]
        // belongs to slot i + 1.
        for (float factor : {2.0f, 3.0f, 5.0f}) {
            data.push_back(rows());
            headers.push_back(headerA);
            ASSERT_EQ(save_undo(nullptr), 1);
            process(factor);
        }
        // A restore reads the slot at the index and then steps back: the first gives data[2] from
        // slot 3 and leaves 2, the second data[1] from slot 2 and leaves 1. Hence the next save
        // goes to slot 2 again.
        for (int step = 2; step >= 1; --step) {
            ASSERT_EQ(restore_undo(nullptr), 1) << step;
            EXPECT_EQ(rows(), data[static_cast<size_t>(step)]) << step;
            EXPECT_TRUE(same_header(headerA, headers[static_cast<size_t>(step)])) << step;
            EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
        }
        EXPECT_EQ(get_undo_index(), 1);
        // The next command saves over the state that was undone.
        ASSERT_EQ(save_undo(nullptr), 1);
        EXPECT_EQ(get_undo_index(), 2);
    }
}

// The slot file is a native file of the type the data set is written in: its header and its
// slices agree, so the program's own reader takes it whole.
TEST_F(Undo, SlotFileIsANativeFileWhoseHeaderMatchesItsSlices) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        delete_undo_files();
        set_header_type(type);
        make_set(16, 3, 0);
        const auto saved = rows();
        ASSERT_EQ(save_undo(nullptr), 1);
        // The tables and the header are dropped and just the dimensions set again, so the rows
        // compared below can have come from nowhere but the file.
        kavo_test::free_all_tables();
        set_arrayed_level(LEVEL_COMPLEX);
        headerA = cdff_header{};
        headerA.points[0] = 16;
        headerA.points[1] = 3;
        headerA.points[2] = headerA.points[3] = 1;
        std::FILE* f = std::fopen(slot_file(1).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        cdff_header layout;
        const int file_type = get_file_header_type(f);
        EXPECT_EQ(file_type, type);
        ASSERT_EQ(read_header_record(f, file_type, layout), 1);
        EXPECT_EQ(layout.points[1], 3);
        ASSERT_TRUE(read_data_from_file(f, layout));
        std::fclose(f);
        EXPECT_EQ(rows(), saved);
        const std::string bytes = read_file_bytes(slot_file(1));
        // Types 1 and 2 carry a tailer at the offset their header gives. A type 3 file ends with
        // its data: slices count from 0, so the offset of slice 3 is the end of the third and
        // last.
        if (type < 3) {
            EXPECT_TRUE(tailer_starts_at(bytes, static_cast<size_t>(get_tailer_offset(layout))));
        } else {
            EXPECT_EQ(bytes.size(), static_cast<size_t>(get_slice_offset(3, layout)));
        }
    }
}

TEST_F(Undo, ByteOrderSettingsDoNotChangeTheRestoredPoints) {
    for (int order : {2, 3}) {
        SCOPED_TRACE(order);
        delete_undo_files();
        make_set(8, 2, 1);
        set_output_byte_order(order);
        const auto saved = rows();
        ASSERT_EQ(save_undo(nullptr), 1);
        process(-1.0f);
        // Changed between save and restore on purpose. The slot has to be read in the order it was
        // written in, whatever this flag says of File A, and the flag and the output setting must
        // come out as they went in.
        set_native_order(0);  // File A is of the other byte order
        ASSERT_EQ(restore_undo(nullptr), 1);
        EXPECT_EQ(rows(), saved);
        EXPECT_EQ(get_native_order(), 0);
        EXPECT_EQ(get_output_byte_order(), order);
        set_output_byte_order(1);
        set_native_order(1);
    }
}

TEST_F(Undo, RestoreMakesTheFirstSliceCurrentAndMarksTheDataModified) {
    make_set(8, 5, 1);
    ASSERT_EQ(save_undo(nullptr), 1);
    // Moves off the first slice and clears the flag, so the 0 and the 1 found below are the
    // restore's work. Index and pointer have to move together, as both name the current slice.
    slice_index = 3;
    show.cvNMRdata = cvmxSlices[3];
    data_modified = 0;
    ASSERT_EQ(restore_undo(nullptr), 1);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    EXPECT_EQ(data_modified, 1);
}

// At level 0 the state of a one-slice set comes back as it was; a level-1 state restored at level
// 0 brings back its first slice.
TEST_F(Undo, LevelZeroHoldsOneRow) {
    make_set(8, 1, 1);
    set_arrayed_level(LEVEL_NONE);
    const auto saved = rows();
    ASSERT_EQ(save_undo(nullptr), 1);
    process(4.0f);
    ASSERT_EQ(restore_undo(nullptr), 1);
    EXPECT_EQ(rows(), saved);

    delete_undo_files();
    make_set(8, 4, 1);
    const auto first = row(cvmxSlices[0], 8);
    ASSERT_EQ(save_undo(nullptr), 1);
    // The header now states four slices with one row at hand. The restore still takes the slot and
    // keeps points[1] at 4, although save_undo() refuses a set in this state.
    set_arrayed_level(LEVEL_NONE);  // as leaving arrayed mode leaves it
    cvmxSlices[0][0] = {99, 99};
    ASSERT_EQ(restore_undo(nullptr), 1);
    EXPECT_EQ(row(show.cvNMRdata, 8), first);
    EXPECT_EQ(headerA.points[1], 4);
}

TEST_F(Undo, RestoreRefusalsLeaveTheDataSetAsItIs) {
    struct {
        const char* name;
        int undo;
        int level;
        bool saved;
    } cases[] = {
        {"undo off", 0, LEVEL_COMPLEX, true},
        {"nothing saved", 1, LEVEL_COMPLEX, false},
        {"pairwise", 1, LEVEL_PAIRWISE, true},
        {"3D", 1, LEVEL_3D, true},
        {"4D", 1, LEVEL_4D, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete_undo_files();
        make_set(8, 2, 1);
        if (c.saved) {
            // Saved at level 1 first, since save_undo() refuses the higher levels. A good slot is
            // then there, and the refusal can come from the level or the switch alone.
            ASSERT_EQ(save_undo(nullptr), 1);
        }
        if (c.level != LEVEL_COMPLEX) make_arrayed(c.level, 8, 2, 2, 2);
        set_undo(c.undo);
        // The pointer shows whether the tables were rebuilt, the point whether they were
        // overwritten in place.
        fcomplex* current = show.cvNMRdata;
        const fcomplex first = current[1];
        const int index = get_undo_index();
        EXPECT_EQ(restore_undo(nullptr), 0);
        EXPECT_EQ(show.cvNMRdata, current);
        EXPECT_EQ(current[1], first);
        EXPECT_EQ(get_undo_index(), index);
        set_undo(1);
    }
}

TEST_F(Undo, DamagedSlotFileIsReportedAndNothingChanges) {
    // One slot file breaks off early; the other is whole but holds 4 points a slice where the set
    // has 8. Either way the processed data has to survive the failed restore, and the index stays
    // at 1 instead of stepping back.
    struct {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"cut short", [](const std::string& f) { write_file_bytes(f, read_file_bytes(f).substr(0, 1100)); }},
        {"other point count",
         [](const std::string& f) { kavo_test::native_file_builder(1, 4).numbered_slices(2).write(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete_undo_files();
        services().reset();
        make_set(8, 2, 1);
        ASSERT_EQ(save_undo(nullptr), 1);
        process(7.0f);
        const auto processed = rows();
        c.damage(slot_file(1));
        EXPECT_EQ(restore_undo(nullptr), 0);
        EXPECT_EQ(rows(), processed);
        EXPECT_STREQ(headerA.comment, "processed");
        EXPECT_EQ(get_undo_index(), 1);
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_NE(services().boxes[0].text.find("does not hold the data it was given"), std::string::npos);
    }
}

// A save that cannot be written keeps the ring where it was, and the slot's earlier state.
TEST_F(Undo, FailedSaveKeepsTheRingAndTheEarlierState) {
    make_set(8, 2, 1);
    ASSERT_EQ(save_undo(nullptr), 1);  // slot 1
    const auto saved = rows();
    process(2.0f);
    // The directory does not exist, so the slot file cannot be created. The path stays this way
    // through the restore below, so slot 1 has to be found where it was saved and not where
    // temp_file_path now points.
    std::snprintf(temp_file_path, PATH_SIZE, "%s", path("missing/KAVOFILE.TMP").c_str());
    EXPECT_EQ(save_undo(nullptr), 0);  // slot 2 cannot be made
    EXPECT_EQ(get_undo_index(), 1);
    ASSERT_EQ(restore_undo(nullptr), 1);
    EXPECT_EQ(rows(), saved);
}

// With the tailer read on, the lists come from the undo file, never from File A.
TEST_F(Undo, TailerIsReadFromTheUndoFile) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        delete_undo_files();
        kavo_test::install_recording_list_owners();
        make_fileA("a.dat", type, 8, 1);  // File A holds no peak list
        make_set(8, 2, type);
        // Set after File A was written, so the peak list can come from the undo file alone. The
        // recorded calls are cleared after the save, so that the count of 1 below is the
        // restore's.
        kavo_test::list_owners().has(list_kind::peak_list) = true;
        ASSERT_EQ(save_undo(nullptr), 1);
        kavo_test::list_owners().calls.clear();
        auto_tailer_read = 1;
        ASSERT_EQ(restore_undo(nullptr), 1);
        auto_tailer_read = 0;
        const auto& calls = kavo_test::list_owners().calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "PEAKLIST"), 1);
        EXPECT_STREQ(headerA.comment, "in CDCl3");
    }
}

}  // namespace
