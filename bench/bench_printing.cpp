// Printed pages on A4 at 600 dpi, written as PDF files: a large slice, 2^20 points drawn point by
// point (no quick display on paper), and the contour plot of a 1024 x 1024 plane with ten levels
// of both signs, whose size in bytes is reported beside the time.
#include <benchmark/benchmark.h>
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

}  // namespace
