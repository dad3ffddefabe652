// The printer device: /dev/lp0 when it opens, else one lpr job per hardcopy.
#pragma once

#include <string>

void PrinterOpen();
// Starts and ends one hardcopy; bytes in between go to the printer.
void PrinterBeginJob();
// Returns false when the printer is not ready (the hardcopy is skipped).
bool PrinterWrite(const std::string& bytes);
void PrinterEndJob();

// Tests point the printer at a file (appended to); "" restores the device.
void PrinterUseFile(const std::string& path);
