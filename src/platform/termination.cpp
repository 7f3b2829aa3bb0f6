#include "platform/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// Written by the handler, read by the loop: nothing but these two touch them.
volatile std::sig_atomic_t caught = 0;
int wake_pipe[2] = {-1, -1};

// Only async-signal-safe calls: the flag, one write, and for a second signal its default action.
extern "C" void on_termination(int signal_number) {
    if (caught != 0) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
        return;
    }
    caught = signal_number;
    const int kept_errno = errno;
    if (wake_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
    }
    errno = kept_errno;
}

}  // namespace

void catch_termination_signals() {
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = on_termination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int termination_signal() {
    return caught;
}

int termination_wake_fd() {
    return wake_pipe[0];
}

void drain_termination_wake() {
    if (wake_pipe[0] < 0) return;
    char bytes[64];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}
