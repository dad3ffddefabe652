// The QWK archive a board sends, and its extended headers: whatever the
// bytes, reading the archive's members ends with a verdict (never a crash,
// a hang or a member larger than allowed), a member read piece by piece
// gives the bytes of its whole reading, the list of its files names each
// one that can be read, without its folder, and the UTF-8 conversions of
// what it holds keep to their sizes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "common/name_case.h"
#include "converter/extended_headers.h"
#include "converter/qwk_archive.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr uint64_t kMost = 1 << 20;

// The member read in pieces of growing size; its verdict.
ArchiveRead Streamed(QwkArchive& archive, const std::string& name, std::string& read) {
  MemberStream stream;
  ArchiveRead verdict = OpenMemberStream(archive, name, kMost, stream);
  bool ended = false;
  for (size_t piece = 1; verdict == ArchiveRead::kOk && !ended; piece = piece * 2 + 1) {
    std::string room(piece, '\0');
    size_t got = 0;
    verdict = ReadMemberStream(stream, &room[0], room.size(), got, ended);
    FuzzCheck(got <= piece, "no more than the room");
    read.append(room, 0, got);
    FuzzCheck(read.size() <= kMost + piece, "no member far over the limit");
  }
  return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FileMap map;
  map.data = bytes.data();
  map.size = bytes.size();
  std::map<std::string, std::string> members;
  QwkArchive archive;
  if (OpenQwkArchive(map, archive) == ArchiveRead::kOk) {
    for (const char* name : {"CONTROL.DAT", "MESSAGES.DAT", "HEADERS.DAT"}) {
      std::string whole, pieces;
      const ArchiveRead read = ReadArchiveMember(archive, name, kMost, whole);
      const ArchiveRead streamed = Streamed(archive, name, pieces);
      FuzzCheck(read == streamed, "the same verdict whole and in pieces");
      if (read != ArchiveRead::kOk) continue;
      FuzzCheck(whole.size() <= kMost, "no member over the limit");
      FuzzCheck(whole == pieces, "the same bytes whole and in pieces");
      members[name] = whole;
    }
    // The list the copy of the board's text files takes: every file on it
    // can be read (or is over the limit).
    for (const ArchiveEntry& entry : ArchiveMembers(archive)) {
      FuzzCheck(!entry.name.empty() && entry.name.find_first_of("/\\") == std::string::npos,
                "a member's name without its folder");
      const std::string upper = UpperCaseLetters(entry.name);
      std::string whole;
      const ArchiveRead read = ReadArchiveMember(archive, upper, kMost, whole);
      FuzzCheck(read != ArchiveRead::kMissing && read != ArchiveRead::kDuplicate, "a listed member is found");
    }
  }
  // The bytes themselves (or a member) as extended headers and as text.
  const std::string& text = members.count("HEADERS.DAT") ? members["HEADERS.DAT"] : bytes;
  const std::vector<uint64_t> offsets = Utf8MessageOffsets(text);
  for (size_t k = 1; k < offsets.size(); ++k) FuzzCheck(offsets[k - 1] < offsets[k], "offsets ascending");
  const std::string converted = Utf8TextToCp437(text.data(), text.size());
  FuzzCheck(converted.size() % 128 == 0 && converted.size() <= text.size() + 127, "whole blocks, no growth");
  if (text.size() >= 25) FuzzCheck(Utf8FieldToCp437(text.data(), 25).size() == 25, "a field keeps its width");
  return 0;
}
