// SIGTERM and SIGHUP while the reader runs.  Neither ends the reader in the
// middle of its work: the handler only notes the signal, the next wait for
// a key sees it (a write under way is finished first), and the reader runs
// its shut-down before it lets the signal end it.  While a child program
// runs the reader has nothing to finish: the child gets the signal too,
// and once it has ended (or been killed after a short grace) the signal
// ends the reader, the terminal put back first.  SIGPIPE can be
// ignored, for the converter.
#pragma once

// What runs just before an arrived stop signal's default action ends the
// program: the terminal's mode put back.  Only what a signal handler may
// do, as it may end the program from anywhere.
using StopCleanup = void (*)();
// Installs the handlers (once) and the descriptor that wakes a key wait.
void InstallStopSignals(StopCleanup cleanup);
// True once a stop signal has arrived.
bool StopSignalArrived();
// Readable once a stop signal has arrived; -1 before InstallStopSignals.
int StopSignalDescriptor();
// Around a child program: while `target` is not 0 (the child's pid, or
// minus its process group), a stop signal is passed on to it at once and
// noted; the wait for the child then ends it and the reader.  0 ends that.
void StopSignalsForwardTo(int target);
// The stop signal that arrived (0: none).
int ArrivedStopSignal();
// When a stop signal arrived: its default action, so that whoever sent it
// sees the reader ended by it.  Otherwise nothing.
void RaiseArrivedStopSignal();

// A pipe whose write end a signal handler writes a byte to and whose read
// end a wait polls: both ends non-blocking and closed on exec; both -1
// when no pipe could be made.
void OpenWakePipe(int ends[2]);
// Makes the read end of such a pipe readable; safe in a signal handler.
void WakeUp(const int ends[2]);

// For a program whose work does not depend on its standard output (the
// converter): a write to a pipe whose reader has gone fails, and is
// ignored, instead of ending the program with SIGPIPE.
void IgnoreBrokenPipes();
