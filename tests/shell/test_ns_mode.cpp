// The NS sub-routine through the program started headless: entering with and without data,
// the shift dialog's refusals, the curves drawn for each show type, the simplex fit, the question
// before the long fit, the simulated FID saved as a data file, and the warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/subroutine_state.h"
#include "display/ns_display.h"
#include "display/pens.h"
#include "display/view_context.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/msgbox.h"
#include "resources/ns_dialogs.h"
#include "shell/toolbar.h"
#include "simulation/ns_mode.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"
#include "support/temp_dir.h"
#include "test_subroutines_fixture.h"

namespace {

using headless::check;
using headless::click;
using headless::set_field;
using kavo_test::SubroutineTest;

class NSModeTest : public SubroutineTest {
   protected:
    void TearDown() override {
        if (is_NS_active()) exit_NS_mode(hWndMain);
        SubroutineTest::TearDown();
    }
    // The NS command line as typed; its result.
    int enter(const std::string& word = "") {
        const std::string typed = ">NS" + (word.empty() ? "" : " " + word);
        const int result = interpret(typed.c_str());
        EXPECT_TRUE(settle());
        return result;
    }
    // The AB system at 100 MHz over a spectrum of 1024 points, 500 Hz wide about 100 Hz.
    void enter_with_ab_system(float line_width = 0.25f) {
        make_fid(1024);
        headerA.sweep_width[0] = 500.0f;
        headerA.offset[0] = 100.0f;
        headerA.domain[0] = 1;
        enter("QL");
        ASSERT_TRUE(is_NS_active());
        spin_system& s = *get_spin_system();
        s.shift_ppm[0] = 1.00f;
        s.shift_ppm[1] = 1.10f;
        s.coupling_hz[0][1] = s.coupling_hz[1][0] = 10.0f;
        s.line_width = line_width;
        ASSERT_EQ(NS_calculate(hWndMain).result(), 1);
    }
    static std::vector<dc_record> records_of(const recording_dc& dc, dc_op op) {
        std::vector<dc_record> found;
        for (const dc_record& r : dc.records())
            if (r.op == op) found.push_back(r);
        return found;
    }
    static bool selected(const recording_dc& dc, HPEN pen) {
        log_pen wanted;
        if (!get_object(pen, &wanted)) return false;
        for (const dc_record& r : records_of(dc, dc_op::select_pen))
            if (r.pen == wanted) return true;
        return false;
    }
    static bool wrote(const recording_dc& dc, const std::string& prefix) {
        for (const dc_record& r : records_of(dc, dc_op::text_out))
            if (r.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(NSModeTest, CommandEntersAndReturnLeaves) {
    make_fid(256);
    EXPECT_EQ(enter("foo"), 0);
    EXPECT_FALSE(is_NS_active());
    EXPECT_EQ(line(), ">NS foo   -- Usage NS [ Jacobi / QL ]");
    clear_command_line();
    EXPECT_EQ(enter("jacobi"), 1);
    ASSERT_TRUE(is_NS_active());
    EXPECT_EQ(get_NS_solver(), 0);
    EXPECT_EQ(headless::status_text(1), "Simulation");
    EXPECT_EQ(menu(), "NS_Menu");
    EXPECT_EQ(toolbar_height, 0);
    ASSERT_NE(get_NS_digitized(), nullptr);
    EXPECT_EQ(get_spin_system()->points, 256);
    type("\r");
    EXPECT_FALSE(is_NS_active());
    EXPECT_EQ(headless::status_text(1), base_title);
    EXPECT_EQ(get_NS_digitized(), nullptr);
    EXPECT_NE(menu(), "NS_Menu");
}

// The new-data dialog proposes the spin system's window; accepted, it makes the zeroed set.
TEST_F(NSModeTest, EnteringWithoutDataMakesAThousandPointSet) {
    ASSERT_EQ(show.cvNMRdata, nullptr);
    headless::script_dialog("FILENEWBOX", {click(DIALOG_ID_OK)});
    enter();
    ASSERT_FALSE(headless::dialog_names().empty());
    EXPECT_EQ(headless::dialog_names().back(), "FILENEWBOX");
    ASSERT_TRUE(is_NS_active());
    ASSERT_NE(show.cvNMRdata, nullptr);
    EXPECT_EQ(headerA.points[0], 1024);
    EXPECT_EQ(headerA.sweep_width[0], 500.0f);
    EXPECT_EQ(headerA.offset[0], 0.0f);
    EXPECT_EQ(headerA.frequency[0], 100.0f);
    EXPECT_EQ(get_spin_system()->spectrometer_mhz, 100.0f);
}

// Thirteen spins are refused with the warning, a threshold of 0 becomes the smallest one, and
// ppm cannot be chosen while the spectrometer frequency is 0.
TEST_F(NSModeTest, ShiftDialogRefusals) {
    enter_with_ab_system();
    get_spin_system()->spectrometer_mhz = 0.0f;
    headless::script_dialog("SIMDATA_1",
                            {set_field(SIM_SPINS, "13"), set_field(SIM_THRESHOLD, "0"), check(SIM_UNITS_PPM),
                             set_field(SIM_NUCLEI, "ABC"), click(SIM_ACCEPT)});
    type("A");
    const spin_system& s = *get_spin_system();
    EXPECT_EQ(s.spins, 2);
    EXPECT_EQ(s.threshold, 0.0001f);
    EXPECT_EQ(get_NS_shift_units_hz(), 1);
    EXPECT_STREQ(s.nuclei, "AB") << "cut to the spin count";
    // The spectrometer frequency of 0 differs from the data's: its warning comes first.
    ASSERT_EQ(box_log().size(), 2u);
    EXPECT_EQ(box_log()[1].caption, "Warning");
    EXPECT_EQ(box_log()[1].text, "2-12 Spins allowed");
}

// Raising the count extends the nuclei by their last letter; Cancel puts this opening's values
// back; "Accept && ReCalculate" recalculates with the shifts typed in Hz.
TEST_F(NSModeTest, ShiftDialogEditsAndCancel) {
    enter_with_ab_system();
    headless::script_dialog(
        "SIMDATA_1", {set_field(SIM_SPINS, "4"), set_field(SIM_SHIFT_1 + 3, "2.5"), click(DIALOG_ID_CANCEL)});
    type("A");
    EXPECT_EQ(get_spin_system()->spins, 2);
    EXPECT_EQ(get_spin_system()->shift_ppm[3], 0.0f);
    headless::script_dialog("SIMDATA_1", {set_field(SIM_SPINS, "3"), check(SIM_UNITS_HZ),
                                          set_field(SIM_SHIFT_1 + 2, "300"), click(SIM_RECALCULATE)});
    type("A");
    const spin_system& s = *get_spin_system();
    EXPECT_EQ(s.spins, 3);
    EXPECT_STREQ(s.nuclei, "HHH");
    EXPECT_FLOAT_EQ(s.shift_ppm[2], 3.0f);
    EXPECT_GT(s.transition_count, 4) << "recalculated";
    // The couplings: the field of pair 1,3 sets both halves; OK returns without a recalculation.
    headless::script_dialog("SIMDATA_J", {set_field(pair_field(1, 3), "6.5"), click(DIALOG_ID_OK)});
    const int before = s.transition_count;
    type("J");
    EXPECT_EQ(s.coupling_hz[0][2], 6.5f);
    EXPECT_EQ(s.coupling_hz[2][0], 6.5f);
    EXPECT_EQ(s.transition_count, before);
}

TEST_F(NSModeTest, CurvesOfEachShowType) {
    enter_with_ab_system(1.0f);
    show.data_max = 1.0f;
    show.data_min = 0.0f;
    struct drawing {
        char key;
        HPEN pen;
    };
    for (const drawing d : {drawing{'C', NSCalcPen}, drawing{'D', NSDigPen}, drawing{'-', DiffPen}}) {
        SCOPED_TRACE(d.key);
        type(std::string(1, d.key));
        recording_dc dc;
        if (get_NS_show_type() == 0)
            EXPECT_EQ(draw_NS_calculated(view(), dc, 400, 300), 1);
        else
            EXPECT_EQ(draw_NS_digitized(view(), dc, 400, 300, get_NS_show_type() == 4), 1);
        EXPECT_TRUE(selected(dc, d.pen));
        EXPECT_TRUE(wrote(dc, "Normalized Variance = "));
    }
    // With the measured spectrum equal to the simulation the difference is the flat base line.
    for (int i = 0; i < 1024; ++i) show.cvNMRdata[i] = get_NS_digitized()[i];
    recording_dc dc;
    draw_NS_digitized(view(), dc, 400, 300, 1);
    const auto lines = records_of(dc, dc_op::polyline);
    ASSERT_EQ(lines.size(), 1u);
    for (const dc_point& p : lines[0].points) EXPECT_EQ(p.y, lines[0].points[0].y);
}

// The measured spectrum is the simulation; one shift moved by 0.02 ppm is found again by one pass.
TEST_F(NSModeTest, SinglePassFitsAMovedShift) {
    enter_with_ab_system(2.0f);
    for (int i = 0; i < 1024; ++i) show.cvNMRdata[i] = fcomplex(get_NS_digitized()[i].real(), 0);
    spin_system& s = *get_spin_system();
    s.shift_ppm[1] += 0.02f;
    ASSERT_EQ(NS_calculate(hWndMain).result(), 1);
    const float before = NS_normalized_variance();
    type("1");
    ASSERT_EQ(NS_calculate(hWndMain).result(), 1);
    const float after = NS_normalized_variance();
    EXPECT_LT(after * 10.0f, before) << before << " -> " << after;
    EXPECT_NEAR(s.shift_ppm[1], 1.10f, 0.005f);
}

TEST_F(NSModeTest, IterativeFitAsksFirst) {
    enter_with_ab_system();
    const spin_system kept = *get_spin_system();
    headless::queue_box_answers({ID_NO});
    type("O");
    ASSERT_FALSE(box_log().empty());
    EXPECT_EQ(box_log().back().caption, "Are You Sure");
    EXPECT_EQ(box_log().back().text,
              "The optimization process can take a long time!\nYes   means continue.\nNo    means abort.");
    EXPECT_EQ(std::memcmp(&kept, get_spin_system(), sizeof kept), 0);
}

TEST_F(NSModeTest, SavesTheSimulatedFid) {
    enter_with_ab_system();
    std::strcpy(fileA_name, "/somewhere/a.dat");
    std::strcpy(fileA_title, "a.dat");
    headless::queue_dialog_answer("save", path("fid.dat"));
    type("F");
    EXPECT_STREQ(fileA_name, "/somewhere/a.dat");
    EXPECT_STREQ(fileA_title, "a.dat");
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    const fcomplex first = get_NS_digitized()[0];
    EXPECT_NE(first, fcomplex(0, 0)) << "the vector holds the FID";
    type("\r");
    char file[PATH_SIZE], name[PATH_SIZE] = "";
    std::snprintf(file, sizeof file, "%s", path("fid.dat").c_str());
    ASSERT_EQ(read_named_file(hWndMain, file, name), 1);
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_EQ(headerA.domain[0], 0);
    EXPECT_EQ(headerA.points[0], 1024);
    EXPECT_EQ(headerA.points[1], 1);
    EXPECT_FLOAT_EQ(show.cvNMRdata[0].real(), first.real());
}

// L changes line width and scale and redigitises; Cancel puts both back.
TEST_F(NSModeTest, LineWidthAndScaleDialog) {
    enter_with_ab_system();
    const spin_system& s = *get_spin_system();
    headless::script_dialog(
        "NSAMPLB", {set_field(NSAMP_LINE_WIDTH, "3"), set_field(NSAMP_SCALE, "50"), click(DIALOG_ID_CANCEL)});
    type("L");
    EXPECT_EQ(s.line_width, 0.25f);
    EXPECT_EQ(s.scale, 10000.0f);
    float peak = 0;
    for (int i = 0; i < 1024; ++i) peak = std::max(peak, get_NS_digitized()[i].real());
    headless::script_dialog(
        "NSAMPLB", {set_field(NSAMP_LINE_WIDTH, "3"), set_field(NSAMP_SCALE, "50"), click(DIALOG_ID_OK)});
    type("L");
    EXPECT_EQ(s.line_width, 3.0f);
    EXPECT_EQ(s.scale, 50.0f);
    float lower = 0;
    for (int i = 0; i < 1024; ++i) lower = std::max(lower, get_NS_digitized()[i].real());
    EXPECT_LT(lower, peak / 100.0f) << "redigitised with the new scale";
}

// V keeps the values typed, writes the file with its Save button and stays open until OK.
TEST_F(NSModeTest, VirtualSampleDialogWritesTheFile) {
    enter_with_ab_system();
    headless::queue_dialog_answer("save", path("sample.vs"));
    headless::script_dialog("VS_BOX", {set_field(VS_CONCENTRATION, "20"), set_field(VS_NAME, "ab sample"),
                                       click(VS_SAVE), click(DIALOG_ID_OK)});
    type("V");
    EXPECT_EQ(get_virtual_sample_values().concentration, 20.0f);
    EXPECT_STREQ(get_virtual_sample_values().name, "ab sample");
    std::FILE* f = std::fopen(path("sample.vs").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char head[64] = {};
    EXPECT_GT(std::fread(head, 1, sizeof head - 1, f), 0u);
    std::fclose(f);
    EXPECT_EQ(std::string(head).rfind("KAVOsimulation\r\nSample Name = ab sample\r\n", 0), 0u);
}

// Key G with a simulation file that holds NaN: refused with the word and the file, the spin system
// and its lines as they were.
TEST_F(NSModeTest, KeyGRefusesASimulationFileThatHoldsNaN) {
    enter_with_ab_system();
    const std::vector<float> lines(get_spin_system()->transition_hz,
                                   get_spin_system()->transition_hz + get_spin_system()->transition_count);
    const std::string file = path("nan.sim");
    kavo_test::write_file_bytes(file, "KAVOsimulation\r\nSpins = 2\r\nV(1) = nan\r\nEnd\r\n");
    headless::answer_open_file(file);
    type("G");
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"Not a finite number: \"nan\" in file\n " + file + "\nNothing read."});
    EXPECT_EQ(get_spin_system()->shift_ppm[0], 1.00f);
    EXPECT_EQ(std::vector<float>(get_spin_system()->transition_hz,
                                 get_spin_system()->transition_hz + get_spin_system()->transition_count),
              lines);
}

TEST_F(NSModeTest, WarningsOfTheMode) {
    enter_with_ab_system();
    type("K");
    EXPECT_EQ(boxes(), std::vector<std::string>{"Command not known."});
    clear_box_log();
    headerA.frequency[0] = 400.0f;
    headless::script_dialog("SIMDATA_1", {click(SIM_ACCEPT)});
    type("A");
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(
        boxes()[0],
        "WARNING\nCalculation Spectrometer Frequency and\nactual data SF are different by\nmore than 1%!\n\n"
        "Do not compare calculated spectrum\nwith actual spectrum.\n\nDisplayed Axis is incorrect until "
        "this\n"
        "is corrected!!");
}

}  // namespace

namespace {

// Every pair of spins has a field of its own, at the identifiers the dialog resource fixes.
TEST(NSDialogs, CouplingFieldsOfEveryPair) {
    std::vector<int> ids;
    for (int i = 1; i < 12; ++i)
        for (int j = i + 1; j <= 12; ++j) ids.push_back(pair_field(i, j));
    EXPECT_EQ(ids.front(), 1274);
    EXPECT_EQ(pair_field(8, 9), 1309);
    EXPECT_EQ(pair_field(1, 10), 1310);
    EXPECT_EQ(pair_field(9, 12), 1336);
    EXPECT_EQ(pair_field(10, 11), 1337);
    EXPECT_EQ(pair_field(10, 12), 1338);
    EXPECT_EQ(pair_field(11, 12), 1339);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.back() - ids.front() + 1, 66);
}

}  // namespace
