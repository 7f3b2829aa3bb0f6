/*
 * Tests three things an import relies on before it translates a file: bounded reads and sibling
 * names from an open file, size arithmetic that refuses instead of wrapping, and the table joining
 * format codes to keywords. The probe tests write real files into a temporary directory and open
 * them themselves; the others work on plain values. Most checks run over tables of cases whose
 * rows sit on both sides of a limit. The refusal test also reads the message boxes recorded by the
 * shared services, so it resets them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <string>

#include "data/cdff_header.h"
#include "import/import_formats.h"
#include "import/import_probe.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::services;

namespace {

class Probe : public kavo_test::TempDirTest {};

}  // namespace

TEST_F(Probe, ReadsRefusePastTheEnd) {
    kavo_test::write_file_bytes(path("data"), "0123456789");
    std::FILE* f = std::fopen(path("data").c_str(), "rb");
    import_probe probe(f, path("data"));
    EXPECT_EQ(probe.size(), 10);
    EXPECT_EQ(std::string(probe.head().begin(), probe.head().end()), "0123456789");
    // With 10 bytes, 6 + 4 ends exactly at the end and passes, while 7 + 4 = 11 is refused whole,
    // not shortened. An empty read is allowed at offset 10 but not at 11. The INT64_MAX rows would
    // wrap if offset and n were simply added.
    struct Case {
        int64_t offset, n;
        bool ok;
        std::string bytes;
    } cases[] = {{0, 10, true, "0123456789"}, {6, 4, true, "6789"},      {7, 4, false, ""},
                 {10, 0, true, ""},           {11, 0, false, ""},        {-1, 2, false, ""},
                 {2, -1, false, ""},          {INT64_MAX, 2, false, ""}, {2, INT64_MAX, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.n);
        char buffer[16] = {};
        EXPECT_EQ(probe.read_at(c.offset, buffer, c.n), c.ok);
        // A refused n may be -1 or INT64_MAX, which must not become a string length.
        if (c.ok) {
            EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.n)), c.bytes);
        }
    }
    // Words count in fours: word 1 is bytes 4 to 7, "4567", with the lowest byte first. Word 2
    // would need bytes 8 to 11 of 10.
    EXPECT_EQ(probe.word_at(1), std::optional<uint32_t>(0x37363534));
    EXPECT_EQ(probe.word_at(2), std::nullopt);
    std::fclose(f);
}

TEST_F(Probe, SiblingsAreListed) {
    for (const char* name : {"fid", "ACQUS", "pdata"}) kavo_test::write_file_bytes(path(name), "x");
    std::FILE* f = std::fopen(path("fid").c_str(), "rb");
    import_probe probe(f, path("fid"));
    // The two iterators come from separate calls, so siblings() must give the same container each
    // time. The set makes the listing order irrelevant; the probed file itself is included.
    std::set<std::string> names(probe.siblings().begin(), probe.siblings().end());
    EXPECT_EQ(names, (std::set<std::string>{"fid", "ACQUS", "pdata"}));
    std::fclose(f);
}

TEST(SizeCheck, ProductsAndExtentsNeverOverflow) {
    // A negative factor is refused even where the product would fit, and a leading zero gives 0
    // however large the rest.
    struct Product {
        std::initializer_list<int64_t> factors;
        bool ok;
        int64_t product;
    } products[] = {
        {{4096, 4096, 8}, true, 134217728},   {{INT_MAX, INT_MAX, INT_MAX, INT_MAX, 8}, false, 0},
        {{INT64_MAX, 2}, false, 0},           {{-1, 8}, false, 0},
        {{0, INT64_MAX, INT64_MAX}, true, 0},
    };
    for (const auto& p : products) {
        // No row expects -7, so a success that leaves the product unwritten fails.
        int64_t product = -7;
        EXPECT_EQ(checked_product(p.factors, product), p.ok);
        if (p.ok) {
            EXPECT_EQ(product, p.product);
        }
    }
    // 200 + 100 x 8 = 1000 just fits; one more item ends at 1008. No items at offset 1000 still
    // fit.
    struct Extent {
        int64_t size, offset, count, item;
        bool fits;
    } extents[] = {
        {1000, 200, 100, 8, true},      {1000, 200, 101, 8, false}, {1000, 1000, 0, 8, true},
        {1000, -8, 1, 8, false},        {1000, 0, -1, 8, false},    {1000, 0, INT64_MAX, 8, false},
        {1000, INT64_MAX, 1, 1, false},
    };
    for (const auto& e : extents) {
        SCOPED_TRACE(testing::Message() << e.offset << " + " << e.count << " x " << e.item);
        EXPECT_EQ(extent_fits(e.size, e.offset, e.count, e.item), e.fits);
    }
}

TEST(SizeCheck, RefusalNamesTheRoutine) {
    services().reset();
    EXPECT_EQ(check_extent(1000, 0, 2000, 1, "AZARA_Data"), 0);
    EXPECT_EQ(check_extent(1000, 0, 1000, 1, "AZARA_Data"), 1);
    // Exactly one box: the extent that fits adds none.
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The file is shorter than its header says.\n\nError in AZARA_Data Module"});
}

// Format codes are fixed numbers of the import's interface: a code may be renamed, never renumbered.
TEST(FormatTable, CodesKeepTheirNumbers) {
    struct {
        int16_t code, number;
    } cases[] = {
        {CODE_NTDEX, 1},         {CODE_BRUKERASPECT, 11},  {CODE_CDFFDOS, 14},      {CODE_CDFFUNIX, 15},
        {CODE_VARUNIX, 22},      {CODE_BRUKERUNIX1, 23},   {CODE_BRUKERX32_2D, 28}, {CODE_CDFFINT, 39},
        {CODE_ASPECT_32BIT, 64}, {CODE_BRUKERUNIX_1R, 65}, {CODE_JCAMP, 69},        {CODE_XWINNMR, 70},
        {CODE_TOPSPIN, 71},      {CODE_BRUKERUNIX3, 80},   {CODE_SIEMENS_RDA, 83},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, c.number) << c.number;
}

// Code 0 means that no format is named. SR1 and SR0 give it too, and a trailing blank is not
// trimmed.
TEST(FormatTable, KeywordsNameOneCodeInAnyLetterCase) {
    struct Case {
        const char* keyword;
        int16_t code;
    } cases[] = {{"jcamp", CODE_JCAMP},
                 {"JCAMP", CODE_JCAMP},
                 {"CdffUnix", CODE_CDFFUNIX},
                 {"CDFFINT", CODE_CDFFINT},
                 {"WINNMR1D97", CODE_WINNMR1D97},
                 {"SR1", 0},
                 {"SR0", 0},
                 {"", 0},
                 {"NOSUCH", 0},
                 {"JCAMP ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(keyword_code(c.keyword), c.code);
    }
    std::set<std::string> keywords;
    std::set<int> codes;
    for (const auto& f : import_formats()) {
        SCOPED_TRACE(f.code);
        EXPECT_TRUE(codes.insert(f.code).second) << "code twice";
        if (f.keyword) {
            // Lookup ignores case, so keywords differing only in case would clash; they are
            // compared in capitals.
            std::string upper(f.keyword);
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            EXPECT_TRUE(keywords.insert(upper).second) << "keyword twice";
        }
        // Strictly less, to leave room for the terminating null in the header field.
        EXPECT_LT(std::string(f.data_system).size(), sizeof(cdff_header::spectrometer));
        // The ending completes a sentence such as "Starting translation for ... of JCAMP type."
        EXPECT_EQ(std::string(f.message_ending).substr(0, 3), "of ");
    }
}
