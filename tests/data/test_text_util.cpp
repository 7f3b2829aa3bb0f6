/*
 * Holds the text helpers to exact results: reading lines from a stream or handle, splitting keys
 * and first lines, trimming, searching, writing and asking. Most tests run a table of cases, with
 * SCOPED_TRACE naming the one that fails. For the line readers, stream_of turns bytes into a
 * stream and all_lines or all_block_lines drains it, so one table can judge the plain and the
 * block reader alike. Message boxes are recorded by shared services, which have to be reset before
 * a test counts them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory.h"
#include "data/services.h"
#include "data/text_line_letters.h"
#include "data/text_util.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::services;

namespace {

// A stream that reads the given bytes, NULs included.
FILE* stream_of(const std::string& bytes) {
    // C demands a repositioning between writing and reading one stream, so the rewind is needed
    // for more than the start position. The caller closes the stream, which also removes the
    // temporary file.
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

using line_reader = char* (*)(char*, int, FILE*);

// Every line the reader gives until it returns null (at most 50, so a reader that never ends
// fails instead of hanging).
std::vector<std::string> all_lines(line_reader reader, const std::string& bytes, int n) {
    FILE* f = stream_of(bytes);
    std::vector<std::string> lines;
    // Room for n bytes and the closing zero, but at least 12: an empty line reads as ";blank
    // line", which takes 11 characters and a zero even when n is 4.
    std::vector<char> buffer(std::max(n + 1, 12));
    while (lines.size() < 50) {
        char* line = reader(buffer.data(), n, f);
        if (!line) break;
        EXPECT_EQ(line, buffer.data());
        lines.emplace_back(line);
    }
    std::fclose(f);
    return lines;
}

// Every line a block reader with blocks of `block_size` gives, as all_lines does.
std::vector<std::string> all_block_lines(const std::string& bytes, int n, size_t block_size) {
    FILE* f = stream_of(bytes);
    std::vector<std::string> lines;
    std::vector<char> buffer(std::max(n + 1, 12));
    {
        // The inner block ends the reader before fclose, because a reader that ends gives what it
        // read ahead back to the stream, which must still be open then.
        block_line_reader reader(f, block_size);
        while (lines.size() < 50) {
            const int stored = reader.read(buffer.data(), n);
            if (stored < 0) break;
            lines.emplace_back(buffer.data());
            // The count is that of the line's own bytes, so a blank line reports 0 although the
            // buffer then holds 11 characters. A negative count marks the end.
            EXPECT_EQ(stored, lines.back() == ";blank line" ? 0 : static_cast<int>(lines.back().size()));
        }
    }
    std::fclose(f);
    return lines;
}

struct line_case {
    const char* name;
    std::string bytes;
    int n;
    std::vector<std::string> lines;
};

const std::string BLANK = ";blank line";

}  // namespace

TEST(ReadFileLine, SplitsLinesAsTheTextFilesOfEverySystemEndThem) {
    // The limit cases turn on what follows a full piece. With n of 4, "abcd\nef" gives "abcd" and
    // "ef": the line end straight after the fourth byte goes with the piece. In "abcd\x01\ne" a
    // dropped byte stands there instead, so the line end is left for the next read, which gives a
    // blank line. An n of 0 still takes one byte a call, or a caller's loop would not end.
    const line_case cases[] = {
        {"cr lf, lf cr and no final end", "abc\r\ndef\n\rghi", 80, {"abc", "def", "ghi"}},
        {"empty line", "a\n\nb\n", 80, {"a", BLANK, "b"}},
        {"cr cr is two ends", "a\r\rb", 80, {"a", BLANK, "b"}},
        {"lf lf cr is two ends", "a\n\n\rb", 80, {"a", BLANK, "b"}},
        {"cr at end of file", "a\r", 80, {"a"}},
        {"control-only line", "\x01\x02\nz", 80, {BLANK, "z"}},
        {"control-only last line is no line", "a\n\x01\x02", 80, {"a"}},
        {"tab kept, 127 and above dropped",
         "a\tb\xc8"
         "c\xff"
         "d\x7f\n",
         80,
         {"a\tbcd"}},
        {"byte 255 does not end the file", "\xff\xff\nx", 80, {BLANK, "x"}},
        {"run of NULs is one line end", std::string("ab\0\0\0cd", 7), 80, {"ab", "cd"}},
        {"NUL run limited by n", std::string("ab\0\0\0\0cd", 8), 4, {"ab", BLANK, "cd"}},
        {"empty file", "", 80, {}},
        {"over-long line in pieces, nothing lost", "0123456789", 4, {"0123", "4567", "89"}},
        {"over-long line ended by cr lf", "0123456789\r\nx", 4, {"0123", "4567", "89", "x"}},
        {"line of exactly n", "abcd\nef", 4, {"abcd", "ef"}},
        {"dropped byte at the cut", "abcd\x01\ne", 4, {"abcd", BLANK, "e"}},
        {"n of 0 still moves on", "ab", 0, {"a", "b"}},
        {"bytes dropped inside long runs",
         "0123456\x01"
         "789abcdef\tghijklmnop\x7fqrstuvw\xc8xyz\r\nnext line of text\r\n",
         80,
         {"0123456789abcdef\tghijklmnopqrstuvwxyz", "next line of text"}},
        {"long line in pieces", "abcdefghijklmnopqrstuvwxy\n", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}},
    };
    // The block reader gives the same lines, whatever its blocks cut through (a line end of two
    // bytes, a run of NULs, a piece).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all_lines(read_file_line, c.bytes, c.n), c.lines);
        // Small blocks put the cuts in awkward places: blocks of 2 split "abc\r\ndef" between the
        // cr and the lf, which must still count as one end. The block of 65536 holds each case
        // whole.
        for (const size_t block : {1, 2, 3, 7, 65536}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(all_block_lines(c.bytes, c.n, block), c.lines);
        }
    }
}

// The reader of macro lines keeps the bytes 128 to 255 (a UTF-8 path's letters) and still drops the
// control bytes and 127; it splits and cuts lines as the plain reader does.
TEST(ReadFileLine, WithLettersKeepsTheBytesAbove127) {
    // The limit counts bytes, not letters: with n of 3, "ab" and the first byte of a two-byte
    // letter fill a piece, and the second byte opens the next. That byte is written in octal
    // because a hex escape would run on into the c and d behind it.
    const line_case cases[] = {
        {"UTF-8 letters kept",
         "IM /d\xc3\xa9j\xc3\xa0/M\xc3\xbcller/fid,\r\nFT,",
         80,
         {"IM /d\xc3\xa9j\xc3\xa0/M\xc3\xbcller/fid,", "FT,"}},
        {"control bytes and 127 dropped", "a\x01\tb\x7f\xff\n", 80, {"a\tb\xff"}},
        {"byte 255 does not end the file", "\xff\xff\nx", 80, {"\xff\xff", "x"}},
        {"a letter's bytes count toward the cut",
         "ab\xc3\251cd",  // "abécd"
         3,
         {"ab\xc3", "\251cd"}},
        {"empty line", "a\n\nb", 80, {"a", BLANK, "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all_lines(read_file_line_with_letters, c.bytes, c.n), c.lines);
    }
    char buffer[16];
    EXPECT_EQ(read_file_line_with_letters(buffer, 15, nullptr), nullptr);
}

TEST(ReadFileLine, NullStreamGivesNull) {
    char buffer[16];
    EXPECT_EQ(read_file_line(buffer, 15, nullptr), nullptr);
    EXPECT_EQ(block_line_reader(nullptr).read(buffer, 15), -1);
    EXPECT_EQ(read_line_skip_empty(buffer, 15, nullptr), nullptr);
}

TEST(ReadFileLine, LeavesTheStreamAtTheNextLineForOtherReaders) {
    FILE* f = stream_of("key\r\nrest");
    char buffer[16];
    ASSERT_NE(read_file_line(buffer, 15, f), nullptr);
    char tail[8] = {};
    EXPECT_EQ(std::fread(tail, 1, 7, f), 4u);
    EXPECT_STREQ(tail, "rest");
    std::fclose(f);
    // A block reader gives back what it read ahead when it ends.
    f = stream_of("key\r\nrest");
    // The unnamed reader ends with this statement, so its read-ahead is back in the stream before
    // fread looks.
    block_line_reader(f).read(buffer, 15);
    std::memset(tail, 0, sizeof tail);
    EXPECT_EQ(std::fread(tail, 1, 7, f), 4u);
    EXPECT_STREQ(tail, "rest");
    std::fclose(f);
}

TEST(ReadFileLine, ABlockReaderShowsTheBytesAheadAndGoesOnAfterThosePassed) {
    // Blocks of four bytes: "ab\r\n", "cdef", "gh\ni", "j". What is ahead is followed by a zero
    // even where a longer block stood before.
    FILE* f = stream_of("ab\r\ncdefgh\nij");
    char buffer[16];
    {
        block_line_reader reader(f, 4);
        std::string_view ahead = reader.ahead();
        EXPECT_EQ(ahead, "ab\r\n");
        reader.pass(4);
        ahead = reader.ahead();
        EXPECT_EQ(ahead, "cdef");
        EXPECT_EQ(ahead.data()[ahead.size()], '\0');
        // Passing "cd" leaves "ef" in the block. The read joins it with "gh" from the next block
        // and takes the lf too, so "i" is what remains ahead.
        reader.pass(2);
        EXPECT_EQ(reader.read(buffer, 15), 4);
        EXPECT_STREQ(buffer, "efgh");
        ahead = reader.ahead();
        EXPECT_EQ(ahead, "i");
        reader.pass(1);
        ahead = reader.ahead();
        EXPECT_EQ(ahead, "j");
        EXPECT_EQ(ahead.data()[1], '\0');
        reader.pass(1);
        EXPECT_TRUE(reader.ahead().empty());
        EXPECT_EQ(reader.read(buffer, 15), -1);
    }
    std::fclose(f);
    // What was passed is not given back to the stream.
    f = stream_of("key\r\nrest");
    {
        block_line_reader reader(f);
        EXPECT_EQ(reader.ahead(), "key\r\nrest");
        reader.pass(5);
    }
    char tail[8] = {};
    EXPECT_EQ(std::fread(tail, 1, 7, f), 4u);
    EXPECT_STREQ(tail, "rest");
    std::fclose(f);
    EXPECT_TRUE(block_line_reader(nullptr).ahead().empty());
}

TEST(ReadLineSkipEmpty, PassesOverEmptyLines) {
    // Empty lines are passed over after a line, not before one: "\n\nx" gives a blank for the
    // first end and skips the second. A text of n - 1 bytes or more skips nothing: with n of 4,
    // "abc" is 3 long, so the empty line after it is read as a blank.
    const line_case cases[] = {
        {"empty lines skipped", std::string("a\r\n\r\n\n\0b\n\nc", 11), 80, {"a", "b", "c"}},
        {"leading empty line still reads blank", "\n\nx", 80, {BLANK, "x"}},
        {"a piece of n - 1 or more skips nothing", "abc\n\nd", 4, {"abc", BLANK, "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all_lines(read_line_skip_empty, c.bytes, c.n), c.lines);
    }
}

class ReadHandleLine : public kavo_test::TempDirTest {};

TEST_F(ReadHandleLine, ReadsLinesThroughAFileHandle) {
    // Unlike read_file_line, this reader gives an empty text for an empty line and drops tabs. It
    // passes over a run of line ends after a text, but they count against n: with n of 4, "ab" and
    // four ends are too many, so the ends left over read as one empty text. A last piece shorter
    // than n is lost if no line end follows it.
    const line_case cases[] = {
        {"line ends passed over", "ab\r\n\r\ncd\n", 80, {"ab", "cd"}},
        {"last line without end is lost at end of file", "ab\ncd", 80, {"ab"}},
        {"tab dropped, empty text for empty line", "\na\tb\n", 80, {"", "ab"}},
        {"pieces of n, the line end then reads empty", "abcdef\n", 3, {"abc", "def", ""}},
        {"line ends counted against n", "ab\n\n\n\ncd\n", 4, {"ab", "", "cd"}},
        {"n of 0 still moves on", "ab", 0, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo_test::write_file_bytes(path("h.txt"), c.bytes);
        FILE* f = std::fopen(path("h.txt").c_str(), "rb");
        std::vector<std::string> lines;
        char buffer[100];
        while (lines.size() < 20 && read_handle_line(buffer, c.n, fileno(f))) lines.emplace_back(buffer);
        std::fclose(f);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ReadKeyAndRest, SplitsTheFirstWordFromTheUntouchedRest) {
    // Separators before the key are skipped and just one after it is taken, so the rest of "
    // NAME= two  words " keeps its leading and double blanks. An empty line arrives as ";blank
    // line" and is split like other text, which gives the key ";blank".
    struct {
        const char* line;
        int result;
        const char* key;
        const char* rest;
    } cases[] = {
        {"  NAME= two  words \n", 1, "NAME", " two  words "},
        {"NAME\n", 1, "NAME", ""},
        {"= =\n", 0, "", ""},
        {"\n", 1, ";blank", "line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FILE* f = stream_of(c.line);
        char buffer[81], key[81], rest[81];
        EXPECT_EQ(read_key_and_rest(f, 80, " =", buffer, key, rest), c.result);
        EXPECT_STREQ(key, c.key);
        EXPECT_STREQ(rest, c.rest);
        // A line of separators and the end of the file both give 0, so the result alone does not
        // tell them apart.
        EXPECT_EQ(read_key_and_rest(f, 80, " =", buffer, key, rest), 0);  // end of file
        std::fclose(f);
    }
}

TEST(SplitFirstLine, TakesOneLineAndKeepsTheRest) {
    // Line ends differ here from the stream readers: cr lf is one end, but of lf cr the cr stays
    // in the rest. An empty first line comes back as one blank. A line longer than n is cut and
    // the rest comes back empty, while one of exactly n, as "abc\nxy" with n of 3, keeps its rest.
    struct {
        const char* text;
        int n;
        bool returned;
        const char* line;
        const char* rest;
    } cases[] = {
        {"\r\nabc", 80, true, " ", "abc"},
        {"ab\r\ncd\r\nef", 80, true, "ab", "cd\r\nef"},
        {"ab\n\rcd", 80, true, "ab", "\rcd"},
        {"abc", 80, true, "abc", ""},
        {"abcdef\nxy", 3, true, "abc", ""},
        {"abc\nxy", 3, true, "abc", "xy"},
        {"", 80, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char line[81] = "junk", rest[81] = "junk";
        char* r = split_first_line(c.text, line, rest, c.n);
        EXPECT_EQ(r != nullptr, c.returned);
        EXPECT_STREQ(line, c.line);
        EXPECT_STREQ(rest, c.rest);
    }
    char line[8];
    EXPECT_EQ(split_first_line(nullptr, line, line, 7), nullptr);
}

// The rest is written over the text being read, so the split has to cope with source and target
// being one array. The text shrinks to "two\nthree", then "three", then nothing, at which null
// ends the loop. The limit of 10 stops a walk that makes no progress.
TEST(SplitFirstLine, WalksATextWhoseRestIsTheTextItself) {
    char text[64] = "one\r\ntwo\nthree";
    char line[64];
    std::vector<std::string> lines;
    while (lines.size() < 10 && split_first_line(text, line, text, 63)) lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

class RemoveLeadingSpaces : public ::testing::Test {
   protected:
    void SetUp() override { services().reset(); }
    // A countdown left running could make an allocation in a later test fail.
    void TearDown() override { set_alloc_failure_countdown(0); }
};

TEST_F(RemoveLeadingSpaces, RemovesBlanksOnly) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"   x", "x"}, {"   ", ""}, {"x  y ", "x  y "}, {"\t x", "\t x"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        char text[16];
        std::strcpy(text, c.in);
        remove_leading_spaces(text);
        EXPECT_STREQ(text, c.out);
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(RemoveLeadingSpaces, ReportsItsLimits) {
    // Both counts stop at 2048. Exactly 2048 blanks are all removed, yet the limit is reported,
    // since reaching it is enough; of 2050, two stay. The text behind the blanks is cut at 2048,
    // so 3000 characters lose 952, while 2047 raise no box.
    struct {
        const char* name;
        size_t blanks;
        size_t rest;
        size_t kept_blanks;
        size_t kept_rest;
        std::vector<std::string> boxes;
    } cases[] = {
        {"2048 blanks", 2048, 1, 0, 1, {"i reached limit in remove_leading_spaces() "}},
        {"2050 blanks", 2050, 1, 2, 1, {"i reached limit in remove_leading_spaces() "}},
        {"long rest", 3, 3000, 0, 2048, {"k reached limit in remove_leading_spaces() "}},
        {"rest of 2047", 1, 2047, 0, 2047, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        std::string text = std::string(c.blanks, ' ') + std::string(c.rest, 'x');
        remove_leading_spaces(text.data());
        // The text is shortened in place while the string object keeps its old size, so the
        // comparison goes through c_str() and ends at the zero.
        EXPECT_EQ(std::string(text.c_str()), std::string(c.kept_blanks, ' ') + std::string(c.kept_rest, 'x'));
        EXPECT_EQ(services().box_texts(), c.boxes);
    }
}

TEST_F(RemoveLeadingSpaces, ShortMemoryLeavesTheTextAndSaysSo) {
    char text[] = "  x";
    set_alloc_failure_countdown(1);
    remove_leading_spaces(text);
    EXPECT_STREQ(text, "  x");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"memory allocation failure in remove_leading_spaces() "});
}

TEST(TextTrimming, InPlaceFilters) {
    // trim_trailing_spaces leaves the first character alone, so three blanks shrink to one and not
    // to an empty text. The keep_printable input is written in pieces because \x7f followed by c
    // would be read as one longer hex escape.
    struct {
        void (*filter)(char*);
        const char* in;
        const char* out;
    } cases[] = {
        {trim_trailing_spaces, "ab  ", "ab"},
        {trim_trailing_spaces, " a b", " a b"},
        {trim_trailing_spaces, "   ", " "},
        {trim_trailing_spaces, "", ""},
        {keep_printable,
         "a\tb\x7f"
         "c\x80\x1f~ ",
         "abc~ "},
        {backslash_to_slash, "C:\\a\\b/c", "C:/a/b/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        char text[32];
        std::strcpy(text, c.in);
        c.filter(text);
        EXPECT_STREQ(text, c.out);
    }
}

TEST(TextTrimming, StripQuotesReturnsTheSharedResultText) {
    // The result lives in one shared buffer, so a further call writes over it, and a caller that
    // needs the text longer must copy it.
    char* r = strip_quotes("'\"/data/my file.nmr\"'");
    EXPECT_EQ(r, result_text_buffer);
    EXPECT_STREQ(r, "/data/my file.nmr");
    const std::string huge(5000, 'a');
    EXPECT_EQ(std::strlen(strip_quotes(huge.c_str())), size_t(RESULT_TEXT_SIZE - 1));
}

TEST(TextTrimming, SpreadTextStopsAt255Characters) {
    char text[256] = "ab";
    spread_text(text, 2);
    EXPECT_STREQ(text, "  a  b");
    // With one blank before each character, 200 would grow to 400. The spreading has to stop at
    // 255, the most a 256-byte array holds with its zero.
    std::memset(text, 'x', 200);
    text[200] = '\0';
    spread_text(text, 1);
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(std::string(text, 4), " x x");
}

TEST(ContainsNocase, FindsTheNeedleRegardlessOfCase) {
    // An empty needle is not found, unlike with strstr. "abd" in "abcabd" needs the search to
    // start again after the part match "ab".
    struct {
        const char* needle;
        const char* text;
        int found;
    } cases[] = {
        {"ABC", "xxabcxx", 1}, {"abc", "ABC", 1},    {"", "abc", 0},        {"abc", "", 0},
        {"abcd", "abc", 0},    {"abd", "abcabd", 1}, {"xyz", "xxabcxx", 0}, {"c", "abc", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.needle) + " in " + c.text);
        EXPECT_EQ(contains_nocase(c.needle, c.text), c.found);
    }
}

class WriteText : public kavo_test::TempDirTest {};

TEST_F(WriteText, KeepsLineEndsAndPrintableBytesOnly) {
    // Binary mode keeps the platform from changing line ends, and closing before the read back
    // flushes the bytes to the file.
    FILE* f = std::fopen(path("out.txt").c_str(), "wb");
    EXPECT_EQ(write_text(f,
                         "##TITLE= a\tb\x7f\xc8"
                         "c\r\n"),
              1);
    std::fclose(f);
    EXPECT_EQ(kavo_test::read_file_bytes(path("out.txt")), "##TITLE= abc\r\n");
}

TEST_F(WriteText, ReportsAStreamThatCannotBeWritten) {
    kavo_test::write_file_bytes(path("ro.txt"), "");
    FILE* f = std::fopen(path("ro.txt").c_str(), "rb");
    EXPECT_EQ(write_text(f, "abc"), 0);
    std::fclose(f);
    EXPECT_EQ(write_text(nullptr, "abc"), 0);
}

TEST(AskYesNo, AsksWithTheQuestionIconAndYesNoButtons) {
    services().reset();
    services().answers.push_back(ID_NO);
    EXPECT_EQ(ask_yes_no(nullptr, "Kavo", "Overwrite?"), ID_NO);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Overwrite?");
    EXPECT_EQ(services().boxes[0].caption, "Kavo");
    EXPECT_EQ(services().boxes[0].style, unsigned(MB_YES_NO | MB_ICON_QUESTION));
}
