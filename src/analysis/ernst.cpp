/*
 * Works out the angle whose cosine is exp(-TR/T1) from two numbers on the command line. The words
 * are taken in order, TR, then T1, then a check that nothing follows, and the first one that fails
 * ends the command with its reason.
 */
#include "analysis/ernst.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/command_args.h"

namespace {
constexpr const char* ernst_separators = " ,\t\r\n";

void reply(HWND window, const char* text) {
    redraw_after_command(window);
    to_command_line(text);
}
}  // namespace

outcome ERNST_command(HWND window, const char*) {
    const char* first = next_command_token(ernst_separators);
    if (!first) return refuse_reply("  -Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >");
    double tr = 0, t1 = 0;
    if (const outcome read = number_word("ERNST", first, 0.0, DBL_MAX, &tr); !read) return read;
    const char* second = next_command_token(ernst_separators);
    if (!second) return refuse_reply("  -Incorrect T1, Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >");
    if (const outcome read = number_word("ERNST", second, 0.0, DBL_MAX, &t1); !read) return read;
    if (const outcome more = no_word_left("ERNST", ernst_separators); !more) return more;
    if (tr <= 0.0) return refuse_reply("  - Error, Total Recycle Time (TR) must be above 0");
    // Together with TR above 0 this makes T1 positive, so the division below has no zero divisor.
    // Equal times are refused too.
    if (!(tr < t1)) return refuse_reply("  - Error, Total Recycle Time (TR) must be less that T1");
    const double x = std::exp(-tr / t1);
    if (!(x >= -1.0 && x <= 1.0)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  - Error, Cosine of Tip Angle = %f --  Illegal Value", x);
        return refuse_reply("%s", message_buffer);
    }
    // Radians to degrees: TR 1 and T1 2 give x = 0.607 and an angle of 52.7.
    const double angle = std::acos(x) * 360.0 / 6.283185307179586;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "  - Ernst Angle for Recycle Time = %5.1f sec. with T1 = %5.1f sec. is %5.1f degrees", tr,
                  t1, angle);
    reply(window, message_buffer);
    return outcome::replied();
}
