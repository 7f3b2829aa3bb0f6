/*
 * Builds the values that say how a command ended. Refused, failed and cancelled endings pass
 * through the private constructor, which keeps the text as given and derives the one-line reason
 * from it; the done endings start from a default outcome, so their reason stays empty.
 */
#include "data/outcome.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// `text` on one line without the blanks around it.
std::string one_line(const std::string& text) {
    std::string line = text;
    // Each break character becomes one blank, so "Failed\r\nagain" gives two blanks between the
    // words.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    const size_t first = line.find_first_not_of(' ');
    // Text of blanks and breaks alone gives an empty reason.
    if (first == std::string::npos) return {};
    const size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
}

}  // namespace

outcome::outcome(ending end, const std::string& text, told_by how)
    : end_(end), how_(how), text_(text), reason_(one_line(text)) {}

outcome outcome::replied() {
    outcome o;
    o.replied_ = true;
    return o;
}

outcome outcome::done_reporting(const std::string& status, bool replied) {
    outcome o;
    o.replied_ = replied;
    o.text_ = status;
    return o;
}

outcome outcome::refused(const std::string& text, told_by how) {
    return {ending::refused, text, how};
}

outcome outcome::failed(const std::string& text, told_by how) {
    return {ending::failed, text, how};
}

outcome outcome::cancelled(const std::string& text, told_by how) {
    return {ending::cancelled, text, how};
}

outcome outcome::with_reason(const std::string& reason) const {
    // The copy keeps the text and the shown and replied marks.
    outcome o = *this;
    o.reason_ = one_line(reason);
    return o;
}

// The second pass uses up args, so the caller may only call va_end on it afterwards.
std::string formatted_text_v(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Negative means a formatting error, which also yields an empty text.
    if (n <= 0) return {};
    // Room for the terminating zero: "abc" needs 4 bytes, then is cut to 3.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string formatted_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatted_text_v(format, args);
    va_end(args);
    return text;
}
