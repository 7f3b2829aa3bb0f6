// The base64 coder and the BASE64 command: the published test vectors, line lengths, decoding of
// broken and padded text, the word decoder that leaves its stream right after the text it used,
// and the command's replies and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "data/command_args.h"
#include "data/services.h"
#include "import/base64.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

// A stream over `bytes` (read and written), at its start.
std::FILE* stream_of(const std::string& bytes) {
    // The caller owns the stream and must close it, which also deletes the temporary file. The
    // rewind is needed twice over: it puts reading at byte 0, and C requires a repositioning
    // between writing and reading the same stream.
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Reads from the start wherever the stream stands, and leaves it at its end, so any check of the
// position must come before this call.
std::string contents(std::FILE* f) {
    std::string bytes;
    std::rewind(f);
    // The character is held in an int so that a 0xFF byte stays distinct from EOF; as a char it
    // could end the loop early.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
    return bytes;
}

struct coded {
    int result;
    std::string output;
};

// Mode 0 encodes and 1 decodes. The output is read back before its stream is closed, as closing
// discards the temporary file. It is returned even when the result is 0, so tests can see what a
// failed decoding had already written.
coded code(int mode, const std::string& input) {
    std::FILE* in = stream_of(input);
    std::FILE* out = std::tmpfile();
    const int result = base64_file(mode, in, out);
    coded c{result, contents(out)};
    std::fclose(in);
    std::fclose(out);
    return c;
}

// Gives n bytes starting 3, 10, 17 and wrapping at 256. The step of 7 is odd, so no value repeats
// within 256 bytes.
std::string bytes_0_to(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(i * 7 + 3);
    return s;
}

TEST(Base64, EncodesTheStandardVectorsInLinesOf72) {
    struct Case {
        std::string input, text;
    } cases[] = {
        {"", "\r\n"},
        {"f", "Zg==\r\n"},
        {"fo", "Zm8=\r\n"},
        {"foo", "Zm9v\r\n"},
        {"foob", "Zm9vYg==\r\n"},
        {"fooba", "Zm9vYmE=\r\n"},
        {"foobar", "Zm9vYmFy\r\n"},
        {std::string("\0\xff\xfe", 3), "AP/+\r\n"},
    };
    // Each pair is checked in both directions. The last one covers the ends of the alphabet: bytes
    // 00 FF FE split into the 6-bit values 0, 15, 63, 62, which are A, P, / and +.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const coded e = code(0, c.input);
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.output, c.text);
        const coded d = code(1, c.text);
        EXPECT_EQ(d.result, 1);
        EXPECT_EQ(d.output, c.input);
    }
    // 54 bytes fill one line of 72 characters; one more starts a second line of 4.
    const coded full = code(0, bytes_0_to(54));
    // 54 / 3 = 18 groups of 4 characters make 72, and CR LF makes 74.
    EXPECT_EQ(full.output.size(), 74u);
    EXPECT_EQ(full.output.substr(72), "\r\n");
    const coded more = code(0, bytes_0_to(55));
    // 72 + 2 + 4 + 2 characters. A shorter output must stop the test here, since substr throws
    // when its start lies past the end.
    ASSERT_EQ(more.output.size(), 80u);
    EXPECT_EQ(more.output.substr(72, 2), "\r\n");
    EXPECT_EQ(more.output.substr(78), "\r\n");
    // The 55th byte alone gives two characters and two paddings: the second line starts at 74, so
    // its first "=" is at 76.
    EXPECT_EQ(more.output.find('='), 76u);
    // A large input goes through and back whole.
    std::string big;
    // 100000 is 3 x 33333 + 1, so the text runs over many lines and still ends in a padded group.
    for (int i = 0; i < 100000; ++i) big += static_cast<char>((i * 131) >> 3);
    const coded text = code(0, big);
    EXPECT_EQ(code(1, text.output).output, big);
}

TEST(Base64, DecodesTextHoweverItIsBrokenAndStopsAtPadding) {
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::string bytes;
    } cases[] = {
        {"LF line ends", "Zm9v\nYmFy\n", 1, "foobar"},
        {"CR LF, blanks and tabs", "Zm\r\n9v Ym\tFy\r\n", 1, "foobar"},
        {"control bytes between", std::string("Zm9v\x01\x1fYmFy", 10), 1, "foobar"},
        {"text after padding is not read", "Zg==Zm9v!!", 1, "f"},
        {"one padding character", "Zm8=Zm9v", 1, "fo"},
        {"ends after two characters of a group", "Zm9vYm", 0, "foo"},
        {"ends after three characters", "Zm9vYmF", 0, "foo"},
        {"a character outside the alphabet", "Zm9v*mFy", 0, "foo"},
        {"padding in a group's first places", "Zm9v=mFy", 0, "foo"},
        {"a byte above 126", "Zm9v\xc3mFy", 0, "foo"},
        {"nothing at all", " \r\n", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const coded d = code(1, c.text);
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(d.output, c.bytes);
    }
}

// The word decoder reads no more groups than its words need and leaves the stream right after the
// last character it used, however far its block reads went.
TEST(Base64, WordDecoderLeavesTheStreamAfterItsText) {
    // Twelve bytes (three words) are four groups; the text goes on beyond them.
    const std::string words = "AAECAwQFBgcICQoL";
    // The tail starts with a character outside the alphabet but ends in letters that are valid
    // base64.
    const std::string tail = "</values>\nnext line\n" + std::string(400, 'x');
    struct Case {
        const char* name;
        std::string text;
        long after;  // where the stream must stand
    } cases[] = {
        {"text, then the closing tag", words + tail, 16},
        {"text broken over lines", "AAECAwQF\r\nBgcICQoL" + tail, 18},
        {"padding ends it early", "AAECAw==" + tail, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* in = stream_of(c.text);
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(base64_decode_words(3, in, out), 1);
        // 16 is four groups, 18 adds the CR LF between them, and 8 is two groups, the second
        // padded.
        EXPECT_EQ(std::ftell(in), c.after);
        std::fclose(in);
        const std::string bytes = contents(out);
        std::fclose(out);
        // The name is wrapped in a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(c.name) != "padding ends it early") {
            // The escapes are octal, so \10 to \13 are the bytes 8 to 11; the explicit length
            // keeps the leading NUL.
            EXPECT_EQ(bytes, std::string("\0\1\2\3\4\5\6\7\10\11\12\13", 12));
        } else {
            EXPECT_EQ(bytes, std::string("\0\1\2\3", 4));
        }
    }
    // Text that stops inside a group fails.
    std::FILE* in = stream_of("AAECAwQ");
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(base64_decode_words(3, in, out), 0);
    std::fclose(in);
    std::fclose(out);
}

class Base64Command : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        services().reset();
    }
    // The words are kept in a member because the tokens are set from a writable buffer, which must
    // outlive this function's argument. The outcome is kept too, for checks beyond the returned
    // result.
    int run(const std::string& words) {
        line_ = words;
        set_command_tokens(line_.data());
        last_ = do_base64(nullptr, "BASE64");
        return last_.result();
    }
    std::string line_;
    outcome last_;
};

TEST_F(Base64Command, RepliesToMissingAndWrongWords) {
    // PATH_SIZE letters leave no room for a terminating NUL in an array of that size.
    const std::string too_long(PATH_SIZE, 'n');
    struct Case {
        std::string words;
        const char* reply;
    } cases[] = {
        {"", "  Usage: base64 [ -e / -d ] < File_In > < File_Out >"},
        {"-x a b", "  Invalid option use -e (encode) or -d (decode)"},
        {"-e", "  Usage: base64  [ -e / -d ] < File_In > < File_Out >"},
        {"-D in", "  Usage: base64  [ -e / -d ] < File_In > < File_Out >"},
        {"-e " + too_long + " out", "  File_In name too long."},
        {"-e in " + too_long, "  File_Out name too long."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Cleared for each case, so that the whole-text comparison below sees this case's reply
        // alone.
        services().command_line.clear();
        EXPECT_EQ(run(c.words), 0);
        EXPECT_EQ(last_.end(), ending::refused);
        EXPECT_EQ(services().command_line, c.reply);
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(Base64Command, CodesFilesBothWaysInAnyCaseOfTheOption) {
    write_file_bytes(path("in.bin"), "foobar");
    EXPECT_EQ(run("-E " + path("in.bin") + " " + path("text.b64")), 1);
    EXPECT_EQ(read_file_bytes(path("text.b64")), "Zm9vYmFy\r\n");
    EXPECT_EQ(run("-d\r\n" + path("text.b64") + "\n" + path("out.bin")), 1);
    EXPECT_EQ(read_file_bytes(path("out.bin")), "foobar");
    EXPECT_TRUE(services().boxes.empty());
}

// A refused coding says why and leaves an existing output as it was.
TEST_F(Base64Command, RefusesWithAReasonAndKeepsTheOldOutput) {
    // One whole group and two characters over: decoding fails only after "foo" could have been
    // written, which is what puts the old output at risk. For the encoding case below it is just a
    // readable input.
    write_file_bytes(path("broken.b64"), "Zm9vYm");
    write_file_bytes(path("out.bin"), "old");
    struct Case {
        std::string words;
        const char* says;
    } cases[] = {
        {"-d " + path("broken.b64") + " " + path("out.bin"), "ends inside a group of four characters"},
        {"-e " + path("missing") + " " + path("out.bin"), "Could not open file:"},
        {"-e " + path("broken.b64") + " " + path("no/such/folder/out"), "for writing!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(run(c.words), 0);
        // The shell shows the reason in its box.
        EXPECT_EQ(last_.how(), told_by::box);
        EXPECT_NE(last_.text().find(c.says), std::string::npos) << last_.text();
        EXPECT_EQ(read_file_bytes(path("out.bin")), "old");
    }
    // The refused output path must not have had its folders created.
    EXPECT_FALSE(std::filesystem::exists(path("no")));
}

}  // namespace
