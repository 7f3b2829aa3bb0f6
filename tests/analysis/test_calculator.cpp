// The calculator: the stack arithmetic and its drop, the accessors' index checks, the decimals and
// the value format, and the integral values summed over the stored zoom regions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/calculator.h"
#include "analysis/state.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/zoom_store.h"

namespace {

class CalculatorTest : public ::testing::Test {
   protected:
    void SetUp() override { reset_analysis_state(); }
    void TearDown() override {
        reset_analysis_state();
        reset_zoom_store();
        show.cvNMRdata = nullptr;
        headerA = cdff_header{};
    }
    // Registers 0..9 := first, second, 102, 103, ..., 109.
    static void fill_stack(double r0, double r1) {
        for (int k = 0; k < CALC_REGISTER_COUNT; ++k) set_register(k, 100.0 + k);
        set_register(0, r0);
        set_register(1, r1);
    }
};

// Register 1 is the left operand; afterwards registers 2..9 have moved down one and 9 is 0.
TEST_F(CalculatorTest, TwoOperandOperationsDropTheStack) {
    struct {
        const char* name;
        int (*op)();
        double expected;
    } cases[] = {
        {"add", calc_add, 15.0},
        {"subtract", calc_subtract, 9.0},
        {"multiply", calc_multiply, 36.0},
        {"divide", calc_divide, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_stack(3.0, 12.0);
        EXPECT_EQ(c.op(), 1);
        EXPECT_DOUBLE_EQ(get_register(0), c.expected);
        for (int k = 1; k <= 8; ++k) EXPECT_DOUBLE_EQ(get_register(k), 101.0 + k) << "register " << k;
        EXPECT_DOUBLE_EQ(get_register(9), 0.0);
    }
}

// An operation whose result is not a finite number (a division by 0, the logarithm of 0 or of a
// negative number, an overflow) gives 0 and leaves every register as it was: no infinity or NaN is
// left in a register for a later statement to store as a header value or a zoom region's edge.
TEST_F(CalculatorTest, AResultThatIsNotAFiniteNumberLeavesTheRegisters) {
    const struct {
        const char* name;
        int (*op)();
        double r0, r1;
    } cases[] = {
        {"1 / 0", calc_divide, 0.0, 1.0},
        {"0 / 0", calc_divide, 0.0, 0.0},
        {"LN 0", calc_ln, 0.0, 1.0},
        {"LN -1", calc_ln, -1.0, 1.0},
        {"LOG -1", calc_log10, -1.0, 1.0},
        {"LOG 0", calc_log10, 0.0, 1.0},
        {"RECIPROCAL 0", calc_reciprocal, 0.0, 1.0},
        {"EXP 1000", calc_exp, 1000.0, 1.0},
        {"1e300 x 1e300", calc_multiply, 1e300, 1e300},
        {"(-8) POWER 0.5", calc_power, -8.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_stack(c.r0, c.r1);
        const calculator_state before = calculator;
        EXPECT_EQ(c.op(), 0);
        for (int k = 0; k < CALC_REGISTER_COUNT; ++k)
            EXPECT_EQ(get_register(k), before.registers[k]) << "register " << k;
    }
}

TEST_F(CalculatorTest, OneOperandOperationsAndTheStackMoves) {
    fill_stack(2.0, 10.0);
    calc_power();
    EXPECT_DOUBLE_EQ(get_register(0), 1024.0);
    EXPECT_DOUBLE_EQ(get_register(1), 0.0);
    EXPECT_DOUBLE_EQ(get_register(2), 102.0);
    set_register(0, 4.0);
    calc_reciprocal();
    EXPECT_DOUBLE_EQ(get_register(0), 0.25);
    set_register(0, 1000.0);
    calc_log10();
    EXPECT_DOUBLE_EQ(get_register(0), 3.0);
    calc_exp();
    calc_ln();
    EXPECT_NEAR(get_register(0), 3.0, 1e-12);

    fill_stack(3.0, 12.0);
    EXPECT_EQ(enter_register(7.5), 1);
    EXPECT_DOUBLE_EQ(get_register(0), 7.5);
    EXPECT_DOUBLE_EQ(get_register(1), 3.0);
    EXPECT_DOUBLE_EQ(get_register(2), 12.0);
    EXPECT_DOUBLE_EQ(get_register(9), 108.0);
    swap_registers();
    EXPECT_DOUBLE_EQ(get_register(0), 3.0);
    EXPECT_DOUBLE_EQ(get_register(1), 7.5);
}

// Every accessor refuses an index outside its table with 0 and leaves all values as they were;
// the last valid index of each table is taken.
TEST_F(CalculatorTest, IndicesOutsideTheTablesChangeNothing) {
    for (int k = 0; k < CALC_REGISTER_COUNT; ++k) calculator.registers[k] = k + 1;
    for (int k = 0; k < CALC_MEMORY_COUNT; ++k) calculator.memory[k] = 1000 + k;
    for (int k = 0; k < CALC_INTEGRAL_COUNT; ++k) calculator.integrals[k] = 500 + k;
    const calculator_state before = calculator;
    struct {
        const char* name;
        int result;
    } refused[] = {
        {"set_register(10)", set_register(10, 1.0)},
        {"set_register(-1)", set_register(-1, 1.0)},
        {"set_memory(100)", set_memory(100, 1.0)},
        {"copy_register(0, 10)", copy_register(0, 10)},
        {"register_to_memory(10, 0)", register_to_memory(10, 0)},
        {"register_to_memory(0, 100)", register_to_memory(0, 100)},
        {"memory_to_register(100, 0)", memory_to_register(100, 0)},
        {"memory_to_register(0, 10)", memory_to_register(0, 10)},
        {"integral_to_register(10, 0)", integral_to_register(10, 0)},
        {"integral_to_memory(0, 100)", integral_to_memory(0, 100)},
        {"integral_to_memory(-1, 0)", integral_to_memory(-1, 0)},
    };
    for (const auto& r : refused) EXPECT_EQ(r.result, 0) << r.name;
    EXPECT_EQ(std::memcmp(before.registers, calculator.registers, sizeof before.registers), 0);
    EXPECT_EQ(std::memcmp(before.memory, calculator.memory, sizeof before.memory), 0);
    EXPECT_EQ(std::memcmp(before.integrals, calculator.integrals, sizeof before.integrals), 0);
    EXPECT_EQ(get_register(10), 0.0);
    EXPECT_EQ(get_memory(100), 0.0);

    EXPECT_EQ(register_to_memory(9, 99), 1);
    EXPECT_EQ(get_memory(99), 10.0);
    EXPECT_EQ(integral_to_register(9, 0), 1);
    EXPECT_EQ(get_register(0), 509.0);
    EXPECT_EQ(memory_to_register(42, 9), 1);
    EXPECT_EQ(get_register(9), 1042.0);
    EXPECT_EQ(integral_to_memory(3, 0), 1);
    EXPECT_EQ(get_memory(0), 503.0);

    clear_registers();
    for (double v : calculator.registers) EXPECT_EQ(v, 0.0);
    for (double v : calculator.memory) EXPECT_EQ(v, 0.0);
    for (double v : calculator.integrals) EXPECT_EQ(v, 0.0);
}

TEST_F(CalculatorTest, DecimalsAreClampedAndSetTheValueFormat) {
    EXPECT_EQ(calc_value_text(2.5), "          2.500");  // the start format keeps a blank flag
    struct {
        int asked, decimals;
        const char* shown;
    } cases[] = {
        {5, 5, "        2.50000"},
        {12, 9, "    2.500000000"},
        {-1, 0, "              2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        set_calc_decimals(c.asked);
        EXPECT_EQ(calculator.decimals, c.decimals);
        EXPECT_EQ(calc_value_text(2.5), c.shown);
    }
    set_calc_decimals(2);
    set_calc_note_name("Ratio");
    set_register(3, -1.0 / 3.0);
    EXPECT_EQ(register_note_text(3), "Ratio =           -0.33");
    set_calc_note_name(std::string(300, 'x').c_str());
    EXPECT_EQ(calculator.note_name.size(), 254u);
}

// 1001 points over 10 ppm at 100 MHz: point p lies at 5 - p / 100 ppm; point p's real part is p + 1.
class ZoomIntegralsTest : public CalculatorTest {
   protected:
    void SetUp() override {
        CalculatorTest::SetUp();
        reset_zoom_store();
        data.resize(1001);
        for (size_t i = 0; i < data.size(); ++i) data[i] = fcomplex(static_cast<float>(i + 1), 1e6f);
        headerA.points[0] = 1001;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1000.0f;
        headerA.offset[0] = 0.0f;
        show.cvNMRdata = data.data();
    }
    std::vector<fcomplex> data;
};

// Points a..b-1 of each region, the edges ordered and held inside the data; coincident edges sum
// nothing unless the clamp moves them apart.
TEST_F(ZoomIntegralsTest, RegionsSumTheirPointsWithoutTheRightEdge) {
    struct {
        float left, right;  // ppm
        double sum;
    } regions[] = {
        {4.0f, 3.0f, 15050.0},    // points 100..199: 101 + ... + 200
        {3.0f, 4.0f, 15050.0},    // the same, edges given the other way round
        {2.5f, 2.5f, 0.0},        // one point
        {9.0f, 8.0f, 1.0},        // both before the data: point 0 alone
        {-8.0f, -9.0f, 1000.0},   // both beyond it: point 999 alone
        {6.0f, -6.0f, 500500.0},  // the whole data but its last point
        {5.0f, 5.0f, 1.0},        // both at point 0: the right edge moves to 1
    };
    for (int k = 0; k < 7; ++k) {
        set_zoom_store_x0(k, regions[k].left);
        set_zoom_store_x1(k, regions[k].right);
    }
    calculator.integrals[9] = 77.0;  // region 9 keeps 0 ppm at both edges: point 500, an empty sum
    EXPECT_EQ(get_integral_values(), 1);
    for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(calculator.integrals[k], regions[k].sum) << "region " << k;
    EXPECT_DOUBLE_EQ(calculator.integrals[9], 0.0);
}

// A region over a point that is not a finite number has no integral: none of the ten is taken (the
// infinite sum went into the calculator and on into its registers).
TEST_F(ZoomIntegralsTest, ARegionOverAPointThatIsNotFiniteTakesNone) {
    for (const float bad :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        data[150] = fcomplex(bad, 0.0f);
        set_zoom_store_x0(0, 2.0f);  // points 200..299: finite
        set_zoom_store_x1(0, 1.0f);
        set_zoom_store_x0(3, 4.0f);  // points 100..199, point 150 among them
        set_zoom_store_x1(3, 3.0f);
        for (int k = 0; k < CALC_INTEGRAL_COUNT; ++k) calculator.integrals[k] = 7.0;
        EXPECT_EQ(get_integral_values(), -4);
        for (int k = 0; k < CALC_INTEGRAL_COUNT; ++k) EXPECT_EQ(calculator.integrals[k], 7.0) << k;
    }
}

TEST_F(ZoomIntegralsTest, WithoutDataNothingChanges) {
    calculator.integrals[0] = 5.0;
    show.cvNMRdata = nullptr;
    EXPECT_EQ(get_integral_values(), 0);
    EXPECT_EQ(calculator.integrals[0], 5.0);
}

}  // namespace
