// Printed pages on A4 at 600 dpi, written as PDF files: a large slice, 2^20 points drawn point by
// point (no quick display on paper), and the contour plot of a 1024 x 1024 plane with ten levels
// of both signs, whose size in bytes is reported beside the time. Then the pictures whose cost is
// bounded by the page's pixels, each beside its anchor, the same picture painted in a window of
// 1200 x 800: the image display of a wide plane printed and recorded as a printer metafile, and
// foreign metafiles printed as Meta Objects over most of the page. Each of these reports the
// process's peak memory: run one pair to a process (--benchmark_filter) to read its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/image_display.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/metafiles.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "display/vrange.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/data_sets.h"
#include "support/foreign_emf.h"
#include "support/must.h"
#include "support/scratch.h"
#include "support/spectrum.h"

namespace {

constexpr long POINTS = 1L << 20;

std::string pdf_path() {
    return kavo_bench::scratch_path("kavo-bench-print", ".pdf");
}

std::unique_ptr<DC> pdf_printer(const printer_choice&) {
    return create_pdf_dc(pdf_path(), page_setup{210, 297, 600, false});
}

msg_result quiet_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    return message == MSG_PAINT ? 0 : def_window_proc(window, message, wparam, lparam);
}

// The fonts, pens and a main window that paints nothing, and PDF files as the printer.
struct print_session {
    print_session() {
        init_fonts();
        create_pens(1);
        main_window_params params;
        params.proc = quiet_proc;
        window = create_frame_window(params);
        set_client_area_size(window, 1200, 800);
        set_printer_maker(pdf_printer);
    }
    ~print_session() {
        std::remove(pdf_path().c_str());
        reset_printing();
        set_printer_maker(nullptr);
        destroy_window(window);
        delete_pens();
        delete_fonts();
    }
    HWND window = nullptr;
};

void BM_PrintSlice1MA4At600Dpi(benchmark::State& state) {
    headless::start_application();
    kavo_bench::spectrum s(POINTS);
    print_session session;
    for (auto _ : state) must(do_print(session.window));
}
BENCHMARK(BM_PrintSlice1MA4At600Dpi)->Unit(benchmark::kMillisecond);

// The process's largest resident size so far, in MB.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The argument is the lowest level in hundredths of a percent of the plane's range (MH): 500 draws
// the peaks (goal under 2 MB and 1 s); 5 also every ripple of the noise, lines that would cover
// most of the page and are drawn from a coarser grid (goal under 2 s and 200 MB).
void BM_PrintContourPage1024x1024(benchmark::State& state) {
    headless::start_application();
    kavo_bench::load_cosy_like_plane(1024);
    const kavo_bench::set_for_scope<float> level(MH, static_cast<float>(state.range(0)) / 100.0f);
    set_2D_display(1);
    set_2D_contour_mode(1);
    set_contour_sign(0);
    {
        print_session session;
        for (auto _ : state) must(do_print(session.window));
        std::error_code error;
        const auto bytes = std::filesystem::file_size(pdf_path(), error);
        if (!error) state.counters["pdf_bytes"] = static_cast<double>(bytes);
    }
    state.counters["peak_MB"] = peak_resident_mb();
    set_2D_display(0);
    show.cvNMRdata = nullptr;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_PrintContourPage1024x1024)->Arg(500)->Arg(5)->Unit(benchmark::kMillisecond);

// A small, wide plane, as spectra of a pseudo-2D series are: 40 rows of 4096 points, four lines
// moving from row to row over a little noise.
void load_wide_plane() {
    kavo_bench::make_set(4096, 40, [](long i, long row) {
        float v = 0.002f * std::sin(0.7f * float(i) + 1.3f * float(row));
        for (const float c : {500.0f + 3.0f * float(row), 1500.0f, 2500.0f - 5.0f * float(row), 3500.0f})
            v += std::exp(-(float(i) - c) * (float(i) - c) / 36.0f);
        return fcomplex{v, 0.0f};
    });
    slice_index = 0;
    find_tallest_slice(nullptr);
}

void unload_wide_plane() {
    set_2D_display(0);
    show.cvNMRdata = nullptr;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}

// The wide plane printed with the display's own settings (intensity map, levels from 5 %): the
// work and the memory are bounded by the page's pixels, not by what a 600 dpi page could hold.
// Goal: under 2 s and 200 MB. Argument 1 draws contours instead.
void BM_PrintWidePlane4096x40(benchmark::State& state) {
    headless::start_application();
    load_wide_plane();
    set_2D_display(1);
    set_2D_contour_mode(static_cast<int>(state.range(0)));
    {
        print_session session;
        for (auto _ : state) must(do_print(session.window));
    }
    state.counters["peak_MB"] = peak_resident_mb();
    unload_wide_plane();
}
BENCHMARK(BM_PrintWidePlane4096x40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<DC> a4_reference(const printer_choice&) {
    return std::make_unique<recording_dc>(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600});
}

// The same plane as an enhanced metafile referenced to an A4 printer at 600 dpi, written to a file.
// Goal: under 2 s and 200 MB.
void BM_PrinterMetafileWidePlane4096x40(benchmark::State& state) {
    headless::start_application();
    load_wide_plane();
    set_2D_display(1);
    set_2D_contour_mode(static_cast<int>(state.range(0)));
    {
        print_session session;
        set_printer_maker(a4_reference);
        const std::string file = kavo_bench::scratch_path("kavo-bench-wide", ".emf");
        for (auto _ : state) must_write(write_enhanced_metafile(session.window, file.c_str(), 1), file);
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        if (!error) state.counters["emf_bytes"] = static_cast<double>(bytes);
        std::remove(file.c_str());
    }
    state.counters["peak_MB"] = peak_resident_mb();
    unload_wide_plane();
}
BENCHMARK(BM_PrinterMetafileWidePlane4096x40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Pictures bounded by the page's pixels, each beside its anchor ----------------------------------

constexpr int SCREEN_W = 1200, SCREEN_H = 800;

// The window's picture: the display painted into an image of the window's size.
void paint_on_screen(HWND window) {
    std::unique_ptr<DC> image = create_memory_dc(SCREEN_W, SCREEN_H);
    paint_display(window, *image, SCREEN_W, SCREEN_H);
    benchmark::DoNotOptimize(image->get_pixel(SCREEN_W / 2, SCREEN_H / 2));
}

// The wide plane with a grey for every point: the four lines over noise that reaches a tenth of
// their height, so that no two neighbouring points share a grey and every pixel row of the page
// changes colour at every point.
void load_grey_plane() {
    kavo_bench::make_set(4096, 40, [](long i, long row) {
        const long k = i * 7919 + row * 104729;
        float v = 0.1f * static_cast<float>(k % 1009) / 1009.0f;
        for (const float c : {500.0f + 3.0f * float(row), 1500.0f, 2500.0f - 5.0f * float(row), 3500.0f})
            v += std::exp(-(float(i) - c) * (float(i) - c) / 36.0f);
        return fcomplex{v, 0.0f};
    });
    slice_index = 0;
    find_tallest_slice(nullptr);
    view().image_view = 1;
}

void unload_grey_plane() {
    reset_image_display();
    unload_wide_plane();
}

// Argument 0: PL onto the A4 page; 1: `metafile enhanced_printer_clipboard` into a file; 2: the
// anchor, the same display in the window. Goal: under 2 s and 200 MB.
void BM_ImageDisplay4096x40(benchmark::State& state) {
    headless::start_application();
    load_grey_plane();
    {
        print_session session;
        const std::string file = kavo_bench::scratch_path("kavo-bench-image", ".emf");
        if (state.range(0) == 1) set_printer_maker(a4_reference);
        for (auto _ : state) {
            if (state.range(0) == 0) must(do_print(session.window));
            if (state.range(0) == 1)
                must_write(write_enhanced_metafile(session.window, file.c_str(), 1), file);
            if (state.range(0) == 2) paint_on_screen(session.window);
        }
        std::error_code error;
        const auto bytes = std::filesystem::file_size(state.range(0) == 0 ? pdf_path() : file, error);
        if (!error) state.counters["file_bytes"] = static_cast<double>(bytes);
        std::remove(file.c_str());
    }
    state.counters["peak_MB"] = peak_resident_mb();
    unload_grey_plane();
}
BENCHMARK(BM_ImageDisplay4096x40)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A foreign enhanced metafile as a Meta Object over 90 % of the page by 90 % of it, read from its
// file as PL reads it, above a small spectrum. Argument 0: a 2048 x 2048 bitmap stretched over the
// picture (STRETCHDIBITS); 1: 1,000 polylines of 16,000 points; 2: 70,000 pens drawing one line
// each. Goal: under 2 s and 200 MB.
std::vector<std::uint8_t> foreign_picture(int kind) {
    return kind == 0   ? kavo_bench::stretched_bitmap()
           : kind == 1 ? kavo_bench::long_polylines()
                       : kavo_bench::many_pens();
}

void meta_object_pair(benchmark::State& state, bool on_paper) {
    headless::start_application();
    kavo_bench::spectrum s(4096);
    const std::string file = kavo_bench::scratch_path("kavo-bench-mo", ".emf");
    {
        const std::vector<std::uint8_t> bytes = foreign_picture(static_cast<int>(state.range(0)));
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("not written");
        if (f) std::fclose(f);
    }
    {
        print_session session;
        if (!load_Meta_object(session.window, file.c_str()).ok()) state.SkipWithError("not loaded");
        Meta_object& m = *current_Meta_object();
        m.X0 = m.Y0 = 0.05f;
        m.XW = m.YW = 0.9f;
        for (auto _ : state) {
            if (on_paper)
                must(do_print(session.window));
            else
                paint_on_screen(session.window);
        }
        free_Meta_list();
    }
    std::remove(file.c_str());
    state.counters["peak_MB"] = peak_resident_mb();
}

void BM_PrintMetaObject(benchmark::State& state) {
    meta_object_pair(state, true);
}
void BM_ScreenMetaObject(benchmark::State& state) {
    meta_object_pair(state, false);
}
BENCHMARK(BM_PrintMetaObject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenMetaObject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
