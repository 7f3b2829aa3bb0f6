// Automatic peak picking over 1D and 2D data, and the peak list's text forms: the sections saved
// with the data, the peak-list file rows and the clipboard tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/view_range.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// Fixture for picking and text tests. The picker, the readers and the list work on globals
// (header, show record, slice table, peak list, settings), so SetUp and TearDown both put them
// back, and no test depends on the one before it.
class PickTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_peak_list_state();
        display_2D_on = 0;
        headerA = cdff_header{};
        show = show_record{};
        show.display_layout = 1;
        set_arrayed_level(LEVEL_NONE);
        MH = 20.0f;
        RM = 3.0f;
    }
    // The pointers are nulled because they lead into storage that ends with the test:
    // show.cvNMRdata into the fixture's data or a test's rows, cvmxSlices into a table local to a
    // test body.
    void TearDown() override {
        reset_peak_list_state();
        show.cvNMRdata = nullptr;
        cvmxSlices = nullptr;
        set_arrayed_level(LEVEL_NONE);
        display_2D_on = 0;
        headerA = cdff_header{};
        MH = 20.0f;
    }
    // Makes a one-slice data set of the real values with zero imaginary parts. The data pointer is
    // set again on each call, as assign may move the buffer, and the extremes are found last, once
    // header and data agree. The default sf of 400 makes 400 Hz one PPM.
    void load(const std::vector<float>& real, float sf = 400.0f) {
        data.assign(real.size(), fcomplex{});
        for (size_t i = 0; i < real.size(); ++i) data[i] = {real[i], 0.0f};
        headerA.points[0] = static_cast<int32_t>(real.size());
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 4000.0f;
        headerA.frequency[0] = sf;
        show.cvNMRdata = data.data();
        find_data_min_max();
    }
    // Zero-based points in list order, so comparing with a vector checks the order as well as the
    // peaks.
    static std::vector<int> points() {
        std::vector<int> out;
        for (const PeakRecord* r = peak_list; r; r = r->next) out.push_back(r->x_point);
        return out;
    }
    // Reads the whole file from its start and leaves the position at the end: a caller that reads
    // the file again must seek first.
    static std::string text_of(std::FILE* f) {
        std::rewind(f);
        std::string s;
        int c;
        while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
        return s;
    }
    // The file is left at its start, ready for a reader, and the caller closes it, which also
    // deletes it. tmpfile opens in binary mode, so the \r\n line ends stay as written.
    static std::FILE* file_with(const std::string& text) {
        std::FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        return f;
    }
    std::vector<fcomplex> data;
};

// Three Lorentzian lines at points 300, 1000 and 1500, with heights 100, 60 and 35. Each falls to
// half its height 4 points from its centre, where d is 1.
std::vector<float> lorentzians_with_noise() {
    std::vector<float> v(2048);
    unsigned seed = 7;
    for (size_t i = 0; i < v.size(); ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
        // every run. Bits 16 to 30 divided by 32768 lie in 0 up to 1, so the noise stays within
        // 0.01 of zero, far below the smallest line.
        seed = seed * 1103515245u + 12345u;
        const float noise = (static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f - 0.5f) * 0.02f;
        float y = noise;
        for (auto [at, h] : {std::pair{300.0f, 100.0f}, {1000.0f, 60.0f}, {1500.0f, 35.0f}}) {
            const float d = (static_cast<float>(i) - at) / 4.0f;
            y += h / (1.0f + d * d);
        }
        v[i] = y;
    }
    return v;
}

TEST_F(PickTest, OneDimensionalPicking) {
    load(lorentzians_with_noise());
    EXPECT_EQ(pick_peaks_1D(nullptr, nullptr), 3);
    EXPECT_EQ(points(), (std::vector<int>{300, 1000, 1500}));
    EXPECT_EQ(get_peak_labels_on(), 1);
    const PeakRecord* first = peak_list;
    EXPECT_STREQ(first->label, "1");
    EXPECT_NEAR(first->rel_intensity, 100.0f, 1.0f);
    // The line is 8 points wide at half height, so an area taken over its points must exceed the
    // height of its top point alone.
    EXPECT_GT(first->area, first->intensity);

    // Each case sets its own data and MH. In the last one the largest value, 9, stands on the
    // final point and still gives no peak.
    struct {
        const char* name;
        std::vector<float> data;
        float mh;
        std::vector<int> expected;
    } cases[] = {
        {"flat top gives its first point", {0, 0, 5, 5, 5, 5, 0, 0, 0.001f, 0}, 20, {2}},
        {"all below the threshold", {1, -5, 2, 5, 1, 0, 0, 0, 0, 1}, -250, {}},
        {"the last point never starts a climb", {0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 9}, 50, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_peak_list();
        // Switched off before each case, so that the 1 checked after the pick was set by that
        // pick, even where it found nothing.
        set_peak_labels_on(0);
        load(c.data);
        MH = c.mh;
        pick_peaks_1D(nullptr, "x");
        EXPECT_EQ(points(), c.expected);
        EXPECT_EQ(get_peak_labels_on(), 1);
    }
    // The last case's 50 is unchanged by its pick, while the -30 set next comes back as 30: the
    // pick stores the value without its sign.
    EXPECT_EQ(MH, 50.0f);
    MH = -30;
    pick_peaks_1D(nullptr, nullptr);
    EXPECT_EQ(MH, 30.0f);
}

// Without noise the separation is 0: the scan still ends, one point at a time.
TEST_F(PickTest, NoSeparationStillEnds) {
    load({0, 0, 4, 4, 4, 0, 0, 8, 0, 0});
    RM = 0;
    // The two tops, the flat 4s and the single 8, set the lower bound. The upper bound leaves room
    // for the flat top being listed more than once when the scan moves one point at a time.
    const int n = pick_peaks_1D(nullptr, nullptr);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 5);
    RM = -3;
    clear_peak_list();
    EXPECT_GE(pick_peaks_1D(nullptr, nullptr), 2);
}

TEST_F(PickTest, TwoDimensionalRefusalsAndPeaks) {
    const struct {
        int slices, level;
        const char* message;
    } refusals[] = {
        {1, LEVEL_COMPLEX, "Points 2D is 1,  Wanted to do 2D pick peaking ???"},
        {8, LEVEL_NONE, "Arrayed Mode option required for this operation"},
        {8, LEVEL_3D, "Not supported in Arrayed Mode Level 3"},
    };
    // The test has set up no slice table yet, so each refusal has to come before any slice is
    // read. The boxes are emptied first because they collect over calls, and exactly one message
    // is expected per refusal.
    for (const auto& r : refusals) {
        services().boxes.clear();
        headerA.points[0] = 8;
        headerA.points[1] = r.slices;
        set_arrayed_level(r.level);
        EXPECT_EQ(pick_peaks_2D(nullptr, nullptr), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{r.message});
        EXPECT_EQ(peak_list, nullptr);
    }
    // A 16 x 8 set: a peak at (5, 3), one on slice 0 at point 0, and a flat pair on slice 6.
    std::vector<std::vector<fcomplex>> rows(8, std::vector<fcomplex>(16));
    // A small uneven background between 0 and 0.04, far below the lowest peak of 60.
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < 16; ++i) rows[j][i] = 0.01f * static_cast<float>((i * 7 + j * 3) % 5);
    rows[3][5] = 100;
    rows[3][4] = rows[3][6] = rows[2][5] = rows[4][5] = 30;
    // The corners are zeroed to make the area below exact: 100 + 4 x 30 = 220. Their background
    // values would add 0.11, well over the tolerance of 0.001.
    rows[2][4] = rows[2][6] = rows[4][4] = rows[4][6] = 0;
    rows[0][0] = 80;
    rows[6][9] = rows[6][10] = 60;
    std::vector<fcomplex*> table;
    // The table points into the rows' own storage, so rows must not be resized after this. A null
    // entry follows the eighth slice.
    for (auto& r : rows) table.push_back(r.data());
    table.push_back(nullptr);
    cvmxSlices = table.data();
    headerA.points[0] = 16;
    headerA.points[1] = 8;
    headerA.sweep_width[0] = headerA.sweep_width[1] = 1000;
    set_arrayed_level(LEVEL_COMPLEX);
    display_2D_on = 1;
    show.cvNMRdata = rows[0].data();
    EXPECT_EQ(pick_peaks_2D(nullptr, nullptr), 3);
    std::vector<std::pair<int, int>> found;
    for (const PeakRecord* p = peak_list; p; p = p->next) found.push_back({p->x_point, p->y_slice});
    // The flat pair at points 9 and 10 is listed at its second point, unlike the flat top in 1D,
    // which gives its first.
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{0, 0}, {5, 3}, {10, 6}}));
    EXPECT_NEAR(peak_list->next->area, 100.0f + 4 * 30.0f, 1e-3f) << "the rectangle about the peak";
    EXPECT_EQ(peak_list->kind, PEAK_2D);
    EXPECT_EQ(get_PP_draw_flag(), 1);

    // The picked peaks saved as a header section read back at the same places with the same
    // intensities and volumes, and a row past the set's edges is held at its last point and slice.
    headerA.frequency[0] = headerA.frequency[1] = 400.0f;
    peak_list->next->x_offset = 2.0f;
    std::snprintf(peak_list->next->label, PEAK_LABEL_SIZE, "%s", "NOE");
    std::vector<PeakRecord> before;
    // Copied by value because the read below replaces the list. Only the copies' values may be
    // used after that, not their next pointers.
    for (const PeakRecord* r = peak_list; r; r = r->next) before.push_back(*r);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(write_peak_list(f, PEAK_TEXT_HEADER), 1);
    std::string text = text_of(f);
    std::fclose(f);
    // The extra row goes in before the end marker, so it is read as the fourth peak. At 400 MHz,
    // -50 PPM is -20000 Hz, far outside a sweep of 1000 Hz.
    text.insert(text.rfind("##$END_PEAKLIST"), "##$DP2 4 -50.000 -50.000 0 0 0 0 HYNNY far\r\n");
    f = file_with(text.substr(text.find("\r\n") + 2));
    EXPECT_EQ(read_tailer_peak_list(nullptr, f), 1);
    std::fclose(f);
    const PeakRecord* r = peak_list;
    for (const PeakRecord& b : before) {
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(b.id);
        EXPECT_EQ(r->kind, PEAK_2D);
        EXPECT_EQ(r->x_point, b.x_point);
        EXPECT_EQ(r->y_slice, b.y_slice);
        EXPECT_FLOAT_EQ(r->intensity, b.intensity);
        EXPECT_FLOAT_EQ(r->area, b.area);
        EXPECT_FLOAT_EQ(r->x_offset, b.x_offset);
        EXPECT_STREQ(r->label, b.label);
        r = r->next;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x_point, 15);
    EXPECT_EQ(r->y_slice, 7);
    // The row itself holds zeros here: the intensity is looked up in the data at the held place,
    // where the background is 0.01.
    EXPECT_FLOAT_EQ(r->intensity, rows[7][15].real());
    EXPECT_STREQ(r->label, "far");
    EXPECT_EQ(r->next, nullptr);
}

TEST_F(PickTest, HeaderSectionRoundTrip) {
    load(lorentzians_with_noise());
    pick_peaks_1D(nullptr, nullptr);
    peak_list->x_offset = 2.0f;
    peak_list->y_offset = -3.0f;
    // 79 characters is the longest label a row gives back, so this one must survive uncut.
    std::snprintf(peak_list->next->label, PEAK_LABEL_SIZE, "%s", std::string(79, 'L').c_str());
    peak_list->next->vertical = 0;
    peak_list->next->info_only = 1;
    std::vector<PeakRecord> before;
    for (const PeakRecord* r = peak_list; r; r = r->next) before.push_back(*r);
    // The second pass writes the list that the first pass read back, yet both are compared with
    // the original records, so the rounding of the first trip must not grow in the second.
    for (int mode : {PEAK_TEXT_HEADER, PEAK_TEXT_TAILER}) {
        SCOPED_TRACE(mode);
        std::FILE* f = std::tmpfile();
        ASSERT_EQ(write_peak_list(f, mode), 1);
        const std::string text = text_of(f);
        const std::string start = mode == PEAK_TEXT_HEADER ? "##$PEAKLIST\r\n##$" : "PEAKLIST\r\n";
        // rfind with position 0 can match only at the very start, so this tests how the text
        // begins.
        EXPECT_EQ(
            text.rfind(start + "LINE         HZ        PPM   INTENSITY    REL_INT     XOFFSET     YOFFSET   "
                               "HorV  LABEL\r\n",
                       0),
            0u);
        EXPECT_NE(text.find(mode == PEAK_TEXT_HEADER ? "\r\n##$END_PEAKLIST\r\n" : "\r\nEND_PEAKLIST\r\n"),
                  std::string::npos);
        // The readers start after the section's first line.
        std::fseek(f, static_cast<long>(text.find('\n') + 1), SEEK_SET);
        // A read changes the shared DP settings, as RowReadingEdges checks, so this one starts
        // from a known value before each read.
        set_DP_first_arg(0);
        clear_peak_list();
        // The two forms have separate readers: read_tailer_peak_list takes the rows marked ##$,
        // read_peak_list_file the plain ones.
        const int read =
            mode == PEAK_TEXT_HEADER ? read_tailer_peak_list(nullptr, f) : read_peak_list_file(nullptr, f);
        std::fclose(f);
        EXPECT_EQ(read, 1);
        ASSERT_EQ(count_peaks(), 3);
        size_t i = 0;
        for (const PeakRecord* r = peak_list; r; r = r->next, ++i) {
            // The Hz are written with two decimals: back within half the last digit (46.875 Hz,
            // 2000 - 1000 x 4000/2048 exactly, comes back as 46.88).
            EXPECT_NEAR(r->x_point_hz, before[i].x_point_hz, 0.0051f);
            // The point must be exact although the Hz are rounded. A point is 4000/2048 = 1.953
            // Hz, so 46.88 Hz lies at point 999.997, which has to be rounded to 1000 and not cut
            // to 999.
            EXPECT_EQ(r->x_point, before[i].x_point);
            EXPECT_EQ(r->x_offset, before[i].x_offset);
            EXPECT_EQ(r->y_offset, before[i].y_offset);
            EXPECT_EQ(r->vertical, before[i].vertical);
            EXPECT_EQ(r->info_only, before[i].info_only);
            EXPECT_EQ(r->first_arg_only, before[i].first_arg_only);
            EXPECT_STREQ(r->label, before[i].label);
        }
    }
}

TEST_F(PickTest, RowReadingEdges) {
    load(std::vector<float>(64, 1.0f), 0.0f);  // no spectrometer frequency: a blank PPM column
    // add_peak takes the new entry's values from the shared current_peak, so they are set before
    // the call.
    current_peak.x_point_hz = current_peak.x_hz = 100.0f;
    set_DP_always_info(1);
    add_peak(PEAK_HORIZONTAL);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(write_peak_list(f, PEAK_TEXT_HEADER), 1);
    std::string text = text_of(f);
    std::fclose(f);
    f = file_with(text.substr(text.find('\n') + 1));
    EXPECT_EQ(read_tailer_peak_list(nullptr, f), 1);
    std::fclose(f);
    ASSERT_EQ(count_peaks(), 1);
    EXPECT_EQ(peak_list->info_only, 1) << "flags found past the blank column";
    EXPECT_EQ(peak_list->vertical, 0);

    const std::string columns = "##$LINE HZ\r\n";
    // The flag letters stand in the order H or V, first argument, info, line, labels at top: HYNYY
    // gives vertical 0, then 1, 0, 1, 1. With H alone the other four take those same values. A
    // result of 0 still keeps the rows read before the stop, as the unknown row shows.
    struct {
        const char* name;
        std::string rows;
        int result, count;
        const char* label;
        int vertical, first, info, line, top;
    } cases[] = {
        {"H alone", "##$DP 1 100 0 0 0 0 0 H my label\r\n##$END_PEAKLIST\r\n", 1, 1, "my label", 0, 1, 0, 1,
         1},
        {"lower-case flags", "##$DP 1 100 0 0 0 0 0 vnnyy x\r\n##$END_PEAKLIST\r\n", 1, 1, "x", 1, 0, 0, 1,
         1},
        {"label cut to 79, next rows kept",
         "##$DP 1 100 0 0 0 0 0 HYNYY " + std::string(120, 'a') +
             "\r\n##$DP 2 50 0 0 0 0 0 H b\r\n##$END_PEAKLIST\r\n",
         1, 2, nullptr, 0, 1, 0, 1, 1},
        {"missing flags stop", "##$DP 1 100 0 0 0\r\n", 0, 0, nullptr, 0, 1, 0, 1, 1},
        {"unknown row stops", "##$DP 1 100 0 0 0 0 0 H a\r\nXX\r\n", 0, 1, "a", 0, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f = file_with(columns + c.rows);
        EXPECT_EQ(read_tailer_peak_list(nullptr, f), c.result);
        std::fclose(f);
        EXPECT_EQ(count_peaks(), c.count);
        // With no peak read there is no label or flag to compare, and the case's settings are not
        // checked.
        if (!peak_list) continue;
        // A null label marks the case with 120 letters, whose text must come back as the first 79.
        if (c.label)
            EXPECT_STREQ(peak_list->label, c.label);
        else
            EXPECT_EQ(std::string(peak_list->label), std::string(79, 'a'));
        EXPECT_EQ(peak_list->vertical, c.vertical);
        EXPECT_EQ(get_DP_first_arg(), c.first);
        EXPECT_EQ(get_DP_always_info(), c.info);
        EXPECT_EQ(get_DP_with_line(), c.line);
        EXPECT_EQ(get_DP_labels_at_top(), c.top);
    }

    // An empty section leaves the list; long sections stop at their limits.
    f = file_with("##$END_PEAKLIST\r\n");
    EXPECT_EQ(read_tailer_peak_list(nullptr, f), 1);
    std::fclose(f);
    // The one peak is what the last case, the unknown row, left in the list.
    EXPECT_EQ(count_peaks(), 1);
    std::string rows = columns;
    // No end marker follows these rows. The reader keeps 1024 of the 1500 and returns 0; the plain
    // form below keeps 512 of its 600.
    for (int i = 0; i < 1500; ++i) rows += "##$DP " + std::to_string(i) + " 100 0 0 0 0 0 H p\r\n";
    f = file_with(rows);
    EXPECT_EQ(read_tailer_peak_list(nullptr, f), 0);
    std::fclose(f);
    EXPECT_EQ(count_peaks(), 1024);
    rows = "LINE HZ\r\n";
    for (int i = 0; i < 600; ++i) rows += std::to_string(i) + " 100 0 0 0 0 0 H p\r\n";
    f = file_with(rows);
    EXPECT_EQ(read_peak_list_file(nullptr, f), 0);
    std::fclose(f);
    EXPECT_EQ(count_peaks(), 512);
}

TEST_F(PickTest, ClipboardTables) {
    load(std::vector<float>(64, 1.0f));
    clear_peak_list();
    set_use_tabs(0);
    EXPECT_EQ(format_peak_table(),
              "PEAKLIST\r\nLINE    POINT       HZ        PPM   INTENSITY    REL_INT  LABEL\r\n\r\nEND   "
              "Empty Peak List\r\n");
    set_use_tabs(1);
    // For an empty list the label form gives the full table's column line and end text, not its
    // own two columns.
    EXPECT_EQ(format_peak_ppm_labels(),
              "PEAKLIST\r\nLINE\tPOINT\tHZ\tPPM\tINTENSITY\tREL_INT\tLABEL\r\n\r\nEND   Empty Peak List\r\n");
    current_peak.x_point = 9;
    current_peak.x_hz = 800.0f;
    current_peak.intensity = 12.0f;
    current_peak.rel_intensity = 50.0f;
    std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "CH3");
    add_peak(PEAK_VERTICAL);
    // Points are shown counted from 1, so x_point 9 prints as 10, and 800 Hz at 400 MHz is 2.000
    // PPM. With tabs on, the numbers keep their padding while the column line loses it.
    EXPECT_EQ(format_peak_table(),
              "PEAKLIST\r\nLINE\tPOINT\tHZ\tPPM\tINTENSITY\tREL_INT\tLABEL\r\n  1\t    10\t   800.00\t    "
              "2.000\t       12\t"
              "   50.000\tCH3\r\n");
    EXPECT_EQ(format_peak_ppm_labels(), "PEAKLIST\r\nPPM\tLABEL\r\n    2.000\tCH3\r\n");
}

}  // namespace
