// The run-time error report: one line on standard error naming the DOS
// error number, then the unwind to main() with that number as exit code.
#include "platform/run_time_error.h"

#include <unistd.h>

#include <string>

#include "platform/console_device.h"

namespace {

// Both RunTimeError overloads go through Report, which calls this hook if one is set, writes the
// line and throws. One hook is held at a time: setting another replaces it, and null means none.
RunTimeErrorHook g_hook = nullptr;

const char* ErrorText(int dos_error) {
  switch (dos_error) {
    case kDosFileNotFound: return "file not found";
    case kDosPathNotFound: return "path not found";
    case kDosTooManyOpenFiles: return "too many open files";
    case kDosAccessDenied: return "access denied";
    case kDosNotEnoughMemory: return "not enough memory";
    case kDosReadFault: return "read failure";
    case kDosWriteFault: return "write failure";
    // Any number without a case, 0 included, lands here; the report line still carries the number
    // itself.
    default: return "input/output failure";
  }
}

void WriteToStandardError(const std::string& text) {
  size_t done = 0;
  // write() may take only part of the text, so each pass goes on from `done`.
  while (done < text.size()) {
    ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;  // nowhere left to report to
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void Report(int dos_error, const std::string& file) {
  ConsoleFlush();
  if (g_hook) g_hook(dos_error);
  std::string line = "Runtime error " + std::to_string(dos_error) + ": " + ErrorText(dos_error);
  if (!file.empty()) line += ": " + file;
  WriteToStandardError(line + "\n");
  // `input_ended` and `packed` keep their false defaults, so only the code tells main() what
  // happened.
  throw ProgramExit{dos_error};
}

}  // namespace

void SetRunTimeErrorHook(RunTimeErrorHook hook) { g_hook = hook; }

void WriteStandardErrorLine(const std::string& text) { WriteToStandardError(text + "\n"); }

void RunTimeError(int dos_error) { Report(dos_error, ""); }

void RunTimeError(int dos_error, const std::string& file) { Report(dos_error, file); }

// Bypasses Report, so the hook does not run either.
void RunTimeErrorAlreadyReported(int dos_error) {
  ConsoleFlush();
  throw ProgramExit{dos_error};
}
