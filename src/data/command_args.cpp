/*
 * Cuts a command line into words and turns words into range-checked numbers. One position shared
 * by the whole file moves through the caller's buffer, so handlers must take their words in the
 * order they were typed. The number readers work on a word already cut off and store a value only
 * once the whole word and its range have passed. Refusals are worded through refuse_reply and
 * repeat at most 40 characters of the offending word.
 */
#include "data/command_args.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "data/decimal_word.h"
#include "data/services.h"

namespace {
char* token_position = nullptr;
}

void set_command_tokens(char* text) {
    token_position = text;
}

char* next_command_token(const char* separators) {
    if (!token_position) return nullptr;
    // Leading separators are skipped as a run, so no empty words come out: "a, ,b" with
    // ARG_SEPARATORS gives "a", then "b".
    char* start = token_position + std::strspn(token_position, separators);
    if (*start == '\0') {
        // Parked on the terminator, so further calls return null again.
        token_position = start;
        return nullptr;
    }
    char* end = start + std::strcspn(start, separators);
    if (*end != '\0') {
        *end = '\0';
        token_position = end + 1;
    } else {
        // The last word ends at the terminator itself; stepping past it, as after a separator,
        // would leave the buffer.
        token_position = end;
    }
    return start;
}

bool usage_word_next() {
    if (!token_position) return false;
    // Looks ahead without cutting or moving the position, so next_command_token still returns this
    // word.
    const char* start = token_position + std::strspn(token_position, ARG_SEPARATORS);
    const size_t length = std::strcspn(start, ARG_SEPARATORS);
    return (length == 1 && start[0] == '?') || (length == 2 && start[0] == '/' && start[1] == '?');
}

bool is_word(const char* word, const char* keyword) {
    return word && strcasecmp(word, keyword) == 0;
}

int dimension_word(const char* word) {
    static const char* const words[] = {"1D", "2D", "3D", "4D"};
    for (int d = 1; d <= 4; ++d)
        if (is_word(word, words[d - 1])) return d;
    return 0;
}

namespace {

// The longest part of a refused word the reason repeats.
constexpr int SHOWN_WORD = 40;

outcome refuse_missing(const char* command) {
    return refuse_reply("   %s: a number is missing", command);
}

outcome refuse_not_number(const char* command, const char* word, const char* what) {
    return refuse_reply("   %s: \"%.*s\" is not %s", command, SHOWN_WORD, word, what);
}

template <typename T>
outcome refuse_range(const char* command, const char* word, T low, T high) {
    // The bounds must match the format: whole-number limits print as long, the others through %g.
    if constexpr (std::is_integral_v<T>)
        return refuse_reply("   %s: %.*s is outside %ld to %ld", command, SHOWN_WORD, word, long(low),
                            long(high));
    else
        return refuse_reply("   %s: %.*s is outside %g to %g", command, SHOWN_WORD, word, double(low),
                            double(high));
}

}  // namespace

outcome number_word(const char* command, const char* word, double low, double high, double* value) {
    if (!word) return refuse_missing(command);
    errno = 0;
    double x = 0;
    // NaN is caught here to get the "not a number" reason; an infinite x goes on to the range
    // reason below.
    if (!decimal_word(word, &x) || std::isnan(x)) return refuse_not_number(command, word, "a number");
    if (!std::isfinite(x) || x < low || x > high) return refuse_range(command, word, low, high);
    *value = x;
    return outcome::done();
}

outcome number_word(const char* command, const char* word, double low, double high, float* value) {
    double x = 0;
    // The range is checked in double before narrowing, and the local x keeps *value untouched on
    // refusal.
    const outcome read = number_word(command, word, low, high, &x);
    if (read) *value = static_cast<float>(x);
    return read;
}

outcome integer_word(const char* command, const char* word, long low, long high, long* value) {
    if (!word) return refuse_missing(command);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good word.
    errno = 0;
    const long n = std::strtol(word, &end, 10);
    if (end == word || *end != '\0') {
        // A number with a fraction or an exponent is a number all the same, just not a whole one.
        double x = 0;
        // With limits 1 to 100, "250.5" gets the range reason, while "2.5" falls through to "not a
        // whole number".
        if (decimal_word(word, &x) && std::isfinite(x) && (x < low || x > high))
            return refuse_range(command, word, low, high);
        return refuse_not_number(command, word, "a whole number");
    }
    // On overflow strtol returns the nearest long limit, which could lie inside low..high; ERANGE
    // tells the two apart.
    if (errno == ERANGE || n < low || n > high) return refuse_range(command, word, low, high);
    *value = n;
    return outcome::done();
}

outcome integer_word(const char* command, const char* word, long low, long high, int* value) {
    long n = 0;
    const outcome read = integer_word(command, word, low, high, &n);
    // low and high must fit an int, since the cast relies on them.
    if (read) *value = static_cast<int>(n);
    return read;
}

outcome no_word_left(const char* command, const char* separators) {
    // This takes the word it finds, so call it after all expected words are read.
    const char* word = next_command_token(separators);
    if (!word) return outcome::done();
    return refuse_extra_word(command, word);
}

outcome refuse_extra_word(const char* command, const char* word) {
    return refuse_reply("   %s: one word too many, \"%.*s\"", command, SHOWN_WORD, word);
}
