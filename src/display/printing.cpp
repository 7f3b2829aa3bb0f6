#include "display/printing.h"

namespace {
int printing = 0;
int square_2D = 0;
}  // namespace

int is_printing() {
    return printing;
}

void set_printing(int flag) {
    printing = flag;
}

int get_square_2D() {
    return square_2D;
}

void set_square_2D(int flag) {
    square_2D = flag ? 1 : 0;
}

DC* get_held_printer_dc() {
    return nullptr;
}

int print_area_width(const DC& dc) {
    return dc.get_device_caps(HORZRES) - 8;
}

int print_area_height(const DC& dc) {
    return dc.get_device_caps(VERTRES) - 8;
}
