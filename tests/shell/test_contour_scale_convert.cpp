// CONTOUR and its words, the amplitude dialog behind AC and the SP key A, and CX, which reads the
// words of the current slice again as byte-reversed floats or as integers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/slice.h"
#include "display/ip_levels.h"
#include "display/scale_settings.h"
#include "resources/scaling_dialogs.h"
#include "shell/contour_scale_convert.h"
#include "shell/subroutine_keys.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class ContourScaleConvertTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        clear_dialog_log();
    }
    void TearDown() override {
        free_arrayed_data();
        show.cvNMRdata = nullptr;
        InlineTest::TearDown();
    }
    static void script(const char* name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }

    // The current slice as 32-bit words, real and imaginary parts in turn.
    static std::vector<uint32_t> words() {
        std::vector<uint32_t> out(2 * static_cast<size_t>(headerA.points[0]));
        std::memcpy(out.data(), show.cvNMRdata, out.size() * sizeof(uint32_t));
        return out;
    }
    static void set_words(const std::vector<uint32_t>& w) {
        std::memcpy(static_cast<void*>(show.cvNMRdata), w.data(), w.size() * sizeof(uint32_t));
    }
    static uint32_t bits(float value) {
        uint32_t w;
        std::memcpy(&w, &value, sizeof w);
        return w;
    }
};

// The word after CONTOUR chooses the sign in any letter case; without one the usage is the reply,
// and another word is refused with the usage and leaves the sign alone.
TEST_F(ContourScaleConvertTest, ContourWords) {
    make_fid(8);
    set_two_letter_mode(0);
    struct Case {
        const char* typed;
        int sign;              // the sign afterwards, from 5
        const char* previous;  // the line as the key road kept it
    } cases[] = {
        {"CONTOUR", 5, ">CONTOUR   Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>"},
        {"CONTOUR x", 5, ">CONTOUR x   Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>"},
        {"contour Sideways", 5,
         ">contour Sideways   Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>"},
        {"CONTOUR POSITIVE", 1, ">CONTOUR POSITIVE"},
        {"contour +", 1, ">contour +"},
        {"Contour Negative", -1, ">Contour Negative"},
        {"CONTOUR -", -1, ">CONTOUR -"},
        {"contour b", 0, ">contour b"},
        {"CONTOUR BOTH", 0, ">CONTOUR BOTH"},
        {"CONTOUR 0", 0, ">CONTOUR 0"},
        {"C+", 1, ">C+"},
        {"C-", -1, ">C-"},
        {"C0", 0, ">C0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        set_contour_sign(5);
        type(std::string(c.typed) + "\r");
        EXPECT_EQ(get_contour_sign(), c.sign);
        EXPECT_EQ(previous(), c.previous);
    }
}

// The SP key A: the factor of the dialog multiplies the scale on OK only.
TEST_F(ContourScaleConvertTest, AmplitudeDialogOfTheStackedPlot) {
    make_fid(8);
    struct Case {
        const char* script;
        float scale;
    } cases[] = {
        {"set 20 \"2\"; click 1", 6.0f}, {"set 20 \"2\"; click 2", 3.0f}, {"set 20 \"0.5\"; enter", 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        show.vscale = 3.0f;
        script("AC_Box", c.script);
        EXPECT_EQ(run_key_table(hWndMain, SP_KEYS, 'A'), KEY_TAKEN);
        EXPECT_FLOAT_EQ(show.vscale, c.scale);
    }
}

// Each mode reads the words as the CX_Setup dialog names them; applying mode 0 twice gives back
// the words as they were, whatever they hold.
TEST_F(ContourScaleConvertTest, ConversionModes) {
    make_fid(2);
    struct Case {
        int button;
        std::vector<uint32_t> before;
        std::vector<float> after;
    } cases[] = {
        {CX_INTEGER_TO_FLOAT,
         {1000u, static_cast<uint32_t>(-7), 0u, 0x7fffffffu},
         {1000.0f, -7.0f, 0.0f, 2147483648.0f}},
        {CX_SWAPPED_INTEGER, {0xE8030000u, 0xFFFFFFFFu, 0x01000000u, 0u}, {1000.0f, -1.0f, 1.0f, 0.0f}},
        {CX_SWAP_FLOATS, {0x0000803Fu, 0x000020C0u, 0u, 0x00004040u}, {1.0f, -2.5f, 0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        set_words(c.before);
        script("CX_Setup", "click " + std::to_string(c.button) + "; click 1");
        data_modified = 0;
        EXPECT_EQ(interpret(">CX"), 1);
        const std::vector<uint32_t> now = words();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(now[i], bits(c.after[i])) << i;
        EXPECT_EQ(data_modified, 0);
    }
    // Mode 0 twice: the identity, NaN and denormal patterns included.
    const std::vector<uint32_t> odd = {0x01000000u, 0x0000803Fu, 0xFFFFFFFFu, 0x00000001u};
    set_words(odd);
    for (int pass = 0; pass < 2; ++pass) {
        script("CX_Setup", "click 200; click 1");
        interpret(">CX");
    }
    EXPECT_EQ(words(), odd);
}

// Byte-reversed floats that would make a finite point NaN or infinite (or a NaN point finite) are
// no floats in the other byte order: CX refuses them as BS does, with the count, words kept.
TEST_F(ContourScaleConvertTest, RefusesReversalThatChangesFiniteness) {
    make_fid(2);
    struct Case {
        std::vector<uint32_t> words;
        const char* count;
    } cases[] = {
        {{0x0000C07Fu, 0x3F800000u, 0u, 0u}, "change 1 points"},           // 0x7FC00000: NaN
        {{0x0000807Fu, 0u, 0x0000803Fu, 0x000080FFu}, "change 2 points"},  // +inf, -inf
        {{0x7FC00000u, 0u, 0u, 0u}, "change 1 points"},                    // NaN to a finite number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        set_words(c.words);
        const size_t boxes = headless::box_texts().size();
        script("CX_Setup", "click 200; click 1");
        EXPECT_EQ(interpret(">CX"), 0);
        EXPECT_EQ(words(), c.words);
        ASSERT_GT(headless::box_texts().size(), boxes);
        EXPECT_NE(headless::box_texts().back().find(c.count), std::string::npos)
            << headless::box_texts().back();
    }
    // A macro takes the stored mode without a dialog and is refused alike.
    set_CX_mode(CX_SWAP_BYTES);
    set_words(cases[0].words);
    macro_running = 1;
    EXPECT_EQ(interpret(">CX"), 0);
    macro_running = 0;
    EXPECT_EQ(words(), cases[0].words);
}

// Cancel converts nothing and keeps the former mode; in a macro or link the last mode chosen is
// used without a dialog (mode 0 when none was ever chosen).
TEST_F(ContourScaleConvertTest, CancelAndMacros) {
    make_fid(2);
    const std::vector<uint32_t> ints = {1000u, 2000u, 0x0000803Fu, 0xE8030000u};
    set_words(ints);
    macro_running = 1;
    interpret(">CX");
    EXPECT_EQ(words(), (std::vector<uint32_t>{0xE8030000u, 0xD0070000u, 0x3F800000u, 1000u}));
    EXPECT_TRUE(headless::dialogs().empty());
    macro_running = 0;

    set_words(ints);
    script("CX_Setup", "click 149; click 1");
    interpret(">CX");
    EXPECT_EQ(CX_mode, CX_INTEGERS);
    set_words(ints);
    script("CX_Setup", "click 150; click 2");
    EXPECT_EQ(interpret(">CX"), 0);
    EXPECT_EQ(words(), ints) << "Cancel converts nothing";
    EXPECT_EQ(CX_mode, CX_INTEGERS);
    EXPECT_TRUE(headless::dialogs().back().opened.checked(CX_INTEGER_TO_FLOAT));

    link_running = 1;
    interpret(">CX");
    link_running = 0;
    EXPECT_EQ(words()[0], bits(1000.0f));
    EXPECT_EQ(headless::dialogs().size(), 2u);
}

// Only the current slice is converted at an arrayed level; without data nothing is asked.
TEST_F(ContourScaleConvertTest, OnlyTheCurrentSliceIsConverted) {
    make_arrayed(LEVEL_COMPLEX, 3, 4);
    Set_sliceA(1);
    std::vector<fcomplex> others[2] = {{cvmxSlices[0], cvmxSlices[0] + 4},
                                       {cvmxSlices[2], cvmxSlices[2] + 4}};
    script("CX_Setup", "click 149; click 1");
    interpret(">CX");
    EXPECT_EQ(std::vector<fcomplex>(cvmxSlices[0], cvmxSlices[0] + 4), others[0]);
    EXPECT_EQ(std::vector<fcomplex>(cvmxSlices[2], cvmxSlices[2] + 4), others[1]);
    EXPECT_NE(words()[2], bits(101.0f)) << "slice 2 was read as integers";

    clear_dialog_log();
    show.cvNMRdata = nullptr;
    EXPECT_EQ(interpret(">CX"), 0);
    EXPECT_TRUE(headless::dialogs().empty());
}

}  // namespace
