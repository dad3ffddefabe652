// The 192-byte reply record, field by field at its fixed offsets.
#include <algorithm>

#include "common/kob_format.h"
#include "reader/composing/reply_record.h"

namespace {

// Offsets and widths of the string fields (length byte included).
constexpr size_t kToOffset = 0, kToMax = kReplyToMax;
// Each offset is the one before it plus a length byte and the widest text: 0 + 1 + 36 gives 37
// here, and 37 + 1 + 72 gives 110 for the date. Widening a field moves all that follow.
constexpr size_t kSubjectOffset = 37, kSubjectMax = kReplySubjectMax;
constexpr size_t kDateOffset = 110, kDateMax = kReplyDateMax;
constexpr size_t kSerialOffset = 130, kSerialMax = kReplySerialMax;
constexpr size_t kZoneOffset = 139;
constexpr size_t kNetOffset = 141;
constexpr size_t kNodeOffset = 143;
constexpr size_t kPointOffset = 145;
constexpr size_t kFlagsOffset = 147;
constexpr size_t kStemOffset = 149, kStemMax = kReplyStemMax;
constexpr size_t kDestinationOffset = 158, kDestinationMax = kReplyDestinationMax;
constexpr size_t kAreaOffset = 190;
// After a date of at most 15 characters, the QWK reference (32 bits).
constexpr size_t kReferenceOffset = 126, kReferenceDateMax = 15;

// A length byte followed by the characters; the rest of the field stays zero.
void PutString(std::string& bytes, size_t offset, size_t max, const std::string& text) {
  size_t length = std::min(text.size(), max);
  bytes[offset] = static_cast<char>(length);
  // Replaces exactly as many bytes as it writes, so the record keeps its size and later fields
  // their offsets.
  bytes.replace(offset + 1, length, text, 0, length);
}

// A damaged length byte is held to the field's width.
std::string GetString(const std::string& bytes, size_t offset, size_t max) {
  // A length byte of 200 in the 36-character field yields 36 characters.
  size_t length = std::min<size_t>(static_cast<unsigned char>(bytes[offset]), max);
  return bytes.substr(offset + 1, length);
}

int16_t GetSigned(const std::string& bytes, size_t offset) {
  // The same 16 bits are read as signed: a zone stored as FFFFh comes back as -1, the mark of an
  // area message.
  return static_cast<int16_t>(GetWord(bytes, offset));
}

void PutSigned(std::string& bytes, size_t offset, int16_t value) {
  PutWord(bytes, offset, static_cast<uint16_t>(value));
}

}  // namespace

std::string EncodeReplyRecord(const ReplyRecord& record) {
  // PutString writes no padding, so the zeros behind short texts come from here.
  std::string bytes(kReplyRecordSize, '\0');
  PutString(bytes, kToOffset, kToMax, record.to);
  PutString(bytes, kSubjectOffset, kSubjectMax, record.subject);
  PutString(bytes, kDateOffset, kDateMax, record.date);
  PutString(bytes, kSerialOffset, kSerialMax, record.serial);
  PutSigned(bytes, kZoneOffset, record.zone);
  PutSigned(bytes, kNetOffset, record.net);
  PutSigned(bytes, kNodeOffset, record.node);
  PutSigned(bytes, kPointOffset, record.point);
  PutWord(bytes, kFlagsOffset, record.flags);
  PutString(bytes, kStemOffset, kStemMax, record.text_stem);
  PutString(bytes, kDestinationOffset, kDestinationMax, record.destination);
  PutSigned(bytes, kAreaOffset, record.area);
  // The date's text starts at 111, so 15 characters end at 125 and leave 126 to 129 free. A longer
  // date keeps those bytes and the reference is not stored.
  if (record.date.size() <= kReferenceDateMax) PutLong(bytes, kReferenceOffset, record.reference);
  return bytes;
}

ReplyRecord DecodeReplyRecord(const std::string& bytes192) {
  std::string bytes = bytes192;
  // Short input is filled with zeros and long input cut, so the fixed offsets below lie inside the
  // string.
  bytes.resize(kReplyRecordSize, '\0');
  ReplyRecord record;
  record.to = GetString(bytes, kToOffset, kToMax);
  record.subject = GetString(bytes, kSubjectOffset, kSubjectMax);
  record.date = GetString(bytes, kDateOffset, kDateMax);
  record.serial = GetString(bytes, kSerialOffset, kSerialMax);
  record.zone = GetSigned(bytes, kZoneOffset);
  record.net = GetSigned(bytes, kNetOffset);
  record.node = GetSigned(bytes, kNodeOffset);
  record.point = GetSigned(bytes, kPointOffset);
  record.flags = GetWord(bytes, kFlagsOffset);
  record.text_stem = GetString(bytes, kStemOffset, kStemMax);
  record.destination = GetString(bytes, kDestinationOffset, kDestinationMax);
  record.area = GetSigned(bytes, kAreaOffset);
  // Must follow the date, whose decoded length tells whether these four bytes are a number or date
  // text. From 16 characters on, the reference stays 0.
  if (record.date.size() <= kReferenceDateMax) record.reference = GetLong(bytes, kReferenceOffset);
  return record;
}
