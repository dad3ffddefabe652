// Stopping the converter with one line, and the texts of the DOS error
// numbers.
#include "converter/converter_exit.h"

#include "converter/converter_console.h"
#include "platform/program_exit.h"

namespace {

struct ErrorTextRow {
  int first, last;  // a range of DOS error numbers
  const char* text;
};

const ErrorTextRow kErrorTexts[] = {
    {2, 2, "File not found."},
    {3, 3, "Path not found."},
    {4, 4, "Too many open files."},
    {5, 5, "File access denied."},
    {100, 100, "Disk read error"},
    {101, 101, "Disk write error"},
    {150, 162, "Critical DOS error"},
};

}  // namespace

void StopConverter(const std::string& message) {
  ConverterWriteLine(message);
  ConverterFlush();
  throw ProgramExit{0};
}

const char* DosErrorText(int dos_error) {
  for (const ErrorTextRow& row : kErrorTexts) {
    if (dos_error >= row.first && dos_error <= row.last) return row.text;
  }
  return "";
}

void WriteDosErrorText(int dos_error) {
  const char* text = DosErrorText(dos_error);
  if (*text) ConverterWriteLine(text);
  // The report follows on standard error; this line must be out first.
  ConverterFlush();
}
