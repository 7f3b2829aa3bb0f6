// The virtual spectrometer's acquisition dialog: what it shows, what each field stores, the
// derived times, the scheme it remembers, Cancel, and OK with a new data size.
#include <algorithm>
#include <string>
#include <vector>

#include "data/array.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/slice.h"
#include "platform/system.h"
#include "resources/input_boxes.h"
#include "shell/fs_dialog.h"
#include "test_links_fixture.h"

namespace {

using headless::click;
using headless::enter;
using headless::escape;
using headless::set_field;
using kavo_test::KeyWindowTest;

// Plays scripted actions into the FS_PARAMETERS dialog and compares its recorded fields with the
// header and the data slices. SetUp gives a known header and one slice, then runs the dialog once
// to reset the scheme it remembers between openings. Tests go through open(), which returns the
// record of that opening: `opened` holds the fields before the actions, `closed` the fields after
// them. The header, the slices, the arrayed level and the remembered scheme are shared state, so
// tests that change the size or the level build their slices anew first.
class FsDialog : public KeyWindowTest {
   protected:
    void SetUp() override {
        KeyWindowTest::SetUp();
        clear_dialog_log();
        headerA.points[0] = 1024;
        headerA.points[1] = 4;
        headerA.sweep_width[0] = 5000;
        headerA.acquisition_mode[0] = 1;
        make_slices(1024, 1);
        // The scheme the dialog remembers starts as Simultaneous.
        headless::script_dialog("FS_PARAMETERS", {click(FS_SIMULTANEOUS), enter()});
        // Setting the header's mode to 1 is not enough to clear a remembered Sequential scheme; it
        // takes a click on Simultaneous, so an earlier test could otherwise decide what the next
        // one sees.
        FS_PARAMETERS_dialog(window);
        // The run above may have filled in the delay, since the dialog turns 0 into the dwell
        // time; the opening test needs to start from 0.
        headerA.first_point_delay = 0;
        clear_dialog_log();
    }
    void TearDown() override {
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        KeyWindowTest::TearDown();
    }
    // Frees the present slices before allocating, so pointers into them must not be used
    // afterwards. Every point is nonzero, which lets all_zero() tell kept data from a new set. The
    // header is not touched: callers set its counts themselves.
    static void make_slices(int points, int rows) {
        free_arrayed_data();
        cvmxSlices = alloc_cvmx(rows, points);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < points; ++i) cvmxSlices[r][i] = fcomplex(1.0f + r, 2.0f);
        show.cvNMRdata = cvmxSlices[0];
    }
    // Runs the dialog with these actions; the record of that opening.
    const dialog_record& open(std::vector<headless::dialog_action> actions) {
        // Emptying the log makes back() the record of this opening. It also ends the life of
        // earlier records, so a returned reference has to be read before open() is called again.
        clear_dialog_log();
        headless::script_dialog("FS_PARAMETERS", std::move(actions));
        // The dialog returns 1 for OK and Cancel alike, so tests judge the outcome by the stored
        // values.
        EXPECT_EQ(FS_PARAMETERS_dialog(window), 1);
        return headless::dialogs().back();
    }
    // Removes leading blanks only; a text of nothing but blanks becomes empty.
    static std::string trimmed(const std::string& text) {
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first);
    }
    // The caller must keep n within the slice's length, as nothing here checks it.
    static bool all_zero(const fcomplex* v, int n) {
        return std::all_of(v, v + n, [](fcomplex c) { return c == fcomplex(0, 0); });
    }
};

TEST_F(FsDialog, OpeningShowsTheValuesAndTheDerivedTimes) {
    std::snprintf(headerA.user, sizeof headerA.user, "me");
    headerA.scans_to_do = 16;
    headerA.pulse_length = 7.5f;
    const dialog_record& r = open({escape()});
    // The times follow from 5000 Hz and 1024 points: a dwell of 1/5000 s is 200 microseconds, 1024
    // of them last 0.2048 s, shown as 0.205, and 5000/1024 = 4.883 Hz is shown as 4.88.
    struct {
        int id;
        const char* text;
    } fields[] = {
        {FS_USER, "me"},
        {FS_SCANS, "16"},
        {FS_PULSE_WIDTH, "7.50"},
        {FS_SWEEP_WIDTH, "5000.0"},
        {FS_DATA_SIZE, "1024"},
        {FS_FIRST_POINT_DELAY, "200.0"},  // a first-point delay of 0 becomes the dwell time
        {FS_DWELL_TIME, "200.0"},
        {FS_ACQUISITION_TIME, "0.205"},
        {FS_DIGITAL_RESOLUTION, "4.88"},
        {FS_SIZE_UNIT, "Complex pts"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(trimmed(r.opened.text(f.id)), f.text);
    }
    EXPECT_TRUE(r.opened.checked(FS_SIMULTANEOUS));
    EXPECT_EQ(r.opened.focus, FS_USER);
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(r.opened.find(FS_EXPERIMENT), nullptr);
    EXPECT_EQ(r.opened.find(FS_EXPERIMENT)->items, std::vector<std::string>{"Single-Pulse"});
}

TEST_F(FsDialog, ASweepWidthChangeShowsTheTimesAgainAndCancelPutsItBack) {
    // The typed 2048 does not enter the times, which still use 1024 points: 1024 x 400
    // microseconds = 0.4096 s and 2500/1024 = 2.441 Hz. With 2048 points they would be 0.819 s and
    // 1.221 Hz.
    const dialog_record& r =
        open({set_field(FS_SWEEP_WIDTH, "2500"), set_field(FS_DATA_SIZE, "2048"), escape()});
    EXPECT_EQ(trimmed(r.closed.text(FS_DWELL_TIME)), "400.0");
    EXPECT_EQ(trimmed(r.closed.text(FS_ACQUISITION_TIME)), "0.410");  // twice 0.205
    EXPECT_EQ(trimmed(r.closed.text(FS_DIGITAL_RESOLUTION)), "2.441");
    EXPECT_FLOAT_EQ(headerA.sweep_width[0], 5000.0f);
    EXPECT_EQ(headerA.points[0], 1024);
    EXPECT_EQ(headerA.points[1], 4);
}

// OK with a new size: one zeroed slice of the size raised to a power of two, which the header
// then gives too; a size below one point changes nothing.
TEST_F(FsDialog, OkWithANewSizeMakesOneZeroedSlice) {
    // What counts is the number typed, not the size it is raised to: 1000 becomes 1024, equal to
    // the present size, yet the data are replaced, while typing 1024 itself keeps them.
    struct {
        const char* typed;
        int points;
        bool replaced;
    } cases[] = {
        {"1000", 1024, true}, {"3000", 4096, true}, {"1024", 1024, false},
        {"0", 1024, false},   {"-5", 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        headerA.points[0] = 1024;
        // A count of 4 marks an untouched header, since a replaced set has exactly one slice.
        headerA.points[1] = 4;
        make_slices(1024, 1);
        open({set_field(FS_DATA_SIZE, c.typed), enter()});
        EXPECT_EQ(headerA.points[0], c.points);
        EXPECT_EQ(headerA.points[1], c.replaced ? 1 : 4);
        ASSERT_NE(show.cvNMRdata, nullptr);
        // The displayed data must follow the new allocation, or they would point at the slice that
        // was replaced.
        EXPECT_EQ(show.cvNMRdata == cvmxSlices[0], true);
        EXPECT_EQ(all_zero(show.cvNMRdata, c.points), c.replaced);
    }
}

// Leaving arrayed mode reads the slices in memory at their own length, whatever size was typed.
TEST_F(FsDialog, ANewSizeLeavesArrayedModeFirst) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
    // The slices are 1024 points long and 4096 is typed below. If the new size reached the header
    // before arrayed mode was left, the slices would be read past their ends.
    make_slices(1024, 4);
    set_arrayed_level(LEVEL_COMPLEX);
    open({set_field(FS_DATA_SIZE, "4096"), enter()});
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
    EXPECT_EQ(headerA.points[0], 4096);
    EXPECT_TRUE(all_zero(show.cvNMRdata, 4096));
}

TEST_F(FsDialog, DecliningToLeaveArrayedModeKeepsTheDataSet) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
    make_slices(1024, 4);
    // The address is kept to show later that the slices were neither freed nor allocated anew.
    fcomplex* kept = cvmxSlices[2];
    set_arrayed_level(LEVEL_COMPLEX);
    data_modified = 1;
    // The answer must be queued before the dialog runs. No refuses to leave arrayed mode, and the
    // typed 2048 is then dropped although the dialog was closed with OK.
    headless::queue_box_answers({ID_NO});
    open({set_field(FS_DATA_SIZE, "2048"), enter()});
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    EXPECT_EQ(cvmxSlices[2], kept);
    EXPECT_EQ(headerA.points[0], 1024);
    // Cleared so that the flag does not reach later tests.
    data_modified = 0;
}

// Mode 2 in the header at opening is enough to make the dialog remember Sequential, even when it
// is cancelled. After that the memory wins over the header until Simultaneous is clicked and
// accepted.
TEST_F(FsDialog, TheSequentialSchemeIsRememberedUntilSimultaneousIsChosen) {
    headerA.acquisition_mode[0] = 2;
    const dialog_record& first = open({escape()});
    EXPECT_TRUE(first.opened.checked(FS_SEQUENTIAL));
    EXPECT_EQ(first.opened.text(FS_SIZE_UNIT), "Total pts");
    headerA.acquisition_mode[0] = 1;  // set back elsewhere
    EXPECT_TRUE(open({escape()}).opened.checked(FS_SEQUENTIAL));
    EXPECT_EQ(headerA.acquisition_mode[0], 2);  // Cancel puts back the scheme chosen at opening

    const dialog_record& chosen = open({click(FS_SIMULTANEOUS), enter()});
    EXPECT_EQ(chosen.closed.text(FS_SIZE_UNIT), "Complex pts");
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_TRUE(open({escape()}).opened.checked(FS_SIMULTANEOUS));
}

TEST_F(FsDialog, FieldsStoreTheirValues) {
    // No data size is typed, so OK stores the fields without replacing the data.
    open({set_field(FS_USER, std::string(100, 'u')), set_field(FS_DATE, "today"),
          headless::choose_entry(FS_EXPERIMENT, 0), set_field(FS_SCANS, "64"),
          set_field(FS_RECYCLE_DELAY, "1.5"), set_field(FS_RECEIVER_GAIN, "32"),
          set_field(FS_OFFSET, "-125.5"), set_field(FS_FIRST_POINT_DELAY, "50"), enter()});
    // A name of 100 characters is cut to 79.
    EXPECT_EQ(std::string(headerA.user), std::string(79, 'u'));
    EXPECT_STREQ(headerA.date, "today");
    EXPECT_STREQ(headerA.pulse_program, "Single-Pulse");
    EXPECT_EQ(headerA.scans_to_do, 64);
    EXPECT_FLOAT_EQ(headerA.delay, 1.5f);
    EXPECT_EQ(headerA.receiver_gain, 32);
    EXPECT_FLOAT_EQ(get_FS_offset(), -125.5f);
    // The field is in microseconds and the header in seconds, so 50 is stored as 50e-6.
    EXPECT_FLOAT_EQ(headerA.first_point_delay, 50e-6f);

    // The offset is read through its own getter, not from the header, and Cancel has to put it
    // back as well.
    open({set_field(FS_OFFSET, "9"), escape()});
    EXPECT_FLOAT_EQ(get_FS_offset(), -125.5f);
}

TEST_F(FsDialog, HelpOpensTheVirtualSpectrometersHelpFile) {
    // Only the folder of this path matters: the dialog asks for VS_Help.hlp beside it.
    std::snprintf(path_now(help_file), PATH_SIZE, "/prog/KAVO.HLP");
    clear_system_requests();
    // Help leaves the dialog open, so Escape is still needed to end it.
    open({click(FS_HELP), escape()});
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "help");
    // rfind with position 0 tests for a prefix, so the request may carry more text after the file
    // name.
    EXPECT_EQ(system_requests()[0].detail.rfind("/prog/VS_Help.hlp", 0), 0u);
    help_file[0] = '\0';
}

}  // namespace
