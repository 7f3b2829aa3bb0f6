/*
 * Works out how many points late a decay starts and shifts the rows of the data set circularly by
 * that amount. rotate_data drives it: the looked-up delay goes into RD_points, then rotate_vectors
 * applies RD_points and RD_direction row by row. The lookup reads headerA, and a rotation sets its
 * decimation to 0, for which the lookup gives 0, so a second automatic pass shifts nothing.
 */
#include "processing/group_delay.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "processing/data_walk.h"

int RD_points = 0;
int RD_direction = 0;

namespace {

rotation_dialog_fn rotation_dialog = nullptr;

// Delay in points by decimation for firmware versions 10, 11 and 12: the first row whose bound
// the decimation does not exceed.
struct delay_row {
    int up_to;
    float v10, v11, v12;
};

// Bounds must ascend, since the search stops at the first match: decimation 5 takes the row of 6.
// The INT_MAX row matches what is left, so table_delay can use the result without an end check.
constexpr delay_row delay_table[] = {
    {2, 44.75f, 46.0f, 46.311f},
    {3, 33.5f, 36.5f, 36.53f},
    {4, 66.625f, 48.0f, 47.87f},
    {6, 59.0833f, 50.1667f, 50.229f},
    {8, 68.5625f, 53.25f, 53.289f},
    {12, 60.375f, 69.5f, 69.551f},
    {16, 69.5313f, 72.25f, 71.6f},
    {24, 61.0208f, 70.1667f, 70.184f},
    {32, 70.0156f, 72.25f, 72.138f},
    {48, 61.3438f, 70.5f, 70.528f},
    {64, 70.2578f, 73.0f, 72.348f},
    {96, 61.5052f, 70.6667f, 70.7f},
    {128, 70.3789f, 72.5f, 72.524f},
    {192, 61.5859f, 72.3333f, 72.524f},
    {256, 70.4395f, 72.25f, 72.524f},
    {384, 61.6263f, 71.6667f, 72.524f},
    {512, 70.4697f, 72.125f, 72.524f},
    {768, 61.6465f, 71.8333f, 72.524f},
    {1024, 70.4849f, 72.0625f, 72.524f},
    {1536, 61.6566f, 71.9167f, 72.524f},
    {INT_MAX, 70.4924f, 72.0313f, 72.524f},
};

float table_delay(int a, int v) {
    const delay_row* row = std::find_if(std::begin(delay_table), std::end(delay_table),
                                        [a](const delay_row& r) { return a <= r.up_to; });
    return v == 10 ? row->v10 : v == 11 ? row->v11 : row->v12;
}

bool spectrometer_is(const char* text) {
    return strcasecmp(headerA.spectrometer, text) == 0;
}

}  // namespace

float group_delay_points(int a, int v, int g) {
    if (a == 0 || v == 0 || v == -1) return 0.0f;
    if (v >= 20 && v <= 23 && g > 0) return float(g);
    if (headerA.spectrometer[0] == '\0' && v < 0) return (v == -4 || v == -8) ? 19.0f : 17.0f;
    // The spectrometer texts are tested before the version ranges, because versions 2, 4 and 8
    // would otherwise fall into the formula for v < 10.
    if (spectrometer_is("JEOL Delta")) return v == 2 ? 17.0f : (v == 4 || v == 8) ? 19.0f : 0.0f;
    if (spectrometer_is("Tecmag NT-NMR")) return float(a);
    if (v < 10) {
        if (headerA.decimation <= 0) return 0.0f;
        // For a = 16 this gives 70.5 - 0.96875 = 69.53125, and for a = 24 about 61.0208, as in the
        // v10 column.
        return is_power_of_two(a) ? 70.5f - 15.5f / float(a) : 61.666668f - 15.5f / float(a);
    }
    if (v <= 12) return table_delay(a, v);
    return 0.0f;
}

void rotate_vector(fcomplex* v, long N, int direction, long n) {
    if (!v || N < 1) return;
    n %= N;
    // The remainder keeps the sign of n, so -3 with N = 8 becomes 5.
    if (n < 0) n += N;
    if (n == 0) return;
    // std::rotate brings the middle element to the front: with N = 8 and n = 3, right starts at
    // old[5] and left at old[3].
    std::rotate(v, direction ? v + (N - n) : v + n, v + N);
}

int rotate_vectors(long n, int direction) {
    const long N = headerA.points[0];
    if (n < 1 || n > N) return 0;
    const long rows = for_each_row(
        LEVEL_4D, [&](fcomplex* row, const row_position&) { rotate_vector(row, N, direction, n); });
    if (rows < 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Rotate Data not supported for Arrayed mode level %d", get_arrayed_level());
        warning_box(message_buffer);
        return 0;
    }
    return 1;
}

void set_rotation_dialog(rotation_dialog_fn dialog) {
    rotation_dialog = dialog;
}

int rotate_data(HWND window, int automatic) {
    const bool ask = !automatic && !is_macro_or_link_running();
    // A macro or link skips this and keeps the RD_points it has set. The cast drops the fraction:
    // 69.5313 becomes 69.
    if (automatic || ask)
        RD_points = int(group_delay_points(headerA.decimation, headerA.dsp_firmware, headerA.group_delay));
    if (!ask || (rotation_dialog && rotation_dialog(window) == 1)) {
        rotate_vectors(RD_points, RD_direction);
        headerA.decimation = 0;
    }
    data_modified = 1;
    return 1;
}
