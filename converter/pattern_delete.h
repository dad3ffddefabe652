// Deleting files by a DOS wildcard pattern, and tidying the packet folder
// and the QWK input after a run with QWKTIDY.
#pragma once

#include <string>

// Deletes every regular file matching `path_pattern` (a directory prefix
// and a name pattern); a match that cannot be deleted ends the program with
// the run-time error report.
void PatternDelete(const std::string& path_pattern);
// With QWKTIDY, once the new packet is in place: deletes every other packet
// of the DRIVE folder (????????.KOB but the packet's own files).
void DeleteOtherPackets();
// Deletes the QWK files the run has read, the QWK index files and DOOR.ID.
void TidyQwkInput();
