// A printed page of a large slice: 2^20 points drawn point by point (no quick display on paper)
// on an A4 page at 600 dpi, written as a PDF file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/subroutine_state.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/window.h"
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

}  // namespace
