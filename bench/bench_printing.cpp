// Printed pages on A4 at 600 dpi, written as PDF files: a large slice, 2^20 points drawn point by
// point (no quick display on paper), and the contour plot of a 1024 x 1024 plane with ten levels
// of both signs, whose size in bytes is reported beside the time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "display/fonts.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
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

void BM_PrintSlice1MA4At600Dpi(benchmark::State& state) {
    headless::start_application();
    kavo_bench::spectrum s(POINTS);
    init_fonts();
    create_pens(1);
    main_window_params params;
    params.proc = quiet_proc;
    HWND window = create_frame_window(params);
    set_client_area_size(window, 1200, 800);
    set_printer_maker(pdf_printer);
    for (auto _ : state) do_print(window);
    std::remove(pdf_path().c_str());
    reset_printing();
    set_printer_maker(nullptr);
    destroy_window(window);
    delete_pens();
    delete_fonts();
}
BENCHMARK(BM_PrintSlice1MA4At600Dpi)->Unit(benchmark::kMillisecond);

// Goal: under 2 MB and 1 s.
void BM_PrintContourPage1024x1024(benchmark::State& state) {
    headless::start_application();
    constexpr int N = 1024;
    headerA = cdff_header{};
    headerA.points[0] = headerA.points[1] = N;
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(N, N);
    for (int s = 0; s < N; ++s)
        for (int k = 0; k < N; ++k) cvmxSlices[s][k] = {kavo_bench::cosy_like_value(s, k), 0.0f};
    set_arrayed_level(LEVEL_COMPLEX);
    slice_index = 0;
    show.cvNMRdata = cvmxSlices[0];
    find_tallest_slice(nullptr);
    MH = 5.0f;
    set_2D_display(1);
    set_2D_contour_mode(1);
    set_contour_sign(0);
    init_fonts();
    create_pens(1);
    main_window_params params;
    params.proc = quiet_proc;
    HWND window = create_frame_window(params);
    set_client_area_size(window, 1200, 800);
    set_printer_maker(pdf_printer);
    for (auto _ : state) do_print(window);
    std::FILE* pdf = std::fopen(pdf_path().c_str(), "rb");
    if (pdf) {
        std::fseek(pdf, 0, SEEK_END);
        state.counters["pdf_bytes"] = static_cast<double>(std::ftell(pdf));
        std::fclose(pdf);
    }
    std::remove(pdf_path().c_str());
    reset_printing();
    set_printer_maker(nullptr);
    destroy_window(window);
    delete_pens();
    delete_fonts();
    set_2D_display(0);
    show.cvNMRdata = nullptr;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_PrintContourPage1024x1024)->Unit(benchmark::kMillisecond);

}  // namespace
