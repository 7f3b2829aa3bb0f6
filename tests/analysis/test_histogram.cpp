// The histogram: buckets from high to low ppm, the template's Include and Eliminate regions, the
// normalisation to 10000, the output file and the template's failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
// GCC 12 with the sanitizers warns, inside the library's own regex compiler, of a function object
// it may copy unset (-Wmaybe-uninitialized): a false alarm of the library, not of this test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>
#include <vector>

#include "analysis/histogram.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

struct line {
    double ppm, value;
};

class HistogramTest : public ::testing::Test {
   protected:
    // 2048 points from 17 to -7 ppm, all 1.0: 0 ppm at 100 MHz (point_to_ppm: Hz over SF less the
    // offset of 500 Hz).
    void SetUp() override {
        reset_histogram_state();
        data.assign(2048, fcomplex(1.0f, 0));
        headerA.points[0] = 2048;
        // 100.0005 MHz less the 500 Hz offset leaves 100 MHz, so the edges come out round: (1200 +
        // 500) / 100 = 17 ppm and (-1200 + 500) / 100 = -7 ppm.
        headerA.frequency[0] = 100.0005f;
        headerA.sweep_width[0] = 2400.0f;
        headerA.offset[0] = 500.0f;
        // The record only borrows the fixture's buffer, so data must not be reallocated while a
        // command can still run.
        show.cvNMRdata = data.data();
        dir = ::testing::TempDir() + "kavo_histogram_" + std::to_string(getpid()) + "/";
        mkdir(dir.c_str(), 0755);
        out = dir + "out.txt";
        std::remove(out.c_str());
        set_no_overwrite(0);
    }
    void TearDown() override {
        reset_histogram_state();
        set_no_overwrite(0);
        show = show_record{};
        headerA = cdff_header{};
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir + name;
        // The old file goes first: a read-only one left by an earlier run could not be opened for
        // writing, while removing it needs only rights on the directory.
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Takes the words by value: the token setter needs a writable buffer, which here lasts until
    // the command returns.
    static int command(std::string words) {
        services().command_line.clear();
        set_command_tokens(words.data());
        return do_histogram(nullptr, "HI");
    }
    // The output's lines, each checked against the written form.
    std::vector<line> lines() {
        std::vector<line> result;
        const std::string text = read(out);
        static const std::regex form(R"( *-?\d+\.\d{8}\t *-?\d+\.\d{8}\r\n)");
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos);
            // Without this exit npos + 2 would wrap round to 1 and the loop would start over
            // without end.
            if (end == std::string::npos) break;
            const std::string one = text.substr(at, end + 2 - at);
            EXPECT_TRUE(std::regex_match(one, form)) << one;
            line l{};
            std::sscanf(one.c_str(), "%lf\t%lf", &l.ppm, &l.value);
            result.push_back(l);
            at = end + 2;
        }
        return result;
    }
    std::vector<fcomplex> data;
    std::string dir, out;
};

TEST_F(HistogramTest, WithoutTemplateTheBucketsRunDownwardAndSumTo10000) {
    // A point is 24 / 2048 = 0.0117 ppm, so these 60 points span about 0.7 ppm. More than 500
    // buckets over 24 ppm average under 0.048 ppm each, so some 14 of them fall here, hence the
    // bound of 10 below.
    for (int i = 700; i < 760; ++i) data[i] = fcomplex(-3.0f, 0);  // buckets with negative sums
    // No output name is on the line, so the command asks for one and gets this queued answer.
    services().file_dialog_answers.push_back({out, 0});
    EXPECT_EQ(command(""), 1);
    EXPECT_EQ(services().command_line, "");
    const std::vector<line> l = lines();
    ASSERT_GT(l.size(), 500u);
    EXPECT_NEAR(l.front().ppm, 17.0, 1e-6);
    double sum = 0;
    int zeroed = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i) {
            EXPECT_LT(l[i].ppm, l[i - 1].ppm);
        }
        EXPECT_GE(l[i].value, 0) << "a bucket with a negative sum counts as 0";
        if (l[i].value == 0) ++zeroed;
        sum += l[i].value;
    }
    EXPECT_GT(zeroed, 10);
    // The zeros are part of this total, so negative sums are clipped before scaling; clipping
    // afterwards would push the total above 10000.
    EXPECT_NEAR(sum, 10000, 1e-4);
    EXPECT_EQ(get_histogram_list(), nullptr) << "both lists exist only during the command";
}

TEST_F(HistogramTest, IncludeAndEliminateKeepOnlyBucketsStartingInside) {
    // The Eliminate pair in either order names one region.
    for (const char* eliminate : {"Eliminate 5.5 4.5", "ELIMINATE=4.5,5.5"}) {
        SCOPED_TRACE(eliminate);
        // Keywords match in either case, a pair may be written with blanks or with = and a comma,
        // and the unknown last keyword must not make the template fail.
        const std::string t =
            file("t.txt", std::string("Histogram_Template\r\nDescriptor_Size 0.1\r\nInclude 10 0\r\n") +
                              eliminate + "\r\nSomethingElse 1\r\n");
        EXPECT_EQ(command(t + " " + out), 1);
        const std::vector<line> l = lines();
        ASSERT_FALSE(l.empty());
        // These flags look for buckets within 0.2 ppm outside each edge, so a region cut too wide
        // fails as well as one cut too narrow.
        bool below = false, above = false;
        double sum = 0;
        for (const line& b : l) {
            EXPECT_TRUE(b.ppm > 0 && b.ppm < 10) << b.ppm;
            EXPECT_FALSE(b.ppm >= 4.5 && b.ppm <= 5.5) << b.ppm;
            if (b.ppm < 4.5 && b.ppm > 4.3) below = true;
            if (b.ppm > 5.5 && b.ppm < 5.7) above = true;
            sum += b.value;
        }
        EXPECT_TRUE(below && above);
        // 0.1 ppm is 8.5 points, so buckets of 8 or 9 whole points would step by 0.094 or 0.105
        // ppm; the tolerance covers both.
        EXPECT_NEAR(l[0].ppm - l[1].ppm, 0.1, 0.02) << "the template's width";
        EXPECT_NEAR(sum, 10000, 1e-4);
    }
}

TEST_F(HistogramTest, TemplateFailuresWarnAndReply) {
    struct failure_case {
        const char* text;
        const char* box;  // before the file name
    };
    // A second line is required, but it need not be the width: Eliminate or Include there gets as
    // far as its own values. A width of 0 or below is refused like an absent one.
    const failure_case cases[] = {
        {"", "Could not read first line in file \n"},
        {"Histogram_Templat\r\nDescriptor_Size 0.1\r\n", "Invalid first line in file \n"},
        {"Histogram_Template\r\n", "Invalid second line in file \n"},
        {"Histogram_Template\r\nDescriptor_Size\r\n", "Invalid Descriptor_Size in file \n"},
        {"Histogram_Template\r\nDescriptor_Size 0\r\n", "Invalid Descriptor_Size in file \n"},
        {"Histogram_Template\r\nDescriptor_Size -0.5\r\n", "Invalid Descriptor_Size in file \n"},
        {"Histogram_Template\r\nEliminate\r\n", "Invalid Eliminate start value in file \n"},
        {"Histogram_Template\r\nEliminate 5\r\n", "Invalid Eliminate end value in file \n"},
        {"Histogram_Template\r\nInclude\r\n", "Invalid Include start value in file \n"},
        {"Histogram_Template\r\nInclude 10\r\n", "Invalid Include end value in file \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        services().boxes.clear();
        const std::string t = file("bad.txt", c.text);
        EXPECT_EQ(command(t + " " + out), 0);
        // The reply is the same for each of these faults; only the box tells them apart.
        EXPECT_EQ(services().command_line, "  Error - Could not read histogram template file");
        ASSERT_EQ(services().box_texts().size(), 1u);
        EXPECT_EQ(services().box_texts()[0], c.box + t);
        EXPECT_FALSE(std::ifstream(out).good()) << "nothing is written";
    }
    services().boxes.clear();
    EXPECT_EQ(command(dir + "missing.txt"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not open file\n" + dir + "missing.txt"});
}

TEST_F(HistogramTest, AReadOnlyTemplateIsRead) {
    const std::string t = file("ro.txt", "Histogram_Template\r\nDescriptor_Size 0.2\r\n");
    // With write permission gone, the template has to be opened for reading alone.
    chmod(t.c_str(), 0444);
    EXPECT_EQ(command(t + " " + out), 1);
    EXPECT_NEAR(lines()[0].ppm - lines()[1].ppm, 0.2, 0.02);
    EXPECT_NEAR(get_descriptor_size(), 0.2, 1e-12) << "the width is kept for the next run";
}

TEST_F(HistogramTest, AllZeroSpectrumCannotBeNormalized) {
    // Assigning the same count reuses the buffer, so show.cvNMRdata still points at it. No factor
    // can scale a total of 0 to 10000, and the command stops before asking for an output name.
    data.assign(data.size(), fcomplex(0, 0));
    EXPECT_EQ(command(""), 0);
    EXPECT_EQ(services().command_line, "  Error - Could not normalize the histogram list");
    EXPECT_TRUE(services().file_dialogs.empty());
}

TEST_F(HistogramTest, ExistingOutputIsKeptWhenOverwritingIsForbidden) {
    std::ofstream(out) << "keep";
    set_no_overwrite(1);
    const std::string t = file("t.txt", "Histogram_Template\r\nDescriptor_Size 0.1\r\n");
    EXPECT_EQ(command(t + " " + out), 0);
    EXPECT_EQ(services().command_line, "  Error - Could not save the histogram file");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"System configured to prevent Overwriting of existing files."});
    EXPECT_EQ(read(out), "keep");
    set_no_overwrite(0);
    // The same line succeeds with only the flag changed, so it was the flag and not the template
    // that stopped the first run.
    EXPECT_EQ(command(t + " " + out), 1);
    EXPECT_NE(read(out), "keep");
}

}  // namespace
