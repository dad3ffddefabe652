// The user file (USER?.KOB) with its integrity sum, and the origin file's
// sum that the user file carries.
#include "common/kob_user_file.h"

#include "common/kob_mail_index.h"
#include "common/text_helpers.h"

namespace {

// Converts between the 128-byte user record and UserFileFields, and computes the two sums the
// record carries. Encoding writes the fields over a record full of 1Ah and adds the sum last;
// decoding extends a short image with the same byte, so missing optional fields read as absent.
// The stored sum is handed back without being compared. A BBS identifier meant for the address
// words has to be put there by PutBbsIdInAddressWords before EncodeUserFile runs.
constexpr size_t kNameOffset = 0, kNameWidth = 25;
constexpr size_t kOriginSumOffset = 25;
constexpr size_t kSystemTypeOffset = 27, kSystemTypeWidth = 4;
constexpr size_t kUserSumOffset = 31;
constexpr size_t kPointNetOffset = 33, kZoneOffset = 35, kNetOffset = 37;
constexpr size_t kNodeOffset = 39, kPointOffset = 41;
constexpr size_t kAliasOffset = 43, kAliasWidth = 25;
constexpr size_t kEndMarkAreaOffset = 116;
constexpr size_t kBbsIdOffset = 120, kBbsIdWidth = 8;
constexpr char kAbsent = '\x1A';

// The image as the reader holds it: 128 bytes, 1Ah past a short file's end.
std::string FullRecord(const std::string& image) {
  std::string record = image.substr(0, kUserFileSize);
  record.resize(kUserFileSize, kAbsent);
  return record;
}

uint16_t AddBytes(uint16_t sum, const std::string& record, size_t offset, size_t width) {
  // The sum wraps modulo 65536. The cast to unsigned matters where char is signed: byte E1h must
  // add 225, not subtract 31.
  for (size_t i = 0; i < width; ++i)
    sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(record[offset + i]));
  return sum;
}

void PutText(std::string& record, size_t offset, const std::string& text, size_t width) {
  // The replacement has to be exactly as wide as the field, or every later offset would shift.
  record.replace(offset, width, FitToWidth(text, width));
}

}  // namespace

uint16_t UserFileSum(const std::string& record128, bool with_alias) {
  std::string record = FullRecord(record128);
  uint16_t sum = AddBytes(0, record, kNameOffset, kNameWidth);
  if (with_alias) sum = AddBytes(sum, record, kAliasOffset, kAliasWidth);
  // The system type counts only when it begins with 'C'; otherwise its four bytes can change
  // without affecting the sum.
  if (record[kSystemTypeOffset] == 'C')
    sum = AddBytes(sum, record, kSystemTypeOffset, kSystemTypeWidth);
  // Address fields are added as whole words, not byte by byte: 0102h adds 258, not 3. The two
  // stored sums, the end mark area and the identifier at 120 are left out.
  for (size_t offset : {kPointNetOffset, kZoneOffset, kNetOffset, kNodeOffset, kPointOffset})
    sum = static_cast<uint16_t>(sum + GetWord(record, offset));
  return static_cast<uint16_t>(sum | kSumMarkerBit);
}

std::string EncodeUserFile(const UserFileFields& fields) {
  std::string record(kUserFileSize, kAbsent);
  PutText(record, kNameOffset, fields.name, kNameWidth);
  PutWord(record, kOriginSumOffset, fields.origin_sum);
  PutText(record, kSystemTypeOffset, fields.system_type, kSystemTypeWidth);
  PutWord(record, kPointNetOffset, fields.point_net);
  PutWord(record, kZoneOffset, fields.zone);
  PutWord(record, kNetOffset, fields.net);
  PutWord(record, kNodeOffset, fields.node);
  PutWord(record, kPointOffset, fields.point);
  // Without an alias these bytes stay 1Ah, which is how DecodeUserFile recognises its absence.
  if (fields.has_alias) PutText(record, kAliasOffset, fields.alias, kAliasWidth);
  if (fields.has_bbs_id) PutText(record, kBbsIdOffset, fields.bbs_id, kBbsIdWidth);
  if (fields.end_mark_area >= 0) {
    PutWord(record, kEndMarkAreaOffset, static_cast<uint16_t>(fields.end_mark_area));
  }
  // Must follow the other writes, since it sums the record as it now stands. The sum field itself
  // is not counted, so its padding does no harm.
  PutWord(record, kUserSumOffset, UserFileSum(record, fields.has_alias));
  return record;
}

UserFileFields DecodeUserFile(const std::string& image) {
  std::string record = FullRecord(image);
  UserFileFields fields;
  fields.name = TrimRight(record.substr(kNameOffset, kNameWidth));
  fields.origin_sum = GetWord(record, kOriginSumOffset);
  fields.system_type = record.substr(kSystemTypeOffset, kSystemTypeWidth);
  fields.stored_sum = GetWord(record, kUserSumOffset);
  fields.point_net = GetWord(record, kPointNetOffset);
  fields.zone = GetWord(record, kZoneOffset);
  fields.net = GetWord(record, kNetOffset);
  fields.node = GetWord(record, kNodeOffset);
  fields.point = GetWord(record, kPointOffset);
  // Only the first byte decides, so an alias of blanks is present and decodes to an empty text.
  fields.has_alias = record[kAliasOffset] != kAbsent;
  if (fields.has_alias) fields.alias = TrimRight(record.substr(kAliasOffset, kAliasWidth));
  fields.has_bbs_id = record[kBbsIdOffset] != kAbsent;
  if (fields.has_bbs_id) fields.bbs_id = TrimRight(record.substr(kBbsIdOffset, kBbsIdWidth));
  // The padding reads as 1A1Ah, the one number no area can have.
  const uint16_t end_mark_area = GetWord(record, kEndMarkAreaOffset);
  // Numbers above 7FFFh would turn negative in the signed field; they leave it at -1, as the
  // padding does.
  if (end_mark_area != kIndexEndMark && end_mark_area <= 0x7FFF) {
    fields.end_mark_area = static_cast<int16_t>(end_mark_area);
  }
  return fields;
}

void PutBbsIdInAddressWords(const std::string& bbs_id, UserFileFields& fields) {
  std::string bytes = bbs_id.substr(0, kBbsIdWidth);
  // "ABC" becomes three characters and five zeros: zone holds "AB", net "C" and a zero, node and
  // point 0.
  bytes.resize(kBbsIdWidth, '\0');
  fields.point_net = 0;
  fields.zone = GetWord(bytes, 0);
  fields.net = GetWord(bytes, 2);
  fields.node = GetWord(bytes, 4);
  fields.point = GetWord(bytes, 6);
}

// The origin file is a text file: it ends at its first 1Ah like any other.
uint16_t OriginSum(const std::string& file_bytes) {
  std::string text = CutAtEofMark(file_bytes);
  uint16_t sum = 0;
  for (char byte : text) {
    // CR is skipped, so "A\r\n" and "A\n" both add 65 + 10 = 75 before the marker bit is set.
    if (byte != '\r') sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(byte));
    // The test follows the addition so that the LF itself is counted; a text without LF is summed
    // to its end.
    if (byte == '\n') break;
  }
  return static_cast<uint16_t>(sum | kSumMarkerBit);
}
