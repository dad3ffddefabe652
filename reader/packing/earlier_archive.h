// A reply archive still waiting from an earlier packing: the packer would
// replace the reply file inside it, so it is kept under a name of its own
// before the new one is made.
#pragma once

#include <string>

// The first of `archive_path` with its extension replaced by R01, R02, ...
// R99, R100, ... that names no directory entry.
std::string EarlierArchiveName(const std::string& archive_path);

// When `archive_path` exists, renames it to EarlierArchiveName and says so
// in one line.  False, after a line saying so, when it is there but could
// not be renamed.
bool KeepEarlierArchive(const std::string& archive_path);
