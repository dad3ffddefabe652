// A message of the batch file as lines and thread links, read byte by byte
// through the batch file's window.
#include "reader/reading/message_text.h"

#include "common/text_helpers.h"
#include "reader/batch_file.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr size_t kLinkColumn = 50;
const std::string kSeparator = kSeparatorLine;
const std::string kSeenBy = "SEEN-BY: ";

// Where the reading stands in the batch file.  `valid` is false beyond the
// file's end.
struct BatchCursor {
  uint64_t position = 0;
  unsigned char current = 0;
  bool valid = false;
};

void GoTo(BatchCursor& at, uint64_t offset) {
  at.position = offset;
  at.valid = BatchByte(offset, at.current);
  if (!at.valid) at.current = 0;
}

void Advance(BatchCursor& at) { GoTo(at, at.position + 1); }

bool EndsLine(const BatchCursor& at) {
  return !at.valid || at.current == '\r' || at.current == '\n';
}

// The decimal number under the cursor, 0 to 65535; -1 (no link) when it
// does not fit 16 bits, rather than a wrapped value that could name
// another message.
int32_t ReadNumberAt(BatchCursor& at) {
  uint32_t value = 0;
  while (at.valid && IsDigit(at.current)) {
    if (value <= 0xFFFF) value = value * 10 + static_cast<uint32_t>(at.current - '0');
    Advance(at);
  }
  return value > 0xFFFF ? -1 : static_cast<int32_t>(value);
}

// The thread links after the message number on the first line: a number
// right after the blanks is the previous message; the next number found on
// the line is the next message.  The scan stops at the line's end (CR, and
// LF too for a file without CRs) and at the file's end, also on its way to
// the number's column: a first line shorter than that has no links.
void ReadThreadLinks(BatchCursor& at, int32_t& previous_link, int32_t& next_link) {
  for (size_t k = 0; k < kLinkColumn; ++k) {
    if (EndsLine(at)) return;
    Advance(at);
  }
  while (at.valid && IsDigit(at.current)) Advance(at);
  while (at.valid && at.current == ' ') Advance(at);
  if (EndsLine(at)) return;
  if (IsDigit(at.current)) previous_link = ReadNumberAt(at);
  while (!EndsLine(at) && !IsDigit(at.current)) Advance(at);
  if (EndsLine(at)) return;
  next_link = ReadNumberAt(at);
}

}  // namespace

bool IsControlLine(const std::string& line) {
  return (!line.empty() && line[0] == '\x01') || line.compare(0, kSeenBy.size(), kSeenBy) == 0;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

void ReadMessageLinks(const MailIndexEntry& entry, int32_t& previous_link, int32_t& next_link) {
  previous_link = -1;
  next_link = -1;
  if (entry.number == 0) return;
  BatchCursor at;
  GoTo(at, entry.offset);
  ReadThreadLinks(at, previous_link, next_link);
}

MessageText BuildMessageText(const MailIndexEntry& entry) {
  MessageText message;
  ReadMessageLinks(entry, message.previous_link, message.next_link);
  std::string line;
  unsigned char byte = 0;
  for (uint64_t at = entry.number > 0 ? entry.offset : 0;; ++at) {
    if (!BatchByte(at, byte)) {
      if (!line.empty()) message.lines.push_back(WithoutLineEnd(line));
      return message;
    }
    if (line.size() < kMaxLine) line += static_cast<char>(byte);
    if (byte == '\n') {
      message.lines.push_back(WithoutLineEnd(line));
      line.clear();
      if (message.lines.back() == kSeparator) return message;
    }
    if (byte == 0) return message;
  }
}

std::string MessageFileText(const MessageText& message, bool kludges) {
  std::string text;
  for (const std::string& line : message.lines) {
    if (!IsControlLine(line)) {
      text += line + "\r\n";
    } else if (kludges) {
      std::string copy = line;
      if (copy[0] == '\x01') copy[0] = '@';
      text += copy + "\r\n";
    }
  }
  return text;
}
