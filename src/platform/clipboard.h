// The clipboard: text, bitmaps and named data (metafiles and other formats by their type name).
// Every call needs the application object; on the offscreen platform the clipboard lives inside
// the process, so tests read back what the program put there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"

// Pixels row by row from the top, each a COLORREF.
struct clipboard_bitmap {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Each setter replaces everything on the clipboard; false when there is no clipboard.
bool clipboard_set_text(std::string_view text);
bool clipboard_set_bitmap(const clipboard_bitmap& bitmap);
bool clipboard_set_data(const std::string& format, const std::vector<std::uint8_t>& bytes);
// False (and the output untouched) when the clipboard holds no such thing.
bool clipboard_has_text();
bool clipboard_get_text(std::string* text);
bool clipboard_get_bitmap(clipboard_bitmap* bitmap);
bool clipboard_get_data(const std::string& format, std::vector<std::uint8_t>* bytes);
void clipboard_empty();

// Puts the device rectangle `rect` of an image DC on the clipboard as a bitmap; in black and
// white when asked (every pixel that is not near white becomes black). The rectangle is cut to
// the image; false when nothing of it is left or the DC has no image.
bool copy_dc_to_clipboard(const DC& dc, const dc_rect& rect, bool black_and_white);
