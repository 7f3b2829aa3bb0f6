// Writes the example FID of the demo as a native data file: make_example_fid <output path>.
// The build runs it so that the program folder's DATA/ holds example.fid.
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/dataset.h"
#include "data/defaults.h"
#include "data/file.h"
#include "example_fid.h"

constexpr const char* USAGE =
    "usage: make_example_fid <output path>\n"
    "Writes the demo's example FID (four decaying proton lines with noise) as a native data file.\n";

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // A path is never taken for an option: "-x" is a mistyped option, not a file to write.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(USAGE, stderr);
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
