// Zip archives as boards send their QWK packets, made with libzip.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes a zip archive at `path` holding `members` (name, bytes), deflated
// (or stored as they are); false when libzip fails.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
              bool stored = false);
