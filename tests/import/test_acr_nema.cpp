// ACR-NEMA images, Philips MR and Elscint files built in the test's folder, imported through the
// driver, and the shared DICOM file that is none of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/acr_nema.h"
#include "medical_fixture.h"

namespace {

using kavo_test::bytes_of;
using kavo_test::services;
using kavo_test::tag_entry;
using kavo_test::values_of;
using points = std::vector<std::complex<float>>;

// The patient and date tags every test file carries, in ascending order.
std::string patient_tags() {
    // The first four values come back joined by "; " in the header's comment and the two of group
    // 0x0021 in its date, so a text changed here must change in the tests too.
    return tag_entry(0x0010, 0x0010, "Doe") + tag_entry(0x0010, 0x0020, "ID7") +
           tag_entry(0x0010, 0x0030, "19700101") + tag_entry(0x0018, 0x4000, "svs") +
           tag_entry(0x0021, 0x1100, "12-DEC-2026") + tag_entry(0x0021, 0x1110, "10:11");
}

// A ".mag" image: the tags, a header padded to 8192 bytes, one byte, 256 x 256 big-endian pixels
// (the given ones first), padded to `size`.
std::string mag_file(const std::string& tags, const std::vector<int16_t>& pixels, size_t size = 140288) {
    std::string b = tags;
    // The pixels then start at index 8193. With the default size they end at 8193 + 2 x 65536 =
    // 139265 and the closing resize adds 1023 zero bytes, so a size one off 140288 changes the
    // padding and leaves the pixels whole. Tags longer than 8193 bytes would be cut here.
    b.resize(8193, '\0');
    std::vector<int16_t> all = pixels;
    all.resize(256 * 256, 0);
    b += values_of(all, true);
    b.resize(size, '\0');
    return b;
}

const std::string ACR = tag_entry(0x0008, 0x0010, "ACR-NEMA 2.0");

class AcrNemaImport : public kavo_test::MedicalImportTest {};

TEST_F(AcrNemaImport, ImageIsReadFromByte8193WithItsPatientTexts) {
    // The upper-case extension must be taken like ".mag", and the empty keyword leaves the choice
    // of format to the driver. The pixel -2 shows that the words are read as signed: its bytes FF
    // FE would be 65534 unsigned.
    ASSERT_EQ(import_as("x.MAG", mag_file(ACR + patient_tags(), {1, -2, 300})), CODE_ARC_NEMA_IMAGE)
        << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 256);
    EXPECT_EQ(h.points[1], 256);
    EXPECT_EQ(h.acquisition_mode[0], 0);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(h.axis_type[1], 1);
    EXPECT_STREQ(h.comment, "Doe; ID7; 19700101; svs");
    EXPECT_STREQ(h.date, "12-DEC-2026; 10:11");
    const points p = output_points();
    ASSERT_EQ(p.size(), 65536u);
    EXPECT_EQ(points(p.begin(), p.begin() + 4), (points{{1, 0}, {-2, 0}, {300, 0}, {0, 0}}));
    // Named by its keyword the image is tested all the same.
    EXPECT_EQ(import_as("x.mag", mag_file(ACR, {5})), CODE_ARC_NEMA_IMAGE);
    // 140000 bytes still hold the same pixels, which end at 139265, but naming the format does not
    // waive the exact file size: the import gives 0 and a message.
    EXPECT_EQ(import_as("x.mag", mag_file(ACR, {5}, 140000), "ARC_NEMA_IMAGE"), 0);
    EXPECT_TRUE(box_says("is not an ACR-NEMA image")) << boxes();
}

TEST_F(AcrNemaImport, ImageRefusals) {
    // The last case writes its tag head as one 32-bit word, which works because group and element
    // are both 0x0010, so their order in the word does not matter. A reader that added its length
    // of -4 to the position would step backwards.
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a byte short", "x.mag", mag_file(ACR, {}, 140287)},
        {"a byte long", "x.mag", mag_file(ACR, {}, 140289)},
        {"another extension", "x.img", mag_file(ACR, {})},
        {"ACR-NEM", "x.mag", mag_file(tag_entry(0x0008, 0x0010, "ACR-NEM"), {})},
        {"no recognition code", "x.mag", mag_file(patient_tags(), {})},
        {"a negative length", "x.mag",
         mag_file(ACR + bytes_of<uint32_t>(0x00100010) + bytes_of<int32_t>(-4), {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(import_as(c.name, c.bytes), CODE_ARC_NEMA_IMAGE) << message;
    }
}

TEST_F(AcrNemaImport, ValuesShowTheirUnprintableBytes) {
    struct Case {
        std::string value;
        int64_t length;  // as the entry gives it
        const char* text;
    } cases[] = {
        {"Doe", 3, "Doe"},
        {std::string("D\0e", 3), 3, "D e"},
        {"Doe\nX", 5, "Doe A"},  // one hex digit ends the text
        {"Doe\x1b"
         "1234567rest",
         15, "Doe 1B Hex rest"},  // the seven bytes after it are passed over
        {"Doe", 10, "Doe"},       // cut where the bytes end
        {std::string(499, 'a'), 499, nullptr},
        {std::string(500, 'a'), 500, "String too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "499");
        // The second argument is how many bytes there are, the third how many the entry claims;
        // they differ where "Doe" claims 10. The escape case has 3 + 1 + 7 + 4 = 15 bytes, of
        // which the seven digits do not show.
        const std::string text = tag_value_text(reinterpret_cast<const unsigned char*>(c.value.data()),
                                                static_cast<int64_t>(c.value.size()), c.length);
        EXPECT_EQ(text, c.text ? std::string(c.text) : c.value);
    }
    // The comment holds at most 127 characters of the patient texts.
    ASSERT_EQ(import_as("x.mag", mag_file(ACR + tag_entry(0x0010, 0x0010, std::string(200, 'n')), {})),
              CODE_ARC_NEMA_IMAGE);
    EXPECT_EQ(std::string(translated.header.comment), std::string(127, 'n'));
}

// ---- Philips MR ---------------------------------------------------------------------------------

// A Philips MR file whose sample block value starts at byte `at` (8 bytes after its head), with
// `samples` at its last 8 x points bytes less two.
std::string philips_file(const std::string& points_1, const std::string& points_2, int64_t at, int32_t length,
                         const std::vector<float>& samples) {
    std::string b =
        ACR + patient_tags() + tag_entry(0x0019, 0x1084, points_2) + tag_entry(0x0019, 0x1085, points_1);
    // Taken off `at` are the 8-byte head of the sample entry, what is already written and the
    // filler's own 8-byte head. For the counts "1024" and "1" that is 5000 - 8 - 122 - 8 = 4862
    // bytes. The result must not be negative, as the cast to size_t would make it a huge length.
    const int64_t filler = at - 8 - static_cast<int64_t>(b.size()) - 8;
    b += tag_entry(0x0029, 0x0001, std::string(static_cast<size_t>(filler), 'f'));
    std::string value(static_cast<size_t>(length), '\0');
    const std::string stored = values_of(samples);
    // The room is counted for 1024 points whatever points_1 says: in a block of 8200 bytes the
    // samples start at 8200 - 8192 - 2 = 6. A block too short for them gives a negative start and
    // stays zero.
    const int64_t start = length - 8 * 1024 - 2;
    if (start >= 0) value.replace(static_cast<size_t>(start), stored.size(), stored);
    return b + tag_entry(0x8201, 0x1001, value);
}

TEST_F(AcrNemaImport, PhilipsMrPointsStartWhereTheBlockEndsTheirCount) {
    const std::string file = philips_file("1024", "1", 5000, 8200, {1, 2, 3, 4});
    // Checks the helper itself: the entry's head lies at 4992, so its value begins at 5000, as the
    // offset worked out below assumes.
    ASSERT_EQ(file.substr(5000 - 8, 4), bytes_of<uint16_t>(0x8201) + bytes_of<uint16_t>(0x1001));
    ASSERT_EQ(import_as("x.spc", file), CODE_PHILIP_MR) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 1024);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_STREQ(h.comment, "Doe; ID7; 19700101; svs");
    const points p = output_points();
    ASSERT_EQ(p.size(), 1024u);
    // The points begin at byte 5006: 5000 + (8200 - 8192) - 2.
    EXPECT_EQ(points(p.begin(), p.begin() + 3), (points{{1, 2}, {3, 4}, {0, 0}}));
}

TEST_F(AcrNemaImport, PhilipsMrRefusals) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"no points", philips_file("0", "1", 5000, 8200, {}), "Failed to find pts1d in header."},
        {"a count of 500 bytes", philips_file(std::string(500, '9'), "1", 5000, 8200, {}),
         "Failed to find pts1d in header."},
        {"a block shorter than its points", philips_file("1024", "1", 600, 100, {}), "holds no sample block"},
        {"no sample block", ACR + tag_entry(0x0019, 0x1085, "16"), "holds no sample block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages add up until a reset, so one left by the case before could satisfy box_says
        // here. The keyword ties the import to this one format, which must then give 0 and a
        // reason.
        services().reset();
        EXPECT_EQ(import_as("x.spc", c.bytes, "PHILIP_MR"), 0);
        EXPECT_TRUE(box_says(c.says)) << boxes();
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(AcrNemaImport, DicomFileIsNoneOfTheseFormats) {
    KAVO_REQUIRE_TESTDATA();
    const auto file = (kavo_test::testdata_dir() / "mrs" / "dicom-mrs-IM-0001-0002.dcm").string();
    // Some other format may claim the file, so the code is compared with these two alone; asked
    // for by keyword, the same file must be refused with a message.
    const int16_t code = import("", "", file);
    EXPECT_NE(code, CODE_PHILIP_MR);
    EXPECT_NE(code, CODE_ARC_NEMA_IMAGE);
    EXPECT_EQ(import("", "PHILIP_MR", file), 0);
    EXPECT_TRUE(box_says("is not a Philips MR file")) << boxes();
}

// ---- Elscint ------------------------------------------------------------------------------------

// Big-endian tags among bytes of no meaning; the sample block last.
struct elscint_file {
    std::string frequency = "63.86";
    std::string bandwidth = "0.9765625";  // Hz per point
    int16_t rows = 1;
    std::string samples = std::string(8192, '\0');
    std::string bytes() const {
        // Turns group, element and length; the value bytes go in as given, so `rows` is turned
        // separately below. The loose texts between the entries mean that a reader cannot walk
        // from one entry to the next and has to search for the tags.
        auto tag = [](uint16_t g, uint16_t e, const std::string& v) { return tag_entry(g, e, v, true); };
        std::string b = "junk" + tag(0x0008, 0x0022, "20011231") + "xy" + tag(0x0008, 0x0032, "123456") +
                        tag(0x0008, 0x1090, "") + "MODEL" + tag(0x0018, 0x0084, frequency) +
                        tag(0x0018, 0x0085, std::string(41, 'N'));
        if (!bandwidth.empty()) b += tag(0x0018, 0x0095, bandwidth);
        return b + tag(0x0207, 0x1016, bytes_of(rows, true) + "zz") + tag(0x72FF, 0x1041, samples) + "tail";
    }
};

TEST_F(AcrNemaImport, ElscintSamplesAndHeader) {
    elscint_file f;
    // Big-endian 16-bit pairs: 00 01 and FF FF make the point (1, -1). The length 8 is needed
    // because the literal begins with a zero byte, where a plain C string would end. The 8192
    // bytes in all make 8192 / 4 = 2048 points.
    f.samples.replace(0, 8, std::string("\x00\x01\xff\xff\x00\x02\x00\x03", 8));
    ASSERT_EQ(import_as("x.dat", f.bytes()), CODE_ELCINT) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 2048);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_FLOAT_EQ(h.frequency[0], 63.86f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);  // 2048 points of 0.9765625 Hz each
    EXPECT_STREQ(h.date, "20011231  123456");
    EXPECT_EQ(std::string(h.nucleus[0]), std::string(39, 'N'));
    EXPECT_EQ(std::string(h.comment), ("Elcint import of " + path("s/x.dat")).substr(0, 127));
    const points p = output_points();
    ASSERT_EQ(p.size(), 2048u);
    EXPECT_EQ(points(p.begin(), p.begin() + 3), (points{{1, -1}, {2, 3}, {0, 0}}));
}

TEST_F(AcrNemaImport, ElscintFrequencyRowsAndBandwidth) {
    for (const char* mhz : {"10", "100", "abc"}) {
        SCOPED_TRACE(mhz);
        elscint_file f;
        f.frequency = mhz;
        EXPECT_NE(import_as("x.dat", f.bytes()), CODE_ELCINT) << message;
    }
    // The frequency tag is found where it spans two of the chunks the test searches (1 MiB each).
    const std::string tags = elscint_file{}.bytes();
    const size_t tag_at = tags.find(std::string("\x00\x18\x00\x84", 4));
    ASSERT_NE(tag_at, std::string::npos);
    // In the plain file the tag is at byte 49, so 1048576 - 2 - 49 = 1048525 filler bytes move it
    // to 1048574: its group ends the first chunk and its element opens the second.
    EXPECT_EQ(import_as("x.dat", std::string((size_t{1} << 20) - 2 - tag_at, 'j') + tags), CODE_ELCINT)
        << message;
    // No bandwidth: the fixed sweep width stays; no rows: refused with its reason.
    elscint_file f;
    f.bandwidth.clear();
    ASSERT_EQ(import_as("x.dat", f.bytes()), CODE_ELCINT) << message << boxes();
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 1.0f);
    f.rows = 0;
    EXPECT_EQ(import_as("x.dat", f.bytes()), 0);
    EXPECT_TRUE(box_says("gives 0 rows")) << boxes();
    EXPECT_FALSE(scratch_left());
}

TEST_F(AcrNemaImport, TruncatedFilesFailOrImportCleanly) {
    elscint_file elscint;
    elscint.samples = std::string(64, '\x01');
    struct Case {
        const char* name;
        std::string bytes;
        size_t from;
    } cases[] = {
        {"x.mag", mag_file(ACR + patient_tags(), {1, 2}), 8000},
        {"x.spc", philips_file("1024", "1", 5000, 8200, {1, 2}), 0},
        {"x.dat", elscint.bytes(), 0},
    };
    for (const auto& c : cases) {
        // The steps grow with the length (0, 1, 2, 3, 5, 7, 10 and so on), which tries the first
        // entries closely and the large blocks sparsely; the added 1 keeps the loop moving from 0.
        for (size_t length = c.from; length < c.bytes.size(); length += 1 + length / 3) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(length));
            put("s/" + std::string(c.name), c.bytes.substr(0, length));
            expect_clean_outcome("s/" + std::string(c.name));
        }
    }
}

TEST_F(AcrNemaImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    elscint_file elscint;
    elscint.samples = std::string(8192, '\x01');
    const std::string philips = philips_file("1024", "1", 5000, 8200, {1, 2});
    // `header` is where the samples begin, or for the image one byte before its pixels. In x.dat
    // that is the file size less the 8192 sample bytes and the 4 of "tail" behind them.
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
    } cases[] = {
        {"x.mag", mag_file(ACR + patient_tags(), {1, 2}), 8192},
        {"x.spc", philips, 5000},
        {"x.dat", elscint.bytes(), elscint.bytes().size() - 8192 - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("s/" + std::string(c.name), c.bytes, c.header);
    }
}

}  // namespace
