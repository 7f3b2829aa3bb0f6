// SA and SB: when the dialog is asked, what is written at each arrayed level, and what a failed or
// refused save leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/array.h"
#include "data/jcampdxb.h"
#include "data/slice.h"
#include "test_save_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::SaveTest;
using kavo_test::services;

class Save : public SaveTest {};

TEST_F(Save, BareNameGoesIntoTheDataFolderWithoutADialog) {
    make_fileA("a.dat", 1, 8, 1);
    process_current(2.0f);
    const auto data = row(show.cvNMRdata, 8);
    ASSERT_EQ(run(save_file_command, "b.dat"), 1);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(slices_of(path("b.dat")), rows_t{data});
    EXPECT_STREQ(fileA_name, path("b.dat").c_str());
    EXPECT_STREQ(fileA_title, "b.dat");
    EXPECT_STREQ(headerA.path, path("b.dat").c_str());
    EXPECT_EQ(data_modified, 0);
    EXPECT_EQ(services().window_title, "b.dat");

    // A word with a folder is the whole path; the data folder follows the file.
    fs::create_directories(path("sub"));
    ASSERT_EQ(run(save_file_B_command, path("sub/c.dat").c_str()), 1);
    EXPECT_TRUE(fs::exists(path("sub/c.dat")));
    EXPECT_STREQ(fileB_name, path("sub/c.dat").c_str());
    EXPECT_STREQ(fileB_title, "c.dat");
    EXPECT_STREQ(fileA_name, path("b.dat").c_str());
    EXPECT_STREQ(data_dir, path("sub/").c_str());
}

TEST_F(Save, WithoutAWordTheDialogIsShownAndCancelLeavesEverything) {
    make_fileA("a.dat", 1, 8, 4);  // a 2D set at level 0
    process_current(3.0f);
    const std::string before = read_file_bytes(path("a.dat"));
    const std::string kept_path = headerA.path;
    services().answers = {ID_OK};  // the 2D warning
    answer_dialog("");             // Cancel
    EXPECT_EQ(run(save_file_command, ""), 0);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(services().file_dialogs[0].start, path("a.dat"));
    EXPECT_TRUE(services().file_dialogs[0].save);
    EXPECT_EQ(headerA.points[1], 4);
    EXPECT_EQ(headerA.points[2], 1);
    EXPECT_STREQ(headerA.path, kept_path.c_str());
    EXPECT_STREQ(fileA_name, path("a.dat").c_str());
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
}

// Who decides whether a save asks for its name: the command line, the macro, the stepping of
// names and a running link.
TEST_F(Save, DialogRule) {
    struct {
        const char* name;
        int macro, link, stepped, named_A, named_B;
        bool empty_name;
        int which, named;
        bool dialog;
    } cases[] = {
        {"typed, name on the command line", 0, 0, 0, 0, 0, false, 0, 1, false},
        {"typed, no name given", 0, 0, 0, 0, 0, false, 0, 0, true},
        {"typed, empty slot", 0, 0, 0, 0, 0, true, 0, 0, true},
        {"names stepped, typed", 0, 0, 2, 0, 0, false, 0, 0, true},
        {"names stepped, link", 0, 1, 2, 0, 0, false, 0, 0, false},
        {"link, names not stepped", 0, 1, 0, 0, 0, false, 0, 0, true},
        {"macro named File A", 1, 0, 0, 1, 0, false, 0, 0, false},
        {"macro named File B only", 1, 0, 0, 0, 1, false, 0, 0, true},
        {"macro named File B, SB", 1, 0, 0, 0, 1, false, 1, 0, false},
        {"macro, names stepped", 1, 0, -1, 0, 0, false, 0, 0, false},
        {"macro, nothing named", 1, 0, 0, 0, 0, false, 0, 0, true},
        {"macro, empty slot", 1, 0, 0, 1, 0, true, 0, 0, true},
        {"macro, other slot", 1, 0, 3, 1, 1, false, 2, 0, true},
        {"macro, other slot, name given", 1, 0, 0, 0, 0, false, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_fileA("a.dat", 1, 8, 1);
        services().reset();
        macro_running = c.macro;
        link_running = c.link;
        set_name_step_count(c.stepped);
        macro_named_A = static_cast<int16_t>(c.named_A);
        macro_named_B = static_cast<int16_t>(c.named_B);
        char name[PATH_SIZE], title[PATH_SIZE] = "";
        std::snprintf(name, PATH_SIZE, "%s", c.empty_name ? "" : path("out.dat").c_str());
        fs::remove(path("out.dat"));
        answer_dialog("");  // a dialog, when shown, is cancelled
        const int result = save_file(nullptr, name, title, c.which, c.named).result();
        EXPECT_EQ(dialogs(), c.dialog ? 1u : 0u);
        EXPECT_EQ(result, c.dialog ? 0 : 1);
        EXPECT_EQ(fs::exists(path("out.dat")), !c.dialog);
        macro_running = link_running = 0;
        set_name_step_count(0);
    }
}

// A displayed slice of a 2D file at level 0 is saved as a 1D file, and the data set becomes that
// 1D set.
TEST_F(Save, LevelZeroSliceOfA2DFileBecomesA1DFile) {
    for (int macro : {0, 1}) {
        SCOPED_TRACE(macro);
        make_fileA("a.dat", 2, 8, 4);
        ASSERT_EQ(Set_sliceA(2), 1);
        process_current(5.0f);
        const auto data = row(show.cvNMRdata, 8);
        services().reset();
        macro_running = macro;
        ASSERT_EQ(run(save_file_command, "one.dat"), 1);
        macro_running = 0;
        const std::string warning =
            "2D file in Non Arrayed Mode  ! !\n\nThe displayed file slice\nwill be saved as a 1D file\n"
            "using a new name.\n";
        EXPECT_EQ(services().box_texts(),
                  macro ? std::vector<std::string>{} : std::vector<std::string>{warning});
        cdff_header written;
        EXPECT_EQ(slices_of(path("one.dat"), &written), rows_t{data});
        EXPECT_EQ(written.points[1], 1);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_EQ(headerA.points[2], 1);
        EXPECT_EQ(slices_of(path("a.dat")).size(), 4u);  // File A on disk untouched
    }
}

// Saving the one displayed slice under File A's own name would replace the whole 2D file: the user
// must agree, and a macro or link is refused.
TEST_F(Save, OneSliceOverThe2DFileItCameFromNeedsAYes) {
    struct {
        const char* name;
        int macro, link;
        int answer;  // of the question, when asked
        bool typed;  // the name on the command line, else chosen in the dialog
        bool replaced;
    } cases[] = {
        {"typed, No", 0, 0, ID_NO, true, false},
        {"typed, Yes", 0, 0, ID_YES, true, true},
        {"dialog, No", 0, 0, ID_NO, false, false},
        {"macro", 1, 0, 0, true, false},
        {"link", 0, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_fileA("a.dat", 1, 8, 4);
        const std::string before = read_file_bytes(path("a.dat"));
        process_current(2.0f);
        services().reset();
        if (!c.macro && !c.link) services().answers = {ID_OK, c.answer};  // the 2D warning, the question
        macro_running = c.macro;
        link_running = c.link;
        if (!c.typed) answer_dialog(path("a.dat"));
        const int result = run(save_file_command, c.typed ? "a.dat" : "");
        macro_running = link_running = 0;
        EXPECT_EQ(result, c.replaced ? 1 : 0);
        if (c.replaced) {
            EXPECT_EQ(slices_of(path("a.dat")).size(), 1u);
            continue;
        }
        EXPECT_EQ(read_file_bytes(path("a.dat")), before);
        EXPECT_EQ(headerA.points[1], 4);
        EXPECT_EQ(data_modified, 1);
        const bool asked = !c.macro && !c.link;
        EXPECT_EQ(shown("Replace the 2D file?"), asked);
        EXPECT_EQ(shown("cannot be saved over the 2D file it belongs to"), !asked);
    }
}

TEST_F(Save, ArrayedLevelsWriteTheWholeSet) {
    struct {
        int level, type;
        int p2, p3, p4;
        int rows;  // slices in the file
    } cases[] = {
        {LEVEL_COMPLEX, 1, 4, 1, 1, 4},
        {LEVEL_COMPLEX, 2, 3, 1, 1, 3},
        {LEVEL_PAIRWISE, 3, 2, 1, 1, 2},
        {LEVEL_3D, 3, 2, 3, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        set_header_type(c.type);
        make_arrayed(c.level, 8, c.p2, c.p3, c.p4);
        data_modified = 1;
        ASSERT_EQ(run(save_file_command, "set.dat"), 1);
        cdff_header written;
        const auto rows = slices_of(path("set.dat"), &written);
        EXPECT_EQ(written.points[1], c.p2);
        EXPECT_EQ(rows.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(headerA.points[1], c.p2);  // the counts stay above level 0
        EXPECT_EQ(data_modified, 0);
    }
}

// The pairs go to the file vector A, then B, pair after pair: short vectors through the stream,
// long ones gathered straight from memory, in more runs than one.
TEST_F(Save, PairsAreWrittenVectorAThenBPairAfterPair) {
    struct {
        int points, pairs;
    } cases[] = {{8, 3}, {600, 300}};
    set_header_type(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        make_arrayed(LEVEL_PAIRWISE, c.points, c.pairs);
        ASSERT_EQ(run(save_file_command, "pairs.dat"), 1);
        cdff_header written;
        slices_of(path("pairs.dat"), &written);
        const std::string bytes = read_file_bytes(path("pairs.dat"));
        const size_t offset = size_t(get_data_offset(written));
        const size_t vector_bytes = sizeof(fcomplex) * size_t(c.points);
        ASSERT_GE(bytes.size(), offset + 2 * size_t(c.pairs) * vector_bytes);
        long wrong = 0;
        for (int s = 0; s < 2 * c.pairs; ++s)
            for (int k = 0; k < c.points; ++k) {
                fcomplex v;
                std::memcpy(&v, bytes.data() + offset + size_t(s) * vector_bytes + sizeof v * size_t(k),
                            sizeof v);
                if (v != kavo_test::native_file_builder::numbered(s, k)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    set_header_type(1);
}

// A save that does not happen leaves the names, the counts and the path text as they were.
TEST_F(Save, RefusedAndFailedSavesChangeNothing) {
    struct {
        const char* name;
        int level;
        const char* word;
        bool no_overwrite;
        const char* message;
    } cases[] = {
        {"level 0, folder missing", LEVEL_NONE, "missing/x.dat", false, "Unable to open file"},
        {"level 1, folder missing", LEVEL_COMPLEX, "missing/x.dat", false, "Unable to open file"},
        {"level 0, existing file kept", LEVEL_NONE, "old.dat", true, NO_OVERWRITE_MESSAGE},
        {"level 1, existing file kept", LEVEL_COMPLEX, "old.dat", true, NO_OVERWRITE_MESSAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_fileA("a.dat", 1, 8, c.level == LEVEL_NONE ? 1 : 3);
        if (c.level == LEVEL_COMPLEX) make_complex_arrayed(8, 3);
        kavo_test::write_file_bytes(path("old.dat"), "keep me");
        set_no_overwrite(c.no_overwrite);
        std::strcpy(headerA.path, "/before");
        std::strcpy(fileA_title, "a.dat");
        data_modified = 1;
        services().reset();
        const std::string word = c.word[0] == 'm' ? path(c.word) : c.word;
        EXPECT_EQ(run(save_file_command, word.c_str()), 0);
        set_no_overwrite(0);
        EXPECT_STREQ(fileA_name, path("a.dat").c_str());
        EXPECT_STREQ(fileA_title, "a.dat");
        EXPECT_STREQ(headerA.path, "/before");
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(read_file_bytes(path("old.dat")), "keep me");
        EXPECT_TRUE(shown(c.message));
    }
}

TEST_F(Save, DuringAFindFileWalkSavesGoIntoTheResultFolder) {
    make_fileA("run.fid", 1, 8, 1);
    fs::create_directories(path("_Target"));
    set_in_find(1);
    set_find_target_dir(path("_Target/").c_str());
    std::strcpy(fileB_name, "/elsewhere/b.dat");
    ASSERT_EQ(run(save_file_B_command, ""), 1);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(slices_of(path("_Target/$run.fid")), numbered_rows(1, 8));
    EXPECT_STREQ(fileB_name, "/elsewhere/b.dat");
    EXPECT_STREQ(fileA_name, path("run.fid").c_str());
}

TEST_F(Save, FileAIsTmp) {
    struct {
        const char* name;
        int tmp;
    } cases[] = {
        {"X.TMP", 1}, {"/d/x.tmp", 1}, {"x.Tmp", 1}, {"x.tmp1", 0},  {"x.tm", 0},
        {".tmp", 0},  {"", 0},         {"x", 0},     {"a.tmp/b", 0}, {"a.b.tmp", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(fileA_name, PATH_SIZE, "%s", c.name);
        EXPECT_EQ(fileA_is_tmp(), c.tmp);
    }
}

TEST_F(Save, DigitizedSimulation) {
    make_fileA("a.dat", 1, 4, 1);
    const std::vector<fcomplex> spectrum = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const auto data = row(show.cvNMRdata, 4);

    answer_dialog("");
    EXPECT_EQ(save_LF_simulation(nullptr), 0);  // cancelled
    EXPECT_EQ(kavo_test::list_owners().spectrum_fills, 0);

    answer_dialog(path("sim.dat"));
    EXPECT_EQ(save_LF_simulation(nullptr), 0);  // no lines fitted
    EXPECT_FALSE(fs::exists(path("sim.dat")));

    kavo_test::list_owners().spectrum = spectrum;
    answer_dialog(path("sim.dat"));
    ASSERT_EQ(save_LF_simulation(nullptr), 1);
    const rows_t expected{{spectrum.begin(), spectrum.end()}};
    EXPECT_EQ(slices_of(path("sim.dat")), expected);
    EXPECT_STREQ(fileA_name, path("a.dat").c_str());
    EXPECT_EQ(row(show.cvNMRdata, 4), data);

    services().reset();
    answer_dialog(path("missing/sim.dat"));
    EXPECT_EQ(save_LF_simulation(nullptr), 0);
    EXPECT_TRUE(shown("Unable to save file: sim.dat"));
}

}  // namespace

namespace {

// A type-3 file of 4 rows x 3 planes of 8 numbered points (3D_GENERIC).
std::string planes_file() {
    std::string text =
        "##TITLE= planes\r\n" + std::string(JCAMPDXB_MARKER) +
        "\r\n##$POINTS=8, 4, 3, 1\r\n##$PROCESSTYPE=3D_GENERIC\r\n##BINARY(1)=8,IEEE32L\r\n\x1a";
    for (int s = 0; s < 12; ++s)
        for (int k = 0; k < 8; ++k) {
            const std::complex<float> p = kavo_test::native_file_builder::numbered(s, k);
            text.append(reinterpret_cast<const char*>(&p), sizeof p);
        }
    return text;
}

// The slices of a 3D file all count: S2 onto File A at level 0 puts the displayed row back at its
// place in its plane, the other 11 rows as they were under the file's own counts; SA of the one
// row over the file is refused with the count of the rows it would lose.
TEST_F(Save, TheSlicesOfEveryPlaneCount) {
    kavo_test::write_file_bytes(path("a.dat"), planes_file());
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
    ASSERT_TRUE(FileRead(nullptr, fileA_name));
    ASSERT_TRUE(enter_3D_arrayed(nullptr).ok()) << testing::PrintToString(services().box_texts());
    plane_index = 2;
    ASSERT_EQ(Set_sliceA(1), 1);
    ASSERT_TRUE(exit_arrayed_mode(nullptr).ok());
    process_current(2.0f);
    const rows_t before = slices_of(path("a.dat"));

    macro_running = 1;
    EXPECT_EQ(run(save_file_command, "a.dat"), 0);
    macro_running = 0;
    EXPECT_TRUE(shown("Its other 11 slices would be lost."));
    EXPECT_EQ(slices_of(path("a.dat")), before);

    answer_dialog(path("a.dat"));
    services().answers = {ID_YES};
    ASSERT_TRUE(save_2D_command(nullptr).ok());
    cdff_header written;
    const rows_t rows = slices_of(path("a.dat"), &written);
    EXPECT_EQ(written.points[1], 4);
    EXPECT_EQ(written.points[2], 3);
    std::FILE* f = std::fopen(path("a.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, get_data_offset(written), SEEK_SET), 0);
    for (int s = 0; s < 12; ++s) {
        std::vector<fcomplex> v(8);
        ASSERT_EQ(read_slice(f, v.data(), written), 1) << s;
        rows_t::value_type want = numbered_row(s, 8);
        if (s == 2 * 4 + 1)
            for (auto& p : want) p *= 2.0f;
        EXPECT_EQ(rows_t::value_type(v.begin(), v.end()), want) << "slice " << s;
    }
    std::fclose(f);
}

}  // namespace
