// Copies of a message outside the screen: an export file and the printer.
#pragma once

#include <string>

#include "common/kob_format.h"

// Appends the message to the file `name`, creating it when it cannot be
// opened.  A file that can be neither opened nor created is a run-time
// error.
void ExportMessage(const std::string& name, const MailIndexEntry& entry);
// Asks for the name of an export file ("Export filename: "); false when the
// user typed none, cancelled, or typed one longer than the system takes
// (said in one line).
bool AskExportName(std::string& name);
// Appends every bookmarked message, in index order, to one file asked for;
// says how many.
void ExportBookmarked();
// Prints the message; a printer that is not ready skips it silently.
void PrintMessage(const MailIndexEntry& entry);
