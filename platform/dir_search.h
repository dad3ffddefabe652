// Directory search with DOS wildcards ("?" one character, or none at the end
// of the name or extension part; "*" the rest of the part), case-insensitive,
// regular files only.
#pragma once

#include <string>
#include <vector>

// True when the 8.3-style pattern matches the file name (no directory).
bool DosWildcardMatch(const std::string& pattern, const std::string& name);

// `path_pattern` is a directory prefix (possibly empty, else ending in "/")
// followed by a name pattern.  Returns the names (without directory) of the
// regular files that match, in the directory's order; FindFirstFile returns
// the first, or "" when none matches.
std::vector<std::string> FindFiles(const std::string& path_pattern);
std::string FindFirstFile(const std::string& path_pattern);

// Deletes every regular file that matches; failures are ignored.
void DeleteMatchingFiles(const std::string& path_pattern);
