// Deleting files by a DOS wildcard pattern, and tidying the QWK input.
#pragma once

#include <string>

// Deletes every regular file matching `path_pattern` (a directory prefix
// and a name pattern); a match that cannot be deleted ends the program with
// the run-time error report.
void PatternDelete(const std::string& path_pattern);
// Deletes the QWK files the run has read, the QWK index files and DOOR.ID.
void TidyQwkInput();
