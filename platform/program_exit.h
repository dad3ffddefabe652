// How a program ends: every planned stop and every run-time error unwinds to
// main() as a ProgramExit, so library code never calls exit() and tests can
// run the reader in-process.
#pragma once

#include <string>

struct ProgramExit {
  int code;  // process exit code: 0 for a planned stop, else the DOS error number
  // Standard input ended or a stop signal arrived: the reader runs the
  // shut-down of its quit command.
  bool input_ended = false;
  // The reader's packer wrote the packet for upload (what `vemba --pack`
  // exits 0 for); every other end of a packing run is a failure.
  bool packed = false;
};

// DOS error numbers used in run-time error reports.
enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosNotEnoughMemory = 8,
  kDosReadFault = 100,
  kDosWriteFault = 101,
};

// The single planned way a program ends (exit code 0); does not return.
[[noreturn]] void StopProgram();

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
