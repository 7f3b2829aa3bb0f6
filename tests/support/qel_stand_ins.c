/* Stand-ins for the table coder, built twice under the coder's file name: as it stands, a coder
 * without decode (its entry points incomplete); with KAVO_COUNTING, a coder that leaves bytes as
 * they are and counts its calls, so a test sees exactly how the table reader drives it. */

#define STAND_IN_EXPORT __attribute__((visibility("default")))

#ifndef KAVO_COUNTING

STAND_IN_EXPORT void initialize_coder(void) {}

#else

static int initialized, decoded, decoded_before_initialize;

STAND_IN_EXPORT void initialize_coder(void) {
    ++initialized;
}

STAND_IN_EXPORT int decode(int byte) {
    if (!initialized) ++decoded_before_initialize;
    ++decoded;
    return byte & 0xFF;
}

/* The calls so far, and puts the counts back to 0. */
STAND_IN_EXPORT void take_coder_calls(int* initialize, int* decode_calls, int* before_initialize) {
    *initialize = initialized;
    *decode_calls = decoded;
    *before_initialize = decoded_before_initialize;
    initialized = decoded = decoded_before_initialize = 0;
}

#endif
