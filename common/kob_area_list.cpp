// The area list (AREAS?.KOB) and the access file (ACCESS?.KOB).
#include "common/kob_area_list.h"

#include <algorithm>

namespace {

// Reads one field from `pos` up to a bar (consumed) or the end of `text`.
std::string ReadAreaField(const std::string& text, size_t& pos) {
  size_t bar = text.find('|', pos);
  size_t end = bar == std::string::npos ? text.size() : bar;
  std::string field = text.substr(pos, std::min(end - pos, kAreaFieldMax));
  pos = bar == std::string::npos ? text.size() : bar + 1;
  return field;
}

}  // namespace

std::string EncodeAreaList(const std::vector<AreaListEntry>& entries) {
  size_t size = 0;
  for (const AreaListEntry& entry : entries) size += entry.name.size() + entry.tag.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const AreaListEntry& entry : entries) {
    bytes.append(entry.name).push_back('|');
    bytes.append(entry.tag).push_back('|');
  }
  return bytes;
}

// The list is read as a text file read byte by byte: the end comes at the
// physical end or the first 1Ah, and the byte that runs into that end is not
// stored unless it is a bar (a terminator anyway).
std::vector<AreaListEntry> DecodeAreaList(const std::string& file_bytes) {
  std::string text = CutAtEofMark(file_bytes);
  if (!text.empty() && text.back() != '|') text.pop_back();
  std::vector<AreaListEntry> entries;
  // Two bars an entry: room for all of them before the first is added.
  entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '|')) / 2 + 1);
  size_t pos = 0;
  while (pos < text.size()) {
    AreaListEntry entry;
    entry.name = ReadAreaField(text, pos);
    entry.tag = ReadAreaField(text, pos);
    entries.push_back(entry);
  }
  return entries;
}

std::string EncodeAccessRecord(const AccessRecord& record) {
  std::string bytes(kAccessRecordSize, '\0');
  bytes[0] = static_cast<char>(record.access);
  PutWord(bytes, 1, record.zone);
  PutWord(bytes, 3, record.net);
  PutWord(bytes, 5, record.node);
  return bytes;
}

bool DecodeAccessRecord(const std::string& file_bytes, size_t k, AccessRecord& record) {
  size_t usable = std::min(file_bytes.size(), kAccessFileMax);
  if (k >= usable / kAccessRecordSize) return false;
  size_t offset = k * kAccessRecordSize;
  record.access = static_cast<uint8_t>(file_bytes[offset]);
  record.zone = GetWord(file_bytes, offset + 1);
  record.net = GetWord(file_bytes, offset + 3);
  record.node = GetWord(file_bytes, offset + 5);
  return true;
}
