// The virtual spectrometer through the program started headless: ZG's question before unsaved
// data, a whole acquisition with its read-outs, saturation and the abort key, the recycle delay on
// an injected clock, VP and GS deciding when the sample is built again, and ZG without data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "data/window_text.h"
#include "display/window_text_hooks.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "resources/input_boxes.h"
#include "shell/fs_dialog.h"
#include "simulation/vspec.h"
#include "support/temp_dir.h"
#include "test_keys_fixture.h"

namespace {

using headless::enter;
using headless::set_field;

// What ZG wrote on the window, in order.
std::vector<std::string> readouts;

class readout_recording : public recording_dc {
   public:
    ~readout_recording() override {
        for (const dc_record& r : records())
            if (r.op == dc_op::text_out) readouts.push_back(r.text);
    }
};

int64_t fake_now = 0;
int64_t ticking_clock() {
    return ++fake_now;
}
// The same clock, pressing Q once the third scan has been played.
int64_t clock_pressing_Q_after_third_scan() {
    int played = 0;
    for (const system_request& r : system_requests()) played += r.kind == "sound";
    static bool pressed = false;
    if (played < 3) pressed = false;
    if (played == 3 && !pressed) {
        pressed = true;
        post_key(hWndMain, 'Q', 0, 'q');
    }
    return ++fake_now;
}

class VspecCommands : public kavo_test::KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        readouts.clear();
        window_text_hooks hooks;
        hooks.open = [](HWND) -> std::unique_ptr<DC> { return std::make_unique<readout_recording>(); };
        hooks.select_font = [](DC&, readout_font) { return readout_metrics{16, 8, 11}; };
        hooks.background = [] { return RGB(255, 255, 255); };
        hooks.repaint = [](HWND, DC&) {};
        hooks.show = [](HWND) {};
        install_window_text_hooks(hooks);
        make_fid(2048);
        headerA.sweep_width[0] = 2000.0f;
        headerA.receiver_gain = 1;
        headerA.scans_to_do = 1;
        headerA.pulse_length = 10.0f;
        headerA.delay = 0.0f;
        headerA.domain[0] = 1;
        data_modified = 0;
        clear_system_requests();
        fake_now = 0;
        replace_monotonic_clock(ticking_clock);
    }
    void TearDown() override {
        replace_monotonic_clock(nullptr);
        install_display_window_text();
        KeyRoadTest::TearDown();
    }
    // A sample of one line at `hz` with `intensity` (sensitivity 100, concentration 1, PW90 10).
    void sample(double hz, double intensity) {
        char row[96];
        std::snprintf(row, sizeof row, "    1   % 12.4f   0.0000   % 12.3f\r\n", hz, intensity);
        const std::string file = path("sample.fs");
        kavo_test::write_file_bytes(file,
                                    std::string("KAVOsimulation\r\nPW90 = 10\r\n\r\nNumber   Transitions(Hz)"
                                                "  Transitions(PPM)    Intensities\r\n\r\n") +
                                        row + "\r\nEnd KAVO Simulation File\r\n");
        set_vspec_file_path(file.c_str());
    }
    static bool wrote(const std::string& text) {
        return std::find(readouts.begin(), readouts.end(), text) != readouts.end();
    }
    static const fcomplex* data() { return show.cvNMRdata; }
};

TEST_F(VspecCommands, KeepingUnsavedDataChangesNothing) {
    sample(0, 100);
    data_modified = 1;
    const std::vector<fcomplex> before(data(), data() + 2048);
    headless::queue_box_answers({ID_NO});
    type("ZG");
    ASSERT_EQ(box_log().size(), 1u);
    EXPECT_EQ(box_log()[0].caption, "Overwrite Dataset A");
    EXPECT_EQ(box_log()[0].text, "Overwrite current unsaved data set??");
    EXPECT_EQ(std::vector<fcomplex>(data(), data() + 2048), before);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(status(), "");  // the user's choice, not a failure
    EXPECT_TRUE(readouts.empty());
}

// One scan of a line at the offset: the decay without a turn, plus noise of at most 32767/13000,
// the data set an FID of one average, and the read-outs of the run.
TEST_F(VspecCommands, OneScanGivesTheSampleDecayPlusNoise) {
    sample(0, 100);
    type("ZG");
    const double amplitude = 100 * 0.095 * 100;  // intensity x sensitivity x 0.095 x concentration
    const double dt = 1.0 / 2000, bound = 32767.0 / 13000 + 1e-3;
    double worst = 0;
    for (int i = 0; i < 2048; ++i) {
        const double t = (i - 0.7) * dt;
        const double expected = amplitude * std::exp(-0.4 * std::numbers::pi * t);
        worst =
            std::max({worst, std::fabs(data()[i].real() - expected), std::fabs(double(data()[i].imag()))});
    }
    EXPECT_LE(worst, bound);
    EXPECT_GT(worst, 0.5);  // the noise is there
    EXPECT_EQ(headerA.domain[0], 0);
    EXPECT_EQ(headerA.averages, 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(show.data_max, 4096.0f);
    EXPECT_EQ(show.data_min, -4096.0f);
    const std::vector<std::string> expected = {
        "       Loading sample...",
        "       Acquiring Scan    1    Acquisition Time =  1.02",
        "Completed Scans =   1   Relaxation Delay = 0.00",
        "Done.  Total Scans =   1",
    };
    EXPECT_EQ(readouts, expected);
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "sound");
}

// The data made carry the axis they were made on: the spectrometer's offset, whatever offset the
// data set held before, so that a line of the sample lies at its own frequency on the axis.
TEST_F(VspecCommands, TheAxisFollowsTheDataMade) {
    sample(120, 100);
    headerA.offset[0] = 1880.0f;  // the loaded file's carrier
    type("ZG");
    EXPECT_EQ(headerA.offset[0], get_FS_offset());
}

// A sample far beyond the digitiser saturates every scan at 4096; Q pressed after the third of
// eight scans ends the run there, and the data and averages say three scans.
TEST_F(VspecCommands, AbortKeyEndsTheRunAfterTheScanUnderWay) {
    sample(0, 1e6);
    headerA.scans_to_do = 8;
    headerA.delay = 1.0f;
    replace_monotonic_clock(clock_pressing_Q_after_third_scan);
    type("ZG");
    EXPECT_EQ(headerA.averages, 3);
    EXPECT_EQ(data()[0].real(), 3 * 4096.0f);
    EXPECT_EQ(data()[1].real(), 3 * 4096.0f);
    EXPECT_EQ(readouts.back(), "Done.  Total Scans =   3");
}

// Only whole seconds of the recycle delay are waited, once after each scan.
TEST_F(VspecCommands, RecycleDelayWaitsWholeSecondsAfterEachScan) {
    sample(0, 100);
    headerA.scans_to_do = 2;
    struct {
        float delay;
        int64_t waited;
    } cases[] = {{0.5f, 0}, {1.5f, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        headerA.delay = c.delay;
        data_modified = 0;
        fake_now = 0;
        type("ZG");
        EXPECT_EQ(headerA.averages, 2);
        EXPECT_GE(fake_now, c.waited);
        EXPECT_LE(fake_now, c.waited + 100);
    }
}

// The sample is built on the first ZG, kept when VP changed only the scans, built again when VP
// changed the sweep width (and then fills the new points), and kept when GS picks the same file.
TEST_F(VspecCommands, SampleIsBuiltAgainOnlyWhenItsParametersChange) {
    sample(0, 100);
    headerA.first_point_delay = 0.0005f;  // as the dialog would otherwise set it on opening
    type("ZG");
    EXPECT_TRUE(wrote("       Loading sample..."));

    struct {
        const char* name;
        std::vector<headless::dialog_action> actions;
        bool loads;
    } cases[] = {
        {"scans only", {set_field(FS_SCANS, "2"), enter()}, false},
        {"sweep width", {set_field(FS_SWEEP_WIDTH, "1000"), enter()}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::script_dialog("FS_PARAMETERS", c.actions);
        type("VP");
        readouts.clear();
        data_modified = 0;
        type("ZG");
        EXPECT_EQ(wrote("       Loading sample..."), c.loads);
    }
    EXPECT_EQ(headerA.averages, 2);
    // Two scans of the line, sampled 1 ms apart from 0.5 - 0.7 ms on.
    EXPECT_NEAR(data()[1000].real(), 2 * 950 * std::exp(-0.4 * std::numbers::pi * 1.0), 2 * 2.6);

    headless::answer_open_file(std::string(get_vspec_file_path()));
    type("GS");
    readouts.clear();
    data_modified = 0;
    type("ZG");
    EXPECT_FALSE(wrote("       Loading sample..."));
}

// Without a data set there is nothing to acquire into: ZG says so and fails, as it does when the
// data set's points changed under a built sample (built again for the new length instead).
TEST_F(VspecCommands, NoDataSetIsRefusedAndANewLengthRebuilds) {
    sample(0, 100);
    type("ZG");
    make_fid(512);
    headerA.sweep_width[0] = 2000.0f;
    headerA.receiver_gain = 1;
    headerA.scans_to_do = 1;
    headerA.pulse_length = 10.0f;
    data_modified = 0;
    readouts.clear();
    type("ZG");
    EXPECT_TRUE(wrote("       Loading sample..."));
    EXPECT_NEAR(data()[0].real(), 950 * std::exp(0.4 * std::numbers::pi * 0.7 / 2000), 2.6);

    show.cvNMRdata = nullptr;
    clear_box_log();
    readouts.clear();
    type("ZG");
    ASSERT_EQ(box_log().size(), 1u);
    EXPECT_EQ(box_log()[0].text, "No current file loaded.  Load a file.");
    EXPECT_EQ(status(), "No current file loaded.  Load a file.");
    EXPECT_EQ(previous(), ">ZG ?");
    EXPECT_TRUE(readouts.empty());
    show.cvNMRdata = cvmxSlices[0];
}

}  // namespace
