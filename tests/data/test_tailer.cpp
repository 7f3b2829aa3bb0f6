// The text tailer: its exact text, the INFORMATION section both ways, the hand-off of the list
// sections, and the reading of the tailer of the file that is being read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/subroutine_state.h"
#include "test_tailer_fixture.h"

namespace {

using kavo_test::list_owners;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::TailerTest;
using kavo_test::write_file_bytes;

// Checks the tailer, the text sections that follow a file's slices, by comparing whole texts and
// bytes. describe() fills headerA, the writers turn it into the text below, and reading goes back
// through FileRead, read_tailer or read_information_section into headerA, with the list sections
// handed to list_owners(). The tests steer this through globals: headerA with its tailer_flag,
// fileA_name, show.cvNMRdata and the auto_tailer switches, which have to be set before the call
// under test. Several tests wipe a field in memory before reading, so that a value found
// afterwards can come only from the file.
const char* const FULL_INFORMATION =
    "INFORMATION\r\n"
    "User=jd\r\n"
    "Date=2010-01-28\r\n"
    "Name1=ethanol\r\n"
    "Name2=run 2\r\n"
    "Name3=\r\n"
    "Comment=in CDCl3\r\n"
    "Formula=C2H6O\r\n"
    "Nucleus=1H, 13C, n/a\r\n"
    "Path=/data/ethanol.dat\r\n"
    "END_INFORMATION\r\n";

TEST_F(TailerTest, Type1SaveWritesTheTailerTextExactlyAtTheTailerOffset) {
    set_header_type(1);
    make_complex_arrayed(16, 3);
    describe();
    ASSERT_EQ(write_MD_file(nullptr, path("t.dat").c_str()), 1);
    const std::string bytes = read_file_bytes(path("t.dat"));
    // The tailer starts right after the last slice: 1032 header bytes, then three slices of 4
    // bytes plus 16 points of 8 bytes, so 1032 + 3 * 132 = 1428.
    EXPECT_EQ(text_from(bytes, 1032 + 3 * (4 + 16 * 8)), std::string(FULL_INFORMATION) + "END_TAILER\r\n");
}

// A name counts from its first character that is not white space up to the next space or comma, so
// " 1H proton" gives 1H. The first three places are written even when empty, as n/a, while the
// fourth appears only when it holds a name.
TEST_F(TailerTest, NucleusLineNamesTheFirstWordOfEachNucleus) {
    struct Case {
        const char* nuclei[4];
        const char* line;
    } cases[] = {
        {{"1H", "13C", "", ""}, "1H, 13C, n/a\r\n"},
        {{" ", " ", " ", " "}, "n/a, n/a, n/a\r\n"},  // as reset_information_fields leaves them
        {{"1H", "13C", "15N", "31P"}, "1H, 13C, 15N, 31P\r\n"},
        {{"", "", "", "2H"}, "n/a, n/a, n/a, 2H\r\n"},
        {{" 1H proton", "13C,carbon", "\t15N", ""}, "1H, 13C, 15N\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (int i = 0; i < 4; ++i) std::strcpy(headerA.nucleus[i], c.nuclei[i]);
        char line[NUCLEUS_LINE_SIZE];
        format_nuclei(line);
        EXPECT_STREQ(line, c.line);
    }
}

// The reset empties the names, formula and nuclei, keeps the comment, and takes the path from
// fileA_name, which is why that is set first. The text searched for starts at Name1, so the user
// and date lines are left unchecked.
TEST_F(TailerTest, ResetLeavesNoNucleiAndTheFileAPath) {
    describe();
    std::strcpy(fileA_name, "/data/b.dat");
    reset_information_fields();
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(write_information_section(f, 1), 1);
    std::rewind(f);
    char text[1024] = {};
    text[std::fread(text, 1, sizeof text - 1, f)] = '\0';
    std::fclose(f);
    EXPECT_NE(std::string(text).find("Name1=\r\nName2=\r\nName3=\r\nComment=in CDCl3\r\nFormula=\r\n"
                                     "Nucleus=n/a, n/a, n/a\r\nPath=/data/b.dat\r\n"),
              std::string::npos)
        << text;
    // Unlike the reset, which fills in the path of File A, clearing leaves the path empty too.
    clear_information_fields();
    EXPECT_STREQ(headerA.path, "");
}

// Reads `section` (key=value lines and an end line) into headerA.
void read_section_text(const std::string& section) {
    std::FILE* f = std::tmpfile();
    std::fwrite(section.data(), 1, section.size(), f);
    // The stream was just written, so it has to be repositioned before it may be read, and the
    // section starts at its first byte.
    std::rewind(f);
    read_information_section(f, 0);
    std::fclose(f);
}

// Names are split at commas and spaces and the key matches in either case. A fifth name is
// dropped, as 2H is in the third case, and a name of 45 characters is cut to 39.
TEST_F(TailerTest, NucleusLineFillsTheNamedNucleiAndEmptiesTheRest) {
    const std::string long_name(45, 'X');
    struct Case {
        std::string line;
        std::vector<std::string> nuclei;
    } cases[] = {
        {"Nucleus=1H", {"1H", "", "", ""}},
        {"Nucleus=1H, 13C, n/a", {"1H", "13C", "", ""}},  // the writer's placeholder is no nucleus
        {"nucleus=1H 13C,15N, 31P, 2H", {"1H", "13C", "15N", "31P"}},
        {"Nucleus=", {"", "", "", ""}},
        {"Nucleus=" + long_name, {long_name.substr(0, 39), "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every nucleus starts out filled, so one that the reader skips instead of emptying shows
        // up as "old".
        for (auto& n : headerA.nucleus) std::strcpy(n, "old");
        // The 19F line stands after the end line, so a reader that runs past END_INFORMATION would
        // overwrite the expected first nucleus.
        read_section_text(c.line + "\r\nEND_INFORMATION\r\nNucleus=19F\r\n");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(headerA.nucleus[i], c.nuclei[i]) << "nucleus " << i + 1;
    }
}

TEST_F(TailerTest, InformationSurvivesSaveAndReadIncludingLongValues) {
    make_fileA("a.dat", 1, 8, 2);
    describe();
    const std::string long_path = "/" + std::string(250, 'p');
    std::strcpy(headerA.path, long_path.c_str());
    const std::string comment(127, 'c');
    std::strcpy(headerA.comment, comment.c_str());
    // The third nucleus stays empty while the fourth is set. The n/a written for the gap keeps 31P
    // in fourth place; without it the reader would put 31P third.
    std::strcpy(headerA.nucleus[3], "31P");
    make_complex_arrayed(8, 2);
    ASSERT_EQ(write_MD_file(nullptr, path("long.dat").c_str()), 1);
    headerA = cdff_header{};
    auto_tailer_read = 1;
    ASSERT_TRUE(FileRead(nullptr, path("long.dat").c_str()));
    EXPECT_STREQ(headerA.user, "jd");
    EXPECT_STREQ(headerA.name1, "ethanol");
    EXPECT_STREQ(headerA.formula, "C2H6O");
    EXPECT_EQ(headerA.path, long_path);
    EXPECT_EQ(headerA.comment, comment);
    EXPECT_STREQ(headerA.nucleus[1], "13C");
    EXPECT_STREQ(headerA.nucleus[2], "");
    EXPECT_STREQ(headerA.nucleus[3], "31P");
}

TEST_F(TailerTest, FileReadReadsTheTailerOfTheFileBeingRead) {
    make_fileA("old.dat", 1, 8, 2);  // File A stays named old.dat while new.dat is read
    describe("propanol");
    make_complex_arrayed(8, 2);
    ASSERT_EQ(write_MD_file(nullptr, path("new.dat").c_str()), 1);
    headerA.name1[0] = '\0';
    auto_tailer_read = 1;
    ASSERT_TRUE(FileRead(nullptr, path("new.dat").c_str()));
    EXPECT_STREQ(headerA.name1, "propanol");
}

// INFORMATION and END_TAILER are written in each case. An empty list gets its pair of marker lines
// only with overwrite on, and the sections keep the order peaks, integrals, meta objects.
TEST_F(TailerTest, ListSectionsAreWrittenWhenTheyHoldSomethingOrOverwriteIsOn) {
    struct Case {
        bool peaks, integrals, meta, overwrite;
        const char* sections;
    } cases[] = {
        {false, false, false, false, ""},
        {false, false, false, true,
         "PEAKLIST\r\nEND_PEAKLIST\r\nINTEGRALS\r\nEND_INTEGRALS\r\nMO_LIST\r\nEND_MO_LIST\r\n"},
        {true, false, false, false, "PEAKLIST\r\nEND_PEAKLIST\r\n"},
        {false, true, true, false, "INTEGRALS\r\nEND_INTEGRALS\r\nMO_LIST\r\nEND_MO_LIST\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        describe();
        list_owners().has(list_kind::peak_list) = c.peaks;
        list_owners().has(list_kind::integrals) = c.integrals;
        list_owners().has(list_kind::meta_objects) = c.meta;
        auto_tailer_overwrite = c.overwrite;
        // The mode empties the file, so a short text is not followed by the rest of a longer one
        // from the case before.
        std::FILE* f = std::fopen(path("t.txt").c_str(), "w+b");
        ASSERT_EQ(write_tailer(f), 1);
        std::fclose(f);
        EXPECT_EQ(read_file_bytes(path("t.txt")),
                  std::string(FULL_INFORMATION) + c.sections + "END_TAILER\r\n");
    }
}

// The old INFORMATION and PEAKLIST sections go, although no new peak list takes the place of the
// latter. NOTES=x belongs to no known section, so it is kept and moves up to the start of the
// tailer, and the old END_TAILER goes so that one closes the whole.
TEST_F(TailerTest, TailerWrittenOverAnOldOneReplacesItsSections) {
    write_file_bytes(path("o.dat"),
                     "DATA"
                     "INFORMATION\r\nName1=old\r\nEND_INFORMATION\r\nNOTES=x\r\n"
                     "PEAKLIST\r\n1 2\r\nEND_PEAKLIST\r\nEND_TAILER\r\n");
    describe();
    headerA.tailer_flag = 1;
    std::FILE* f = std::fopen(path("o.dat").c_str(), "r+b");
    // The tailer begins after the four bytes of DATA, and write_tailer works from the position the
    // stream is at.
    std::fseek(f, 4, SEEK_SET);
    ASSERT_EQ(write_tailer(f), 1);
    std::fclose(f);
    EXPECT_EQ(read_file_bytes(path("o.dat")),
              std::string("DATANOTES=x\r\n") + FULL_INFORMATION + "END_TAILER\r\n");
}

// /dev/full opens normally but refuses the bytes written to it. A text this short fits in the
// stream's buffer, so the failure appears only once the buffer is flushed; write_tailer has to get
// that far before it returns, or it would report success.
TEST_F(TailerTest, WriteFailuresAreReported) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full";
    describe();
    auto_tailer_overwrite = 1;
    EXPECT_EQ(write_tailer(full), 0);
    std::fclose(full);
}

// FOO=1 belongs to no section and is passed over without ending the read. The second PEAKLIST
// stands after END_TAILER, so the owner must be called for the first one only.
TEST_F(TailerTest, ReaderHandsEachSectionToItsOwnerUpToEndTailer) {
    make_fileA("a.dat", 1, 8, 2);
    const std::string bytes = read_file_bytes(path("a.dat"));
    const std::string tailer =
        "INFORMATION\r\nName1=butanol\r\nEND_INFORMATION\r\n"
        "PEAKLIST\r\n1 2 3\r\nEND_PEAKLIST\r\n"
        "FOO=1\r\n"
        "INTEGRALS\r\nEND_INTEGRALS\r\n"
        "MO_LIST\r\nEND_MO_LIST\r\n"
        "END_TAILER\r\nPEAKLIST\r\nEND_PEAKLIST\r\n";
    // Header and slices are kept, 1032 + 2 * (4 + 8 * 8) = 1168 bytes, and the tailer that
    // make_fileA wrote is replaced by the one above.
    write_file_bytes(path("a.dat"), bytes.substr(0, 1032 + 2 * (4 + 64)) + tailer);
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_STREQ(headerA.name1, "butanol");
    EXPECT_EQ(list_owners().calls, (std::vector<std::string>{"PEAKLIST", "INTEGRALS", "MO_LIST"}));
    EXPECT_EQ(get_show_integrals(), 1);
}

// A type-1 file read with Auto Tailer Read off hands no section to its owner, and a save of the
// set writes each of its list sections back as the file held it; read with it on, the owners get
// them. Either way nothing of the file's lists is lost by opening and saving it.
TEST_F(TailerTest, SaveWritesBackTheSectionsOfAFileReadWithoutItsTailer) {
    make_fileA("a.dat", 1, 8, 1);
    const std::string bytes = read_file_bytes(path("a.dat"));
    const std::string sections = "PEAKLIST\r\n1 2 3\r\nEND_PEAKLIST\r\nINTEGRALS\r\n4 5\r\nEND_INTEGRALS\r\n";
    write_file_bytes(path("a.dat"), bytes.substr(0, 1032 + (4 + 64)) +
                                        "INFORMATION\r\nName1=butanol\r\nEND_INFORMATION\r\n" + sections +
                                        "END_TAILER\r\n");
    // The record of calls grows with each section handed over, so it is emptied to show what the
    // next read alone does.
    list_owners().calls.clear();
    auto_tailer_read = 0;
    ASSERT_TRUE(FileRead(nullptr, path("a.dat").c_str()));
    EXPECT_EQ(list_owners().calls, std::vector<std::string>{})
        << "no list read while Auto Tailer Read is off";
    ASSERT_EQ(FileWrite(nullptr, path("b.dat").c_str(), show.cvNMRdata), 1);
    const std::string saved = read_file_bytes(path("b.dat"));
    // Both sections are searched for as one text, so they have to come back unchanged, in the same
    // order and with nothing between them.
    EXPECT_NE(saved.find(sections), std::string::npos) << text_from(saved, 1032 + (4 + 64));

    // Read with Auto Tailer Read on, the owners take the sections and the kept copies go.
    auto_tailer_read = 1;
    ASSERT_TRUE(FileRead(nullptr, path("a.dat").c_str()));
    EXPECT_EQ(list_owners().calls, (std::vector<std::string>{"PEAKLIST", "INTEGRALS"}));
    // A copy still kept here would compete with the list its owner now holds when the set is next
    // saved.
    EXPECT_EQ(list_section_kept(list_kind::peak_list), 0);
    auto_tailer_read = 0;
}

// The slices end at 4104 + 3 * 64 = 4296 by the file's own header, but at 4104 + 16 * 8 = 4232 by
// the changed header in memory. A reader using the latter would start inside the third slice.
TEST_F(TailerTest, TailerIsFoundThroughTheFilesOwnHeader) {
    make_fileA("a.dat", 2, 8, 3);
    // Zero filled in memory, not saved.
    std::vector<fcomplex> filled(16, fcomplex{});
    std::copy_n(show.cvNMRdata, 8, filled.begin());
    fcomplex* const read = std::exchange(show.cvNMRdata, filled.data());
    headerA.points[0] = 16;
    headerA.points[1] = 1;
    headerA.name1[0] = '\0';
    // The result is stored rather than asserted at once: a failed ASSERT leaves the test, and
    // show.cvNMRdata would go on pointing into the local vector after it is destroyed.
    const bool found = read_tailer(nullptr).ok();
    show.cvNMRdata = read;
    ASSERT_TRUE(found);
    EXPECT_STREQ(headerA.name1, "ethanol");
}

// Each case leaves one thing wrong: the first names a file that exists, so only the flag can
// refuse it, and the last names one that was never written. The read fails with or without debug
// messages; only the box depends on them.
TEST_F(TailerTest, ReadRefusalsSpeakOnlyInDebugMode) {
    make_fileA("a.dat", 1, 8, 2);
    struct Case {
        const char* name;
        int tailer_flag;
        const char* file;
        const char* message;
    } cases[] = {
        {"no tailer flag", 0, "a.dat", "No tailer detected in file."},
        {"no File A name", 1, "", "No FileName A."},
        {"File A missing", 1, "gone.dat", "Could not open File A."},
    };
    for (int debug : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (debug ? " (debug)" : ""));
            services().reset();
            set_debug_messages(debug);
            headerA.tailer_flag = c.tailer_flag;
            std::snprintf(fileA_name, PATH_SIZE, "%s", *c.file ? path(c.file).c_str() : "");
            EXPECT_FALSE(read_tailer(nullptr).ok());
            EXPECT_EQ(services().box_texts(),
                      debug ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        }
    }
}

// The peak list is marked as present before the file is made, so that the file is saved with that
// section. The calls are then cleared, leaving those of read_tailer alone to be compared.
TEST_F(TailerTest, Type3FilesHandTheirHeaderSectionsOver) {
    list_owners().has(list_kind::peak_list) = true;
    make_fileA("t3.dat", 3, 8, 2);
    ASSERT_EQ(headerA.hdr_type, 3);
    list_owners().calls.clear();
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_EQ(list_owners().calls, std::vector<std::string>{"PEAKLIST"});
}

// The search starts at offset 6, after HEAD, and the section goes from its name line through its
// end line. Here that is bytes 11 to 39, so B=2 moves from 40 to 11 and the file has to shrink
// from 45 to 16 bytes. Finding nothing to remove still counts as success and leaves the file as it
// was.
TEST_F(TailerTest, RemoveTailerSectionDropsOneSectionWhateverItsCase) {
    const std::string before = "HEAD\r\nA=1\r\npeaklist\r\n1 2\r\nEnd_PeakList\r\nB=2\r\n";
    struct Case {
        int flag;
        const char* name;
        std::string after;
    } cases[] = {
        {1, "PEAKLIST", "HEAD\r\nA=1\r\nB=2\r\n"},
        {1, "INTEGRALS", before},
        {0, "PEAKLIST", before},  // a data set without a tailer flag has nothing to remove
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " flag " + std::to_string(c.flag));
        headerA.tailer_flag = c.flag;
        write_file_bytes(path("s.txt"), before);
        std::FILE* f = std::fopen(path("s.txt").c_str(), "r+b");
        ASSERT_EQ(remove_tailer_section(f, 6, c.name, "END_PEAKLIST"), 1);
        std::fclose(f);
        EXPECT_EQ(read_file_bytes(path("s.txt")), c.after);
    }
}

// With 0 as second argument the keys and the two marker lines are left out. The empty Name3 keeps
// its blank line, so each value stays on a fixed line, and the path is reduced to its file name.
TEST_F(TailerTest, ValuesFormListsTheValuesAloneWithTheFileName) {
    describe();
    std::FILE* f = std::fopen(path("v.txt").c_str(), "w+b");
    ASSERT_EQ(write_information_section(f, 0), 1);
    std::fclose(f);
    EXPECT_EQ(
        read_file_bytes(path("v.txt")),
        "jd\r\n2010-01-28\r\nethanol\r\nrun 2\r\n\r\nin CDCl3\r\nC2H6O\r\n1H, 13C, n/a\r\nethanol.dat\r\n");
}

TEST_F(TailerTest, InformationOfAnotherFileIsSearchedFor) {
    make_fileA("a.dat", 1, 8, 2);
    headerA.name1[0] = '\0';
    EXPECT_EQ(read_information_of_file(nullptr, path("a.dat").c_str()), 1);
    EXPECT_STREQ(headerA.name1, "ethanol");

    // A tailer that ends before any INFORMATION section.
    const std::string bytes = read_file_bytes(path("a.dat"));
    write_file_bytes(path("b.dat"),
                     bytes.substr(0, 1032 + 2 * 68) + "PEAKLIST\r\nEND_TAILER\r\nINFORMATION\r\n");
    // The INFORMATION line after END_TAILER must not be found: the search ends with the tailer,
    // and the result is 0.
    EXPECT_EQ(read_information_of_file(nullptr, path("b.dat").c_str()), 0);
}

}  // namespace
