// Answers of the choosers as text, and the typed calls of the headless driver that queue them.
#include "platform/qt/choosers_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/headless.h"

namespace {

// Starts with one empty field, so the result is never empty: "" gives one field, "a;;b" gives
// three and "a;" ends in an empty one. The parsers rely on this to compare the field count
// exactly.
std::vector<std::string> fields_of(const std::string& text, char separator) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Strips spaces alone; a tab stays in the text and makes number() refuse it.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Accepts the text when the number fills all of it, outer spaces aside. from_chars skips no
// leading blanks, which is why the text is trimmed first. A text such as "12x" returns false after
// 12 has already gone into *out, so callers must not use the value after a failure.
template <typename T>
bool number(const std::string& text, T* out) {
    const std::string t = trimmed(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// Parses into an int first, so that *out changes only for a plain 0 or 1; "2" is refused rather
// than taken as true.
bool flag(const std::string& text, std::uint8_t* out) {
    int v = 0;
    if (!number(text, &v) || (v != 0 && v != 1)) return false;
    *out = static_cast<std::uint8_t>(v);
    return true;
}

// Keeps six significant digits and drops trailing zeros: 215.9 gives "215.9" and 297.0 gives
// "297".
std::string number_text(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

std::string color_text(COLORREF color) {
    return std::to_string(red_of(color)) + " " + std::to_string(green_of(color)) + " " +
           std::to_string(blue_of(color));
}

// Runs of spaces between the parts are allowed, because the empty fields they make are dropped.
// *color is written once all three parts are within 0..255; "255 0" or "0 0 256" leaves it as it
// was.
bool parse_color_text(const std::string& text, COLORREF* color) {
    std::vector<std::string> parts;
    for (const std::string& f : fields_of(trimmed(text), ' '))
        if (!f.empty()) parts.push_back(f);
    int rgb[3];
    if (parts.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!number(parts[i], &rgb[i]) || rgb[i] < 0 || rgb[i] > 255) return false;
    *color = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

// An inch has 720 tenths of a point. With SCREEN_DPI at 96, a size of 120 gives 120 * 96 / 720 =
// 16, returned as -16.
int font_height_of_size(int tenths) {
    return -static_cast<int>(std::lround(tenths * double(SCREEN_DPI) / 720.0));
}

// Takes heights of either sign. Rounding to whole pixels loses detail: at 96 dots per inch, size
// 100 becomes height -13, which comes back as 97.5, rounded to 98.
int font_size_of_height(int height) {
    return static_cast<int>(std::lround(std::abs(height) * 720.0 / SCREEN_DPI));
}

std::string font_text(const font_choice& c) {
    const log_font& f = c.font;
    // The stored size wins over one worked out from the height, since the way back from pixels is
    // not exact.
    const int size = c.point_size > 0 ? c.point_size : font_size_of_height(f.height);
    // strnlen stops at LF_FACESIZE, so a face that fills the whole array without a terminator is
    // still read within its bounds.
    return std::string(f.face_name, strnlen(f.face_name, LF_FACESIZE)) + ";" + std::to_string(size) + ";" +
           std::to_string(f.weight) + ";" + std::to_string(f.italic) + ";" + std::to_string(f.underline) +
           ";" + std::to_string(f.strike_out) + ";" + color_text(c.color);
}

// Works on a copy of *choice and assigns it at the end: a refused text changes nothing, and
// members the text does not carry keep their values.
bool parse_font_text(const std::string& text, font_choice* choice) {
    const std::vector<std::string> f = fields_of(text, ';');
    if (f.size() != 7) return false;
    font_choice c = *choice;
    const std::string face = trimmed(f[0]);
    int size = 0;
    if (face.empty() || !number(f[1], &size) || size <= 0 || size > 32767) return false;
    if (!number(f[2], &c.font.weight) || c.font.weight < 0 || c.font.weight > 1000) return false;
    if (!flag(f[3], &c.font.italic) || !flag(f[4], &c.font.underline) || !flag(f[5], &c.font.strike_out))
        return false;
    if (!parse_color_text(f[6], &c.color)) return false;
    // A face longer than the record holds is cut to fit, terminator included.
    std::memset(c.font.face_name, 0, LF_FACESIZE);
    // std::string::copy adds no terminator; the zeros written just before supply it, as at most
    // LF_FACESIZE - 1 characters are copied.
    face.copy(c.font.face_name, LF_FACESIZE - 1);
    c.point_size = size;
    c.font.height = font_height_of_size(size);
    // Clears a width left over from the earlier font, which would not belong to the new face and
    // size.
    c.font.width = 0;
    *choice = c;
    return true;
}

std::string print_text(const printer_choice& c) {
    return c.printer_name + ";" + c.output_file + ";" + number_text(c.page.width_mm) + ";" +
           number_text(c.page.height_mm) + ";" + std::to_string(c.page.dpi) + ";" +
           (c.page.landscape ? "1" : "0");
}

// Fills a copy, so a refused text leaves *choice alone. For example ";;210;297;;1" sets the page
// to 210 by 297 and landscape, and keeps printer, output file and dpi. All five separators must be
// there even when the fields are empty.
bool parse_print_text(const std::string& text, printer_choice* choice) {
    const std::vector<std::string> f = fields_of(text, ';');
    if (f.size() != 6) return false;
    printer_choice c = *choice;
    if (!f[0].empty()) c.printer_name = f[0];
    if (!f[1].empty()) c.output_file = f[1];
    if (!trimmed(f[2]).empty() && (!number(f[2], &c.page.width_mm) || c.page.width_mm <= 0)) return false;
    if (!trimmed(f[3]).empty() && (!number(f[3], &c.page.height_mm) || c.page.height_mm <= 0)) return false;
    if (!trimmed(f[4]).empty() && (!number(f[4], &c.page.dpi) || c.page.dpi <= 0)) return false;
    if (!trimmed(f[5]).empty()) {
        std::uint8_t landscape = 0;
        if (!flag(f[5], &landscape)) return false;
        c.page.landscape = landscape != 0;
    }
    *choice = c;
    return true;
}

// rfind with position 0 tests the start of the text alone. sizeof counts the terminator, hence the
// - 1. "?error 5" gives 5; "?error 0" returns false although *error has been written.
bool parse_error_text(const std::string& text, int* error) {
    constexpr char prefix[] = "?error ";
    if (text.rfind(prefix, 0) != 0) return false;
    return number(text.substr(sizeof prefix - 1), error) && *error != 0;
}

namespace headless {

void answer_open_file(const std::string& path) {
    queue_dialog_answer("open", path);
}
void answer_save_file(const std::string& path) {
    queue_dialog_answer("save", path);
}
void answer_color(COLORREF color) {
    queue_dialog_answer("color", color_text(color));
}
// Queued in the form parse_font_text reads, so the height travels as a size and is worked out
// again from it.
void answer_font(const font_choice& choice) {
    queue_dialog_answer("font", font_text(choice));
}
void answer_print(const printer_choice& choice) {
    queue_dialog_answer("print", print_text(choice));
}
void cancel_chooser(const std::string& kind) {
    queue_dialog_answer(kind, "");
}
// Writes the form parse_error_text reads; that parser turns down an error of 0.
void fail_chooser(const std::string& kind, int error) {
    queue_dialog_answer(kind, "?error " + std::to_string(error));
}
const std::vector<chooser_record>& choosers() {
    return chooser_log();
}

}  // namespace headless
