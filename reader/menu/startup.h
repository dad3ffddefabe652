// The reader's spine: start-up, the session, shut-down.
#pragma once

// Runs the whole program with its command line (none: the usual session;
// --pack, --help, --version); returns the exit code.
int RunReader(int argc, const char* const* argv);
// vemba --pack's exit status when no reply is stored, and when packing
// failed without a run-time error of its own.
constexpr int kNothingToPack = 1;
constexpr int kPackFailed = 2;
// Start-up to shut-down in the current directory; ends with ProgramExit.
void RunReaderSession();
