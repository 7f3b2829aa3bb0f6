/*
 * Measures the decimal number at the front of a text by hand; the readers convert a word only
 * after that length has shown where its number ends. decimal_word then uses strtod, while
 * header_number uses from_chars and turns to strtod only for values out of range. The choice
 * functions compare the resulting double with a list of allowed integers. header_number reports
 * failure as NaN, which equals no integer, so a bad token is refused there without a separate
 * test.
 */
#include "data/decimal_word.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "data/c_locale.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

size_t digits_at(std::string_view text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && is_digit(text[at + n])) ++n;
    return n;
}

bool is_blank_or_line_end(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

size_t decimal_length(std::string_view text) {
    size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    size_t mantissa = digits_at(text, i);
    i += mantissa;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = digits_at(text, i + 1);
        // The point counts only with a digit on at least one side: "5." and ".5" both give length
        // 2, while a lone "." leaves mantissa at 0.
        if (mantissa + fraction > 0) i += 1 + fraction;
        mantissa += fraction;
    }
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // i moves past the e only when digits follow, so "1e+" keeps length 1 and "2e-3" gives 4.
        if (const size_t exponent = digits_at(text, e); exponent > 0) i = e + exponent;
    }
    return i;
}

bool decimal_word(const char* word, double* value) {
    if (!word) return false;
    const char* c = word + (*word == '+' || *word == '-');
    // "inf" and "nan" are read as what they name, to be refused as not finite.
    const bool named = strncasecmp(c, "inf", 3) == 0 || strncasecmp(c, "nan", 3) == 0;
    if (!named) {
        const std::string_view text(word);
        if (text.empty() || decimal_length(text) != text.size()) return false;
    }
    char* end = nullptr;
    // strtod takes its decimal point from the locale, so the scope has to stand before the call.
    c_numeric_scope c_numbers;
    const double x = std::strtod(word, &end);
    // A word like "info" passes the three-letter test above and is refused here, because strtod
    // stops at the "o".
    if (end == word || *end != '\0') return false;
    *value = x;
    return true;
}

double header_number(std::string_view token) {
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    size_t start = 0;
    while (start < token.size() && (token[start] == ' ' || token[start] == '\t')) ++start;
    const std::string_view text = token.substr(start);
    const size_t length = decimal_length(text);
    if (length == 0) return NONE;
    for (char c : text.substr(length))
        if (!is_blank_or_line_end(c)) return NONE;
    // from_chars reads no "+" of its own.
    const std::string_view number = text.substr(text[0] == '+' ? 1 : 0, length - (text[0] == '+' ? 1 : 0));
    double v = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range (or below it): strtod gives HUGE_VAL of the sign or 0, as the text says.
        const std::string copy(number);
        c_numeric_scope c_numbers;
        // The copy supplies the terminating null that strtod needs and a string_view does not
        // promise.
        return std::strtod(copy.c_str(), nullptr);
    }
    return error == std::errc() && end == number.data() + number.size() ? v : NONE;
}

bool number_choice(double number, std::initializer_list<int> values, int* value) {
    for (int v : values)
        if (number == v) {
            *value = v;
            return true;
        }
    return false;
}

bool header_choice(std::string_view token, std::initializer_list<int> values, int* value) {
    return number_choice(header_number(token), values, value);
}
