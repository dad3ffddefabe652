// Reading a message's header lines and what the packet's full-header and
// board-number files add to them.
#include "reader/message_header.h"

#include <algorithm>

#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/batch_file.h"
#include "reader/board_numbers.h"

namespace {

// Builds a message's header in two layers: the four lines in the batch file come first, then
// longer fields and answer links from the full-header file are laid over them. ReadMessageHeader
// does this for one message and opens the side file on each call through ReadFullHeader. For
// passes over many messages, ReadFullHeaderFile loads that file once and FullFieldsOf looks fields
// up in the loaded bytes. Both routes find the record of a 1-based message number by its position
// at the front of the file.
constexpr size_t kLineMax = 255;

// The four header lines from the message's first byte: each up to its LF
// (CR dropped), at most 255 characters kept, never past the file's end.
std::vector<std::string> HeaderLines(uint64_t offset) {
  std::vector<std::string> lines;
  std::string line;
  unsigned char byte = 0;
  while (lines.size() < 4 && BatchByte(offset++, byte)) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (byte != '\r' && line.size() < kLineMax) {
      line += static_cast<char>(byte);
    }
  }
  // A last line that the file's end cuts off before its LF still counts.
  if (lines.size() < 4 && !line.empty()) lines.push_back(line);
  // Padding to four lets ReadMessageHeader index the lines without checking how many were found.
  lines.resize(4);
  return lines;
}

// Reaching the file's end early still returns true, with bytes cut to what was read, so a caller
// that needs the full size must check it.
bool ReadAt(DosFile& file, uint64_t offset, size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  size_t got = 0;
  if (DosSeek(file, offset) != kDosOk || DosRead(file, &bytes[0], size, got) != kDosOk) return false;
  bytes.resize(got);
  return true;
}

// A full field replaces the line's only when it is longer.
void TakeField(const std::string& full, std::string& field, bool& whole) {
  if (full.size() <= field.size()) return;
  field = full;
  whole = true;
}

}  // namespace

// True means the record was read, even if it has no longer fields or they were damaged; the answer
// counts are still good then.
bool ReadFullHeader(const std::string& drive, uint16_t number, FullHeaderRecord& record, FullHeaderFields& fields) {
  record = FullHeaderRecord();
  fields = FullHeaderFields();
  if (number == 0) return false;
  DosFile file;
  if (!OpenConverterSideFile(drive, kFullHeaderFileName, file)) return false;
  std::string bytes;
  // Message 1 has its record at offset 0, message 3 at twice the record size. The size check
  // rejects a record cut short by the file's end.
  bool read = ReadAt(file, (number - 1u) * uint64_t{kFullHeaderRecordSize}, kFullHeaderRecordSize, bytes) &&
              bytes.size() == kFullHeaderRecordSize;
  if (read) {
    record = DecodeFullHeaderRecord(bytes);
    if (record.fields_offset != 0 &&
        (!ReadAt(file, record.fields_offset, kFullHeaderFieldsMaxSize, bytes) || !DecodeFullHeaderFields(bytes, fields))) {
      fields = FullHeaderFields();  // damaged: the header lines' fields stand
    }
  }
  DosClose(file);
  return read;
}

FullHeaderFile ReadFullHeaderFile(const std::string& drive, size_t count) {
  FullHeaderFile full;
  DosFile file;
  if (count == 0 || !OpenConverterSideFile(drive, kFullHeaderFileName, file)) return full;
  uint64_t size = 0;
  // Each message accounts for at most one record and one block of fields, which bounds the memory
  // taken however large the file is.
  const uint64_t most = count * uint64_t{kFullHeaderRecordSize + kFullHeaderFieldsMaxSize};
  if (DosFileSize(file, size) != kDosOk || !ReadAt(file, 0, static_cast<size_t>(std::min(size, most)), full.bytes))
    full.bytes.clear();
  DosClose(file);
  return full;
}

bool FullFieldsOf(const FullHeaderFile& file, uint16_t number, FullHeaderFields& fields) {
  fields = FullHeaderFields();
  const size_t at = (number - size_t{1}) * kFullHeaderRecordSize;
  // For number 0 the subtraction above has wrapped, so this test must come before the offset is
  // used.
  if (number == 0 || at + kFullHeaderRecordSize > file.bytes.size()) return false;
  const uint32_t offset = DecodeFullHeaderRecord(file.bytes, at).fields_offset;
  // An offset past the end would make substr throw; a block that merely runs over the end is
  // shortened by it.
  if (offset == 0 || offset >= file.bytes.size()) return false;
  if (DecodeFullHeaderFields(file.bytes.substr(offset, kFullHeaderFieldsMaxSize), fields)) return fields.Any();
  fields = FullHeaderFields();
  return false;
}

MessageHeader ReadMessageHeader(const std::string& drive, const MailIndexEntry& entry) {
  MessageHeader header;
  // The opening text returns with no lines at all, not four empty ones.
  if (entry.number == 0) return header;
  header.lines = HeaderLines(entry.offset);
  header.to = HeaderFirstField(header.lines[0]);
  header.from = HeaderFirstField(header.lines[1]);
  header.date = HeaderSecondField(header.lines[1]);
  header.subject = HeaderFirstField(header.lines[2]);
  FullHeaderRecord record;
  FullHeaderFields fields;
  if (ReadFullHeader(drive, entry.number, record, fields)) {
    TakeField(fields.to, header.to, header.full_to);
    TakeField(fields.from, header.from, header.full_from);
    TakeField(fields.subject, header.subject, header.full_subject);
    header.answer_count = record.answer_count;
    header.next_answer = record.next_answer;
    header.previous_answer = record.previous_answer;
    header.extended_lines = record.extended_lines;
  }
  header.board_number = BoardNumberOf(drive, entry.number);
  return header;
}
