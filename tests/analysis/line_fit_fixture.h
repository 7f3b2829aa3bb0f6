// A 1D spectrum for the line-fit tests: N points over 1000 Hz centred on 0 Hz at 400 MHz, its
// real parts given by the test, and the read-out lines the fits write on the window (the display's
// hooks stood in for by recording contexts).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/window_text.h"
#include "platform/dc_recording.h"
#include "support/recording_services.h"

namespace line_fit_test {

inline std::vector<std::string> readout_texts;
inline HWND const WINDOW = reinterpret_cast<HWND>(0x1000);

class kept_recording : public recording_dc {
   public:
    ~kept_recording() override {
        for (const dc_record& r : records())
            if (!r.text.empty()) readout_texts.push_back(r.text);
    }
};

class LineFitTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_line_fit_state();
        reset_line_fit_names();
        headerA = cdff_header{};
        show = show_record{};
        show.display_layout = 1;
        readout_texts.clear();
        window_text_hooks hooks;
        hooks.open = [](HWND) -> std::unique_ptr<DC> { return std::make_unique<kept_recording>(); };
        hooks.select_font = [](DC&, readout_font) { return readout_metrics{16, 8, 11}; };
        hooks.background = [] { return RGB(255, 255, 255); };
        install_window_text_hooks(hooks);
    }
    void TearDown() override {
        install_window_text_hooks({});
        reset_line_fit_state();
        reset_line_fit_names();
        show.cvNMRdata = nullptr;
        headerA = cdff_header{};
    }
    // The data set with these real parts over `sweep_hz`; the calculated spectrum allocated as the
    // mode does.
    void load(const std::vector<float>& real, float sweep_hz = 1000.0f) {
        data.assign(real.size(), fcomplex{});
        for (size_t i = 0; i < real.size(); ++i) data[i] = {real[i], 0.0f};
        headerA.points[0] = static_cast<int32_t>(real.size());
        headerA.points[1] = 1;
        headerA.sweep_width[0] = sweep_hz;
        headerA.frequency[0] = 400.0f;
        show.cvNMRdata = data.data();
        find_data_min_max();
        ASSERT_EQ(alloc_LF_calc_spectrum(), 1);
    }
    // Lorentzians (Hz, height, width in Hz) sampled at every point's frequency.
    static std::vector<float> lorentzians(int n, const std::vector<std::vector<float>>& lines) {
        std::vector<float> v(size_t(n), 0.0f);
        for (int i = 0; i < n; ++i) {
            const float hz = point_to_hz(float(i), 1000.0f, n, 0.0f);
            for (const auto& l : lines) v[size_t(i)] += lorentzian(hz, l[0], l[1], l[2]);
        }
        return v;
    }
    static std::vector<float> positions() {
        std::vector<float> out;
        for (const LF_line* l = LF_line_list.head; l; l = l->next) out.push_back(l->hz);
        return out;
    }
    static std::vector<int> numbers() {
        std::vector<int> out;
        for (const LF_line* l = LF_line_list.head; l; l = l->next) out.push_back(l->number);
        return out;
    }
    std::vector<fcomplex> data;
};

}  // namespace line_fit_test
