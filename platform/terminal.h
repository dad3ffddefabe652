// The real terminal behind the console device: its modes, the handlers that
// put the original mode back on every way out, and raw reads and writes.
#pragma once

#include <string>

// True when standard input is a terminal.
bool StdinIsTerminal();

// Saves the terminal's mode (once), installs the restoring handlers (once)
// and switches standard input to raw mode.  Does nothing without a terminal.
void TerminalEnterRaw();
// The mode the terminal had before TerminalEnterRaw first ran.
void TerminalRestore();
// True while raw mode is in force (not restored, not suspended).
bool TerminalIsRaw();

// The size of the terminal the output goes to; false when there is none.
bool TerminalSize(int& rows, int& cols);
// Starts noting changes of the terminal's size (SIGWINCH); once is enough.
void WatchTerminalSize();
// True once after each change of the size since the last call.
bool TerminalSizeChanged();

// Sends rendered output to /dev/tty, or to standard output when the program
// has no terminal.  Failures are dropped: console output cannot fail.
void TerminalWrite(const std::string& bytes);

// Appends the bytes that arrive on standard input within `timeout_ms`
// (-1: wait as long as needed, 0: only what is there now).  Returns the
// number appended, 0 when none arrived in time, -1 at the end of input, or
// kInputStopped once a stop signal has arrived (stop_signals.h).
constexpr int kInputStopped = -2;
// TerminalReadBytes' result when the program was stopped (Ctrl-Z,
// SIGTSTP) and has been continued: the screen wants drawing again.
constexpr int kInputResumed = -3;
int TerminalReadBytes(std::string& into, int timeout_ms);

// Stops the program as Ctrl-Z does in a shell (the terminal's original mode
// back first); returns once it is continued, in its raw mode again.
void TerminalSuspend();
// True once after each time the program was continued after a stop.
bool TerminalResumed();

// Puts the original mode back from within a signal handler.
void TerminalRestoreInSignalHandler();

// Around a child program: the parent ignores the keyboard's interrupt and
// quit signals, as a shell does, and takes its handlers back afterwards.
void IgnoreInterruptsWhileChildRuns();
void RestoreInterruptsAfterChild();
