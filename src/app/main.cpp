// The kavo program.
#include <csignal>

#include "shell/startup.h"

int main(int argc, char** argv) {
    // A file that grows past the size limit fails its write (EFBIG) instead of ending the program:
    // the save then reports it and removes its temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    return kavo_main(argc, argv);
}
