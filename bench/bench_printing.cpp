// Printed pages on A4 at 600 dpi, written as PDF files: a large slice, 2^20 points drawn point by
// point (no quick display on paper), and the contour plot of a 1024 x 1024 plane with ten levels
// of both signs, whose size in bytes is reported beside the time.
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
#include "display/fonts.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/metafiles.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "support/data_sets.h"
#include "support/spectrum.h"

namespace {

constexpr long POINTS = 1L << 20;

std::string pdf_path() {
    return "/tmp/kavo-bench-print-" + std::to_string(getpid()) + ".pdf";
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
    for (auto _ : state) do_print(session.window);
}
BENCHMARK(BM_PrintSlice1MA4At600Dpi)->Unit(benchmark::kMillisecond);

// Goal: under 2 MB and 1 s. The argument is the lowest level in hundredths of a percent of the
// plane's range (MH): 500 draws the peaks; 5 also every ripple of the noise, a nearly black page.
void BM_PrintContourPage1024x1024(benchmark::State& state) {
    headless::start_application();
    kavo_bench::load_cosy_like_plane(1024);
    MH = static_cast<float>(state.range(0)) / 100.0f;
    set_2D_display(1);
    set_2D_contour_mode(1);
    set_contour_sign(0);
    {
        print_session session;
        for (auto _ : state) do_print(session.window);
        std::error_code error;
        const auto bytes = std::filesystem::file_size(pdf_path(), error);
        if (!error) state.counters["pdf_bytes"] = static_cast<double>(bytes);
    }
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

// The process's largest resident size so far, in MB.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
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
        for (auto _ : state) do_print(session.window);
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
        const std::string file = "/tmp/kavo-bench-wide-" + std::to_string(getpid()) + ".emf";
        for (auto _ : state) write_enhanced_metafile(session.window, file.c_str(), 1);
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        if (!error) state.counters["emf_bytes"] = static_cast<double>(bytes);
        std::remove(file.c_str());
    }
    state.counters["peak_MB"] = peak_resident_mb();
    unload_wide_plane();
}
BENCHMARK(BM_PrinterMetafileWidePlane4096x40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
