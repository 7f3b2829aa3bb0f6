// The analysis reset puts every global of its state header back to the value the program starts
// with.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/line_fit.h"
#include "analysis/peak_list.h"
#include "analysis/state.h"
#include "support/state_reset.h"

namespace {

using kavo_test::owned_probe;

// The globals that own memory or point into it, filled as picking, the line fit or the calculator
// leave them.
const std::vector<kavo_test::global_probe> owned = {
    owned_probe(
        "peak_list", [] { add_peak(0), add_peak(0); }, [] { return peak_list == nullptr; }),
    owned_probe(
        "peak_cursor", [] { add_peak(0); }, [] { return peak_cursor == nullptr; }),
    owned_probe(
        "LF_line_list", [] { add_LF_line(10, 100.0f, 5.0f, 1.0f); },
        [] { return LF_line_list == LF_lines{}; }),
    owned_probe(
        "calculator",
        [] {
            calculator.decimals = 7;
            calculator.memory[42] = 1.5;
            calculator.note_name = "answer";
        },
        [] { return calculator == calculator_state{}; }),
};

KAVO_STATE_RESET_TEST(AnalysisStateReset, KAVO_ANALYSIS_RESET_GLOBALS, reset_analysis_state, owned)

}  // namespace
