// Dialogs and choosers that nobody can answer. In a batch run the headless layer cancels every one
// the run meets (the main window hands each to dialog_unanswered), and the run stops at the line,
// statement or key that asked, whatever that made of the cancel: the key road and the macro runner
// take what the run met after each line, statement or key.
#pragma once

#include <string>

#include "data/outcome.h"

// The run met `what` ("chooser Open", or the dialog's name) and nobody could answer it. The first
// one met since the last forget or take stands.
void dialog_unanswered(const std::string& what);
// Forgets what the run met: called before a line, a statement or a key runs.
void forget_unanswered_dialog();
// The run's cancellation for the first dialog met since the last forget or take, "Nobody can
// answer <the dialog> in a batch run: the command was cancelled."; done when none was met. The
// dialog is then forgotten.
outcome take_unanswered_dialog();
