// Zip archives as boards send their QWK packets, made with libzip.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes a zip archive at `path` holding `members` (name, bytes), deflated
// (or stored as they are); false when libzip fails.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
              bool stored = false);
// The same, every member compressed by libzip's method `method`
// (ZIP_CM_DEFLATE, ZIP_CM_BZIP2, ...) and, given a password, encrypted.
bool WriteZipAs(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                int32_t method, const char* password = nullptr);
