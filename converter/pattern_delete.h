// Deleting files by a DOS wildcard pattern, and tidying the QWK input.
#pragma once

#include <string>

// DOS's rule for one name against a pattern (no directory): name and
// extension are matched apart, "?" takes any one character or none at the
// end of its part ("????????" takes every name of up to eight characters),
// "*" takes the rest of its part; letters match regardless of case.
bool DosPatternMatches(const std::string& pattern, const std::string& name);
// Deletes every regular file matching `path_pattern` (a directory prefix
// and a name pattern); a match that cannot be deleted ends the program with
// the run-time error report.
void PatternDelete(const std::string& path_pattern);
// Deletes the QWK files the run has read, the QWK index files and DOOR.ID.
void TidyQwkInput();
