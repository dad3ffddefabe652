// Reading a message's header lines and text from the batch file for a reply or
// a forward.
#include "reader/composing/batch_message.h"

#include "common/name_case.h"
#include "reader/batch_file.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/reply_record.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kLineMax = 255;
constexpr size_t kAddressMax = 36;
constexpr size_t kNameMax = 36;

bool NextByte(BatchCursor& cursor, unsigned char& byte) {
  if (!BatchByte(cursor.offset, byte)) return false;
  ++cursor.offset;
  return true;
}

// Reads up to `end` (consumed), dropping every `drop` byte.  At the end of
// the file a line is there only when it holds a byte that is kept.
bool ReadUntil(BatchCursor& cursor, char end, char drop, std::string& line) {
  line.clear();
  unsigned char byte = 0;
  bool kept_any = false;
  while (NextByte(cursor, byte)) {
    if (byte == static_cast<unsigned char>(end)) return true;
    if (byte == static_cast<unsigned char>(drop)) continue;
    kept_any = true;
    if (line.size() < kLineMax) line += static_cast<char>(byte);
  }
  return kept_any;
}

std::string Field(const std::string& line, size_t from, size_t length) {
  return from < line.size() ? TrimRight(line.substr(from, length)) : std::string();
}

// One header line: a first field of 27 characters after an 11-character
// label, a second field from column 50 to the end of the line.  A short
// (damaged) line does not run on into the next one.
void ReadHeaderLine(BatchCursor& cursor, std::string& first, std::string& second) {
  std::string line;
  ReadUntil(cursor, '\n', '\r', line);
  first = Field(line, 11, 27);
  second = Field(line, 50, std::string::npos);
}

}  // namespace

BatchCursor CursorAt(const MailIndexEntry& entry) {
  BatchCursor cursor;
  cursor.offset = entry.offset;
  return cursor;
}

AnsweredHeader ReadAnsweredHeader(BatchCursor& cursor) {
  AnsweredHeader header;
  std::string ignored;
  ReadHeaderLine(cursor, header.to, ignored);
  ReadHeaderLine(cursor, header.from, header.date);
  ReadHeaderLine(cursor, header.subject, ignored);
  ReadHeaderLine(cursor, ignored, ignored);
  CapitalizeName(header.to);
  CapitalizeName(header.from);
  header.to = header.to.substr(0, kNameMax);
  header.from = header.from.substr(0, kNameMax);
  header.subject = header.subject.substr(0, kReplySubjectMax);
  return header;
}

BodyStart ScanBodyStart(BatchCursor& cursor, AnsweredHeader& header, bool qwk) {
  BodyStart start;
  std::string line;
  std::string_view value;
  for (;;) {
    const uint64_t noted = cursor.offset;
    if (!ReadBodyLine(cursor, line)) {
      start.text_offset = noted;
      break;
    }
    if (qwk && ExtendedHeaderValue(line, "Subject: ", header.subject, value)) {
      start.has_subject = true;
      start.subject = std::string(value.substr(0, kReplySubjectMax));
    } else if (qwk && ExtendedHeaderValue(line, "To: ", header.to, value)) {
      std::string name(value);
      CapitalizeName(name);
      header.to = name.substr(0, kNameMax);
    } else if (qwk && ExtendedHeaderValue(line, "From: ", header.from, value)) {
      std::string name(value);
      CapitalizeName(name);
      header.from = name.substr(0, kNameMax);
    } else if (StartsWith(line, "RE: ")) {
      start.has_subject = true;
      start.subject = line.substr(4, kReplySubjectMax);
    } else if (StartsWith(line, "FROM-ADDRESS: ")) {
      start.has_address = true;
      start.address = line.substr(14, kAddressMax);
    } else if (!line.empty()) {
      start.text_offset = noted;
      break;
    }
  }
  cursor.offset = start.text_offset;
  return start;
}

bool ReadBodyLine(BatchCursor& cursor, std::string& line) {
  return ReadUntil(cursor, '\r', '\n', line);
}

bool ReadBodyLineToLf(BatchCursor& cursor, std::string& line) {
  return ReadUntil(cursor, '\n', '\r', line);
}

void SkipLineEnds(BatchCursor& cursor) {
  unsigned char byte = 0;
  while (BatchByte(cursor.offset, byte) && (byte == '\r' || byte == '\n')) ++cursor.offset;
}

bool PeekBatch(const BatchCursor& cursor, unsigned char& byte) {
  return BatchByte(cursor.offset, byte);
}

bool IsEndLine(const std::string& line) { return line == kSeparatorLine; }
