// The raw binary reader (SEE): the first four bytes of an input are its settings (bytes to skip,
// from -384 to 381; the word type, one beyond each end of the five included; real or complex;
// the byte order), the rest is the file read into the data set as one row.
#include <string>

#include "data/state.h"
#include "import/see.h"
#include "import/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once(reset_import_state);
    if (size < 4) return 0;
    const int skip = static_cast<int8_t>(data[0]) * 3;
    const int word_type = data[1] % 7 - 1;
    const std::string path = kavo_fuzz::input_file(data + 4, size - 4, "raw.bin");
    // Any end will do: the target looks for crashes and leaks.
    (void)read_raw_file(nullptr, skip, word_type, data[2] & 1, data[3] & 1, path.c_str());
    reset_data_state();
    return 0;
}
