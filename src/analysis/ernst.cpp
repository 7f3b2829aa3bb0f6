#include "analysis/ernst.h"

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

int ERNST_command(HWND window, const char*) {
    const char* first = next_command_token(ernst_separators);
    if (!first) {
        reply(window, "  -Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >");
        return 2;
    }
    const double tr = std::atof(first);
    const char* second = next_command_token(ernst_separators);
    if (!second) {
        reply(window, "  -Incorrect T1, Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >");
        return 2;
    }
    const double t1 = std::atof(second);
    if (!(tr < t1)) {
        reply(window, "  - Error, Total Recycle Time (TR) must be less that T1");
        return 2;
    }
    const double x = std::exp(-tr / t1);
    if (!(x >= -1.0 && x <= 1.0)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  - Error, Cosine of Tip Angle = %f --  Illegal Value", x);
        reply(window, message_buffer);
        return 2;
    }
    const double angle = std::acos(x) * 360.0 / 6.283185307179586;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "  - Ernst Angle for Recycle Time = %5.1f sec. with T1 = %5.1f sec. is %5.1f degrees", tr,
                  t1, angle);
    reply(window, message_buffer);
    return 2;
}
