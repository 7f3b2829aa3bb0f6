/*
 * Keeps one file-local stream that seeding, drawing and resetting all act on.
 */
#include "platform/random.h"

namespace {

random_stream shared_stream;

}  // namespace

void seed_random(uint32_t seed) {
    shared_stream.seed(seed);
}

int next_random() {
    return shared_stream.next();
}

void reset_random() {
    shared_stream = random_stream{};
}
