// Pictures of the Meta Objects. A view is recorded as the drawing calls of the trace and the axes
// on a device of the reference's size (the printer when one is held, else the window), with the
// fonts enlarged by the MO factor, and kept as an enhanced picture; the clipboard's picture and
// metafile files go through the platform's bounds-checked metafile reader.
#include "display/meta_pictures.h"

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "data/dataset.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/drawing_state.h"
#include "display/fonts.h"
#include "display/metafiles.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/metafile.h"

namespace {

constexpr const char* ROOT_SEPARATORS = " %\r\n";

bool is_standard(const metafile_picture& picture) {
    return picture.kind == metafile_kind::standard || picture.kind == metafile_kind::placeable;
}

// What follows "%KavoRoot%" at the start of name, else null.
const char* after_program_token(const char* name) {
    const char* start = name + std::strspn(name, ROOT_SEPARATORS);
    const size_t length = std::strcspn(start, ROOT_SEPARATORS);
    if (length != 8 || strncasecmp(start, "KavoRoot", 8) != 0) return nullptr;
    const char* rest = start + length;
    return rest + std::strspn(rest, ROOT_SEPARATORS);
}

bool readable(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// ---- Recording a view --------------------------------------------------------------------------------

void scale_view_fonts(HWND window, float factor) {
    scale_axis_fonts(window, factor);
    scale_integral_fonts(window, factor);
    scale_peak_fonts(window, factor);
}

// The trace and the axes drawn on a recorder of the reference's surface; a new object holds them.
int record_view(const view_context& view, HWND window, DC& reference, const kept_drawing_state& kept) {
    const float h_inches = float(reference.get_device_caps(HORZSIZE)) / 25.4f;
    const float v_inches = float(reference.get_device_caps(VERTSIZE)) / 25.4f;
    const int plot_x = static_cast<int>(h_inches * float(reference.get_device_caps(LOGPIXELSX)));
    const int plot_y = static_cast<int>(v_inches * float(reference.get_device_caps(LOGPIXELSY)));
    if (plot_x <= 0 || plot_y <= 0) return 0;
    draw_width = plot_x;
    draw_height = plot_y;
    // A factor that is not above 0 (a field left empty) would shrink the fonts to nothing and
    // could not be undone: the view is recorded at the fonts' own sizes.
    const float factor = get_MO_scale() > 0.0f && std::isfinite(get_MO_scale()) ? get_MO_scale() : 1.0f;
    scale_view_fonts(window, factor);
    select_axis_font(reference);
    store_text_metrics(reference);
    auto picture = std::make_shared<metafile_picture>();
    {
        metafile_recorder recorder(reference);
        draw_spectrum(view, recorder, plot_x, plot_y);
        draw_axes(view, recorder, window, plot_x, plot_y, headerA, show, 1);
        picture->records = recorder.finish();
    }
    picture->kind = metafile_kind::enhanced;
    picture->bounds = {0, 0, plot_x, plot_y};
    const int added = add_Meta_list();
    if (added) {
        Meta_object& m = *current_Meta_object();
        m.enhanced = std::move(picture);
        m.ScreenX = kept.width();
        m.ScreenY = kept.height();
        m.PlotX = plot_x;
        m.PlotY = plot_y;
    }
    scale_view_fonts(window, -factor);
    return added;
}

}  // namespace

// ---- Playing
// -----------------------------------------------------------------------------------------------

void play_standard_picture(DC& dc, metafile_picture& picture, int width, int height, const dc_rect& rect) {
    picture.bounds = {0, 0, width, height};
    play_metafile(picture, dc, rect);
}

std::string Meta_file_path(const char* name) {
    if (!name) return {};
    if (const char* rest = after_program_token(name)) {
        std::string tail = rest;
        for (char& c : tail)
            if (c == '\\') c = '/';
        tail.erase(0, tail.find_first_not_of('/'));
        return std::string(root_path) + tail;
    }
    if (has_directory(name) || readable(name) || !fileA_name[0]) return name;
    char folder[PATH_SIZE];
    split_full_path(fileA_name, folder, nullptr, nullptr);
    const std::string beside_A = std::string(folder) + name;
    return readable(beside_A) ? beside_A : std::string(name);
}

bool names_program_folder(const char* name) {
    return name && after_program_token(name);
}

bool play_Meta_file(DC& dc, const char* name, int width, int height, const dc_rect& standard,
                    const dc_rect& enhanced) {
    if (!name || !name[0]) return false;
    metafile_picture picture;
    if (!read_metafile_file(Meta_file_path(name), &picture)) return false;
    if (is_standard(picture))
        play_standard_picture(dc, picture, width, height, standard);
    else
        play_metafile(picture, dc, enhanced);
    return true;
}

std::shared_ptr<metafile_picture> read_standard_Meta_file(const char* name) {
    auto picture = std::make_shared<metafile_picture>();
    if (!name || !read_metafile_file(name, picture.get()) || !is_standard(*picture)) return nullptr;
    return picture;
}

// ---- Recording and pasting -----------------------------------------------------------------------------

outcome add_MO_view(HWND window) {
    begin_wait_cursor();
    int added = 0;
    {
        kept_drawing_state kept;
        quick_display = 0;
        view().device = view_device::picture;
        std::unique_ptr<DC> window_dc;
        DC* reference = printer_dc(window);
        if (reference) {
            set_printing(1);
        } else {
            set_printing(0);
            if (window) window_dc = get_window_dc(window);
            reference = window_dc.get();
        }
        if (reference) added = record_view(view(), window, *reference, kept);
    }
    set_printing(0);
    view().device = view_device::window;
    end_wait_cursor();
    if (added) return outcome::done();
    return outcome::failed("The view was not recorded: there is no device of a size to record it for.",
                           told_by::status);
}

outcome paste_Meta_object(HWND window) {
    std::vector<uint8_t> bytes;
    if (!clipboard_get_data(CLIPBOARD_STANDARD_METAFILE, &bytes))
        return outcome::refused("The clipboard holds no picture to paste.", told_by::status);
    // Ours are standard pictures; other programs put placeable ones there.
    auto picture = std::make_shared<metafile_picture>();
    if (!decode_metafile(bytes.data(), bytes.size(), picture.get()) || !is_standard(*picture))
        return outcome::refused("The clipboard's picture is no standard metafile.", told_by::status);
    if (!add_Meta_list()) return outcome::failed(META_MEMORY_SHORT).as_shown();
    Meta_object& m = *current_Meta_object();
    m.ScreenX = m.PlotX = draw_width;
    m.ScreenY = m.PlotY = draw_height;
    m.standard = std::move(picture);
    return outcome::done();
}
