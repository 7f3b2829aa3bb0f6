// A run ended from outside: SIGTERM (a scheduler's time limit, a shutdown) or SIGINT (Ctrl+C in the
// terminal that started it). The program ends as when it is closed: the message loop stops between
// two messages (long work stops at its next abort-key poll), the program returns 128 + the signal,
// and what runs at exit runs (the run's scratch folder is removed). The handler itself only notes
// the signal and writes a byte to a pipe that wakes the waiting loop; a second signal of the same
// kind, while the first is still being honoured, ends the program at once.
#pragma once

// Installs the handlers of SIGTERM and SIGINT. Only the program calls it.
void catch_termination_signals();

// The signal that asked the run to end, 0 while none did.
int termination_signal();

// The read end of the pipe the handler wakes the loop through (-1 before the handlers are
// installed), and the reading that empties it.
int termination_wake_fd();
void drain_termination_wake();
