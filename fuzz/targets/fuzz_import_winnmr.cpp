// WinNMR data sets: the data file beside its parameter, display and title files of one name.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.fid", "s.1r", "s.1i", "s.ser", "s.rr", "s.aqs", "s.fqs"},
                            {"s.par", "s.dis", "s.tit", "s.aqs", "s.1i"},
                            {"WINNMR1DOF", "WINNMR1DOS", "WINNMR2DOF", "WINNMR1DNF", "WINNMR1DNS",
                             "WINNMR2DNF", "WINNMR2DNS", "WINNMRFQS"});
    return 0;
}
