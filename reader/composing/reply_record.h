// The reply record of the reply file: 192 bytes at fixed offsets, the
// limits of its fields and its flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kReplyRecordSize = 192;
// The longest text each field holds; every writer of a record cuts to them.
constexpr size_t kReplyToMax = 36;
constexpr size_t kReplySubjectMax = 72;
constexpr size_t kReplyDateMax = 19;
constexpr size_t kReplySerialMax = 8;
constexpr size_t kReplyStemMax = 8;
constexpr size_t kReplyDestinationMax = 31;

struct ReplyRecord {
  std::string to;           // kReplyToMax
  std::string subject;      // kReplySubjectMax
  std::string date;         // kReplyDateMax
  std::string serial;       // kReplySerialMax
  int16_t zone = 0;         // -1 for an area message
  int16_t net = 0;
  int16_t node = 0;         // area message: signature number 0..9
  int16_t point = 0;        // area message: area number
  uint16_t flags = 0;
  std::string text_stem;    // kReplyStemMax, e.g. M012FA6B
  std::string destination;  // kReplyDestinationMax
  int16_t area = 0;         // area message: area number; netmail: 255
  // QWK reply: the board's number of the message it answers, 0 for none.
  // Kept in the date field's last four bytes, which the 13-character QWK
  // date leaves zero, so stores written without it read as 0.
  uint32_t reference = 0;
};

constexpr uint16_t kReplyPrivate = 0x0001;
constexpr uint16_t kReplyCrash = 0x0002;
constexpr uint16_t kReplyAlias = 0x0004;
constexpr uint16_t kReplyNetmail = 0x0080;

std::string EncodeReplyRecord(const ReplyRecord& record);
ReplyRecord DecodeReplyRecord(const std::string& bytes192);
