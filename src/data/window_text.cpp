/*
 * Passes read-outs on to one shared set of hooks. The constructor opens the drawing context and
 * sets its font, alignment and colours; each write draws on it and ends with the show hook.
 * Without a context the writes return at once.
 */
#include "data/window_text.h"

#include <string_view>

namespace {

window_text_hooks hooks;

}  // namespace

void install_window_text_hooks(const window_text_hooks& installed) {
    hooks = installed;
}

window_readout::window_readout(HWND window, readout_font font) : window_(window) {
    if (!window || !hooks.open) return;
    dc_ = hooks.open(window);
    if (!dc_) return;
    if (hooks.background) background_ = hooks.background();
    if (hooks.select_font) metrics_ = hooks.select_font(*dc_, font);
    dc_->set_text_align(TA_LEFT | TA_TOP);
    dc_->set_bk_mode(OPAQUE);
    dc_->set_bk_color(background_);
}

window_readout::~window_readout() = default;

void window_readout::show() {
    if (hooks.show) hooks.show(window_);
}

void window_readout::text_at(int x, int y, const char* text) {
    if (!dc_) return;
    dc_->text_out(x, y, text ? std::string_view(text) : std::string_view());
    show();
}

// With char_width 8, line_height 16 and top 30, column 3 of row 2 lands at (24, 62).
void window_readout::text_in_cell(int column, int row, const char* text, int top) {
    text_at(column * metrics_.char_width, top + row * metrics_.line_height, text);
}

void window_readout::clear_band(int left, int top, int right, int bottom) {
    if (!dc_) return;
    const HBRUSH brush = create_solid_brush(background_);
    dc_->fill_rect({left, top, right, bottom}, brush);
    delete_object(brush);
    show();
}

void window_readout::repaint() {
    if (!dc_ || !hooks.repaint) return;
    // The hook may select other fonts and colours, so the state is saved and put back for later
    // writes.
    const int saved = dc_->save_dc();
    hooks.repaint(window_, *dc_);
    dc_->restore_dc(saved);
    show();
}
