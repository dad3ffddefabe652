// The QWK archive a board sends, and its extended headers: whatever the
// bytes, reading the archive's members ends with a verdict (never a crash,
// a hang or a member larger than allowed), and the UTF-8 conversions of
// what it holds keep to their sizes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "converter/extended_headers.h"
#include "converter/qwk_archive.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> members;
  constexpr size_t kMost = 1 << 20;
  const ArchiveRead read =
      ReadArchiveMembers(bytes.data(), bytes.size(), {"CONTROL.DAT", "MESSAGES.DAT", "HEADERS.DAT"}, kMost, members);
  if (read == ArchiveRead::kOk) {
    for (const auto& member : members) FuzzCheck(member.second.size() <= kMost, "no member over the limit");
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
