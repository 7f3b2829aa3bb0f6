// A count that describes less than its file holds: the set is kept as the count says, and one
// line names the count and what the file holds, as the native reader names a file that holds
// more than its points. The real sets of the shared test data, whose counts describe their files
// (a Bruker row's last 1,024-byte block allowed), import without such a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/delta_file_builder.h"
#include "test_bruker_fixture.h"
#include "test_bytes_fixture.h"

namespace fs = std::filesystem;
using kavo_test::file_text;
using kavo_test::services;
using kavo_test::with_value;

namespace {

// The line's ending: a file holding more than its counts, whichever form names it.
bool names_more(const std::string& box) {
    return box.find("; they are not read.") != std::string::npos ||
           box.find(" more are not read.") != std::string::npos;
}

class CountAgainstFile : public kavo_test::BinaryImportTest {
   protected:
    void copy_real(const std::string& from, const std::string& to) {
        fs::remove_all(path(to));
        fs::create_directories(fs::path(path(to)).parent_path());
        fs::copy(kavo_test::testdata_dir() / from, path(to), fs::copy_options::recursive);
    }
    // Imports `input`: kept (any code but 0), with exactly one line that names the file's bytes
    // or rows beyond the counts, and that line holds every one of `named`.
    void expect_more_named(const std::string& input, const std::vector<std::string>& named,
                           const char* keyword = "") {
        services().reset();
        EXPECT_NE(import(input, keyword), 0) << message;
        std::vector<std::string> lines;
        for (const std::string& box : services().box_texts())
            if (names_more(box)) lines.push_back(box);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(services().box_texts());
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line: " << lines[0];
        for (const std::string& part : named) EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
    }
};

// The real sets with one count made smaller than what their files hold.
TEST_F(CountAgainstFile, RealSetsWithASmallerCountAreNamed) {
    KAVO_REQUIRE_TESTDATA();
    {
        SCOPED_TRACE("aspirin's acqus TD 8 of its 16,384 words");
        copy_real("bruker/aspirin-1h", "asp");
        put("asp/1/acqus", with_value(file_text(path("asp/1/acqus")), "##$TD=", "8"));
        // The fid's 65,536 bytes, of which TD 8 (32 bytes and its block's padding) describe 32.
        expect_more_named("asp/1/fid", {path("asp/1/fid"), "holds 65536 bytes", "##$TD= 8 in acqus"});
        EXPECT_EQ(translated.header.points[0], 4);
    }
    {
        SCOPED_TRACE("cyclosporin's acqu2s TD 64 of its 128 rows");
        copy_real("bruker/cyclosporin_cosy", "cosy");
        put("cosy/cyclosporin_cosy/1/acqu2s",
            with_value(file_text(path("cosy/cyclosporin_cosy/1/acqu2s")), "##$TD=", "64"));
        for (const char* keyword : {"", "BRUKERUNIX2"}) {
            SCOPED_TRACE(*keyword ? keyword : "detected");
            expect_more_named("cosy/cyclosporin_cosy/1/ser", {"x 64 rows", "##$TD= 2048 in acqus"}, keyword);
            EXPECT_EQ(translated.header.points[1], 64);
        }
    }
    {
        SCOPED_TRACE("aspirin's processed procs SI 16384 of its 32,768 points");
        copy_real("bruker/aspirin-1h-processed", "aspp");
        put("aspp/1/pdata/1/procs", with_value(file_text(path("aspp/1/pdata/1/procs")), "##$SI=", "16384"));
        expect_more_named("aspp/1/pdata/1/1r",
                          {path("aspp/1/pdata/1/1r"), "holds 131072 bytes", "##$SI= 16384 in procs"});
        EXPECT_EQ(translated.header.points[0], 16384);
    }
    {
        SCOPED_TRACE("the gDQCOSY's nblocks 100 of its 400 blocks");
        copy_real("varian/cheminfo-gDQCOSY.fid", "v.fid");
        std::string fid = file_text(path("v.fid/fid"));
        fid.replace(0, 4, std::string("\0\0\0\x64", 4));
        put("v.fid/fid", fid);
        expect_more_named("v.fid/fid", {path("v.fid/fid"), "nblocks 100"});
        EXPECT_EQ(translated.header.points[1], 100);
    }
    {
        SCOPED_TRACE("a JEOL Delta FID's axis points 2 of its 32,768");
        copy_real("jeol/fluorine.jdf", "f.jdf");
        std::string jdf = file_text(path("f.jdf"));
        jdf.replace(176, 4, std::string("\0\0\0\x02", 4));
        put("f.jdf", jdf);
        services().reset();
        import("f.jdf");
        std::vector<std::string> lines;
        for (const std::string& box : services().box_texts())
            if (names_more(box)) lines.push_back(box);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(services().box_texts());
        EXPECT_NE(lines[0].find(path("f.jdf") + " holds 524288 bytes"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Data_Points 2 (2 sections)"), std::string::npos) << lines[0];
    }
}

// A row count of 1 where the file holds 2 rows, in the formats whose files hold their samples
// alone: kept as one row, and named.
TEST_F(CountAgainstFile, RowCountOfOneOfTwoIsNamed) {
    {
        SCOPED_TRACE("JEOL generic, y_curr_points 1");
        put("jg/g.BIN", kavo_test::stored<double>({1, -1, 2, -2, 3, -3, 4, -4}, true));
        put("jg/g.hdr", "x_curr_points 2\r\ny_curr_points 1\r\nx_freq 399.78\r\nx_sweep 10000\r\n");
        expect_more_named("jg/g.BIN", {path("jg/g.BIN"), "y_curr_points 1", "holds 2 of them"});
        EXPECT_EQ(translated.header.points[1], 1);
    }
    {
        SCOPED_TRACE("GE Omega, dim1 = 1");
        put("o2/two.dat", kavo_test::stored<float>({1, 2, 3, 4, 5, 6, 7, 8}, true));
        put("o2/two.hed", "block_size = 1024\ndim0 = 2\ndim1 = 1\nspec_width0 = 5000\ndim0_freq = 300.13\n");
        expect_more_named("o2/two.dat", {path("o2/two.dat"), "dim1 = 1", "holds 2 of them"},
                          "OMEGA_TWO_FILE");
        EXPECT_EQ(translated.header.points[1], 1);
    }
    {
        SCOPED_TRACE("Chemagnetics, current_size2 = 1");
        // Two rows of 2 points: the real parts of both rows, then their imaginary parts.
        put("c.dat/data", kavo_test::sample_words({1, 2, 3, 4, 10, 20, 30, 40}, true));
        put("c.dat/proc", "current_size1=2\ncurrent_size2=1\ndatatype=0\ndomain1=0\n");
        put("c.dat/acq", "sf1=400.1\nch1=1\nsw=50\nna=16\n");
        expect_more_named("c.dat/data", {path("c.dat/data"), "holds 32 bytes", "2 points x 1 rows"});
    }
    {
        SCOPED_TRACE("DDF, npts of dimension 2 = 1");
        put("s/x.ddf",
            "version 3\r\nDATA DESCRIPTOR FILE\r\nspectrometer frequency (MHz): 63.86\r\nDIM: 1\r\n"
            "npts: 2 a b 250\r\nDIM: 2\r\nnpts: 1 a b c 100\r\n");
        put("s/x.RAW", kavo_test::stored<int16_t>({1, 2, 3, 4, 5, 6, 7, 8}));
        expect_more_named("s/x.RAW", {path("s/x.RAW"), "holds 16 bytes", "npts 2 x 1"});
    }
}

// Counts that describe their files give no such line: the real sets as the instruments wrote
// them, every data file of the shared test data that a translator reads.
TEST_F(CountAgainstFile, RealSetsAsWrittenNameNothing) {
    KAVO_REQUIRE_TESTDATA();
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::recursive_directory_iterator(kavo_test::testdata_dir())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string top = fs::relative(entry.path(), kavo_test::testdata_dir()).begin()->string();
        const bool bruker =
            top == "bruker" && (name == "fid" || name == "ser" || name == "1r" || name == "2rr");
        const bool varian = top == "varian" && name == "fid";
        const bool jeol = top == "jeol" && entry.path().extension() == ".jdf";
        if (bruker || varian || jeol) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), 10u) << "the shared test data's sets";
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        services().reset();
        const int16_t code = import("", "", input.string());
        for (const std::string& box : services().box_texts()) EXPECT_FALSE(names_more(box)) << box;
        EXPECT_NE(code, 0) << message;
    }
}

}  // namespace
