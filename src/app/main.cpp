// The kavo program.
#include <csignal>

#include "platform/termination.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // A file that grows past the size limit fails its write (EFBIG) instead of ending the program:
    // the save then reports it and removes its temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGTERM (a scheduler's time limit) and SIGINT end the run as closing it does, scratch folder
    // removed, with the exit status 128 + the signal.
    catch_termination_signals();
    return kavo_main(argc, argv);
}
