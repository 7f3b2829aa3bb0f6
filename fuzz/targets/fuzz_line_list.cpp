// The line fit's line-list file, read into the lines over a small spectrum (the areas of the rows
// are worked out over its points), as key G reads it.
#include <cstdio>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "data/dataset.h"
#include "data/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<fcomplex> points(64);
    kavo_fuzz::prepare_once();
    headerA.points[0] = 64;
    headerA.sweep_width[0] = 1000.0f;
    headerA.frequency[0] = 400.0f;
    show.cvNMRdata = points.data();
    std::FILE* stream = std::tmpfile();
    if (!stream) return 0;
    std::fwrite(data, 1, size, stream);
    std::rewind(stream);
    static_cast<void>(read_LF_lines(stream, "fuzz"));
    std::fclose(stream);
    reset_line_fit_state();
    return 0;
}
