// The run-time error report: one line on standard error naming the DOS
// error number, then the unwind to main() with that number as exit code.
#pragma once

#include <string>

#include "platform/program_exit.h"

// One line on standard error, for the programs' command-line runs.
void WriteStandardErrorLine(const std::string& text);

// Hook run just before the report is written; the converter uses it to print
// its plain-language text for the common numbers.
using RunTimeErrorHook = void (*)(int dos_error);
void SetRunTimeErrorHook(RunTimeErrorHook hook);

// Writes the one-line run-time error report on standard error (flushing the
// console first) and unwinds with ProgramExit{dos_error}.
[[noreturn]] void RunTimeError(int dos_error);
// The same for a failure with a file, which the line names after the text:
// "Runtime error 5: access denied: M002FA6B.VMB" (a rename names both
// names, "AREASQ.$$$ to AREASQ.KOB").
[[noreturn]] void RunTimeError(int dos_error, const std::string& file);
// The same where the program's own line has just said what failed (and
// which line of which file): no report follows it, only the unwind with
// the number as exit code.
[[noreturn]] void RunTimeErrorAlreadyReported(int dos_error);
