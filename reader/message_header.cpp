// Reading a message's header lines and what the packet's full-header and
// board-number files add to them.
#include "reader/message_header.h"

#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/batch_file.h"
#include "reader/board_numbers.h"

namespace {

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
  if (lines.size() < 4 && !line.empty()) lines.push_back(line);
  lines.resize(4);
  return lines;
}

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

bool ReadFullHeader(const std::string& drive, uint16_t number, FullHeaderRecord& record, FullHeaderFields& fields) {
  record = FullHeaderRecord();
  fields = FullHeaderFields();
  if (number == 0) return false;
  DosFile file;
  if (DosOpenRead(drive + kFullHeaderFileName, file) != kDosOk) return false;
  std::string bytes;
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

MessageHeader ReadMessageHeader(const std::string& drive, const MailIndexEntry& entry) {
  MessageHeader header;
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
