/* The table coder: one byte at a time, each shifted by one key value of a pseudo-random stream
 * that starts from a seed fixed at build time. The program reads its enciphered tables through
 * decode; code is its inverse, for whoever enciphers a table.
 *
 * The stream is the classic 15-bit linear congruence (state x 214013 + 2531011 modulo 2^32, the
 * draw is bits 16 to 30), kept per thread and separate from every other generator, so tables
 * read the same on every system. A key value is the draw itself up to 256, else the draw modulo
 * 256: a draw of exactly 256 stays 256.
 *
 * The library keeps nothing but the per-thread state, allocates nothing and has no way to fail;
 * only the three entry points are exported. */

#include "qel.h"

#include <stdint.h>

#define QEL_EXPORT __attribute__((visibility("default")))

/* The seed of the installation's enciphered tables. */
static const uint32_t QEL_SEED = 0x2F6B9A13u;

/* Each thread starts at 1 until it seeds. */
static __thread uint32_t state = 1;

static int next_key(void) {
    state = state * 214013u + 2531011u;
    const int draw = (int)((state >> 16) & 0x7FFFu);
    return draw <= 256 ? draw : draw % 256;
}

QEL_EXPORT void initialize_coder(void) {
    state = QEL_SEED;
}

/* The enciphered byte, 0 to 256: a sum of exactly 256 is given as 256 (stored as the byte 0). */
QEL_EXPORT int code(int byte) {
    int c = (byte & 0xFF) + next_key();
    if (c > 256) c -= 256;
    return c;
}

QEL_EXPORT int decode(int byte) {
    int d = (byte & 0xFF) - next_key();
    if (d < 0) d += 256;
    return d;
}
