#include "data/jcampdxb.h"

int header_at_128 = 0;

// Not built yet: nothing is recognised or read.
int16_t JCAMPDXB_test(std::FILE*) {
    header_at_128 = 0;
    return 0;
}
int read_JCAMPDXB_header(std::FILE*, cdff_header&) {
    return 0;
}
int read_JCAMPDXB_sections(HWND, std::FILE*) {
    return 0;
}
