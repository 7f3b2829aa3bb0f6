// The integral table of the clipboard (tab and fixed columns, points, Hz or ppm, scaled or raw
// values) and the integrals read again from File A's text tailer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/integral_table.h"
#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "support/native_file_builder.h"
#include "support/temp_dir.h"

namespace {

class IntegralTableTest : public kavo_test::TempDirTest {
   protected:
    // 1000 points over 2000 Hz at 100 MHz without offset: the table puts point p at
    // (1000 - 2p) Hz, so point 125 at 7.50 ppm and point 150 at 7.00 ppm.
    void SetUp() override {
        TempDirTest::SetUp();
        reset_integral_state();
        headerA = cdff_header{};
        headerA.points[0] = 1000;
        headerA.sweep_width[0] = 2000.0f;
        headerA.frequency[0] = 100.0f;
    }
    void TearDown() override {
        reset_integral_state();
        set_use_tabs(0);
        headerA = cdff_header{};
        fileA_name[0] = '\0';
        TempDirTest::TearDown();
    }
    static void add(int start, int end, float value) {
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = start;
        get_current_integral()->end = end;
        get_current_integral()->value = value;
    }
};

TEST_F(IntegralTableTest, ColumnsFollowTheAxisTabsAndScale) {
    struct Case {
        const char* name;
        int tabs;
        int axis;
        float scale;
        const char* table;
    } cases[] = {
        {"tabs, ppm, raw", 1, 0, 0.0f, "NUMBER\tFROM\tTO\tVALUE\r\n1\t7.50 PPM\t7.00 PPM\t12346\r\n"},
        {"tabs, Hz, scaled", 1, 2, 0.5f, "NUMBER\tFROM\tTO\tVALUE\r\n1\t750.00 Hz\t700.00 Hz\t6172.80\r\n"},
        {"tabs, points", 1, 1, 0.0f, "NUMBER\tFROM\tTO\tVALUE\r\n1\t125 pts\t150 pts\t12346\r\n"},
        {"fixed, ppm, scaled", 0, 3, 2.0f,
         "NUMBER         FROM           TO        VALUE            \r\n"
         "   1          7.50 PPM      7.00 PPM  24691.20\r\n"},
        {"fixed, Hz, raw", 0, 2, 0.0f,
         "NUMBER         FROM           TO        VALUE            \r\n"
         "   1        750.00 Hz      700.00 Hz       12346\r\n"},
        {"fixed, points", 0, 1, 0.0f,
         "NUMBER         FROM           TO        VALUE            \r\n"
         "   1           125 pts       150 pts     12346\r\n"},
    };
    add(125, 150, 12345.6f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_use_tabs(c.tabs);
        headerA.axis_type[0] = static_cast<int16_t>(c.axis);
        REL_VALUE = c.scale;
        EXPECT_EQ(format_integral_table(), c.table);
    }
}

// Rows are numbered in list order; without a spectrometer frequency the ppm columns read 0.
TEST_F(IntegralTableTest, RowsAreNumberedAndPpmNeedsAFrequency) {
    set_use_tabs(1);
    headerA.frequency[0] = 0.0f;
    add(10, 20, 3.0f);
    add(5, 8, 4.0f);
    EXPECT_EQ(format_integral_table(),
              "NUMBER\tFROM\tTO\tVALUE\r\n1\t0.00 PPM\t0.00 PPM\t3\r\n2\t0.00 PPM\t0.00 PPM\t4\r\n");
}

// Values far wider than their columns come out whole, however many rows there are: the table is
// never cut to a size guessed from the row count.
TEST_F(IntegralTableTest, WideNumbersAreNeverCut) {
    const float huge = 3.0e38f;
    char full[64];
    std::snprintf(full, sizeof full, "%9.0f\r\n", static_cast<double>(huge));
    headerA.axis_type[0] = 2;
    headerA.sweep_width[0] = huge;
    for (int i = 0; i < 50; ++i) add(i, i + 1, huge);
    const std::string table = format_integral_table();
    EXPECT_GT(table.size(), 50u * 80u + 161u);
    size_t rows = 0;
    for (size_t at = table.find(full); at != std::string::npos; at = table.find(full, at + 1)) ++rows;
    EXPECT_EQ(rows, 50u);
}

// R reads the INTEGRALS block of File A's tailer again; nothing happens without a tailer.
TEST_F(IntegralTableTest, TailerIntegralsAreReadAgain) {
    const std::string tailer =
        "INFORMATION\r\nUser=jd\r\nEND_INFORMATION\r\n"
        "INTEGRALS\r\nREL_VALUE = 2.000000e+00\r\n"
        "START_PT  START_PPM END_PT  END_PPM         VALUE  LABEL POSITION\r\n"
        "     2    0.000       5    0.000        10.000000    0\r\n"
        "END_INTEGRALS\r\nEND_TAILER\r\n";
    kavo_test::native_file_builder file(1, 8);
    file.slice(std::vector<std::complex<float>>(8, {1.0f, 0.0f}));
    kavo_test::write_file_bytes(path("a.dat"), file.bytes() + tailer);
    struct Case {
        const char* name;
        int flag;
        std::string file;
        int result;
    } cases[] = {
        {"no tailer", 0, path("a.dat"), 0},
        {"missing file", 1, path("gone.dat"), 0},
        {"the tailer's integrals", 1, path("a.dat"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_integral_state();
        add(100, 200, 1.0f);
        headerA.tailer_flag = c.flag;
        std::snprintf(fileA_name, PATH_SIZE, "%s", c.file.c_str());
        EXPECT_EQ(read_integrals_from_tailer(nullptr), c.result);
        ASSERT_NE(get_integral_list(), nullptr);
        EXPECT_EQ(get_integral_list()->start, c.result ? 2 : 100);
        EXPECT_EQ(get_integral_list()->end, c.result ? 5 : 200);
        EXPECT_EQ(get_integral_list()->label_position, c.result ? 0 : 1);
        EXPECT_EQ(REL_VALUE, c.result ? 2.0f : 0.0f);
        EXPECT_EQ(get_integral_list()->next, nullptr);
    }
}

}  // namespace
