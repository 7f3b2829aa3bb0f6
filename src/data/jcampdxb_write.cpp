#include "data/jcampdxb.h"

float real_factor = 1.0f;
float imag_factor = 1.0f;

// Not built yet: fails without writing.
int write_JCAMPDXB_header(HWND, std::FILE*, cdff_header&, int16_t, int16_t) {
    return 0;
}
