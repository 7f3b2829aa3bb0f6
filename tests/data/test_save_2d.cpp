// S2: the whole 2D data set under a new name, or the displayed slice back into File A; the data
// set in memory is never changed by it.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_save_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::SaveTest;
using kavo_test::services;

class Save2D : public SaveTest {
   protected:
    // The state S2 must leave as it found it.
    struct state {
        rows_t current;
        int slice, modified;
        int32_t points[4];
        int16_t domain;
        std::string file_a, file_c;
        bool operator==(const state&) const = default;
    };
    static state now() {
        state s{{row(show.cvNMRdata, headerA.points[0])},
                slice_index,
                data_modified,
                {},
                headerA.domain[0],
                fileA_name,
                fileC_name};
        std::memcpy(s.points, headerA.points, sizeof s.points);
        return s;
    }
    // File A of `slices` numbered slices at level 0 with slice 2 current and processed in memory,
    // its header changed as processing changes it.
    void processed_fileA(int type, int slices) {
        headerA = cdff_header{};
        make_fileA("a.dat", type, 8, slices);
        ASSERT_EQ(Set_sliceA(2), 1);
        process_current(-3.0f);
        headerA.domain[0] = 1;
    }
};

TEST_F(Save2D, A1DSetIsRefused) {
    make_fileA("a.dat", 1, 8, 1);
    EXPECT_FALSE(save_2D_command(nullptr).ok());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Not a 2D file.\n\nUse SA or SB command to\nsave a 1D file.\n"});
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(Save2D, CancelledDialogNamesTheFile) {
    make_fileA("a.dat", 1, 8, 4);
    answer_dialog("");
    EXPECT_FALSE(save_2D_command(nullptr).ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Could not open File: (untitled)"});
}

// Level 0: File A's slices come from disk into the new file, the displayed slice as displayed (as
// S2 over File A writes it), and the displayed slice, the header, the slice number and the modified
// flag in memory are as they were.
TEST_F(Save2D, LevelZeroToANewNameKeepsTheDataSetInMemory) {
    for (int header_type : {1, 2, 3}) {
        SCOPED_TRACE(header_type);
        processed_fileA(1, 4);
        std::strcpy(fileC_name, path("c.dat").c_str());  // a File C name the user set
        set_header_type(header_type);
        const state before = now();
        answer_dialog(path("copy.dat"));
        ASSERT_TRUE(save_2D_command(nullptr).ok());
        EXPECT_EQ(now(), before);
        cdff_header written;
        auto want = numbered_rows(4, 8);
        for (auto& point : want[2]) point *= -3.0f;  // slice 3, processed in view
        EXPECT_EQ(slices_of(path("copy.dat"), &written), want);
        EXPECT_EQ(written.points[0], 8);
        EXPECT_EQ(written.points[1], 4);
        EXPECT_EQ(written.domain[0], 0);  // the header of the slices written, as on disk
        if (header_type < 3) {
            const std::string bytes = read_file_bytes(path("copy.dat"));
            EXPECT_TRUE(tailer_starts_at(bytes, static_cast<size_t>(get_tailer_offset(written))));
        }
        set_header_type(1);
    }
}

// A displayed slice longer than File A's (zero filled) changes nothing in the copy's layout: every
// slice as File A holds it, and the reply says the slice in view was not written.
TEST_F(Save2D, LevelZeroCopyFollowsFileAsOwnLayout) {
    processed_fileA(1, 3);
    fcomplex** longer = alloc_cvmx(1, 16);
    free_arrayed_data();
    cvmxSlices = longer;
    show.cvNMRdata = longer[0];
    headerA.points[0] = 16;
    const state before = now();
    answer_dialog(path("copy.dat"));
    ASSERT_TRUE(save_2D_command(nullptr).ok());
    EXPECT_EQ(slices_of(path("copy.dat")), numbered_rows(3, 8));
    EXPECT_EQ(now(), before);
    EXPECT_NE(services().command_line.find("the slice in view (16 points, the file's 8) is not written"),
              std::string::npos)
        << services().command_line;
}

TEST_F(Save2D, ArrayedLevelsWriteWhatIsInMemory) {
    set_header_type(3);
    make_fileA("a.dat", 3, 8, 4);
    make_complex_arrayed(8, 4);
    for (int r = 0; r < 4; ++r) cvmxSlices[r][0] = {100.0f + r, 0};
    slice_index = 1;
    show.cvNMRdata = cvmxSlices[1];
    data_modified = 1;
    answer_dialog(path("copy.dat"));
    ASSERT_TRUE(save_2D_command(nullptr).ok());
    const auto rows = slices_of(path("copy.dat"));
    ASSERT_EQ(rows.size(), 4u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(rows[static_cast<size_t>(r)][0], std::complex<float>(100.0f + r, 0));
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[1]);
    EXPECT_EQ(data_modified, 1);

    // Pairs are written whole, A and B.
    make_arrayed(LEVEL_PAIRWISE, 8, 2);
    answer_dialog(path("pairs.dat"));
    ASSERT_TRUE(save_2D_command(nullptr).ok());
    cdff_header layout;
    slices_of(path("pairs.dat"), &layout);
    EXPECT_EQ(fs::file_size(path("pairs.dat")),
              static_cast<uintmax_t>(get_data_offset(layout) + 2 * 2 * 8 * 8));
    set_header_type(1);
}

// Onto File A's own name only the displayed slice is rewritten, after the question; the other
// slices and File A's tailer stay, and so does the data set in memory.
TEST_F(Save2D, OntoFileAItselfOnlyTheDisplayedSliceChanges) {
    struct {
        const char* name;
        int answer;
        int link;
        bool written;
    } cases[] = {
        {"Yes", ID_YES, 0, true},
        {"No", ID_NO, 0, false},
        {"link: no question", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int type : {1, 2, 3}) {
            SCOPED_TRACE(type);
            processed_fileA(type, 4);
            const std::string before_bytes = read_file_bytes(path("a.dat"));
            const auto displayed = row(show.cvNMRdata, 8);
            const state before = now();
            services().reset();
            if (!c.link) services().answers = {c.answer};
            link_running = c.link;
            answer_dialog(path("a.dat"));
            EXPECT_EQ(save_2D_command(nullptr).ok(), c.written);
            link_running = 0;
            EXPECT_EQ(shown("Slected name has the same name as File A."), !c.link);
            EXPECT_EQ(now(), before);
            if (!c.written) {
                EXPECT_TRUE(shown("Got a Cancel or No answer."));
                EXPECT_EQ(read_file_bytes(path("a.dat")), before_bytes);
                continue;
            }
            auto expected = numbered_rows(4, 8);
            expected[2] = displayed;
            EXPECT_EQ(slices_of(path("a.dat")), expected);
            cdff_header layout;
            slices_of(path("a.dat"), &layout);
            const std::string after = read_file_bytes(path("a.dat"));
            if (type < 3) {
                const size_t tailer = static_cast<size_t>(get_tailer_offset(layout));
                EXPECT_EQ(after.substr(tailer), before_bytes.substr(tailer));  // File A's tailer kept
            }
            EXPECT_EQ(after.size(), before_bytes.size());
        }
    }
}

TEST_F(Save2D, ASliceOfAnotherLengthIsNotWrittenIntoFileA) {
    make_fileA("a.dat", 1, 8, 3);
    const std::string before = read_file_bytes(path("a.dat"));
    fcomplex** longer = alloc_cvmx(1, 16);
    free_arrayed_data();
    cvmxSlices = longer;
    show.cvNMRdata = longer[0];
    headerA.points[0] = 16;
    services().answers = {ID_YES};
    answer_dialog(path("a.dat"));
    EXPECT_FALSE(save_2D_command(nullptr).ok());
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
    EXPECT_TRUE(shown("The displayed slice has 16 points, the slices of File A 8."));
    EXPECT_TRUE(shown("Error writing 2D file!"));
}

}  // namespace
