// The members of a QWK packet's zip archive, read with libzip from the
// archive's bytes in memory: whole, or inflated piece by piece as they are
// wanted.  Memory follows what the archive really holds, never the sizes
// its headers claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_map.h"

enum class ArchiveRead {
  kOk,
  kMissing,        // no member of that name
  kDamaged,        // the archive or the member cannot be read whole and checked
  kTooLarge,       // the member holds (or says it holds) more than allowed
  kNoMemory,       // memory ran out holding it
  kEncrypted,      // the member is encrypted
  kUnknownMethod,  // compressed by a method libzip cannot undo
  kDuplicate,      // two members of that name at the same level
};

// An archive open for reading.  The bytes it is opened from must stay
// while it is open; pages of a mapped file are given back as libzip reads
// them, so that reading a large member does not hold the whole archive in
// memory.
struct ArchiveInside;
struct QwkArchive {
  std::unique_ptr<ArchiveInside> inside;
  QwkArchive();
  ~QwkArchive();
};
// kOk or kDamaged.
ArchiveRead OpenQwkArchive(const FileMap& bytes, QwkArchive& archive);
// Lets it go, before its bytes go.
void CloseQwkArchive(QwkArchive& archive);

// The member whose name, without its folder and in any case, is `name`
// (upper case): one at the archive's top level wins over those in
// folders; two at the same level are kDuplicate.  kOk when there is one
// that can be read, else what keeps it from being read.
ArchiveRead FindArchiveMember(const QwkArchive& archive, const std::string& name);

// One member of an archive: its name as stored, without its folder, and
// the size it says it holds.
struct ArchiveEntry {
  std::string name;
  uint64_t size = 0;
};
// The archive's files that FindArchiveMember finds: for each name (in any
// case) the one it takes, where it can be read.
std::vector<ArchiveEntry> ArchiveMembers(const QwkArchive& archive);

// Reads the member `name` whole into `bytes`; kTooLarge as soon as it
// holds more than `most` bytes (or says it does).
ArchiveRead ReadArchiveMember(QwkArchive& archive, const std::string& name, uint64_t most, std::string& bytes);

// A member inflated piece by piece, from its start.
struct MemberStreamInside;
struct MemberStream {
  std::unique_ptr<MemberStreamInside> inside;
  MemberStream();
  ~MemberStream();
};
// `check_crc` false leaves out the CRC of a deflated member (about a fifth
// of its inflating), for a member read and checked once already.
ArchiveRead OpenMemberStream(QwkArchive& archive, const std::string& name, uint64_t most, MemberStream& stream,
                             bool check_crc = true);
// What the archive says the member holds.
uint64_t MemberStreamSize(const MemberStream& stream);

// Lets the member go, read to its end or not; before its archive goes.
void CloseMemberStream(MemberStream& stream);
// Puts the next bytes of the member, at most `room`, at `to`, and sets
// `got` to their number; `ended` once the member is read whole and its
// size and CRC are checked.  kTooLarge as soon as the member has given
// more than `most` bytes.  After anything but kOk the stream gives nothing
// more.
ArchiveRead ReadMemberStream(MemberStream& stream, char* to, size_t room, size_t& got, bool& ended);
