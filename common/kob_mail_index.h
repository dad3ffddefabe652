// The mail index (MAIL?IDX.KOB): one 12-byte record a message, in
// reading order, written in 128-byte blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kob_fields.h"

constexpr size_t kIndexRecordSize = 12;
// As many messages as the 16-bit message numbers can name.  A file of that
// many records written in 128-byte blocks ends in 12 bytes of 1Ah padding,
// which do not count against the limit.
constexpr size_t kIndexMaxRecords = 65535;
constexpr uint16_t kIndexEndMark = 0x1A1A;
struct MailIndexEntry {
  uint16_t number = 0;
  uint16_t area = kIndexEndMark;
  uint8_t to_user = 0;
  uint32_t offset = 0;
};
std::string EncodeIndexRecord(const MailIndexEntry& entry);
// The record at `offset`; bytes beyond the end read as 1Ah (an end mark).
MailIndexEntry DecodeIndexRecord(const std::string& bytes, size_t offset);
// Adds `base` to the batch offset of every record in `records` (records
// made with offsets counted from a later point of the batch file).
void MoveIndexOffsets(std::string& records, uint32_t base);
// The whole file as a writer in 128-byte blocks leaves it (1Ah padding);
// no entries give an empty file.
std::string EncodeMailIndexBlocks(const std::vector<MailIndexEntry>& entries);
