// The manual's description of the command words (docs/manual/words.txt), read once for the sweep's
// tests, and the sweep's data set a described use names ("spectrum", "2d", else the FID).
#pragma once

#include <string>

#include "support/command_sweep.h"
#include "words_description.h"

namespace kavo_test {

inline const words_description::description& described_words() {
    static const words_description::description d = [] {
        words_description::description read;
        words_description::read_description(KAVO_WORDS_TXT, read);
        return read;
    }();
    return d;
}

inline sweep_data described_data(const std::string& set) {
    if (set == "spectrum") return sweep_data::spectrum;
    if (set == "2d") return sweep_data::set_2d;
    return sweep_data::fid;
}

}  // namespace kavo_test
