// A reply archive still waiting from an earlier packing: the packer would
// replace the reply file inside it, so it is kept under a name of its own
// before the new one is made.
#pragma once

#include <string>

// The first of `path` with its extension replaced by `letter` and 01, 02,
// ... 99, 100, ... that names no directory entry.
std::string FirstFreeName(const std::string& path, char letter);
// The first free R01, R02, ... name of an archive.
std::string EarlierArchiveName(const std::string& archive_path);

// Renames the file at `path` to FirstFreeName(path, letter) and says
// "The earlier <what> is kept as <name>".  False, after a line saying so,
// when it could not be renamed.
bool KeepAside(const std::string& path, char letter, const std::string& what);

// When `archive_path` exists, renames it to EarlierArchiveName and says so
// in one line.  False, after a line saying so, when it is there but could
// not be renamed.
bool KeepEarlierArchive(const std::string& archive_path);
