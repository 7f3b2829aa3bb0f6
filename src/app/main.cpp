// The kavo program.
#include "shell/startup.h"

int main(int argc, char** argv) {
    return kavo_main(argc, argv);
}
