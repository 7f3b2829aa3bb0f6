// See pending.h.
#include "processing/pending.h"

#include "data/pending.h"

// ---- Mouse handlers of the shell ----------------------------------------------------------------------
void toggle_FB_segment(HWND, int) {
    not_available_yet("FB");
}

// ---- Macro statements ---------------------------------------------------------------------------------
void set_LN_points(int) {
    not_available_yet("LN");
}
void set_LN_mdim(int) {
    not_available_yet("LN");
}
void set_LN_nsig(int) {
    not_available_yet("LN");
}
void set_LN_direction(int) {
    not_available_yet("LN");
}
void set_RD_points(int) {
    not_available_yet("RD");
}
void set_RD_direction(int) {
    not_available_yet("RD");
}
void set_points_to_average(int) {
    not_available_yet("2A");
}
void reference_biggest_point(HWND, double, double, int) {
    not_available_yet("SZ");
}
void set_SZ_ppm(double) {
    not_available_yet("SZ");
}
