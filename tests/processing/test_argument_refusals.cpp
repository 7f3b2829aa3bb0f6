// A command never turns data into NaN: EM, GM and PC refuse values that are not finite numbers,
// or whose weights or angles would overflow, with the command's usage line, and leave the data
// set, its header totals and the modified flag as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processing/phase.h"
#include "processing/window.h"
#include "test_window_data.h"

using namespace kavo_test;

namespace {

constexpr const char* EM_USAGE = "  - USAGE:  EM   [2D / 3D / 4D]   [LB Value]";
constexpr const char* GM_USAGE = "  - USAGE:  GM   [2D / 3D / 4D]   [LB Value]";
constexpr const char* PC_USAGE = "  - USAGE:  PC   [A Value]   [B Value]   [C Value]";
constexpr const char* NOT_FINITE = "The value is not a finite number.";

class ArgumentRefusals : public DataSetTest {};

bool all_finite(const std::vector<std::vector<fcomplex>>& rows) {
    for (const auto& row : rows)
        for (const fcomplex& p : row)
            if (!std::isfinite(p.real()) || !std::isfinite(p.imag())) return false;
    return true;
}

TEST_F(ArgumentRefusals, ValuesThatWouldSpoilTheDataAreRefusedWithTheUsage) {
    struct Case {
        command_handler handler;
        const char* line;
        const char* shown;  // the command and word the warning names
        const char* reason;
        const char* usage;
    } cases[] = {
        {em_command, "EM -1e6", "EM -1e6", "Its weights would overflow the data.", EM_USAGE},
        {pc_command, "PC nan", "PC nan", NOT_FINITE, PC_USAGE},
        {pc_command, "PC 1e308", "PC 1e308", NOT_FINITE, PC_USAGE},
        {pc_command, "PC 0 0 inf", "PC inf", NOT_FINITE, PC_USAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 512, 2);
        headerA.total_lb[0] = 0.5f;
        EXPECT_EQ(run(c.handler, c.line), 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{std::string(c.shown) + "\n" + c.reason + "\n" + c.usage});
        EXPECT_EQ(services().command_line, c.usage);
        EXPECT_EQ(snapshot(), original()) << "the data set is untouched";
        EXPECT_EQ(headerA.total_lb[0], 0.5f);
        EXPECT_EQ(headerA.phase_A[0], 0.0f);
        EXPECT_EQ(data_modified, 0);
    }
}

// EM and GM read their line broadening as LB does, with LB's reasons: a text, a number not finite
// or beyond the float range, and a hexadecimal word are refused before anything changes.
TEST_F(ArgumentRefusals, TheLineBroadeningIsReadAsLBReadsIt) {
    const std::string RANGE = " is outside -3.40282e+38 to 3.40282e+38";
    const struct {
        command_handler handler;
        const char* line;
        std::string reply;
    } cases[] = {
        {em_command, "EM nan", "   EM: \"nan\" is not a number"},
        {em_command, "EM inf", "   EM: inf" + RANGE},
        {em_command, "EM -inf", "   EM: -inf" + RANGE},
        {em_command, "EM 1e308", "   EM: 1e308" + RANGE},
        {em_command, "EM 2D nan", "   EM 2D: \"nan\" is not a number"},
        {em_command, "EM abc", "   EM: \"abc\" is not a number"},  // a text is no line broadening of 0
        {em_command, "EM 0x10", "   EM: \"0x10\" is not a number"},
        {gm_command, "GM 2x", "   GM: \"2x\" is not a number"},
        {gm_command, "GM 1e308 1e308", "   GM: 1e308" + RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 512, 2);
        headerA.total_lb[0] = 0.5f;
        EXPECT_EQ(run(c.handler, c.line), 0);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_NE(services().command_line.find(c.reply), std::string::npos) << services().command_line;
        EXPECT_EQ(snapshot(), original()) << "the data set is untouched";
        EXPECT_EQ(headerA.total_lb[0], 0.5f);
        EXPECT_EQ(data_modified, 0);
    }
}

// A phase total that would leave the float range is refused too.
TEST_F(ArgumentRefusals, PhaseTotalsStayFinite) {
    make(LEVEL_COMPLEX, 64, 2);
    headerA.phase_A[0] = 3e38f;
    EXPECT_EQ(run(pc_command, "PC 3e38"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{std::string("PC 3e38\nThe phase would not stay a finite angle.\n") +
                                       PC_USAGE});
    EXPECT_EQ(snapshot(), original());
    EXPECT_EQ(headerA.phase_A[0], 3e38f);
}

// Large values that stay finite are taken, and every point stays finite.
TEST_F(ArgumentRefusals, LargeButSoundValuesAreTaken) {
    for (const char* line : {"EM 1e30", "EM -20", "GM 1e30", "GM 1e38", "PC 1e6 -1e6 1e6", "EM +2.5e-1"}) {
        SCOPED_TRACE(line);
        make(LEVEL_COMPLEX, 512, 2);
        const bool gauss = line[0] == 'G', phase = line[0] == 'P';
        EXPECT_EQ(run(phase ? pc_command : gauss ? gm_command : em_command, line), 1);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_TRUE(all_finite(snapshot()));
    }
}

}  // namespace
