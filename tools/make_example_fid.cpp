// Writes the example FID of the demo as a native data file: make_example_fid <output path>.
// The build runs it so that the program folder's DATA/ holds example.fid.
#include <cstdio>
#include <vector>

#include "data/dataset.h"
#include "data/defaults.h"
#include "data/file.h"
#include "example_fid.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_fid <output path>\n");
        return 2;
    }
    set_data_defaults();
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    if (!FileWrite(nullptr, argv[1], points.data())) {
        std::fprintf(stderr, "make_example_fid: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
