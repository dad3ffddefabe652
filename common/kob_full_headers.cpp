// The records and fields of the full-header file, encoded and decoded.
#include "common/kob_full_headers.h"

#include "common/kob_fields.h"

// Turns the records and text fields into bytes and back. The whole-file encoder works in two
// passes, because each record holds the offset of texts that come after all the records: it first
// gathers the texts and fills in the offsets, then writes the records and puts the texts behind
// them.
const char kFullHeaderFileName[] = "QWKHDRQ.KOB";

std::string EncodeFullHeaderRecord(const FullHeaderRecord& record) {
  std::string bytes(kFullHeaderRecordSize, '\0');
  PutLong(bytes, 0, record.fields_offset);
  PutWord(bytes, 4, record.answer_count);
  PutWord(bytes, 6, record.next_answer);
  PutWord(bytes, 8, record.previous_answer);
  bytes[10] = static_cast<char>(record.extended_lines);
  return bytes;
}

FullHeaderRecord DecodeFullHeaderRecord(const std::string& bytes, size_t offset) {
  FullHeaderRecord record;
  record.fields_offset = GetLong(bytes, offset);
  record.answer_count = GetWord(bytes, offset + 4);
  record.next_answer = GetWord(bytes, offset + 6);
  record.previous_answer = GetWord(bytes, offset + 8);
  // Read without a bounds check, unlike the words above, so the caller must make sure the whole
  // record is there.
  record.extended_lines = static_cast<uint8_t>(bytes[offset + 10]);
  return record;
}

namespace {

void PutText(std::string& out, const std::string& text) {
  const size_t length = text.size() < kFullHeaderFieldMax ? text.size() : kFullHeaderFieldMax;
  out += static_cast<char>(length);
  out.append(text, 0, length);
}

bool TakeText(const std::string& bytes, size_t& at, std::string& text) {
  if (at >= bytes.size()) return false;
  const size_t length = static_cast<unsigned char>(bytes[at]);
  // `at` is below the size here, so the subtraction cannot wrap.
  if (length > kFullHeaderFieldMax || bytes.size() - at - 1 < length) return false;
  text = bytes.substr(at + 1, length);
  // Moves only on success: a 3-character text at 0 leaves `at` at 4.
  at += 1 + length;
  return true;
}

}  // namespace

std::string EncodeFullHeaderFields(const FullHeaderFields& fields) {
  std::string out;
  PutText(out, fields.to);
  PutText(out, fields.from);
  PutText(out, fields.subject);
  return out;
}

bool DecodeFullHeaderFields(const std::string& bytes, FullHeaderFields& fields) {
  size_t at = 0;
  // The order must match the encoder's; on false, fields read before the damage stay filled.
  return TakeText(bytes, at, fields.to) && TakeText(bytes, at, fields.from) && TakeText(bytes, at, fields.subject);
}

std::string EncodeFullHeaderFile(std::vector<FullHeaderRecord> records,
                                 const std::vector<FullHeaderFields>& fields) {
  std::string texts;
  size_t offset = records.size() * kFullHeaderRecordSize;
  for (size_t k = 0; k < records.size(); ++k) {
    // Whatever offset the caller set is dropped; 0 can mean none because texts start behind at
    // least one record.
    records[k].fields_offset = 0;
    if (k >= fields.size() || !fields[k].Any()) continue;
    const std::string text = EncodeFullHeaderFields(fields[k]);
    // With two records the texts start at 24; if the first message's take 6 bytes, the second's
    // start at 30.
    records[k].fields_offset = static_cast<uint32_t>(offset + texts.size());
    texts += text;
  }
  std::string file;
  file.reserve(offset + texts.size());
  for (const FullHeaderRecord& record : records) file += EncodeFullHeaderRecord(record);
  return file + texts;
}
