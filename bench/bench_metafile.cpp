// A standard metafile of a 65,536-point spectrum written to a file, every point drawn (metafiles
// never use the quick display): against the window (1200 x 800) and against an A4 printer at
// 600 dpi, recording, encoding and writing beside the file and renaming it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display/mapping.h"
#include "display/metafiles.h"
#include "display/printing.h"
#include "platform/dc_recording.h"
#include "platform/window.h"
#include "support/display_session.h"
#include "support/must.h"
#include "support/scratch.h"
#include "support/spectrum.h"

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
    kavo_bench::display_session session;
    kavo_bench::spectrum spectrum(POINTS);
    main_window_params params;
    params.proc = quiet_proc;
    HWND window = create_frame_window(params);
    set_client_area_size(window, 1200, 800);
    set_printer_maker(state.range(0) ? a4_printer : no_printer);
    const std::string file = kavo_bench::scratch_path("kavo-bench-metafile", ".wmf");
    for (auto _ : state) must_write(save_metafile(window, file.c_str(), 0), file);
    std::remove(file.c_str());
    reset_printing();
    set_printer_maker(nullptr);
    destroy_window(window);
}
BENCHMARK(BM_StandardMetafile64k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
