// The members of a QWK packet's zip archive, read into memory with libzip.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum class ArchiveRead { kOk, kDamaged, kTooLarge };

// Reads from the zip archive held in the `size` bytes at `bytes` every
// member whose name, without any folder part and in any case, is one of
// `wanted` (upper-case names); `members` gets each found one under its
// wanted name (the first of a name wins).  kDamaged when the archive or a
// wanted member cannot be read whole and checked; kTooLarge when a wanted
// member is larger than `most` bytes or memory runs out.  The members are
// read one after the other in the order of `wanted`; `ready`, when given,
// is called with each one's name and bytes as soon as it is read whole and
// checked, and may take the bytes (so that their memory serves the members
// that follow).
using ArchiveMemberReady = std::function<void(const std::string& name, std::string& bytes)>;
ArchiveRead ReadArchiveMembers(const char* bytes, size_t size, const std::vector<std::string>& wanted,
                               size_t most, std::map<std::string, std::string>& members,
                               const ArchiveMemberReady& ready = nullptr);
