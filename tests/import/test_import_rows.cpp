// The samples of a translated import on their way to the data set: the scratch files held in
// memory, and the rows the import hands to the read of its output.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/handed_rows.h"
#include "import/import_files.h"
#include "test_import_command_fixture.h"

namespace fs = std::filesystem;
using kavo_test::points;

namespace {

// The same operations on a scratch file held in memory and on a file on the disk give the same
// bytes, positions and lengths, over several blocks and with holes left by seeks past the end.
TEST(MemoryScratch, BehavesLikeAFileOnTheDisk) {
    std::mt19937 random(134);
    memory_scratch memory;
    std::FILE* held = memory.open();
    std::FILE* disk = std::tmpfile();
    ASSERT_TRUE(held && disk);
    std::vector<char> a, b;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int op = static_cast<int>(random() % 4);
        const long n = static_cast<long>(random() % 5 == 0 ? random() % 1500000 : random() % 5000);
        if (op == 0) {  // write
            std::vector<char> bytes(static_cast<size_t>(n));
            for (char& c : bytes) c = static_cast<char>(random());
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), held), bytes.size());
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), disk), bytes.size());
        } else if (op == 1) {  // read
            a.assign(static_cast<size_t>(n), 'x');
            b.assign(static_cast<size_t>(n), 'x');
            ASSERT_EQ(std::fread(a.data(), 1, a.size(), held), std::fread(b.data(), 1, b.size(), disk));
            ASSERT_EQ(a, b);
        } else {  // seek: from the start (at times past the end), from here, from the end
            const int whence = op == 2 ? SEEK_SET : static_cast<int>(random() % 2) ? SEEK_CUR : SEEK_END;
            const long offset = whence == SEEK_SET ? n : n % 3000 - 1500;
            const int h = std::fseek(held, offset, whence), d = std::fseek(disk, offset, whence);
            ASSERT_EQ(h == 0, d == 0);
        }
        ASSERT_EQ(std::ftell(held), std::ftell(disk));
        ASSERT_EQ(std::feof(held) != 0, std::feof(disk) != 0);
        std::fseek(held, 0, SEEK_CUR);  // a read may follow a write only after a seek
        std::fseek(disk, 0, SEEK_CUR);
    }
    // A single pass from the start gives back what it has read and still reads every byte.
    ASSERT_EQ(std::fseek(held, 0, SEEK_END), 0);
    const long length = std::ftell(held);
    std::fseek(disk, 0, SEEK_END);
    ASSERT_EQ(length, std::ftell(disk));
    std::rewind(held);
    std::rewind(disk);
    memory.give_back_as_read();
    a.assign(static_cast<size_t>(length), 0);
    b.assign(static_cast<size_t>(length), 0);
    for (long done = 0; done < length; done += 300000) {
        const size_t k = static_cast<size_t>(std::min(300000L, length - done));
        ASSERT_EQ(std::fread(a.data() + done, 1, k, held), k);
        ASSERT_EQ(std::fread(b.data() + done, 1, k, disk), k);
    }
    EXPECT_EQ(a, b);
    std::fclose(held);
    std::fclose(disk);
}

// Placing the pages of blocks changes no byte of them, whether the blocks lie one after another or
// apart, hold data already or come fresh from the system, start inside a page or are smaller than
// one; a fresh block reads as zeros.
TEST(FreshPages, PlacingThemKeepsWhatTheBlocksHold) {
    constexpr size_t PAGE = 4096, BYTES = 3 * PAGE + 100;
    std::vector<unsigned char> pattern(BYTES);
    for (size_t i = 0; i < BYTES; ++i) pattern[i] = static_cast<unsigned char>(i * 7 + 1);
    // One mapping, fresh from the system: blocks cut from it one after another, and one apart.
    const size_t span = 16 * PAGE;
    void* fresh = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    auto* base = static_cast<unsigned char*>(fresh);
    void* const adjacent[] = {base + 40, base + 40 + BYTES + 16, base + 40 + 2 * (BYTES + 16)};
    void* const apart[] = {base + 12 * PAGE + 8};
    place_fresh_pages(adjacent, 3, BYTES);
    place_fresh_pages(apart, 1, PAGE - 8);
    for (size_t i = 0; i < span; ++i) ASSERT_EQ(base[i], 0) << "byte " << i;
    // Blocks holding data, from the allocator, among them one smaller than a page.
    std::vector<void*> held;
    for (size_t bytes : {BYTES, BYTES, BYTES, size_t{100}}) {
        held.push_back(std::malloc(bytes));
        ASSERT_TRUE(held.back());
        std::memcpy(held.back(), pattern.data(), bytes);
    }
    place_fresh_pages(held.data(), 3, BYTES);
    place_fresh_pages(held.data() + 3, 1, 100);
    place_fresh_pages(held.data(), 0, BYTES);
    for (size_t b = 0; b < held.size(); ++b) {
        EXPECT_EQ(std::memcmp(held[b], pattern.data(), b < 3 ? BYTES : 100), 0) << "block " << b;
        std::free(held[b]);
    }
    munmap(fresh, span);
}

// Rows in a table as the data set holds them.
fcomplex** table_of(const std::vector<points>& rows) {
    fcomplex** table = alloc_cvmx(static_cast<long>(rows.size()), static_cast<long>(rows[0].size()));
    for (size_t r = 0; r < rows.size(); ++r) std::copy(rows[r].begin(), rows[r].end(), table[r]);
    return table;
}

class HandedRows : public kavo_test::TempDirTest {
   public:
    std::string at(const std::string& name) const { return path(name); }

   protected:
    void TearDown() override {
        drop_handed_rows();
        set_output_byte_order(1);
        set_native_order(1);
        TempDirTest::TearDown();
    }
    // A file of a 16-byte header and 3 rows of 2 points, handed over.
    void hand(const std::string& name) {
        kavo_test::write_file_bytes(path(name), std::string(16 + 3 * 2 * 8, 'p'));
        hand_over_rows(table_of(rows), 3, 2, path(name).c_str(), 16);
    }
    fcomplex** take(const std::string& name, int64_t offset, long needed, long n) {
        std::FILE* f = std::fopen(path(name).c_str(), "rb");
        fcomplex** t = f ? take_handed_rows(f, offset, needed, n) : nullptr;
        if (f) std::fclose(f);
        return t;
    }
    const std::vector<points> rows{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 10}, {11, 12}}};
};

// The rows are taken only by a read of the file they were written to, as it was written, and
// only once; a read that asks for other rows reads the file.
TEST_F(HandedRows, TakenOnlyForTheFileAsWritten) {
    struct Case {
        const char* what;
        void (*change)(HandedRows&);
        int64_t offset;
        long needed, n;
        bool taken;
    } cases[] = {
        {"the same file", nullptr, 16, 3, 2, true},
        {"fewer rows", nullptr, 16, 2, 2, true},
        {"more rows", nullptr, 16, 4, 2, false},
        {"other row length", nullptr, 16, 2, 3, false},
        {"other data offset", nullptr, 8, 3, 2, false},
        {"a longer file", [](HandedRows& t) { kavo_test::write_file_bytes(t.at("f"), std::string(80, 'q')); },
         16, 3, 2, false},
        {"another file of the same size",
         [](HandedRows& t) {
             kavo_test::write_file_bytes(t.at("g"), std::string(64, 'q'));
             fs::rename(t.at("g"), t.at("f"));
         },
         16, 3, 2, false},
        {"reversed output, native input", [](HandedRows&) { set_output_byte_order(2); }, 16, 3, 2, false},
        {"reversed output and input",
         [](HandedRows&) {
             set_output_byte_order(2);
             set_native_order(0);
         },
         16, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_output_byte_order(1);
        set_native_order(1);
        hand("f");
        if (c.change) c.change(*this);
        fcomplex** t = take("f", c.offset, c.needed, c.n);
        ASSERT_EQ(t != nullptr, c.taken);
        if (!t) continue;
        for (long r = 0; r < c.needed; ++r) EXPECT_EQ(points(t[r], t[r] + 2), rows[static_cast<size_t>(r)]);
        EXPECT_EQ(t[c.needed], nullptr);
        free_cvmx(t);
        EXPECT_EQ(take("f", c.offset, c.needed, c.n), nullptr);  // once only
    }
}

// The process type and the length of the rows the translator below gives.
const char* process_type_of_rows = "1D";
int points_of_rows = 3;

// A translator of four slices of `points_of_rows` points, each point different.
int four_rows_translator(import_job& job) {
    std::vector<float> re(4 * static_cast<size_t>(points_of_rows)), im(re.size());
    for (size_t i = 0; i < re.size(); ++i) {
        re[i] = static_cast<float>(i + 1);
        im[i] = static_cast<float>(-10 * static_cast<double>(i + 1));
    }
    std::fwrite(re.data(), sizeof(float), re.size(), job.temp1);
    std::fwrite(im.data(), sizeof(float), im.size(), job.temp2);
    job.header->points[0] = points_of_rows;
    job.header->points[1] = 4;
    job.header->sweep_width[0] = 1000.0f;  // the axis a translator found
    job.header->frequency[0] = 100.0f;
    job.header->domain[0] = 0;
    job.header->set_process_type(process_type_of_rows);
    return 1;
}

class ImportedRows : public kavo_test::ImportCommandTest {
   protected:
    // Every slice the data set holds in memory, in file order.
    static std::vector<points> held() {
        std::vector<points> all;
        const long n = headerA.points[0];
        if (cvmxPairs)
            for (cvpair** p = cvmxPairs; *p; ++p) {
                all.emplace_back((*p)->A, (*p)->A + n);
                all.emplace_back((*p)->B, (*p)->B + n);
            }
        else
            for (fcomplex** r = cvmxSlices; r && *r; ++r) all.emplace_back(*r, *r + n);
        return all;
    }
};

// The data set an import leaves is the one reading its output gives, at every level the process
// type reads, in either byte order of the output, for short rows and for rows longer than the
// output stage merges at once and than a huge page.
TEST_F(ImportedRows, AreThoseOfTheOutput) {
    set_test_format({CODE_BRUKERASPECT, four_rows_translator, CODE_TOPSPIN});
    for (int n : {3, 300001})
        for (const char* type : {"1D", "2D_MAGNITUDE", "2D_HYPERCOMPLEX"})
            for (int order : {1, 2}) {
                SCOPED_TRACE(std::string(type) + " byte order " + std::to_string(order) + ", " +
                             std::to_string(n) + " points");
                process_type_of_rows = type;
                points_of_rows = n;
                reset_state();
                free_arrayed_data();
                set_output_byte_order(order);
                set_native_order(order == 2 ? 0 : 1);
                kavo_test::write_file_bytes(path("import/ser"), "anything");
                answer_dialog(path("import/ser"));
                ASSERT_EQ(im("-type TOPSPIN"), 1);
                const std::vector<points> imported = held();
                const int level = get_arrayed_level();
                ASSERT_EQ(imported.size(), std::string(type) == "1D" ? 1u : 4u);
                ASSERT_TRUE(FileRead(nullptr, import_out_path));
                EXPECT_EQ(get_arrayed_level(), level);
                EXPECT_EQ(held(), imported);
                EXPECT_EQ(imported[0][1], fcomplex(2, -20));
            }
    set_output_byte_order(1);
    set_native_order(1);
    points_of_rows = 3;
}

// Rows handed over for the file are what the read installs at the level of the file's process
// type (the first row alone, every row, or pairs of rows); the next read reads the file.
TEST_F(ImportedRows, AReadInstallsTheRowsHandedOverForItsFile) {
    set_test_format({CODE_BRUKERASPECT, four_rows_translator, CODE_TOPSPIN});
    for (const char* type : {"1D", "2D_MAGNITUDE", "2D_HYPERCOMPLEX"}) {
        SCOPED_TRACE(type);
        process_type_of_rows = type;
        reset_state();
        kavo_test::write_file_bytes(path("import/ser"), "anything");
        answer_dialog(path("import/ser"));
        ASSERT_EQ(im("-type TOPSPIN"), 1);
        const std::vector<points> from_file = held();
        std::vector<points> other;
        for (int r = 0; r < 4; ++r) other.push_back({{float(r), 0.5f}, {float(r), 1.5f}, {float(r), 2.5f}});
        const int64_t offset = static_cast<int64_t>(fs::file_size(import_out_path)) - 4 * 3 * 8;
        hand_over_rows(table_of(other), 4, 3, import_out_path, offset);
        ASSERT_TRUE(FileRead(nullptr, import_out_path));
        other.resize(from_file.size());
        EXPECT_EQ(held(), other);
        ASSERT_TRUE(FileRead(nullptr, import_out_path));
        EXPECT_EQ(held(), from_file);
    }
}

}  // namespace
