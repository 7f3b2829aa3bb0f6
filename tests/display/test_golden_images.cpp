// Golden pictures: every kind of display drawn from fixed data, each picture pinned by two hashes,
// one of the drawing calls as recorded (pens, fonts, coordinates, texts) and one of the pixels
// those calls leave on an image. A change to a painter that moves any pixel, or draws the same
// pixels through other calls, shows here.
//
// When a picture changes on purpose, run the test with KAVO_UPDATE_GOLDEN=1: it writes the new
// hashes into golden/pictures.txt beside this file (commit that change with the repair). With
// KAVO_GOLDEN_OUT=<folder> each picture is also saved there as a PNG with its drawing log.
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/peak_list.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/settings.h"
#include "data/command_args.h"
#include "display/display.h"
#include "display/image_display.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/look.h"
#include "display/metafiles.h"
#include "display/notes.h"
#include "display/peak_labels.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/stacked_plot.h"
#include "display/view_context.h"
#include "display_2d_fixture.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/metafile.h"
#include "platform/window.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"
#include "simulation/spin_system.h"

namespace kavo_test {
namespace {

namespace fs = std::filesystem;

constexpr int width = 800, height = 500;

std::uint64_t fnv1a(const void* bytes, size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

fs::path golden_file() {
    return fs::path(KAVO_GOLDEN_DIR) / "pictures.txt";
}

// name -> "calls pixels"
std::map<std::string, std::string> read_golden() {
    std::map<std::string, std::string> out;
    std::ifstream in(golden_file());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, calls, pixels;
        if (words >> name >> calls >> pixels) out[name] = calls + " " + pixels;
    }
    return out;
}

void write_golden(const std::map<std::string, std::string>& hashes) {
    std::ofstream out(golden_file(), std::ios::trunc);
    out << "# Golden pictures of tests/display/test_golden_images.cpp: name, hash of the drawing calls,\n"
           "# hash of the pixels. Rewritten by running that test with KAVO_UPDATE_GOLDEN=1.\n";
    for (const auto& [name, value] : hashes) out << name << ' ' << value << '\n';
}

// The records printed pages leave, kept as each page ends.
std::vector<dc_record> printed_page;

// A label as the layout left it for a page or the window.
struct label_box {
    int row, left, top, right, bottom;
};
std::vector<label_box> label_boxes() {
    std::vector<label_box> out;
    for (const PeakRecord* r = peak_list; r; r = r->next)
        out.push_back({r->label_row, r->label_left, r->label_top, r->label_right, r->label_bottom});
    return out;
}
// The labels of the last printed page, its printed area and the labels left out.
std::vector<label_box> printed_labels;
int printed_width = 0, printed_height = 0, printed_left_out = 0;

class golden_printer : public recording_dc {
   public:
    golden_printer() : recording_dc(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600}) {}

   protected:
    int dev_start_doc(const char*) override { return 1; }
    int dev_start_page() override {
        clear();
        return 1;
    }
    int dev_end_page() override {
        printed_page = records();
        printed_labels = label_boxes();
        printed_width = print_area_width(*this);
        printed_height = print_area_height(*this);
        printed_left_out = last_label_fit().left_out;
        return 1;
    }
    int dev_end_doc() override { return 1; }
    int dev_abort_doc() override { return 1; }
};

std::unique_ptr<DC> make_golden_printer(const printer_choice&) {
    return std::make_unique<golden_printer>();
}

int run(command_handler command, HWND window, const std::string& line) {
    static char text[256];
    std::snprintf(text, sizeof text, "%s", line.c_str());
    set_command_tokens(text);
    return command(window, next_command_token(ARG_SEPARATORS)).result();
}

class GoldenImageTest : public Display2DTest {
   protected:
    // Every owner of something a picture shows starts and ends each case as a fresh program has it.
    static void reset_picture_state() {
        reset_printing();
        reset_metafile_state();
        reset_stacked_plot();
        reset_image_display();
        reset_projections_state();
        reset_inserts_state();
        reset_notes_state();
        reset_LOOK_state();
        reset_peak_list_state();
        reset_integral_state();
        reset_integral_display_state();
        reset_line_fit_state();
        reset_resonance_state();
        reset_relaxation_state();
        reset_shim_model_state();
    }
    void SetUp() override {
        Display2DTest::SetUp();
        set_2D_display(0);
        headless::reset();
        reset_picture_state();
        set_printer_maker(make_golden_printer);
        window = create_test_window(width, height);
        ASSERT_NE(window, nullptr);
        golden = read_golden();
    }
    void TearDown() override {
        set_printer_maker(nullptr);
        reset_picture_state();
        set_show_integrals(0);
        while (subroutine_depth(-1) > 0) {
        }
        destroy_window(window);
        headless::reset();
        if (std::getenv("KAVO_UPDATE_GOLDEN") && !HasFailure()) {
            std::map<std::string, std::string> all = read_golden();
            for (const auto& [name, value] : seen) all[name] = value;
            write_golden(all);
        }
        Display2DTest::TearDown();
    }

    // A 1D spectrum of 1024 points: two Lorentzian lines on a small sine ripple.
    void load_spectrum() {
        std::vector<float> real(1024);
        for (int i = 0; i < 1024; ++i) {
            const float a = static_cast<float>(i - 300), b = static_cast<float>(i - 700);
            real[static_cast<size_t>(i)] = 1000.0f / (1.0f + a * a / 25.0f) +
                                           600.0f / (1.0f + b * b / 16.0f) +
                                           5.0f * std::sin(static_cast<float>(i) * 0.05f);
        }
        load(real);
    }

    // A plane of two Gaussian peaks, one positive and one negative.
    void load_peaks_plane(int points, int slices) {
        load_plane(points, slices, [=](int s, int k) {
            const float x1 = float(k - points / 3), y1 = float(s - slices / 3);
            const float x2 = float(k - 2 * points / 3), y2 = float(s - 2 * slices / 3);
            return 900.0f * std::exp(-(x1 * x1 + y1 * y1) / 40.0f) -
                   500.0f * std::exp(-(x2 * x2 + y2 * y2) / 30.0f);
        });
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[1] = 800.0f;
        headerA.frequency[1] = 100.0f;
        headerA.axis_type[0] = headerA.axis_type[1] = AXIS_PPM;
        headerA.domain[0] = headerA.domain[1] = 1;
    }

    // Compares the picture the records make with its golden hashes.
    void check(const std::string& name, const std::vector<dc_record>& records, int w = width,
               int h = height) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(records.empty()) << "nothing was drawn";
        std::string log;
        for (const dc_record& r : records) log += to_text(r) + '\n';
        std::unique_ptr<DC> image = create_memory_dc(w, h);
        replay(records, *image);
        std::uint64_t pixels = 1469598103934665603ull;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = image->get_pixel(x, y);
                pixels = fnv1a(&c, sizeof c, pixels);
            }
        const std::string value = hex(fnv1a(log.data(), log.size())) + " " + hex(pixels);
        seen[name] = value;
        if (const char* out = std::getenv("KAVO_GOLDEN_OUT")) {
            save_dc_image(*image, std::string(out) + "/" + name + ".png");
            std::ofstream(std::string(out) + "/" + name + ".log") << log;
        }
        if (std::getenv("KAVO_UPDATE_GOLDEN")) return;
        const auto stored = golden.find(name);
        ASSERT_NE(stored, golden.end())
            << "no golden hashes for " << name << " (run with KAVO_UPDATE_GOLDEN=1)";
        EXPECT_EQ(value, stored->second) << "the picture changed (KAVO_GOLDEN_OUT=<folder> saves it)";
    }

    std::vector<dc_record> paint() {
        recording_dc out;
        paint_display(window, out, width, height);
        return out.records();
    }

    HWND window = nullptr;
    std::map<std::string, std::string> golden, seen;
};

// The spin simulation over the measured spectrum: each show type of the NS sub-routine.
TEST_F(GoldenImageTest, SpinSimulationViews) {
    load_spectrum();
    headerA.sweep_width[0] = 1000.0f;
    headerA.offset[0] = 500.0f;
    headerA.frequency[0] = 100.0f;
    headerA.axis_type[0] = AXIS_PPM;
    ASSERT_EQ(enter_NS_mode(window, headerA, show).result(), 1);
    spin_system& s = *get_spin_system();
    s.shift_ppm[0] = 3.0f;
    s.shift_ppm[1] = 3.2f;
    s.coupling_hz[0][1] = s.coupling_hz[1][0] = 12.0f;
    s.line_width = 3.0f;
    s.scale = 400.0f;
    ASSERT_EQ(NS_calculate(nullptr).result(), 1);
    const char* names[] = {"ns_calculated", "ns_digitized", "ns_spectrum_digitized", "ns_both",
                           "ns_difference"};
    for (int type = 0; type <= 4; ++type) {
        set_NS_show_type(type);
        check(names[type], paint());
    }
    exit_NS_mode(window);
}

// The shimming simulator's FID picture with its panel and the challenge's answers. The drawing's
// normaliser is fixed here: the model takes it from a transform whose last bits follow FFTW's plan.
TEST_F(GoldenImageTest, ShimmingSimulatorFid) {
    ASSERT_EQ(QEL_first_build(), 1);
    QEL_references.spectrum = 51315000.0f;
    headerA.domain[0] = 1;  // as the sub-routine sets it
    set_shim_sim_display_type(2);
    const int32_t shims[SHIM_ORDERS] = {3, 150, -80, 40, 0, 0, 0, 0, 0};
    const int32_t magnet[SHIM_ORDERS] = {0, -120, 95, -33, 12, 0, 0, 0, 0};
    std::copy(shims, shims + SHIM_ORDERS, shim_model.setting);
    std::copy(magnet, magnet + SHIM_ORDERS, magnet_gradients.setting);
    mark_all_terms_changed();
    shim_model.sensitivity = 3;
    QEL_challenge.elapsed_seconds = 75;
    QEL_challenge.start_lock_level = 10000;
    QEL_challenge.stop_lock_level = 9137;
    QEL_challenge.answer_display = 1;
    shim_sim_active = 1;
    check("shim_fid", paint());
    shim_sim_active = 0;
    reset_shim_model_state();
}

// A crowded multiplet of tall lines and a tall line beside it, their labels in the row at the
// top: pushed apart along the row, each moved label with its leader down to its line.
TEST_F(GoldenImageTest, CrowdedPeakLabels) {
    const int lines[] = {400, 406, 412, 418, 424, 440, 700};
    const float heights[] = {900, 1000, 950, 1000, 900, 1000, 500};
    std::vector<float> real(1024);
    for (int i = 0; i < 1024; ++i)
        for (int k = 0; k < 7; ++k) {
            const float a = static_cast<float>(i - lines[k]);
            real[static_cast<size_t>(i)] += heights[k] / (1.0f + a * a / 2.0f);
        }
    load(real);
    set_peak_labels_on(1);
    for (int at : lines) {
        current_peak.x_point = at;
        current_peak.x_hz = 1000.0f - static_cast<float>(at);
        current_peak.label[0] = '\0';
        ASSERT_EQ(add_peak(PEAK_DEFAULT_ORIENTATION), 1);
    }
    check("1d_peak_cluster", paint());
}

// Spectra of a hundred and of 170 lines of many heights, some in close groups, each line picked
// and labelled with its shift: in the window and on the printed page every label lies inside, none
// over another, or it is counted among those left out, which one line names.
TEST_F(GoldenImageTest, CrowdedSpectraLabelsFitTheWindowAndThePage) {
    const auto inside = [](const std::vector<label_box>& labels, int w, int h, int left_out) {
        int out = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            const label_box& a = labels[i];
            SCOPED_TRACE(i);
            if (a.row < 0) {
                ++out;
                continue;
            }
            EXPECT_TRUE(a.left >= 0 && a.right <= w && a.top >= 0 && a.bottom <= h)
                << a.left << "," << a.top << " - " << a.right << "," << a.bottom;
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const label_box& b = labels[j];
                if (b.row < 0) continue;
                EXPECT_TRUE(a.right < b.left || b.right < a.left || a.bottom <= b.top || b.bottom <= a.top)
                    << "over label " << j;
            }
        }
        EXPECT_EQ(out, left_out);
    };
    for (const int lines : {100, 170}) {
        SCOPED_TRACE(lines);
        reset_peak_list_state();
        constexpr int points = 4096;
        std::vector<float> real(points);
        std::vector<int> at;
        for (int k = 0; k < lines; ++k) {
            // Groups of three close lines, the groups spread evenly, heights from 10 to 100 %.
            const int group = k / 3, member = k % 3;
            at.push_back(64 + group * (points - 128) / ((lines + 2) / 3) + member * 9);
            const float height = 100.0f + 900.0f * std::fmod(0.618034f * static_cast<float>(k), 1.0f);
            for (int i = 0; i < points; ++i) {
                const float a = static_cast<float>(i - at.back());
                real[static_cast<size_t>(i)] += height / (1.0f + a * a / 4.0f);
            }
        }
        load(real);
        set_peak_labels_on(1);
        for (int p : at) {
            current_peak.x_point = p;
            current_peak.x_hz = static_cast<float>(points - p);
            std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "%.3f", 10.0 - p / 409.6);
            ASSERT_EQ(add_peak(PEAK_DEFAULT_ORIENTATION), 1);
        }
        const std::string name = "1d_labels_" + std::to_string(lines);
        const std::vector<dc_record> window_picture = paint();
        check(name, window_picture);
        const int left_out = last_label_fit().left_out;
        inside(label_boxes(), width, height, left_out);
        // Labels left out are said in one line, and only then.
        const std::string said = std::to_string(left_out) + " peak labels left out: no room";
        const auto line = std::find_if(window_picture.begin(), window_picture.end(),
                                       [&](const dc_record& r) { return r.text == said; });
        EXPECT_EQ(line != window_picture.end(), left_out > 1) << said;

        printed_page.clear();
        printed_labels.clear();
        ASSERT_EQ(run(print_command, window, "PL"), 1);
        ASSERT_EQ(run(end_doc_command, window, "ED"), 1);
        check(name + "_page", printed_page, 1240, 1754);
        ASSERT_EQ(printed_labels.size(), at.size());
        inside(printed_labels, printed_width, printed_height, printed_left_out);
        // The page is wide enough for every label.
        EXPECT_EQ(printed_left_out, 0);
    }
}

TEST_F(GoldenImageTest, OneDimensionalViews) {
    load_spectrum();
    check("1d_trace", paint());

    // Peaks with their labels, then integrals with their curves and values.
    set_peak_labels_on(1);
    for (int at : {300, 700}) {
        current_peak.x_point = at;
        current_peak.x_hz = 1000.0f - static_cast<float>(at);
        std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "%.2f", 10.0 - at / 102.4);
        ASSERT_EQ(add_peak(PEAK_HORIZONTAL), 1);
    }
    check("1d_peaks", paint());
    set_show_integrals(1);
    for (const auto& [from, to] : {std::pair{250, 350}, std::pair{660, 740}}) {
        ASSERT_EQ(add_integral(), 1);
        integral* r = get_current_integral();
        r->start = from;
        r->end = to;
        r->value = static_cast<float>(to - from);
        r->label_position = 1;
    }
    check("1d_peaks_integrals", paint());
    set_show_integrals(0);

    // An insert of the first line and two notes, one of them the parameter note.
    show.zoom_x0 = 250;
    show.zoom_x1 = 350;
    EXPECT_TRUE(add_zoom_insert(nullptr).ok());
    show.zoom_x0 = 0;
    show.zoom_x1 = 1023;
    set_show_inserts(1);
    ASSERT_NE(add_note(nullptr, "first line\r\nsecond", 0, NOTE_ORDINARY, 0, nullptr, 0, 500, 0.5f), nullptr);
    ASSERT_NE(add_note(nullptr, "vertical", 0, NOTE_ORDINARY, 0, nullptr, 1, 800, 0.25f), nullptr);
    set_note_show(1);
    check("1d_inserts_notes", paint());
}

// The line fit's overlays over the 1D trace: each line (the current one in the axis pen), their
// sum, both, the calculated spectrum and the difference, and the lines in dotted pens.
TEST_F(GoldenImageTest, LineFitOverlays) {
    load_spectrum();
    ASSERT_EQ(alloc_LF_calc_spectrum(), 1);
    set_LF_state(1);
    const float hz[] = {LF_point_to_hz(300.0f), LF_point_to_hz(700.0f)};
    LF_default_line_width = 8.0f;
    ASSERT_EQ(add_LF_line(300, hz[0] + 3.0f, 900.0f, 0.0f), 1);
    fraction_lorentzian = 0.6f;
    ASSERT_EQ(add_LF_line(700, hz[1], 600.0f, 0.0f), 1);
    const char* names[] = {"1d_lf_lines", "1d_lf_sum", "1d_lf_both", "1d_lf_calculated", "1d_lf_difference"};
    for (int type = 0; type < 5; ++type) {
        set_LF_show_type(type);
        check(names[type], paint());
    }
    set_LF_show_type(0);
    set_LF_pen_toggle(1);
    check("1d_lf_lines_dotted", paint());
    set_LF_state(0);

    // The resonance extraction's model over the trace.
    RE_parameters = {700.0f, 400.0f, 0.5f, 30.0f, 10.0f};
    ASSERT_TRUE(enter_RE(window).ok());
    check("1d_re_resonance", paint());
    exit_RE(window);
}

// The DR display: an inversion recovery's pairs (one with a negative time, left out of the fit,
// drawn at its absolute time in the integral colour) with the curve and the result lines, at the
// full X scale and at 50 %, where only the first half of the time axis fits the window.
TEST_F(GoldenImageTest, RelaxationPlot) {
    load_spectrum();
    relaxation_data& d = get_relaxation_data();
    const float times[] = {0.05f, 0.2f, 0.5f, 1.0f, -1.5f, 2.0f, 4.0f};
    d.count = 7;
    for (int i = 0; i < d.count; ++i) {
        headerA.d1_list[i] = times[i];
        d.values[i] =
            1000.0f * (1.0f - 1.9f * std::exp(-std::fabs(times[i]) / 1.2f)) + (i % 2 ? 30.0f : -30.0f);
    }
    set_DR_active(1);
    ASSERT_TRUE(init_DR_fit().ok());
    d.T = 1.2f;
    d.W = 0.9f;
    check("dr_plot", paint());
    d.x_scale = 0.5f;
    check("dr_plot_half_scale", paint());
    set_DR_active(0);
}

TEST_F(GoldenImageTest, TwoDimensionalViews) {
    load_peaks_plane(128, 64);
    set_2D_display(1);
    // Room round the plot for the projections and the axes.
    for (auto setter : {set_left_2D_margin, set_right_2D_margin, set_top_2D_margin, set_bottom_2D_margin})
        setter(0.15f);
    set_2D_contour_mode(1);
    check("2d_contour", paint());
    set_2D_contour_mode(0);
    check("2d_intensity", paint());
    for (projection_edge edge : {EDGE_TOP, EDGE_LEFT}) {
        ASSERT_EQ(compute_projection(edge), 1);
        show_edge_projection(edge, 1);
    }
    check("2d_intensity_projections", paint());
    set_2D_contour_mode(1);
    check("2d_contour_projections", paint());
    reset_projections_state();
    set_2D_display(0);

    // The image and the stacked plot of the same plane, each through its own painter.
    set_image_scroll(10);
    set_image_options({0, 0, 0});
    recording_dc image;
    paint_image(view(), window, image, width, height);
    check("image", image.records());
    set_SP_x_offset(10.0f);
    set_SP_y_offset(4.0f);
    set_SP_whitewash(1);
    recording_dc stacked;
    draw_stacked_plot(view(), window, stacked, width, height);
    check("stacked_plot", stacked.records());
}

TEST_F(GoldenImageTest, LookPage) {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<char>((i * 37) & 0xff));
    write_file_bytes(path("look.bin"), bytes);
    // The title shows the file's name (from the folder it is in) and its date.
    const struct utimbuf noon { 1577880000, 1577880000 };  // 1 January 2020, 12:00 UTC
    ASSERT_EQ(utime(path("look.bin").c_str(), &noon), 0);
    const fs::path before = fs::current_path();
    fs::current_path(path(""));
    set_LOOK_file_name("look.bin");
    EXPECT_TRUE(do_LOOK(window).ok());
    const bool shown = is_LOOK_mode();
    std::vector<dc_record> page = paint();
    fs::current_path(before);
    ASSERT_TRUE(shown);
    // Where the file system keeps a creation time the title shows that, and no test can set it:
    // the title must carry the creation date there and the change date elsewhere, and the picture
    // is pinned with the change date.
    struct statx sx {};
    ASSERT_EQ(statx(AT_FDCWD, path("look.bin").c_str(), 0, STATX_BTIME, &sx), 0);
    std::string shown_date = "1/1/2020";
    if (sx.stx_mask & STATX_BTIME) {
        const std::time_t made = sx.stx_btime.tv_sec;
        std::tm utc{};
        ASSERT_NE(gmtime_r(&made, &utc), nullptr);
        shown_date = std::to_string(utc.tm_mon + 1) + "/" + std::to_string(utc.tm_mday) + "/" +
                     std::to_string(utc.tm_year + 1900);
    }
    const std::string title = "Binary Look at look.bin     " + shown_date + "     600 bytes";
    const auto at =
        std::find_if(page.begin(), page.end(), [&](const dc_record& r) { return r.text == title; });
    ASSERT_NE(at, page.end()) << "no title \"" << title << "\"";
    at->text = "Binary Look at look.bin     1/1/2020     600 bytes";
    check("look", page);
}

// A page through the printer, with its frame and parameter block, and a picture of the display.
TEST_F(GoldenImageTest, PrintedPageAndMetafile) {
    load_spectrum();
    std::snprintf(fileA_title, sizeof fileA_title, "%s", "golden spectrum");
    set_print_box(1);
    set_print_parameters(1);
    printed_page.clear();
    ASSERT_EQ(run(print_command, window, "PL"), 1);
    ASSERT_EQ(run(end_doc_command, window, "ED"), 1);
    // The page is 4960 x 7016 pixels: the calls' hash pins all of it, the pixels' hash its top
    // left part.
    check("printed_page", printed_page, 1240, 1754);

    const std::string file = path("display.emf");
    headless::cancel_chooser("print");
    ASSERT_EQ(write_enhanced_metafile(window, file.c_str(), 0), 1);
    metafile_picture pic;
    ASSERT_TRUE(read_metafile_file(file, &pic));
    std::unique_ptr<DC> played = create_memory_dc(width, height);
    recording_dc calls(*played);
    ASSERT_TRUE(play_metafile(pic, calls, pic.bounds));
    check("metafile", calls.records());
}

}  // namespace
}  // namespace kavo_test
