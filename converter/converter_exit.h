// How the converter ends: its own checks print one line and stop with exit
// code 0; a run-time error first gets the plain text for its DOS error
// number (installed as the run-time error hook).
#pragma once

#include <string>

// Writes `message` on a line of its own and unwinds with ProgramExit{0}.
[[noreturn]] void StopConverter(const std::string& message);

// The text for a DOS error number; "" when the number has none.
const char* DosErrorText(int dos_error);
// The run-time error hook: the text on a line of its own, when there is one.
void WriteDosErrorText(int dos_error);
