// Text on a drawing context: placement by the alignment and the escapement, measures in
// logical units, and the layout of draw_text (lines, wrapping, tabs, alignment in a box).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_internal.h"

using dc_detail::intersect;

// ---- Text ---------------------------------------------------------------------------------------

bool DC::text_out(int x, int y, std::string_view text) {
    // The call is noted before anything is drawn and keeps x and y as passed, even when
    // TA_UPDATECP makes the current position the reference point instead.
    dc_call call{dc_op::text_out, {x, y}};
    call.text = text;
    note(call);
    state& s = p_->s;
    const bool update_cp = (s.text_align & TA_UPDATECP) != 0;
    const dc_point ref = update_cp ? to_device(s.position.x, s.position.y) : to_device(x, y);
    const log_font font = device_font();
    const text_metrics m = dev_line_metrics(font);
    const int width = dev_text_width(font, text);

    // TA_CENTER includes the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so each group is
    // masked whole and compared; testing single bits would take centred text for right-aligned.
    const unsigned horizontal = s.text_align & TA_CENTER;
    const unsigned vertical = s.text_align & TA_BASELINE;
    // Offsets in device pixels from the reference point to the left end of the baseline: top
    // alignment goes down by the ascent, bottom alignment up by the descent.
    const double along = horizontal == TA_CENTER ? -width / 2.0 : horizontal == TA_RIGHT ? -width : 0.0;
    const double down = vertical == TA_BASELINE ? 0.0 : vertical == TA_BOTTOM ? -m.descent : m.ascent;
    // The escapement is in tenths of a degree, counterclockwise, while device y grows downwards,
    // hence the minus in uy. At 900 the text runs up the screen, and top alignment with an ascent
    // of 12 puts the origin 12 pixels to the right of the reference point.
    const double angle = font.escapement * std::numbers::pi / 1800.0;
    const double ux = std::cos(angle), uy = -std::sin(angle);  // along the baseline
    const double vx = std::sin(angle), vy = std::cos(angle);   // down the glyphs
    const dc_point origin{int(std::lround(ref.x + along * ux + down * vx)),
                          int(std::lround(ref.y + along * uy + down * vy))};
    const dev_text_paint tp{device_clip(), s.text_color, s.bk_mode == OPAQUE, s.bk_color};
    dev_text(origin, text, font, font.escapement, tp);

    // The position moves along the baseline direction from the reference point, not from the
    // shifted origin: a width of 40 at escapement 0 moves it 40 pixels right, or 40 left with
    // TA_RIGHT. Centred text leaves it alone. It is stored in logical units, so the device point
    // is converted back first.
    if (update_cp && horizontal != TA_CENTER) {
        const double step = horizontal == TA_RIGHT ? -width : width;
        dc_point end{int(std::lround(ref.x + step * ux)), int(std::lround(ref.y + step * uy))};
        dp_to_lp(&end, 1);
        s.position = end;
    }
    return true;
}

dc_size DC::get_text_extent(std::string_view text) const {
    const log_font font = device_font();
    const text_metrics m = dev_line_metrics(font);
    return dc_size{to_logical_cx(dev_text_width(font, text)), to_logical_cy(m.height)};
}

// The copy is made before the temporary that get() refers into is destroyed.
text_metrics DC::get_text_metrics() const {
    return get_text_metrics_later().get();
}

// Captures the device font and both extents now, so a later get() answers for the state at this
// moment even if the mapping or font has changed since. Without a deferred measure function the
// device is asked at once.
later_text_metrics DC::get_text_metrics_later() const {
    later_text_metrics later;
    later.font_ = device_font();
    later.window_ext_ = p_->s.window_ext;
    later.viewport_ext_ = p_->s.viewport_ext;
    later.measure_ = dev_font_measure();
    if (!later.measure_) later.metrics_ = dev_text_metrics(later.font_);
    return later;
}

const text_metrics& later_text_metrics::get() {
    // The conversion overwrites metrics_ in place, so logical_ must guard it: a second pass would
    // scale the values twice. The returned reference lives as long as this object.
    if (logical_) return metrics_;
    text_metrics& m = metrics_;
    if (measure_) m = measure_(font_);
    auto cx = [this](int v) { return dc_detail::to_logical_extent(v, window_ext_.cx, viewport_ext_.cx); };
    auto cy = [this](int v) { return dc_detail::to_logical_extent(v, window_ext_.cy, viewport_ext_.cy); };
    m.height = cy(m.height);
    m.ascent = cy(m.ascent);
    m.descent = cy(m.descent);
    m.internal_leading = cy(m.internal_leading);
    m.external_leading = cy(m.external_leading);
    m.ave_char_width = cx(m.ave_char_width);
    m.max_char_width = cx(m.max_char_width);
    logical_ = true;
    return m;
}

namespace {

// Splits text into lines at CR LF, LF or CR.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into `text`, which must outlive them. Empty text gives one empty line,
    // and a final break adds an empty last line: "a\r\nb\n" gives "a", "b" and "".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// Device width of one line, with tab stops counted from its start; a tab_width of 0 or less turns
// expansion off. The loop runs one step past the end so that the last piece is measured too.
int DC::text_line_width(std::string_view line, int tab_width, const log_font& font) const {
    if (tab_width <= 0) return dev_text_width(font, line);
    int x = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        x += dev_text_width(font, line.substr(start, i - start));
        // A tab always advances: with stops every 40 pixels, 25 goes to 40, but 40 goes on to 80.
        if (i < line.size()) x = (x / tab_width + 1) * tab_width;
        start = i + 1;
    }
    return x;
}

void DC::draw_text_line(std::string_view line, int x, int baseline, int tab_width, const log_font& font,
                        const dev_text_paint& paint) {
    if (tab_width <= 0) {
        if (!line.empty()) dev_text(dc_point{x, baseline}, line, font, 0, paint);
        return;
    }
    // Must step exactly as text_line_width does, or right-aligned and centred lines would miss
    // their place. The offset is relative to x, so the tab stops shift with the aligned line.
    int offset = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        const std::string_view piece = line.substr(start, i - start);
        if (!piece.empty()) dev_text(dc_point{x + offset, baseline}, piece, font, 0, paint);
        offset += dev_text_width(font, piece);
        if (i < line.size()) offset = (offset / tab_width + 1) * tab_width;
        start = i + 1;
    }
}

int DC::draw_text(std::string_view text, dc_rect* rect, unsigned format) {
    if (rect == nullptr) return 0;
    // DT_CALCRECT runs the same layout but neither records nor draws; it only resizes the
    // rectangle.
    const bool calc_only = (format & DT_CALCRECT) != 0;
    if (!calc_only) {
        dc_call call{dc_op::draw_text, {rect->left, rect->top, rect->right, rect->bottom, int(format)}};
        call.text = text;
        note(call);
    }
    // Lines are laid out horizontally whatever the selected font's escapement, so it is cleared
    // before anything is measured.
    log_font font = device_font();
    font.escapement = font.orientation = 0;
    // The average character width is needed only for tab stops, so the full metrics are asked for
    // only with DT_EXPANDTABS. The minimum of 1 below keeps tab_width positive, since 0 means no
    // expansion.
    const text_metrics m = (format & DT_EXPANDTABS) ? dev_text_metrics(font) : dev_line_metrics(font);
    const int line_height = std::max(1, m.height);
    const int tab_width = (format & DT_EXPANDTABS) ? 8 * std::max(1, m.ave_char_width) : 0;
    const dc_rect box = to_device_box(rect->left, rect->top, rect->right, rect->bottom);

    // `lines` holds views into `single`, so it is declared out here and must not change once its
    // view is pushed. Breaks are dropped without a blank: "a\r\nb" becomes "ab".
    std::string single;
    std::vector<std::string_view> lines;
    if (format & DT_SINGLELINE) {
        for (char c : text)
            if (c != '\r' && c != '\n') single.push_back(c);
        lines.push_back(single);
    } else {
        for (std::string_view line : split_lines(text)) {
            if (!(format & DT_WORDBREAK)) {
                lines.push_back(line);
                continue;
            }
            // Greedy wrapping at blanks; a word wider than the box stands alone on its line.
            std::size_t start = 0;
            while (true) {
                // With characters 10 wide and a box of 50, "aaa bbb cc" measures 100; the blank at
                // 3 fits (30), the one at 7 does not (70), so "aaa" is cut off. "bbb cc" (60) is
                // cut again, and "cc" fits as the rest.
                std::size_t end = line.size();
                if (text_line_width(line.substr(start), tab_width, font) > box.width()) {
                    std::size_t fit = std::string_view::npos;
                    for (std::size_t i = start; i < line.size(); ++i)
                        if (line[i] == ' ') {
                            if (text_line_width(line.substr(start, i - start), tab_width, font) > box.width())
                                break;
                            fit = i;
                        }
                    if (fit != std::string_view::npos)
                        end = fit;
                    else {
                        // Not even the first word fits: the line ends at the next blank, or takes
                        // all the rest when there is none.
                        const std::size_t blank = line.find(' ', start);
                        if (blank != std::string_view::npos) end = blank;
                    }
                }
                lines.push_back(line.substr(start, end - start));
                if (end >= line.size()) break;
                // Skips the one blank broken at. As end is below line.size() here, start is at
                // most the size, which substr accepts, and it grows on each pass, so the loop
                // ends.
                start = end + 1;
            }
        }
    }

    const int total = line_height * int(lines.size());
    int y = box.top;
    // Vertical alignment applies to DT_SINGLELINE only, and DT_BOTTOM wins over DT_VCENTER. A
    // 16-pixel line centred in a box 30 high starts 7 below its top.
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            y = box.bottom - line_height;
        else if (format & DT_VCENTER)
            y = box.top + (box.height() - line_height) / 2;
    }
    int widest = 0;
    const state& s = p_->s;
    dev_text_paint tp{device_clip(), s.text_color, s.bk_mode == OPAQUE, s.bk_color};
    // Narrows the device clip to the box rather than replacing it, so text stays inside both.
    if (!(format & DT_NOCLIP)) tp.clip = intersect(tp.clip, box);
    for (std::string_view line : lines) {
        const int width = text_line_width(line, tab_width, font);
        widest = std::max(widest, width);
        // A line wider than the box starts left of it when right-aligned or centred; unless
        // DT_NOCLIP is set, the clip hides the overhang.
        int x = box.left;
        if (format & DT_RIGHT)
            x = box.right - width;
        else if (format & DT_CENTER)
            x = box.left + (box.width() - width) / 2;
        if (!calc_only) draw_text_line(line, x, y + m.ascent, tab_width, font, tp);
        y += line_height;
    }
    // Left and top stay fixed; right and bottom follow from the widest line and the total height,
    // converted from device to logical units.
    if (calc_only) {
        rect->right = rect->left + to_logical_cx(widest);
        rect->bottom = rect->top + to_logical_cy(total);
    }
    return to_logical_cy(total);
}
