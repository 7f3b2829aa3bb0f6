// File C built slice by slice (SC, OC, CC and the calls behind them) and the header update UH.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/outcome.h"
#include "data/slice.h"
#include "test_tailer_fixture.h"

namespace {

using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::TailerTest;
using kavo_test::write_file_bytes;

class FileC : public TailerTest {
   protected:
    // Makes slice s of File A current at level 0, as the slice access does.
    void load_slice(int s) {
        for (int k = 0; k < headerA.points[0]; ++k) show.cvNMRdata[k] = native_file_builder::numbered(s, k);
        slice_index = s;
    }
    // Reads `name` at level 1 and returns its slices.
    std::vector<std::vector<std::complex<float>>> slices_of(const std::string& name) {
        kavo_test::free_all_tables();
        set_arrayed_level(LEVEL_NONE);
        std::vector<std::vector<std::complex<float>>> rows;
        if (!FileRead(nullptr, path(name).c_str())) return rows;
        set_arrayed_level(LEVEL_COMPLEX);
        std::FILE* f = std::fopen(path(name).c_str(), "rb");
        EXPECT_TRUE(read_data_from_file(f, headerA));
        std::fclose(f);
        for (int r = 0; r < headerA.points[1]; ++r) rows.push_back(row(cvmxSlices[r], headerA.points[0]));
        return rows;
    }
    static std::vector<std::vector<std::complex<float>>> numbered_rows(std::vector<int> order, int n) {
        std::vector<std::vector<std::complex<float>>> rows;
        for (int s : order) rows.push_back(numbered_row(s, n));
        return rows;
    }
};

TEST_F(FileC, MacroBuildsFileCWithSCAndClosesItWithCC) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        services().reset();
        make_fileA("a.dat", type, 8, 4);
        forget_fileC_starts();  // each header type is a macro of its own
        macro_running = 1;
        std::snprintf(fileC_name, PATH_SIZE, "%s", path("c.dat").c_str());  // SET FULLFILEC
        for (int s : {2, 0, 3}) {
            load_slice(s);
            ASSERT_TRUE(open_fileC_command(nullptr).ok());
        }
        EXPECT_EQ(fileC_slice, 3);
        ASSERT_TRUE(close_fileC_command(nullptr).ok());
        EXPECT_EQ(fileC_open, 0);
        EXPECT_STREQ(fileC_name, "");
        EXPECT_TRUE(services().boxes.empty());
        if (type < 3) {
            const std::string bytes = read_file_bytes(path("c.dat"));
            EXPECT_EQ(word_at(bytes, 2 * 4), 2) << "dimensions";
            EXPECT_EQ(word_at(bytes, 136 * 4), 3) << "slices";
        }
        macro_running = 0;
        EXPECT_EQ(slices_of("c.dat"), numbered_rows({2, 0, 3}, 8));
        EXPECT_EQ(headerA.points[1], 3);
    }
}

// File C is built in a buffered stream: every slice counts as written when File C closes,
// whether it is smaller than the header, larger than it yet held whole in the stream's buffer, or
// larger than the buffer; and OC appends after them however large they are.
TEST_F(FileC, EverySliceIsKeptWhateverItsSize) {
    for (int type : {1, 2, 3}) {
        for (int points : {1, 4096, 40000}) {
            SCOPED_TRACE(std::to_string(type) + ", " + std::to_string(points) + " points");
            services().reset();
            make_fileA("a.dat", type, points, 4);
            ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
            for (int s : {3, 1}) {
                load_slice(s);
                ASSERT_EQ(write_slice_to_fileC().result(), 1);
            }
            ASSERT_TRUE(close_fileC_command(nullptr).ok());
            std::snprintf(fileC_name, PATH_SIZE, "%s", path("c.dat").c_str());
            ASSERT_TRUE(open_fileC_append_command(nullptr).ok());
            load_slice(2);
            ASSERT_EQ(write_slice_to_fileC().result(), 1);
            ASSERT_TRUE(close_fileC_command(nullptr).ok());
            EXPECT_TRUE(services().boxes.empty()) << services().box_texts().front();
            EXPECT_EQ(slices_of("c.dat"), numbered_rows({3, 1, 2}, points));
        }
    }
}

// A disk that takes no more is a failed write, said once; File C is closed and its target is not
// written.
TEST_F(FileC, ADiskThatRefusesTheSlicesIsAFailedWrite) {
    make_fileA("a.dat", 1, 4096, 4);
    ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
    load_slice(2);
    ASSERT_EQ(write_slice_to_fileC().result(), 1) << "the slice waits in the stream's buffer";
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    const auto kept_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = kept;
    small.rlim_cur = 4096;  // the header fits, the slice does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int closed = close_fileC(nullptr, -1).result();
    ::setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, kept_signal);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not write File C\n" + path("c.dat") + "\nFile too large"});
    // File C is closed all the same, so that the failure is said once; its target is not written.
    EXPECT_EQ(fileC_open, 0);
    EXPECT_FALSE(std::filesystem::exists(path("c.dat")));
    EXPECT_EQ(close_fileC(nullptr, -1).result(), 0);
    EXPECT_EQ(services().box_texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path("c.dat")));
}

// File C is written over its target when it closes: File A, or File B while it holds a data set,
// named as File C in any spelling (the same path, "./", "//", a link, another hard link), is
// refused before anything is opened, and stays as it was. File B's name that an export left on a
// text file may be File C.
TEST_F(FileC, FileAAndFileBAreNoFileC) {
    namespace fs = std::filesystem;
    make_fileA("a.dat", 3, 8, 4);
    const std::string fileA = read_file_bytes(path("a.dat"));
    fs::copy_file(path("a.dat"), path("b.dat"));
    fs::create_symlink("a.dat", path("link.dat"));
    fs::create_hard_link(path("a.dat"), path("other.dat"));
    write_file_bytes(path("export.txt"), "COMMENT: exported\r\n");
    const std::string is_A = "The output cannot be File A itself.\nChoose another file.";
    const std::string is_B = "The output cannot be File B itself.\nChoose another file.";
    struct Case {
        std::string target, fileB;
        std::string refusal;  // empty: File C opens
    } cases[] = {
        {path("a.dat"), "", is_A},
        {dir().string() + "/./a.dat", "", is_A},
        {dir().string() + "//a.dat", "", is_A},
        {path("link.dat"), "", is_A},
        {path("other.dat"), "", is_A},
        {path("b.dat"), path("b.dat"), is_B},
        {path("export.txt"), path("export.txt"), ""},
        {path("c.dat"), path("b.dat"), ""},
    };
    for (const Case& c : cases) {
        for (bool append : {false, true}) {
            SCOPED_TRACE(c.target + (append ? ", OC" : ", SC"));
            services().reset();
            std::snprintf(fileB_name, PATH_SIZE, "%s", c.fileB.c_str());
            std::snprintf(fileC_name, PATH_SIZE, "%s", c.target.c_str());
            const std::string before = read_file_bytes(c.target);
            const int opened = append ? open_fileC_append_command(nullptr).result()
                                      : open_fileC(nullptr, fileC_name).result();
            if (c.refusal.empty()) {
                EXPECT_EQ(opened, append ? 0 : 1) << "OC needs a data file to append to";
                reset_fileC();
                continue;
            }
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(fileC_open, 0);
            EXPECT_EQ(read_file_bytes(c.target), before);
        }
    }
    EXPECT_EQ(read_file_bytes(path("a.dat")), fileA);
}

// Closing with more slices than written, or with none, writes nothing: the target stays as it was
// and File C is closed, the reason said once.
TEST_F(FileC, ClosingWithMoreSlicesThanWrittenOrNoneLeavesTheTarget) {
    make_fileA("a.dat", 1, 8, 4);
    write_file_bytes(path("c.dat"), "old contents\n");
    ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
    for (int s = 0; s < 3; ++s) {
        load_slice(s);
        ASSERT_EQ(write_slice_to_fileC().result(), 1);
    }
    EXPECT_EQ(close_fileC(nullptr, 8).result(), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not write File C\n" + path("c.dat") +
                                       "\nIt holds fewer slices than written to it."});
    EXPECT_EQ(fileC_open, 0);
    EXPECT_EQ(close_fileC(nullptr, -1).result(), 0);
    EXPECT_EQ(read_file_bytes(path("c.dat")), "old contents\n");

    services().reset();
    ASSERT_EQ(open_fileC(nullptr, path("empty.dat").c_str()).result(), 1);
    const outcome closed = close_fileC(nullptr, -1);
    EXPECT_FALSE(closed.ok());
    EXPECT_NE(closed.text().find("File C holds no slice"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("empty.dat"))) << "no header without slices";
    EXPECT_EQ(fileC_open, 0);
}

// A File C built from a 3D set holds rows: its header counts them, and no plane it does not hold;
// one slice put back over a 3D file's own place keeps the file's counts.
TEST_F(FileC, FileCsHeaderGivesTheSlicesItHolds) {
    make_fileA("a.dat", 3, 8, 4);
    headerA.points[2] = 3;  // File A's header, as a 3D set read at level 0 holds it
    ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
    for (int s : {2, 0}) {
        load_slice(s);
        ASSERT_EQ(write_slice_to_fileC().result(), 1);
    }
    ASSERT_TRUE(close_fileC(nullptr, -1).ok());
    EXPECT_EQ(slices_of("c.dat"), numbered_rows({2, 0}, 8));
    EXPECT_EQ(headerA.points[1], 2);
    EXPECT_EQ(headerA.points[2], 1) << "no plane that File C does not hold";
    EXPECT_EQ(headerA.points[3], 1);
}

TEST_F(FileC, OpeningRefusals) {
    make_fileA("a.dat", 1, 8, 4);
    write_file_bytes(path("exists.dat"), "x");
    struct Case {
        const char* name;
        std::function<outcome()> open;
        const char* message;
    } cases[] = {
        {"append while open",
         [&] {
             EXPECT_TRUE(open_fileC(nullptr, path("c.dat").c_str()).ok());
             return open_fileC_append(nullptr, -1, path("a.dat").c_str());
         },
         "File C already opened!"},
        {"no overwrite",
         [&] {
             set_no_overwrite(1);
             return open_fileC(nullptr, path("exists.dat").c_str());
         },
         NO_OVERWRITE_MESSAGE},
        {"past the end", [&] { return open_fileC_append(nullptr, 5, path("a.dat").c_str()); },
         "Requested slice is past the end of the 2D slices."},
        {"missing file", [&] { return open_fileC_append(nullptr, -1, path("none.dat").c_str()); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        const outcome opened = c.open();
        EXPECT_FALSE(opened.ok());
        // The box the helper showed is the reason it gives its command.
        ASSERT_EQ(services().box_texts().size(), 1u);
        EXPECT_EQ(opened.text(), services().box_texts()[0]);
        if (c.message) {
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        }
        discard_fileC();  // a File C left open by the case before holds no slice
        set_no_overwrite(0);
    }
    EXPECT_EQ(read_file_bytes(path("exists.dat")), "x");
}

TEST_F(FileC, OpeningAnotherFileCClosesTheOpenOneWithItsSlices) {
    make_fileA("a.dat", 1, 8, 4);
    ASSERT_EQ(open_fileC(nullptr, path("c1.dat").c_str()).result(), 1);
    for (int s : {3, 1}) {
        load_slice(s);
        ASSERT_EQ(write_slice_to_fileC().result(), 1);
    }
    ASSERT_EQ(open_fileC(nullptr, path("c2.dat").c_str()).result(), 1);
    ASSERT_EQ(open_fileC(nullptr, fileC_name).result(), 1) << "the name survives the closing it causes";
    EXPECT_STREQ(fileC_name, path("c2.dat").c_str());
    // c2.dat, closed by its own opening again, held no slice: it is not written.
    EXPECT_EQ(close_fileC(nullptr, -1).result(), 0);
    EXPECT_FALSE(std::filesystem::exists(path("c2.dat")));
    EXPECT_EQ(slices_of("c1.dat"), numbered_rows({3, 1}, 8));
}

TEST_F(FileC, OCAppendsAfterTheLastSliceAndTheTailerSurvives) {
    make_fileA("a.dat", 1, 8, 5);
    std::filesystem::copy_file(path("a.dat"), path("c.dat"));  // File C may not be File A
    fileC_name[0] = '\0';
    services().file_dialog_answers = {{path("c.dat")}};
    ASSERT_TRUE(open_fileC_append_command(nullptr).ok());
    EXPECT_EQ(fileC_slice, 5);
    load_slice(7);
    ASSERT_EQ(write_slice_to_fileC().result(), 1);
    ASSERT_EQ(close_fileC(nullptr, -1).result(), 1);

    headerA.name1[0] = '\0';
    auto_tailer_read = 1;
    EXPECT_EQ(slices_of("c.dat"), numbered_rows({0, 1, 2, 3, 4, 7}, 8));
    EXPECT_STREQ(headerA.name1, "ethanol");
}

TEST_F(FileC, SliceWrittenBackIntoFileAKeepsItsTypeSlicesAndTailer) {
    make_fileA("a.dat", 1, 8, 4);
    set_header_type(3);  // the type for new files differs from File A's
    ASSERT_EQ(open_fileC_append(nullptr, 2, fileA_name).result(), 1);
    load_slice(9);
    ASSERT_EQ(write_slice_to_fileC().result(), 1);
    ASSERT_EQ(close_fileC(nullptr, headerA.points[1]).result(), 1);

    const std::string bytes = read_file_bytes(path("a.dat"));
    EXPECT_EQ(word_at(bytes, 4 * 4), 1) << "still a type-1 header";
    EXPECT_TRUE(tailer_starts_at(bytes, 1032 + 4 * 68));
    EXPECT_EQ(slices_of("a.dat"), numbered_rows({0, 1, 9, 3}, 8));
}

TEST_F(FileC, ClosingCopiesTheSlicesWhateverTheByteOrderSettings) {
    make_fileA("a.dat", 2, 8, 4);
    set_output_byte_order(2);  // slices go out byte-reversed
    set_native_order(1);       // while the reader takes them as they are
    ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
    for (int s = 0; s < 2; ++s) {
        load_slice(s);
        ASSERT_EQ(write_slice_to_fileC().result(), 1);
    }
    // File C is built in a working copy: its target is first written when it is closed.
    EXPECT_FALSE(std::filesystem::exists(path("c.dat")));
    std::string before(2 * 64, '\0');
    ASSERT_EQ(std::fseek(fileC, 4104, SEEK_SET), 0);
    ASSERT_EQ(std::fread(before.data(), 1, before.size(), fileC), before.size());
    ASSERT_EQ(close_fileC(nullptr, -1).result(), 1);
    EXPECT_EQ(read_file_bytes(path("c.dat")).substr(4104), before);
}

TEST_F(FileC, SCAsksForTheNameOutsideMacrosAndReportsTheFirstSlice) {
    make_fileA("a.dat", 1, 8, 4);
    EXPECT_FALSE(open_fileC_command(nullptr).ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Could not open File: (untitled)"});

    services().reset();
    services().file_dialog_answers = {{path("c.dat")}};
    ASSERT_TRUE(open_fileC_command(nullptr).ok());
    ASSERT_TRUE(open_fileC_command(nullptr).ok());
    EXPECT_STREQ(fileC_title, "c.dat");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"File opened for writing.\n Slice 1 written to file."});
    EXPECT_EQ(fileC_slice, 2);

    services().reset();
    ASSERT_TRUE(close_fileC_command(nullptr).ok());
    const outcome again = close_fileC_command(nullptr);
    EXPECT_EQ(again.end(), ending::refused) << "CC without File C does nothing";
    EXPECT_EQ(again.reason(), "File C not opened");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"File C not opened"});
}

// ---- UH ----

TEST_F(FileC, UpdateHeaderRespectsNoOverwriteAndSaysSo) {
    make_fileA("a.dat", 1, 8, 2);
    const std::string before = read_file_bytes(path("a.dat"));
    set_no_overwrite(1);
    std::strcpy(headerA.name1, "changed");
    const outcome updated = UpdateHeaderA(nullptr);
    EXPECT_EQ(updated.end(), ending::refused) << "refused, not failed";
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{NO_OVERWRITE_MESSAGE});
    set_no_overwrite(0);
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
}

TEST_F(FileC, UpdateHeaderRewritesFileAAndKeepsTheDataSetInMemory) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        make_fileA("a.dat", type, 8, 4);
        load_slice(2);
        show.cvNMRdata[0] = {42.0f, 0.0f};  // processed, not saved
        data_modified = 1;
        headerA.frequency[0] = 400.13f;
        std::strcpy(headerA.name1, "changed by IF");
        ASSERT_TRUE(UpdateHeaderA(nullptr).ok());

        EXPECT_EQ(slice_index, 2);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(show.cvNMRdata[0], (std::complex<float>{42.0f, 0.0f})) << "the unsaved slice stays";
        auto unsaved = numbered_row(2, 8);
        unsaved[0] = {42.0f, 0.0f};
        EXPECT_EQ(row(show.cvNMRdata, 8), unsaved);

        headerA = cdff_header{};
        auto_tailer_read = 1;
        EXPECT_EQ(slices_of("a.dat"), numbered_rows({0, 1, 2, 3}, 8)) << "File A's slices as saved";
        EXPECT_FLOAT_EQ(headerA.frequency[0], 400.13f);
        EXPECT_STREQ(headerA.name1, "changed by IF");
        auto_tailer_read = 0;
    }
}

TEST_F(FileC, UpdateHeaderRefusesADataSetWhosePointsChanged) {
    make_fileA("a.dat", 1, 8, 4);
    const std::string before = read_file_bytes(path("a.dat"));
    headerA.points[0] = 4;
    EXPECT_FALSE(UpdateHeaderA(nullptr).ok());
    EXPECT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
}

TEST_F(FileC, UpdateHeaderAtArrayedLevelsWritesTheDataInMemory) {
    struct Case {
        int level, type, planes, level_after;
        const char* process_type;
    } cases[] = {
        {LEVEL_COMPLEX, 1, 1, LEVEL_NONE, "1D"},  // types 1 and 2 come back at level 0
        {LEVEL_3D, 3, 2, LEVEL_3D, "3D_GENERIC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        make_fileA("a.dat", c.type, 8, 3);
        make_arrayed(c.level, 8, 3, c.planes);
        headerA.set_process_type(c.process_type);
        plane_index = c.planes - 1;
        slice_index = 2;
        show.cvNMRdata = arrayed_slice(2);
        show.cvNMRdata[0] = {5.0f, 5.0f};
        std::strcpy(headerA.name1, "arrayed");
        ASSERT_TRUE(UpdateHeaderA(nullptr).ok());
        EXPECT_EQ(get_arrayed_level(), c.level_after);
        EXPECT_EQ(slice_index, 2);
        EXPECT_EQ(plane_index, c.planes - 1);
        EXPECT_EQ(show.cvNMRdata[0], (std::complex<float>{5.0f, 5.0f}));
        EXPECT_EQ(show.cvNMRdata[1], numbered_row(3 * (c.planes - 1) + 2, 8)[1]);
        EXPECT_STREQ(headerA.name1, "arrayed");
    }
}

}  // namespace
