// How a program ends: every planned stop and every run-time error
// (run_time_error.h) unwinds to main() as a ProgramExit, so library code
// never calls exit() and tests can run the reader in-process.
#pragma once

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
