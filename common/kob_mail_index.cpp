// The mail index (MAIL?IDX.KOB): 12-byte records, written in 128-byte blocks.
#include "common/kob_mail_index.h"

namespace {

constexpr size_t kIndexBlockSize = 128;
constexpr size_t kOffsetField = 8;  // where a record holds its batch offset

}  // namespace

// Bytes 5 to 7 are never set and stay zero.
std::string EncodeIndexRecord(const MailIndexEntry& entry) {
  std::string bytes(kIndexRecordSize, '\0');
  PutWord(bytes, 0, entry.number);
  PutWord(bytes, 2, entry.area);
  bytes[4] = static_cast<char>(entry.to_user);
  PutLong(bytes, kOffsetField, entry.offset);
  return bytes;
}

MailIndexEntry DecodeIndexRecord(const std::string& bytes, size_t offset) {
  // Testing the offset first keeps the unsigned subtraction from wrapping when it lies past the
  // end.
  if (offset <= bytes.size() && bytes.size() - offset >= kIndexRecordSize) {
    MailIndexEntry entry;
    entry.number = GetWord(bytes, offset);
    entry.area = GetWord(bytes, offset + 2);
    entry.to_user = static_cast<uint8_t>(bytes[offset + 4]);
    entry.offset = GetLong(bytes, offset + kOffsetField);
    return entry;
  }
  std::string record = offset < bytes.size() ? bytes.substr(offset, kIndexRecordSize) : "";
  // Padding a short tail makes a missing area read as 1A1Ah, which is kIndexEndMark; ten records
  // padded to 128 bytes leave 8 bytes at offset 120, filled up here to 12.
  record.resize(kIndexRecordSize, '\x1A');
  MailIndexEntry entry;
  entry.number = GetWord(record, 0);
  entry.area = GetWord(record, 2);
  entry.to_user = static_cast<uint8_t>(record[4]);
  entry.offset = GetLong(record, kOffsetField);
  return entry;
}

// Run this before block padding is added, since each whole 12 bytes of padding would be shifted
// like a record. A shorter tail is left alone, and sums wrap at 32 bits.
void MoveIndexOffsets(std::string& records, uint32_t base) {
  for (size_t at = 0; at + kIndexRecordSize <= records.size(); at += kIndexRecordSize) {
    PutLong(records, at + kOffsetField, GetLong(records, at + kOffsetField) + base);
  }
}

std::string EncodeMailIndexBlocks(const std::vector<MailIndexEntry>& entries) {
  std::string bytes;
  for (const MailIndexEntry& entry : entries) bytes += EncodeIndexRecord(entry);
  // Records may straddle blocks: 11 take 132 bytes, so partial is 4 and 124 padding bytes bring
  // the file to 256.
  size_t partial = bytes.size() % kIndexBlockSize;
  if (partial != 0) bytes.append(kIndexBlockSize - partial, '\x1A');
  return bytes;
}
