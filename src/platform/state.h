// The core platform's state as a whole: back to the values the program starts with, which lets
// test programs run their cases in any order. The Qt half has its own, headless::reset().
#pragma once

// No recorded system requests, the clocks running, the random stream unseeded, transforms planned
// as at start-up. Whether requests are only recorded is chosen at start-up and stays.
void reset_platform_state();
