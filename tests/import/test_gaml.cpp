// GAML files built in the test's folder and imported through the driver: the order of the two
// ordinate blocks by the abscissa unit, the parameters taken, the second block found right after
// the first, and refusals of files that break the layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/base64.h"
#include "import/gaml.h"
#include "test_bruker_fixture.h"

namespace {

using kavo_test::services;
using points = std::vector<std::complex<float>>;

// The base64 text of little-endian floats, without its final line end.
std::string base64_of(const std::vector<float>& values) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    // The floats are written in the machine's own byte order, four bytes each, so the text is
    // little-endian as long as the tests run on a little-endian machine.
    std::fwrite(values.data(), 4, values.size(), in);
    // Going back to the start is needed before the encoder reads what was just written; the same
    // holds for `out` before it is read below. Without it the read would begin at the end and
    // yield nothing.
    std::rewind(in);
    base64_file(0, in, out);
    std::string text;
    std::rewind(out);
    // `c` is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(in);
    std::fclose(out);
    // Exactly two characters are cut, so this relies on the encoder closing its output with a
    // carriage return and line feed. What follows the text is then left to the caller, which is
    // how `between` can put a closing tag right against it.
    return text.substr(0, text.size() - 2);
}

// Builds one element on one line. The value goes in as it stands, so a caller that wants "<" in it
// must pass the entity, as PULPROG does.
std::string parameter(const std::string& name, const std::string& value, const std::string& group = "Acq") {
    return "<parameter name=\"" + name + "\" label=\"" + name + " label\" group=\"" + group + "\">" + value +
           "</parameter>";
}

// Describes a file that imports as it stands; a test changes one or two fields and text() writes
// the whole out. The defaults therefore have to stay importable, or the refusal tests would be
// refused for the wrong reason.
struct gaml_file {
    std::string unit = "ppm";
    std::vector<std::string> before = {
        parameter("DATE", "1998-03-05 14:07"), parameter("DECIM", "24"),  parameter("DSPFVS", "10"),
        parameter("PULPROG", "&lt;zg30&gt;"),  parameter("OWNER", "nmr"), parameter("offset", "4.5")};
    // SOLVENT has to remain the last entry, because a test replaces it through trace.back().
    std::vector<std::string> trace = {parameter("DETMODE", "SEQ"), parameter("SW_HZ", "4000"),
                                      parameter("NUCFREQ", "400.13"), parameter("SCANS", "16"),
                                      parameter("SOLVENT", "&lt; CDCl3 &gt;")};
    // The two blocks carry opposite signs so that a swap shows in the output: with ppm the first
    // point is (1, -1), with seconds it is (-1, 1).
    std::vector<float> first = {1, 2, 3, 4}, second = {-1, -2, -3, -4};
    std::string between = "\r\n</values>\r\n</Ydata>\r\n";  // after the first block's text
    bool second_block = true;
    // Kept as text so that a test can also write a count that is no number, such as "many".
    std::string count;  // numvalues; the size of `first` when empty

    std::string text() const {
        // The same count goes into all three values tags and comes from `first`, so a test that
        // resizes `first` must resize `second` too if the file is meant to import.
        const std::string n = count.empty() ? std::to_string(first.size()) : count;
        const std::string values = "<values byteorder=\"INTEL\" format=\"FLOAT32\" numvalues=\"" + n + "\">";
        std::string t =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GAML version=\"1.20\">\r\n<experiment>\r\n";
        for (const auto& p : before) t += p + "\r\n";
        t += "<trace name=\"real\" technique=\"NMR\">\r\n";
        for (const auto& p : trace) t += p + "\r\n";
        // Written outside the `trace` list, so a test that edits the list still gets the closing
        // NMREND parameter after it.
        t += parameter("NMREND", "NMREND") + "\r\n";
        // The abscissa text is fixed whatever the count. Its 12 base64 characters hold at most 9
        // bytes, fewer than the 16 that four floats need, and the default file still imports, so
        // the length of this block is not held to numvalues.
        t += "<Xdata label=\"Chemical shift\" units=\"" + unit + "\">\r\n<link linkref=\"x\"/>\r\n" + values +
             "\r\nAACAPwAAAEA=\r\n</values>\r\n</Xdata>\r\n";
        // The first block's text starts on the line of its tag, while the second's starts on the
        // next line, so each import covers both layouts.
        t += "<Ydata label=\"first\" units=\"arbitrary\">\r\n" + values + base64_of(first) + between;
        if (second_block)
            t += "<Ydata label=\"second\" units=\"arbitrary\">\r\n" + values + "\r\n" + base64_of(second) +
                 "\r\n</values>\r\n</Ydata>\r\n";
        return t + "</trace>\r\n</experiment>\r\n</GAML>\r\n";
    }
};

class GamlImport : public kavo_test::BrukerImportTest {
   protected:
    // The reset comes after the base class is set up, so a test starts with no boxes from earlier
    // work and last_box() speaks of its own imports.
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    // Overwrites g.gaml on each call, so one test can import many variants in turn. A refusal
    // returns 0; with the keyword left empty the format has to be detected from the content.
    int16_t import_gaml(const gaml_file& g, const char* keyword = "") {
        put("g.gaml", g.text());
        return import("g.gaml", keyword);
    }
    // Gives an empty string when no box was shown, so a search in it fails as a normal test
    // failure instead of calling back() on an empty list.
    std::string last_box() const { return services().boxes.empty() ? "" : services().boxes.back().text; }
};

// With ppm, in either case, the first block is the real part and the domain is 1; with seconds the
// second block is the real part and the domain is 0. A unit that is neither is refused and quoted
// in the box.
TEST_F(GamlImport, TheAbscissaUnitDecidesWhichBlockIsReal) {
    struct Case {
        const char* unit;
        int16_t domain;
        points expected;
    } cases[] = {
        {"ppm", 1, {{1, -1}, {2, -2}, {3, -3}, {4, -4}}},
        {"PPM", 1, {{1, -1}, {2, -2}, {3, -3}, {4, -4}}},
        {"seconds", 0, {{-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        gaml_file g;
        g.unit = c.unit;
        ASSERT_EQ(import_gaml(g), CODE_GAML) << message << testing::PrintToString(services().box_texts());
        EXPECT_EQ(translated.header.domain[0], c.domain);
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_FALSE(scratch_left());
    }
    gaml_file hz;
    hz.unit = "Hz";
    EXPECT_EQ(import_gaml(hz), 0);
    EXPECT_NE(last_box().find("The abscissa unit \"Hz\" is neither seconds nor ppm."), std::string::npos)
        << last_box();
}

TEST_F(GamlImport, TakesTheParametersBeforeAndInsideTheTrace) {
    gaml_file g;
    // A parameter element spread over two lines is not one.
    g.before.push_back("<parameter name=\"DECIM\" label=\"Decimation\"");
    // text() ends each entry with a line break, so these two entries form one element split over
    // two lines. DECIM must stay 24; a result of 99 would mean that the halves had been joined.
    g.before.push_back("group=\"Acq\">99</parameter>");
    ASSERT_EQ(import_gaml(g, "GAML"), CODE_GAML) << message;
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.date, "1998-03-05");  // a value ends at its first blank
    EXPECT_EQ(h.decimation, 24);
    EXPECT_EQ(h.dsp_firmware, 10);
    EXPECT_STREQ(h.pulse_program, "zg30");
    EXPECT_STREQ(h.user, "nmr");
    EXPECT_STREQ(h.solvent, "");  // "&lt;" then a blank: the value ends there
    EXPECT_EQ(h.acquisition_mode[0], 2);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 4000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_EQ(h.averages, 16);
    EXPECT_EQ(h.points[0], 4);
    // The offset parameter is in ppm and the header's is in Hz, less half the sweep width: 4.5 *
    // 400.13 = 1800.585, minus 4000 / 2, gives -199.415.
    EXPECT_FLOAT_EQ(h.offset[0], 4.5f * 400.13f - 2000.0f);
    EXPECT_STREQ(h.spectrometer, "GAML XML");
}

TEST_F(GamlImport, SolventLosesItsEntitiesAndBlanks) {
    gaml_file g;
    g.trace.back() = parameter("SOLVENT", "&quot;CDCl3&quot;");
    ASSERT_EQ(import_gaml(g), CODE_GAML) << message;
    EXPECT_STREQ(translated.header.solvent, "CDCl3");
}

// The second block may start right after the first block's text: the decoder leaves the file
// where its text ended, whatever it had read ahead.
TEST_F(GamlImport, FindsTheSecondBlockWhereverItFollows) {
    // Here the closing tags touch the last base64 character, with no line break between; `far`
    // puts 600 blanks before the closing Ydata tag instead.
    const std::string near = "</values></Ydata>\r\n";
    const std::string far = "\r\n</values>\r\n" + std::string(600, ' ') + "\r\n</Ydata>\r\n";
    for (const std::string& between : {near, far}) {
        SCOPED_TRACE(between.size());
        gaml_file g;
        // Both blocks get 40 values, since they share one numvalues.
        g.first = std::vector<float>(40, 0.5f);
        g.second = std::vector<float>(40, -0.25f);
        g.between = between;
        ASSERT_EQ(import_gaml(g), CODE_GAML) << message << testing::PrintToString(services().box_texts());
        EXPECT_EQ(output_points(), points(40, {0.5f, -0.25f}));
    }
}

TEST_F(GamlImport, RefusesFilesThatBreakTheLayout) {
    struct Case {
        const char* name;
        std::function<void(gaml_file&)> change;
        const char* says;
    } cases[] = {
        {"no second block", [](gaml_file& g) { g.second_block = false; },
         "second ordinate (Ydata) block is missing"},
        {"numvalues beyond the file", [](gaml_file& g) { g.count = "100000"; },
         "shorter than numvalues=100000"},
        {"numvalues not a number", [](gaml_file& g) { g.count = "many"; },
         "numvalues=\"many\" is not a number"},
        {"numvalues 0", [](gaml_file& g) { g.count = "0"; }, "numvalues=\"0\" is not a number"},
        {"a block shorter than numvalues",
         [](gaml_file& g) {
             // Two floats are 8 bytes where numvalues=4 calls for 16. The second block keeps its
             // four values, so the shortage lies in the first alone.
             g.first = {1, 2};
             g.count = "4";
         },
         "holds fewer than numvalues=4 values"},
        {"text that base64 does not use",
         [](gaml_file& g) {
             g.between = "*!\r\n";
             // Three floats are 12 bytes, which make exactly 16 base64 characters without padding.
             // The text thus does not look finished, and the stray characters stand where the
             // fourth value is still expected.
             g.first = {1, 2, 3};
             g.count = "4";
         },
         "not complete base64 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of the case before are dropped here, so last_box() cannot match an old refusal.
        services().reset();
        gaml_file g;
        c.change(g);
        EXPECT_EQ(import_gaml(g), 0);
        EXPECT_NE(last_box().find(c.says), std::string::npos) << last_box();
        EXPECT_FALSE(scratch_left());
    }
}

// The values tag of each ordinate block says how its bytes are decoded: byteorder INTEL and format
// FLOAT32 (any case) are what is read; another order or format in either block is refused naming
// it, never read as little-endian 32-bit floats.
TEST_F(GamlImport, OrdinateBlocksOfAnotherByteOrderOrFormatAreRefused) {
    const std::string text = gaml_file().text();
    const std::string tag = "<values byteorder=\"INTEL\" format=\"FLOAT32\"";
    // The abscissa block has the same tag, so the search for the first one starts at the first
    // Ydata; the last tag in the text belongs to the second block. The assertion below also stops
    // the test if the tag's wording in text() changes and the search finds nothing.
    const size_t first = text.find(tag, text.find("<Ydata")), second = text.rfind(tag);
    ASSERT_LT(first, second);
    struct Case {
        const char* order;
        const char* format;
        const char* says;  // empty: read
    } cases[] = {
        {"intel", "float32", ""},
        {"MOTOROLA", "FLOAT32", "byteorder=\"MOTOROLA\": only INTEL (little-endian) values are read."},
        {"INTEL", "FLOAT64", "format=\"FLOAT64\": only FLOAT32 values are read."},
        {"INTEL", "INT32", "format=\"INT32\": only FLOAT32 values are read."},
        {"", "FLOAT32", "byteorder=\"\": only INTEL"},
    };
    for (const auto& c : cases)
        for (size_t at : {first, second}) {
            SCOPED_TRACE(std::string(c.order) + " " + c.format +
                         (at == first ? ", first block" : ", second"));
            std::string changed = text;
            // Each round edits a fresh copy, so the offsets found in `text` stay valid even though
            // the new tag may differ in length. Only the part up to the format is replaced;
            // numvalues stays.
            changed.replace(at, tag.size(),
                            std::string("<values byteorder=\"") + c.order + "\" format=\"" + c.format + "\"");
            put("w.gaml", changed);
            services().reset();
            const int16_t code = import("w.gaml");
            if (!*c.says) {
                EXPECT_EQ(code, CODE_GAML) << message;
                continue;
            }
            EXPECT_EQ(code, 0);
            EXPECT_NE(last_box().find(c.says), std::string::npos) << last_box();
            EXPECT_NE(last_box().find(path("w.gaml")), std::string::npos) << last_box();
            EXPECT_FALSE(scratch_left());
        }
}

// A trace of another name or technique is not found: its parameters are read as ones before the
// trace, and the file ends before the NMR parameters.
TEST_F(GamlImport, OnlyTheRealNmrTraceCounts) {
    gaml_file g;
    put("g.gaml", g.text());
    std::string text = g.text();
    // 15 is the length of technique="NMR" with its quotes; the rest of the trace tag is kept.
    text.replace(text.find("technique=\"NMR\""), 15, "technique=\"IR\"");
    put("ir.gaml", text);
    EXPECT_EQ(import("ir.gaml"), 0);
    EXPECT_NE(last_box().find("ends before the trace"), std::string::npos) << last_box();
}

TEST_F(GamlImport, DetectionWantsTheDeclarationThenTheGamlElement) {
    const std::string body = gaml_file().text();
    // The offset just past the first line end, where the GAML element begins; the cases insert or
    // replace text there.
    const size_t second_line = body.find("\r\n") + 2;
    struct Case {
        const char* name;
        std::string text;
        bool gaml;
    } cases[] = {
        {"as written", body, true},
        {"a comment between", body.substr(0, second_line) + "<!-- x -->\r\n" + body.substr(second_line),
         false},
        {"another element", body.substr(0, second_line) + "<GAMLX>\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        put("d.xml", c.text);
        // No keyword is passed, so this checks detection. Only whether the file was taken as GAML
        // is compared, not why it was not.
        EXPECT_EQ(import("d.xml") == CODE_GAML, c.gaml) << message;
    }
}

// Cut anywhere or with bytes changed, a file is imported whole or refused with a reason.
TEST_F(GamlImport, DamagedFilesEndCleanly) {
    const std::string text = gaml_file().text();
    // The cuts begin with an empty file and move on seven bytes at a time. The format is named by
    // keyword, so recognition of the opening lines is not left to detection.
    for (size_t n = 0; n < text.size(); n += 7) {
        SCOPED_TRACE(n);
        put("cut.gaml", text.substr(0, n));
        expect_clean_outcome("cut.gaml", "GAML");
    }
    for (size_t at = 0; at < text.size(); at += 5) {
        SCOPED_TRACE(at);
        std::string flipped = text;
        // XOR with a nonzero value changes the byte in every case, while the file keeps its
        // length.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        put("flip.gaml", flipped);
        expect_clean_outcome("flip.gaml", "GAML");
    }
}

}  // namespace
