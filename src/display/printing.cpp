#include "display/printing.h"

namespace {
int printing = 0;
}  // namespace

int is_printing() {
    return printing;
}

void set_printing(int flag) {
    printing = flag;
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
