// uid and hdrsearch: setting the unique identifier under its access code, reading header fields
// and titles of text headers, and the folder scans with their reports.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/header_scan.h"
#include "data/path_util.h"
#include "file_fixture.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::FileTest;
using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;
using kavo_test::services;

// Fixture for the uid and hdrsearch tests. Each test gets a scan folder to fill with headers and a
// tmp folder where the reports are expected; a command is run from a line of words, then checked
// by its result, its command-line reply, the report's bytes and the recorded editor requests.
class HeaderScan : public FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        fs::create_directories(path("tmp"));
        fs::create_directories(path("scan"));
        // The reports are read back from this same tmp folder, under the fixed names uid_scan.txt
        // and hdr_scan.txt.
        std::snprintf(temp_file_path, PATH_SIZE, "%s", path("tmp/KAVOFILE.TMP").c_str());
        // With requests only recorded, no real editor starts; editor_starts() counts the entries
        // instead. Clearing the record lets each test count from zero.
        set_system_requests_recorded_only(true);
        clear_system_requests();
    }
    void TearDown() override {
        // The path is global and would otherwise still name this test's folder after the test
        // ends.
        temp_file_path[0] = '\0';
        FileTest::TearDown();
    }
    // A text header (what IsFileCDFF takes for a native file) with the given lines after the
    // title, and a binary tail.
    void text_header(const std::string& name, const std::string& title, const std::string& lines) {
        // Binary mode keeps the CR LF pairs as written. The unique identifier after ##BINARY= is a
        // trap: a scan reading past the text part would report it. The temporary stream closes at
        // the end of the statement, so the file is complete before a scan.
        std::ofstream(path("scan/" + name), std::ios::binary)
            << "##TITLE=" << title << "\r\n##JCAMP-DXB  $$JCAMPDX Header and Binary Data\r\n"
            << lines << "##BINARY= 1\r\n##$UID=after the end\r\n";
    }
    int run(command_handler command, const std::string& words) {
        // Static, so tokens that point into the buffer outlive this call. Words beyond 511
        // characters would be cut.
        static char line[512];
        std::snprintf(line, sizeof line, "%s", words.c_str());
        set_command_tokens(line);
        // Emptied first, so that the reply checked afterwards belongs to this command alone.
        services().command_line.clear();
        return command(nullptr, "").result();
    }
    // Scans with the dialog answered by a file of the scan folder.
    int scan(command_handler command, const std::string& words) {
        // No test creates a file called "any": only the folder of the answer matters. One answer
        // is queued per scan; calling run() without one stands for a cancelled dialog.
        services().file_dialog_answers.push_back({path("scan/any")});
        return run(command, words);
    }
    std::string report(const char* name) const { return read_file_bytes(path(std::string("tmp/") + name)); }
    size_t editor_starts() const {
        size_t n = 0;
        for (const auto& r : system_requests()) n += r.kind == "editor";
        return n;
    }
};

// The code matters only when a uid exists and the code is not empty: with no uid, "ABC wrong" is
// accepted, while over OLD even "Secret" fails against "secret". A uid keeps at most 39
// characters, so 40 and 45 are both cut to 39.
TEST_F(HeaderScan, UidIsSetUnderTheAccessCodeAndKeptWithinItsField) {
    const std::string long_id(45, 'u');
    const struct {
        const char* uid_before;
        const char* code;
        std::string words;
        std::string reply;
        std::string uid_after;
    } cases[] = {
        {"", "", "", "   Usage - uid <Unique ID> <Password if uid already exists>", ""},
        {"", "", "ABC", "   UID changed to ABC", "ABC"},
        {"", "secret", "ABC wrong", "   UID changed to ABC", "ABC"},
        {"OLD", "secret", "NEW wrong", "   UID not changed.  Requires root password", "OLD"},
        {"OLD", "secret", "NEW", "   UID not changed.  Requires root password", "OLD"},
        {"OLD", "secret", "NEW Secret", "   UID not changed.  Requires root password", "OLD"},
        {"OLD", "secret", "NEW secret", "   UID changed to NEW", "NEW"},
        {"OLD", "", "NEW", "   UID changed to NEW", "NEW"},
        {"", "", long_id, "   UID changed to " + long_id.substr(0, 39), long_id.substr(0, 39)},
        {"", "", std::string(40, 'v'), "   UID changed to " + std::string(39, 'v'), std::string(39, 'v')},
        {"", "", "-s", "   -s search given without search UID", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Both header fields are set afresh, so no case depends on the uid left by the one before.
        std::snprintf(headerA.uid, CODE_SIZE, "%s", c.uid_before);
        std::snprintf(headerA.access_code, CODE_SIZE, "%s", c.code);
        // A UID changed is done with its reply; a refusal's reply is its reason, and the result 0.
        EXPECT_EQ(run(uid_command, c.words), c.reply.find("changed to") != std::string::npos ? 2 : 0);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(std::string(headerA.uid), c.uid_after);
    }
}

// Continuation lines lose their leading blanks and are joined with "; " until a line starting with
// #, the end of the file or the limit. After 90 + 2 + 30 = 122 characters another 30 would pass
// 128, so that line is left out whole. A 38-character line after 90 is still taken, and the 130
// characters that result are cut to 127.
TEST_F(HeaderScan, TitlesJoinTheirContinuationLinesWithinTheirLimit) {
    const std::string thirty(30, 't'), ninety(90, 'n');
    const struct {
        const char* name;
        std::string value;
        std::string following;
        std::string title;
    } cases[] = {
        {"two lines", " " + thirty, "   " + thirty + "\r\n##NEXT=x\r\n", thirty + "; " + thirty},
        {"blank lines skipped", thirty, "\r\n" + thirty + "\r\n#", thirty + "; " + thirty},
        {"ends at end of file", "a", "b\r\nc", "a; b; c"},
        {"the line that would pass 128 ends it", ninety, thirty + "\r\n" + thirty + "\r\nnever\r\n",
         ninety + "; " + thirty},
        {"a long value is cut", std::string(200, 'v'), "", std::string(127, 'v')},
        {"joined text cut to 127", ninety, std::string(38, 'x') + "\r\n",
         (ninety + "; " + std::string(38, 'x')).substr(0, 127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("title.txt");
        // The file holds just what follows the title line; the title's own value is passed
        // separately.
        std::ofstream(file, std::ios::binary) << c.following;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        char title[TITLE_LIMIT + 1] = "";
        // The lower-case name shows that the field is matched in any case.
        EXPECT_EQ(read_title_field(f, "##title", c.value.c_str(), title), 1);
        EXPECT_EQ(std::string(title), c.title);
        std::fclose(f);
    }
    char title[TITLE_LIMIT + 1] = "kept";
    // Another field or a blank value gives 0 before the file is touched, which is why a null file
    // will do, and the title keeps its old text.
    EXPECT_EQ(read_title_field(nullptr, "##OWNER", "x", title), 0);
    EXPECT_EQ(read_title_field(nullptr, "##TITLE", "  ", title), 0);
    EXPECT_STREQ(title, "kept");
}

// The search text may stand anywhere in the value, so ABC finds both abc and xABCy. Files are
// listed by name, not in order of creation, below a first line naming the folder. The binary file
// and the folder called sub.dat add no line.
TEST_F(HeaderScan, UidSearchListsMatchesInAnyCaseAndOpensTheReport) {
    text_header("b.dat", "Second", "##$UID=xABCy\r\n");
    text_header("A.dat", "First\r\n  more", "##OWNER=me\r\n##$UID=abc\r\n");
    text_header("c.dat", "Third", "##$UID=abd\r\n");
    text_header("d.dat", "Fourth", "##$UID=\r\n");  // no value: passed over, the one after the end unread
    native_file_builder(1, 4).numbered_slices(1).write(path("scan/binary.dat"));
    fs::create_directories(path("scan/sub.dat"));
    fs::permissions(path("scan/c.dat"), fs::perms::owner_read);  // read-only files are scanned too

    EXPECT_EQ(scan(uid_command, "-s ABC"), 1);
    EXPECT_EQ(report("uid_scan.txt"),
              path("scan/") + "\r\nA.dat \tabc \tFirst; more\r\nb.dat \txABCy \tSecond\r\n");
    ASSERT_EQ(editor_starts(), 1u);
    EXPECT_EQ(system_requests().back().detail, path("tmp/uid_scan.txt"));
    EXPECT_EQ(services().file_dialogs.at(0).start, "*.*");

    // The second report holds c.dat alone: each scan replaces the report rather than adding to it.
    EXPECT_EQ(scan(uid_command, "-s abd"), 1);
    EXPECT_EQ(report("uid_scan.txt"), path("scan/") + "\r\nc.dat \tabd \tThird\r\n");
}

TEST_F(HeaderScan, FieldSearchReportsValuesAndTitles) {
    text_header("a.dat", "Benzene in CDCl3", "##.OBSERVE NUCLEUS= 13C\r\n");
    text_header("b.dat", "Ethanol", "##.OBSERVE NUCLEUS= 1H\r\n");
    // The field name is quoted because it contains a blank. The value is reported as it stands in
    // the header, leading blank included.
    EXPECT_EQ(scan(hdrsearch_command, "\"##.observe nucleus\" 13c"), 1);
    EXPECT_EQ(report("hdr_scan.txt"), path("scan/") + "\r\na.dat \t 13C \tBenzene in CDCl3\r\n");

    // When the title is itself the field searched, it is printed once, without a third column. The
    // letter e matches the capital in Ethanol too.
    EXPECT_EQ(scan(hdrsearch_command, "\"##TITLE\" e"), 1);
    EXPECT_EQ(report("hdr_scan.txt"), path("scan/") + "\r\na.dat \tBenzene in CDCl3\r\nb.dat \tEthanol\r\n");

    EXPECT_EQ(scan(hdrsearch_command, "##TITLE ethanol"), 1);
    EXPECT_EQ(report("hdr_scan.txt"), path("scan/") + "\r\nb.dat \tEthanol\r\n");
}

TEST_F(HeaderScan, NothingMatchingGivesAnEmptyReportAndNoEditor) {
    native_file_builder(2, 4).numbered_slices(1).write(path("scan/binary.dat"));
    // This file has a matching uid but lacks the ##JCAMP-DXB line, so it is not taken for a native
    // file.
    std::ofstream(path("scan/foreign.txt")) << "##TITLE=not ours\r\n##$UID=abc\r\n";
    // A scan without matches still returns 1; the report then lacks even the folder line.
    EXPECT_EQ(scan(uid_command, "-s abc"), 1);
    EXPECT_EQ(report("uid_scan.txt"), "");
    EXPECT_EQ(editor_starts(), 0u);

    EXPECT_EQ(run(uid_command, "-s abc"), 0) << "dialog cancelled";
}

// A word missing, or one too many: refused with the usage or the word.
TEST_F(HeaderScan, HdrsearchRefusals) {
    // An empty quoted field counts as missing, just like no words at all.
    const struct {
        const char* words;
        const char* reply;
    } cases[] = {
        {"", "   Usage - hdrsearch \"<Search Field>\" <Search Sub-String>"},
        {"\"\" x", "   Usage - hdrsearch \"<Search Field>\" <Search Sub-String>"},
        {"\"##TITLE\"", "   Usage - hdrsearch <Search Field> <Search Sub-String>"},
        {"##OWNER", "   Usage - hdrsearch <Search Field> <Search Sub-String>"},
        {"##OWNER me you", "   hdrsearch: one word too many, \"you\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(run(hdrsearch_command, c.words), 0);
        EXPECT_EQ(services().command_line, c.reply);
    }
    // Every refusal comes before the file dialog would open.
    EXPECT_TRUE(services().file_dialogs.empty());
}

}  // namespace
