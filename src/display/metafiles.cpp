// Metafiles of the display. The drawing state the paint reads (drawing size, text metrics, the
// quick display, the printing flag) is kept before each recording and put back after it, so the
// screen is as it was whatever happens to the recording.
#include "display/metafiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/text_util.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/drawing_state.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/metafile.h"

namespace {

// The standard picture last put on the clipboard, and whether there was one.
struct clipboard_picture {
    std::vector<std::uint8_t> bytes;
    int on_clipboard = 0;  // metafile_on_clipboard
};
clipboard_picture standard_picture;

// The device a picture is laid out for: the printer (the printing flag then on, with the
// printer's pens) or the main window.
class reference_device {
   public:
    reference_device(HWND window, bool want_printer) {
        view().device = view_device::picture;
        if (want_printer) {
            printer_dc(window);  // asks for a printer when none is held
            dc_ = get_held_printer_dc();
        }
        if (dc_) {
            printer_ = true;
            set_printing(1);
            create_pens(is_print_color());
        } else {
            set_printing(0);
            own_ = window ? get_window_dc(window) : nullptr;
            dc_ = own_.get();
        }
    }
    ~reference_device() {
        set_printing(0);
        view().device = view_device::window;
        if (printer_) create_pens(is_display_mono() == 0 ? 1 : 0);
    }
    reference_device(const reference_device&) = delete;
    reference_device& operator=(const reference_device&) = delete;

    DC* dc() const { return dc_; }
    bool printer() const { return printer_; }

   private:
    std::unique_ptr<DC> own_;  // the window's, released with the reference
    DC* dc_ = nullptr;
    bool printer_ = false;
};

// Records the display on a recorder laid out for the reference: logical units are its pixels.
std::vector<dc_record> record_display(HWND window, const DC& reference, int width, int height) {
    metafile_recorder recorder(reference);
    recorder.set_map_mode(MM_ANISOTROPIC);
    recorder.set_window_ext(width, height);
    recorder.set_viewport_ext(width, height);
    recorder.set_window_org(0, 0);
    paint_display(window, recorder, width, height);
    return recorder.finish();
}

// Writes the bytes whole beside the file and puts them in its place: a longer file that was there
// keeps nothing of its own. 0 when the file cannot be opened (errno-style reason in *reason), -1
// when writing failed, or an existing file is kept or the target is File A or File B (said in a
// box), 1 when written.
int write_whole_file(const char* file_name, const std::vector<std::uint8_t>& header,
                     const std::vector<std::uint8_t>& bits, int* reason) {
    replacing_file file(file_name, user_file::metafile);
    std::FILE* stream = file.open();
    if (!stream) {
        *reason = file.error();
        if (!refuse_data_file_reason(file.error()).ok()) return -1;
        if (file.error() != TARGET_KEPT) return 0;
        warning_box(NO_OVERWRITE_MESSAGE);
        return -1;
    }
    const bool written =
        (header.empty() || std::fwrite(header.data(), 1, header.size(), stream) == header.size()) &&
        (bits.empty() || std::fwrite(bits.data(), 1, bits.size(), stream) == bits.size());
    if (!written) {
        file.abandon();
        return -1;
    }
    return file.commit() ? 1 : -1;
}

bool put_on_clipboard(const char* format, const std::vector<std::uint8_t>& bytes) {
    clipboard_empty();
    return clipboard_set_data(format, bytes);
}

}  // namespace

dc_rect enhanced_metafile_frame(int width_px, int height_px, int width_mm, int height_mm, int line_height,
                                int printer) {
    if (width_px <= 0 || height_px <= 0) return dc_rect{};
    const int px = width_mm * 100 / width_px, py = height_mm * 100 / height_px;
    int right = width_px * px;
    if (printer) right += right / 15;
    const int lines = static_cast<int>(4.0 * line_height / height_px);
    return dc_rect{0, 0, right, (height_px - lines) * py};
}

int write_enhanced_metafile(HWND window, const char* file_name, int use_printer) {
    const kept_drawing_state kept;
    quick_display = 0;
    int result = 0;
    show_wait_cursor();
    {
        const reference_device reference(window, use_printer != 0);
        if (DC* ref = reference.dc()) {
            draw_width = ref->get_device_caps(HORZRES);
            draw_height = ref->get_device_caps(VERTRES);
            enhanced_header header;
            header.device_pixels = {draw_width, draw_height};
            header.device_mm = {ref->get_device_caps(HORZSIZE), ref->get_device_caps(VERTSIZE)};
            header.frame = enhanced_metafile_frame(draw_width, draw_height, header.device_mm.cx,
                                                   header.device_mm.cy, line_height, reference.printer());
            header.description = std::string("KAVO\0EMF File\0\0", 16);
            const std::vector<std::uint8_t> bytes =
                encode_enhanced_metafile(record_display(window, *ref, draw_width, draw_height), header);
            int reason = 0;
            if (file_name)
                result = write_whole_file(file_name, {}, bytes, &reason) == 1 ? 1 : 0;
            else
                result = put_on_clipboard(CLIPBOARD_ENHANCED_METAFILE, bytes) ? 1 : 0;
        }
    }
    restore_cursor_after_wait();
    return result;
}

int save_metafile(HWND window, const char* file_name, int placeable) {
    const kept_drawing_state kept;
    quick_display = 0;
    int result = 0;
    show_wait_cursor();
    {
        const reference_device reference(window, true);
        if (DC* ref = reference.dc()) {
            draw_width = ref->get_device_caps(HORZRES);
            draw_height = ref->get_device_caps(VERTRES);
            store_text_metrics(*ref);
            // The recorded trace stands 2 % of the plot height higher than on the screen. The
            // screen's offset is put back as it was: lowering it by 2 again would move it by the
            // float's rounding at every copy.
            const float screen_offset = show.dc_offset;
            show.dc_offset = screen_offset + 2;
            const std::vector<dc_record> calls = record_display(window, *ref, draw_width, draw_height);
            show.dc_offset = screen_offset;
            const std::vector<std::uint8_t> bits = encode_standard_metafile(calls);
            if (!file_name) {
                if (put_on_clipboard(CLIPBOARD_STANDARD_METAFILE, bits)) {
                    standard_picture.bytes = bits;
                    standard_picture.on_clipboard = 1;
                    result = 1;
                }
            } else {
                int reason = 0;
                const int written = write_whole_file(
                    file_name, placeable ? placeable_header_bytes() : std::vector<std::uint8_t>{}, bits,
                    &reason);
                if (written == 0) {
                    char text[1024];
                    std::snprintf(text, sizeof text,
                                  "Unable to open metafile\n%s\nfor writing!\n Error Code %ld", file_name,
                                  static_cast<long>(reason));
                    warning_box(text);
                }
                result = written == 1 ? 1 : 0;
            }
        }
    }
    restore_cursor_after_wait();
    return result;
}

namespace {

enum metafile_sub_word_code { METAFILE_STANDARD, METAFILE_PRINTER };

constexpr sub_word METAFILE_SUB_WORDS[] = {
    {{"enhanced_standard_clipboard"}, METAFILE_STANDARD, sub_word_takes::nothing, ""},
    {{"enhanced_printer_clipboard"}, METAFILE_PRINTER, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> metafile_sub_words() {
    return METAFILE_SUB_WORDS;
}

outcome metafile_command(HWND window, const char*) {
    const char* separators = " =-,\t\r\n";
    const char* word = next_command_token(separators);
    const sub_word* s = find_sub_word(METAFILE_SUB_WORDS, word);
    if (word && !s)
        return refuse_reply("%s",
                            "  - USAGE: metafile enhanced_standard_clipboard / enhanced_printer_clipboard");
    if (s) {
        if (const outcome more = no_word_after("metafile", *s, separators); !more) return more;
    }
    warn_nonfinite_points("the picture drawn from them may be wrong.");
    // On the clipboard nothing is said on the way: no picture is made only without a device to
    // draw for or a clipboard to take it.
    const int printer = s && s->code == METAFILE_PRINTER ? 1 : 0;
    if (write_enhanced_metafile(window, nullptr, printer)) return outcome::done();
    return outcome::failed("metafile: the picture was not made.", told_by::status);
}

int keep_clipboard_prompt() {
    if (standard_picture.on_clipboard != 1) return 0;
    const int answer = ask_yes_no(nullptr, "Keep Clipboard?",
                                  "KAVO may have a metafile spectrum is in the clipboard.\n"
                                  "Do you want it to remain available to other applications?");
    if (answer != ID_YES && !standard_picture.bytes.empty()) {
        // Withdrawn from the clipboard only while it is still ours there.
        std::vector<std::uint8_t> there;
        if (clipboard_get_data(CLIPBOARD_STANDARD_METAFILE, &there) && there == standard_picture.bytes)
            clipboard_empty();
        standard_picture.bytes.clear();
    }
    return answer;
}

int is_metafile_on_clipboard() {
    return standard_picture.on_clipboard;
}

void reset_metafile_state() {
    standard_picture = clipboard_picture{};
}
