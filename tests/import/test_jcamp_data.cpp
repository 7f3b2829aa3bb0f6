// The ordinates of JCAMP-DX files: plain and compressed forms, check values, comments, and data
// that lie or end early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_jcamp_fixture.h"

using kavo_test::lines;
using kavo_test::services;
using kavo_test::xydata_file;

namespace {

class JcampData : public kavo_test::JcampImportTest {};

std::vector<float> repeated(std::vector<float> head, float value, size_t times) {
    head.insert(head.end(), times, value);
    return head;
}

}  // namespace

TEST_F(JcampData, OrdinatesDecodeInEveryForm) {
    struct Case {
        const char* name;
        lines data;
        std::vector<float> values;
        const char* y_factor = "1";
    } cases[] = {
        {"SQZ digits carry the sign", {"0@A1b2"}, {0, 11, -22}},
        {"DIF adds to the value before", {"0A0J%"}, {10, 11, 11}},
        {"DUP repeats a value", {"0A0T"}, {10, 10}},
        {"DUP after DIF repeats the difference", {"0A0JT"}, {10, 11, 12}},
        {"S1 is a count of eleven", {"0A0J%S1"}, repeated({10, 11}, 11, 11)},
        {"PAC signs separate values", {"16383-10247+1201-5196"}, {-10247, 1201, -5196}},
        {"blanks separate compressed values", {"0 12 34A5"}, {12, 34, 15}},
        {"a decimal point belongs to its number", {"0.5@ 1.25 A"}, {0, 1.25, 1}},
        {"a line after one ending in DIF starts with the check value",
         {"0A0J1J1", "3C2J1"},
         {10, 21, 32, 43}},
        {"DUP keeps the DIF form of a line end", {"0A0J1T", "3C2J1"}, {10, 21, 32, 43}},
        {"a line ending in SQZ has no check value after it", {"0A0J1A5", "3B0"}, {10, 21, 15, 20}},
        {"a line of abscissa and check value adds nothing", {"0A0J1", "2B1"}, {10, 21}},
        {"plain numbers with exponents stay plain", {"0 1.5E+03 -2.5e-01 7"}, {1500, -0.25, 7}},
        {"an exponent without its sign is a compressed form", {"0 1 1e5"}, {1, 1, -55}},
        {"a sign inside a number makes the line compressed", {"0 1.5 2-3"}, {1.5, 2, -3}},
        {"numbers beyond the float range are held at its ends",
         {"0 1E+400 -1E+400 1E-400"},
         {FLT_MAX, -FLT_MAX, 0}},
        {"a plain number ends where the C library's reading of it ends",
         {"0 +5 -.5 5. 1.2.3 1E+1E+1 00012 .. 1=2 -0 2.5E-1.5"},
         {5, -0.5, 5, 1.2f, 10, 12, 0, 1, -0.0f, 0.25}},
        {"comments and empty lines hold no data and keep plain decoding",
         {"0 1 2 $$ a note", "$$ Imaginary data points for slice 1", "", " \t ", "3 4 5E+00"},
         {1, 2, 4, 5}},
        {"tabs and commas separate plain numbers", {"0\t1\t2", "3,4,5"}, {1, 2, 4, 5}},
        {"the Y factor scales every value", {"0 1 2", "2A0J1"}, {0.5, 1, 5, 10.5}, "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            xydata_file({"##FIRSTX= 100", "##LASTX= 0", std::string("##YFACTOR= ") + c.y_factor}, c.data);
        ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
        EXPECT_EQ(real_parts(), c.values);
        EXPECT_EQ(imaginary_parts(), std::vector<float>(c.values.size(), 0.0f));
        EXPECT_EQ(translated.header.points[0], static_cast<int32_t>(c.values.size()));
    }
}

TEST_F(JcampData, DataThatLieOrEndEarlyAreRefusedWithTheirReason) {
    const std::string overlong = "0" + std::string(2500, ' ') + std::string(2500, '1');
    std::string cut = xydata_file({"##FIRSTX= 100", "##LASTX= 0"}, {"0 1 2 3", "3 4 5 6"});
    cut.resize(cut.rfind("##END="));
    std::string cut_page =
        kavo_test::ntuples_file({"##FIRST= 100, 0, 0", "##LAST= 0, 0, 0", "##UNITS= HZ"},
                                {kavo_test::real_page({"0 1 2"}), kavo_test::imaginary_page({"0 3 4"})});
    cut_page.resize(cut_page.find("0 3 4"));
    const lines axis{"##FIRSTX= 100", "##LASTX= 0"};
    const auto with_axis = [&](const char* label) {
        lines labels = axis;
        labels.push_back(label);
        return labels;
    };
    // A small file that declares 200 million points and holds one run of them (260 bytes).
    std::string declared = "##TITLE= t\r\n##JCAMP-DX= 5.01\r\n";
    for (int k = 0; k < 16; ++k) declared += "$$ " + std::to_string(k) + "\r\n";
    declared +=
        "##FIRSTX= 0\r\n##LASTX= 1\r\n##NPOINTS= 200000000\r\n##XYDATA= (X++(Y..Y))\r\n0A1S199999999\r\n"
        "##END=\r\n";
    const std::string undeclared = xydata_file(axis, {"0A1S99999999999999"});
    // A file large enough (4.2 MB of comments) for its bound to be the most a data set takes.
    std::string large = xydata_file(with_axis("##NPOINTS= 999999999"), {"0A1S300000000"});
    std::string comments;
    for (int k = 0; k < 42000; ++k) comments += "$$" + std::string(96, '.') + "\r\n";
    large.insert(large.find("##XYDATA"), comments);
    const auto size_bound = [](const std::string& file) {
        return "A DUP count takes the JCAMP data past 1048576 points, more than a file of " +
               std::to_string(file.size()) +
               " bytes can hold\n(compressed text packs at most 64 points a byte; 1048576 points are read "
               "from a file of any size).\n\nError in JCAMP_Data Module";
    };
    struct Case {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"a character no compressed form uses", xydata_file(axis, {"0A1x2"}),
         "The character 'x' of this JCAMP data line is no compressed form:\n0A1x2\n\nError in JCAMP_Data "
         "Module"},
        // A file's size bounds its table, whatever its labels declare.
        {"a repeat count before the points are declared", undeclared, size_bound(undeclared)},
        {"a repeat count that fills a count the file cannot hold", declared, size_bound(declared)},
        {"a repeat count beyond any data set", large,
         "The JCAMP data hold more points than a data set can take (268435455).\n\nError in JCAMP_Data "
         "Module"},
        {"a repeat count far beyond the points declared",
         xydata_file(with_axis("##NPOINTS= 4"), {"0A1S150000000"}),
         "A DUP count takes the JCAMP data past the 4 points the file declares.\n\nError in "
         "JCAMP_Data Module"},
        {"a data line longer than the reader takes", xydata_file(axis, {overlong}),
         "A JCAMP data line is longer than 4095 characters.\n\nError in JCAMP_Data Module"},
        {"a table without its ##END line", cut,
         "The JCAMP data end before their ##END line: the file is cut short.\n\nError in JCAMP_Data Module"},
        {"a page without the end of its table", cut_page,
         "The JCAMP data end before their ##END line: the file is cut short.\n\nError in JCAMP_Data Module"},
        {"a table without values", xydata_file(axis, {"$$ nothing"}),
         "The JCAMP file holds no data points.\n\nError in JCAMP_Data Module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("out/$x", "the file that was there");
        EXPECT_EQ(import_text(c.file), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.reason});
        EXPECT_FALSE(scratch_left());
        EXPECT_EQ(kavo_test::read_file_bytes(path("out/$x")), "the file that was there");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("out")), {}), 1);
    }
}

TEST_F(JcampData, ATableThatMissesItsDeclaredPointsIsKeptAndSaid) {
    // A line lost from the middle of a table: the points read are all there is to keep.
    ASSERT_EQ(
        import_text(xydata_file({"##FIRSTX= 100", "##LASTX= 0", "##NPOINTS= 6", "##.OBSERVE FREQUENCY= 400"},
                                {"0 1 2", "4 5 6"})),
        CODE_JCAMP)
        << message;
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  "The JCAMP data hold 4 points where the file declares 6: the 4 points read are kept."});
    EXPECT_EQ(translated.header.points[0], 4);
}

TEST_F(JcampData, LinesReadTheSameWhereverTheReadersBlocksCutThem) {
    // Lines of 20 bytes each, over three 64 KB blocks of the reader: shifted by 0 to 19 bytes, a
    // block boundary falls at every place of a line once, inside a number, a separator run and
    // each line end (CR LF, LF, CR, LF CR). Among the plain lines are some with exponents and
    // comment lines, which the reader judges whole.
    constexpr int LINES = 8000, WIDTH = 20;
    std::string data;
    std::vector<float> values;
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r"};
    for (int k = 0; k < LINES; ++k) {
        std::string line;
        if (k % 17 == 0) {
            line = "$$ a note";
        } else if (k % 13 == 0) {
            line = std::to_string(k) + " 1.5E+00 2";
            values.insert(values.end(), {1.5f, 2.0f});
        } else {
            const float a = static_cast<float>(k % 1000) * 0.5f, b = -static_cast<float>(k % 7) - 0.25f;
            char text[64];
            std::snprintf(text, sizeof text, "%d %g %g", k, static_cast<double>(a), static_cast<double>(b));
            line = text;
            values.insert(values.end(), {a, b});
        }
        if (k + 1 == LINES) {
            data += line;  // the file's own line end follows
        } else {
            const std::string end = ends[k % 4];
            line.resize(WIDTH - end.size(), ' ');
            data += line + end;
        }
    }
    for (const bool pages : {false, true}) {
        for (int shift = 0; shift < WIDTH; ++shift) {
            SCOPED_TRACE(std::string(pages ? "NTUPLES" : "XYDATA") + " shifted by " + std::to_string(shift));
            const std::string pad = "$$" + std::string(static_cast<size_t>(shift), '-');
            const std::string file =
                pages ? kavo_test::ntuples_file(
                            {"##FIRST= 100, 0, 0", "##LAST= 0, 0, 0", "##UNITS= HZ", pad},
                            {kavo_test::real_page({data}), kavo_test::imaginary_page({data})})
                      : xydata_file({"##FIRSTX= 100", "##LASTX= 0", pad}, {data});
            ASSERT_EQ(import_text(file), CODE_JCAMP) << message;
            EXPECT_EQ(real_parts(), values);
            EXPECT_EQ(imaginary_parts(), pages ? values : std::vector<float>(values.size(), 0.0f));
        }
    }
}

// A table written with a rising abscissa is stored the other way round, however long its row (the
// reversal goes piece by piece from both ends): here an odd count over several pieces, and real
// and imaginary pages alike; a table of real values keeps no imaginary values.
TEST_F(JcampData, RisingTablesOfAnyLengthAreStoredReversed) {
    constexpr int N = 100001;
    lines data, imaginary;
    for (int i = 0; i < N; i += 10) {
        std::string line = std::to_string(i), negated = line;
        for (int k = i; k < std::min(i + 10, N); ++k) {
            line += " " + std::to_string(k);
            negated += " " + std::to_string(-k);
        }
        data.push_back(line);
        imaginary.push_back(negated);
    }
    std::vector<float> reversed(N);
    for (int i = 0; i < N; ++i) reversed[size_t(i)] = float(N - 1 - i);
    ASSERT_EQ(import_text(xydata_file({"##FIRSTX= 0", "##LASTX= 100000", "##.OBSERVE FREQUENCY= 400"}, data)),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), reversed);
    EXPECT_EQ(imaginary_parts(), std::vector<float>(N, 0.0f));

    ASSERT_EQ(import_text(kavo_test::ntuples_file(
                  {"##.OBSERVE FREQUENCY= 400", "##UNITS= HZ", "##FIRST= 0, 0, 0", "##LAST= 100000, 0, 0"},
                  {kavo_test::real_page(data), kavo_test::imaginary_page(imaginary)})),
              CODE_JCAMP)
        << message;
    EXPECT_EQ(real_parts(), reversed);
    for (float& v : reversed) v = -v;
    EXPECT_EQ(imaginary_parts(), reversed);
}

// A table that declares its points (##NPOINTS) and holds them is read into the row the data set
// then holds; one that holds more or fewer than it declares goes on in the scratch files. Either
// way every point read is kept in its place (reversed where the abscissa rises), the imaginary
// parts are 0, and a count that differs from the declared one is said. The counts put the row's
// end before, inside and after the reader's blocks of values.
TEST_F(JcampData, ATableReadsTheSameWhateverPointsItDeclares) {
    constexpr int N = 5000;
    lines data;
    std::vector<float> values;
    for (int i = 0; i < N; i += 10) {
        std::string line = std::to_string(i);
        for (int k = i; k < std::min(i + 10, N); ++k) {
            const int v = (k * 37) % 2001 - 1000;
            line += " " + std::to_string(v);
            values.push_back(static_cast<float>(v));
        }
        data.push_back(line);
    }
    const std::vector<float> reversed(values.rbegin(), values.rend());
    for (const int declared : {0, 2, 1023, 1500, N - 1, N, N + 1, 3 * N})
        for (const bool rising : {false, true}) {
            SCOPED_TRACE("##NPOINTS= " + std::to_string(declared) + (rising ? ", rising" : ", falling"));
            lines labels{rising ? "##FIRSTX= 0" : "##FIRSTX= 4999", rising ? "##LASTX= 4999" : "##LASTX= 0",
                         "##.OBSERVE FREQUENCY= 400"};
            if (declared > 0) labels.push_back("##NPOINTS= " + std::to_string(declared));
            ASSERT_EQ(import_text(xydata_file(labels, data)), CODE_JCAMP) << message;
            EXPECT_EQ(translated.header.points[0], N);
            EXPECT_EQ(real_parts(), rising ? reversed : values);
            EXPECT_EQ(imaginary_parts(), std::vector<float>(N, 0.0f));
            EXPECT_EQ(services().box_texts(),
                      declared == 0 || declared == N
                          ? std::vector<std::string>{}
                          : std::vector<std::string>{
                                "The JCAMP data hold 5000 points where the file declares " +
                                std::to_string(declared) + ": the 5000 points read are kept."});
            EXPECT_FALSE(scratch_left());
        }
}

// A compressed table (SQZ, DIF, DIF with DUP, a Y-check that fails) reads into the row the same
// values, with the same warnings, as into the scratch files, and a second table in the block is
// refused on either road, not read on as more points: the table is read with ##NPOINTS
// absent and again with counts that hold, lie or cannot be a count. The forms are built here by the
// format's own digits (SQZ @A-I/a-i, DIF %J-R/j-r, DUP S-Z/s).
TEST_F(JcampData, CompressedTablesReadTheSameIntoTheRowAsIntoTheScratchFiles) {
    constexpr int N = 3000;
    const auto digits = [](int v, const char* positive, const char* negative) {
        const std::string d = std::to_string(std::abs(v));
        return std::string(1, v < 0 ? negative[d[0] - '0'] : positive[d[0] - '0']) + d.substr(1);
    };
    const auto sqz = [&](int v) { return digits(v, "@ABCDEFGHI", "@abcdefghi"); };
    const auto dif = [&](int v) { return digits(v, "%JKLMNOPQR", "%jklmnopqr"); };
    const auto dup = [&](int count) { return digits(count, "?STUVWXYZs", "?STUVWXYZs"); };
    std::vector<int> values(N);
    for (int k = 0; k < N; ++k) values[k] = (k / 7) % 3 == 0 ? 5 * (k / 7) : (k * 37) % 2001 - 1000;
    enum form { SQZ, DIF, DIF_DUP, DIF_BAD_CHECK, SQZ_TWO_TABLES };
    for (const form f : {SQZ, DIF, DIF_DUP, DIF_BAD_CHECK, SQZ_TWO_TABLES}) {
        lines data;
        for (int i = 0; i < N; i += 10) {
            std::string line = std::to_string(i) + sqz(values[i]);
            if (f == SQZ || f == SQZ_TWO_TABLES) {
                for (int k = i + 1; k < std::min(i + 10, N); ++k) line += sqz(values[k]);
            } else {
                // Every line but the last ends with the first ordinate of the next, its check.
                const int end = std::min(i + 10, N - 1);
                for (int k = i + 1; k <= end;) {
                    const int step = values[k] - values[k - 1];
                    int run = 1;
                    while (f == DIF_DUP && k + run <= end && values[k + run] - values[k + run - 1] == step)
                        ++run;
                    line += dif(step) + (run > 1 ? dup(run) : "");
                    k += run;
                }
            }
            // One line whose check, its first ordinate, is not the last of the line before.
            if (f == DIF_BAD_CHECK && i == 1500) {
                const size_t prefix = std::to_string(i).size() + sqz(values[i]).size();
                line = std::to_string(i) + sqz(values[i] + 1) + line.substr(prefix);
            }
            data.push_back(line);
        }
        if (f == SQZ_TWO_TABLES) {  // the table again after a second table line
            const lines first = data;
            data.push_back("##XYDATA= (X++(Y..Y))");
            data.insert(data.end(), first.begin(), first.end());
        }
        SCOPED_TRACE("form " + std::to_string(f));
        const lines axis{"##FIRSTX= 2999", "##LASTX= 0", "##.OBSERVE FREQUENCY= 400"};
        const int code = import_text(xydata_file(axis, data));
        const int32_t points = translated.header.points[0];
        const std::vector<float> real = real_parts(), imaginary = imaginary_parts();
        const std::vector<std::string> boxes = services().box_texts();
        if (f == SQZ_TWO_TABLES) {  // not read on as more points of the first
            EXPECT_EQ(code, 0);
            EXPECT_EQ(boxes,
                      std::vector<std::string>{"The JCAMP data give a second table in one block (##XYDATA= "
                                               "(X++(Y..Y))):\na block holds one table.\nImport "
                                               "refused.\n\nError in JCAMP_Data Module"});
            EXPECT_FALSE(scratch_left());
        } else if (f != DIF_BAD_CHECK) {
            ASSERT_EQ(code, CODE_JCAMP) << message;
            ASSERT_EQ(points, N);
            for (int k = 0; k < N; ++k) ASSERT_EQ(real[k], float(values[k])) << "point " << k;
        }
        for (const std::string& declared :
             std::vector<std::string>{std::to_string(points), std::to_string(points - 1),
                                      std::to_string(points + 1), "-1", "1000000000", "1e9", "x"}) {
            SCOPED_TRACE("##NPOINTS= " + declared);
            lines labels = axis;
            labels.push_back("##NPOINTS= " + declared);
            services().reset();
            ASSERT_EQ(import_text(xydata_file(labels, data)), code) << message;
            if (code == CODE_JCAMP) {
                EXPECT_EQ(translated.header.points[0], points);
                EXPECT_EQ(real_parts(), real);
                EXPECT_EQ(imaginary_parts(), imaginary);
            }
            std::vector<std::string> said = services().box_texts();
            // A count that differs from the one read, or is none, is said besides: the warnings of
            // the table remain.
            if (said.size() == boxes.size() + 1)
                said.erase(std::remove_if(
                               said.begin(), said.end(),
                               [](const std::string& t) { return t.find("declares") != std::string::npos; }),
                           said.end());
            EXPECT_EQ(said, boxes);
            EXPECT_FALSE(scratch_left());
        }
    }
}
