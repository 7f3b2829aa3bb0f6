// The interpreter: the undo step, the first word and "=", the control-key form, the word table
// before the two-character commands, the logged flag and the version number.
#include "data/cmdlog.h"
#include "data/undo.h"
#include "data/version.h"
#include "data/zoom_store.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/interpreter.h"
#include "shell/window_view.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;

class InterpreterTest : public KeyRoadTest {};

TEST_F(InterpreterTest, EveryLineAdvancesTheUndoRingWhenItIsOn) {
    struct {
        const char* line;
        bool undo;
        int result;
    } cases[] = {
        {">", true, 0},   {">", false, 0},   {">   ", true, 0},   {"> = ", true, 0},
        {">IV", true, 1}, {">IV", false, 1}, {">XYZZY", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" undo " << c.undo);
        make_fid(8);
        set_undo(c.undo ? 1 : 0);
        const int index = get_undo_index();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(get_undo_index(), c.undo ? (index + 1) % UNDO_SLOTS : index);
    }
    set_undo(0);
}

TEST_F(InterpreterTest, WordsAreMatchedWithoutRegardToCase) {
    for (const char* line : {">ft", ">Ft", ">FT", ">FourierTransform", ">fouriertransform"}) {
        SCOPED_TRACE(line);
        make_fid(8);
        EXPECT_EQ(interpret(line), 1);
        EXPECT_EQ(headerA.domain[0], 1);  // transformed
    }
    for (const char* line : {">nu", ">Nu", ">nU", ">nucleus"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(interpret(line), 2);
        EXPECT_NE(this->line().find(" - Current Nucleus[1] is:  "), std::string::npos);
    }
}

TEST_F(InterpreterTest, AnEqualsSignEndsOnlyTheCommandWord) {
    struct {
        const char* line;
        float (*value)();
        float expected;
    } cases[] = {
        {">LB=1.5", get_LB, 1.5f},
        {">LB 2.5", get_LB, 2.5f},
        {">lb=-3", get_LB, -3.0f},
        {">LineBroadening=4", get_LB, 4.0f},
        {">PA=45", [] { return float(get_default_phase().A); }, 45.0f},
        {">PhaseB  -90", [] { return float(get_default_phase().B); }, -90.0f},
        {">PhaseC=12.5", [] { return float(get_default_phase().C); }, 12.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(interpret(c.line), 1);
        EXPECT_FLOAT_EQ(c.value(), c.expected);
    }
}

// Without a value LB opens the processing dialog on its field: OK keeps what was typed there,
// Cancel the value it had.
TEST_F(InterpreterTest, LineBroadeningWithoutAValueAsksTheDialog) {
    for (const char* answer : {"click 1", "click 2"}) {
        SCOPED_TRACE(answer);
        set_LB(7.0f);
        clear_dialog_log();
        ASSERT_TRUE(headless::script_dialog("ProcessBox", std::string("set 448 \"2.5\"; ") + answer));
        EXPECT_EQ(interpret(">LB"), 1);
        ASSERT_EQ(headless::dialogs().size(), 1u);
        EXPECT_EQ(headless::dialogs()[0].opened.focus, 448);
        EXPECT_FLOAT_EQ(get_LB(), answer[6] == '1' ? 2.5f : 7.0f);
    }
}

TEST_F(InterpreterTest, ControlKeyForm) {
    // With the undo ring on, the line's own undo step advances the ring and a posted Ctrl+Z
    // steps it back again.
    struct {
        const char* line;
        int result;
        Strings calls;  // of the posted key, once the loop has run
        int ring_step;
    } cases[] = {
        {">^z", 1, {}, 0}, {">^Z", 1, {}, 0},  {">^zq", 1, {}, 0},  // characters after the second are ignored
        {">^q", 1, {}, 1},                                          // Ctrl+Q: leaves every sub-routine
        {">^", 0, {}, 1},  {"> ^z", 0, {}, 1},  // the first character of the text must be "^"
    };
    make_fid(8);
    set_undo(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int index = get_undo_index();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(get_undo_index(),
                  (index + 1) % UNDO_SLOTS);  // the key waits until the interpreter has returned
        ASSERT_TRUE(settle());
        EXPECT_EQ(get_undo_index(), (index + c.ring_step) % UNDO_SLOTS);
    }
    set_undo(0);
}

TEST_F(InterpreterTest, ControlKeyFormOfCtrlQLeavesEverySubroutine) {
    ZO_active = ID_active = PE_active = 1;
    EXPECT_EQ(interpret(">^q"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(ZO_active + ID_active + PE_active, 0);
}

TEST_F(InterpreterTest, TwoCharacterCommandsComeAfterTheWordTable) {
    struct {
        const char* line;
        int result;
        const char* line_after;
    } cases[] = {
        {">ZF 1024", 0, ">ZF   ZF: one word too many, \"1024\""},
        {">zf", 1, ">zf"},
        {">ZFILL", 1, ">ZF"},
        {"> ZF", 0, "> ZF"},  // the pair is taken from the text as typed
        {">XT", 1, ">XT"},    // the word table's extract, not a pair
        {">Y5", 1, ">Y5"},
        {">y5 more", 0, ">y5   y5: one word too many, \"more\""},
        {">Z", 0, ">Z"},
        {">X5", 1, ">X5"},
        {">XYZZY", 0, ">XYZZY"},
        {">WA", 0, ">WA"},
        {">WV", 1, ">WV"},  // a word, never a pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(8);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(line(), c.line_after);
    }
    exit_window_view(hWndMain, 0);
    make_fid(8);
    // ZF takes no size: a word after it refuses the command, which then leaves the data alone.
    ASSERT_EQ(interpret(">ZF 1024"), 0);
    EXPECT_EQ(line(), ">ZF   ZF: one word too many, \"1024\"");
    EXPECT_EQ(headerA.points[0], 8);
    ASSERT_EQ(interpret(">ZF"), 1);
    EXPECT_EQ(headerA.points[0], 16);
}

TEST_F(InterpreterTest, WordsPassTheirArgumentsOn) {
    // X0-X9 hand their digit on: regions 3 and 7 lie far beyond the data, and each refusal names
    // its own region.
    make_fid(8);
    for (int n : {3, 7}) {
        set_zoom_store_x0(n, 1.0e6f);
        set_zoom_store_x1(n, 9.0e5f);
    }
    for (const char* line : {">x3", ">X7"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(interpret(line), 0);
    }
    EXPECT_EQ(boxes(),
              (Strings{"Zoom region 3 lies outside the data.", "Zoom region 7 lies outside the data."}));
    reset_zoom_store();
}

TEST_F(InterpreterTest, TheLoggedFlagBelongsToOneCommand) {
    set_command_logging(1);
    make_fid(8);
    EXPECT_EQ(interpret(">MS"), 1);  // the sine bell logs its shift itself
    EXPECT_EQ(get_command_logged(), 1);
    EXPECT_EQ(interpret(">IV"), 1);
    EXPECT_EQ(get_command_logged(), 0);
    set_command_logged();
    EXPECT_EQ(interpret(">"), 0);
    EXPECT_EQ(get_command_logged(), 0);
    set_command_logging(0);
}

TEST_F(InterpreterTest, TheVersionIsTheBuiltInDate) {
    EXPECT_EQ(get_version_number(), 20100128);
}

// A line longer than the typed limit (a reply, a set line) is still read whole and safely.
TEST_F(InterpreterTest, ALongLineIsReadSafely) {
    std::string long_line = ">NU 2 " + std::string(600, 'x');
    EXPECT_EQ(interpret(long_line.c_str()), 2);
    EXPECT_EQ(std::strlen(headerA.nucleus[1]), 39u);
    EXPECT_LT(line().size(), size_t{COMMAND_LINE_SIZE});
}

}  // namespace
