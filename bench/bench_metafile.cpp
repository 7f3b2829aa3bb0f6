// A standard metafile of a 65,536-point spectrum written to a file, every point drawn (metafiles
// never use the quick display): against the window (1200 x 800) and against an A4 printer at
// 600 dpi, recording, encoding and writing beside the file and renaming it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/metafiles.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/vrange.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace {

constexpr long POINTS = 65536;

std::unique_ptr<DC> no_printer(const printer_choice&) {
    return nullptr;
}
std::unique_ptr<DC> a4_printer(const printer_choice&) {
    return std::make_unique<recording_dc>(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600});
}

msg_result quiet_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    return message == MSG_PAINT ? 0 : def_window_proc(window, message, wparam, lparam);
}

void BM_StandardMetafile64k(benchmark::State& state) {
    headless::start_application();
    std::vector<fcomplex> points(POINTS);
    for (long i = 0; i < POINTS; ++i) {
        const float x = static_cast<float>(i);
        const float line = 1000.0f / (1.0f + std::pow((x - 20000.0f) / 12.0f, 2.0f));
        points[static_cast<size_t>(i)] = {line + std::sin(x * 0.37f), std::cos(x * 0.11f)};
    }
    headerA = cdff_header{};
    headerA.points[0] = static_cast<int32_t>(POINTS);
    headerA.points[1] = 1;
    headerA.domain[0] = 1;
    headerA.acquisition_mode[0] = 1;
    show.cvNMRdata = points.data();
    show.display_layout = LAYOUT_REAL;
    show.zoom_x0 = 0;
    show.zoom_x1 = static_cast<int>(POINTS - 1);
    find_data_min_max();
    init_fonts();
    create_pens(1);
    main_window_params params;
    params.proc = quiet_proc;
    HWND window = create_frame_window(params);
    set_client_area_size(window, 1200, 800);
    set_printer_maker(state.range(0) ? a4_printer : no_printer);
    const std::string file = "/tmp/kavo-bench-metafile-" + std::to_string(getpid()) + ".wmf";
    for (auto _ : state) save_metafile(window, file.c_str(), 0);
    std::remove(file.c_str());
    reset_printing();
    set_printer_maker(nullptr);
    destroy_window(window);
    show.cvNMRdata = nullptr;
    delete_pens();
    delete_fonts();
}
BENCHMARK(BM_StandardMetafile64k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
