// SIGTERM and SIGHUP while the reader runs.  Neither ends the reader in the
// middle of its work: the handler only notes the signal, the next wait for
// a key sees it (a write under way is finished first), and the reader runs
// its shut-down before it lets the signal end it.  While a child program
// runs the reader has nothing to finish: the signal ends it at once, the
// terminal put back first, as for the other signals.  SIGPIPE can be
// ignored, for the converter.
#pragma once

// Installs the handlers (once) and the descriptor that wakes a key wait.
void InstallStopSignals();
// True once a stop signal has arrived.
bool StopSignalArrived();
// Readable once a stop signal has arrived; -1 before InstallStopSignals.
int StopSignalDescriptor();
// Around a child program: while it runs, a stop signal ends the reader at
// once.
void StopSignalsEndAtOnce(bool at_once);
// When a stop signal arrived: its default action, so that whoever sent it
// sees the reader ended by it.  Otherwise nothing.
void RaiseArrivedStopSignal();

// For a program whose work does not depend on its standard output (the
// converter): a write to a pipe whose reader has gone fails, and is
// ignored, instead of ending the program with SIGPIPE.
void IgnoreBrokenPipes();
