// A message of the batch file as lines and thread links, read byte by byte
// through the batch file's window.
#include "reader/reading/message_text.h"

#include "common/kob_batch_header.h"
#include "reader/batch_file.h"

namespace {

// Limits what is kept of a line, not what is read: the loop in BuildMessageText runs on to the
// line's end.
constexpr size_t kMaxLine = 255;
const std::string kSeparator = kSeparatorLine;
const std::string kSeenBy = "SEEN-BY: ";

}  // namespace

bool IsControlLine(const std::string& line) {
  // A line shorter than the prefix compares as different, so empty and short lines need no check
  // of their own.
  return (!line.empty() && line[0] == '\x01') || line.compare(0, kSeenBy.size(), kSeenBy) == 0;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

void ReadMessageLinks(const MailIndexEntry& entry, int32_t& previous_link, int32_t& next_link) {
  previous_link = -1;
  next_link = -1;
  // The opening text has no header line to parse, so both links stay -1.
  if (entry.number == 0) return;
  BatchCursor at;
  at.offset = entry.offset;
  const ThreadNumbers thread = ParseThreadNumbers(LineAt(at, kMaxLine));
  // The flag decides, not the value, so that -1 stays the one sign of a missing link.
  if (thread.has_reply_to) previous_link = thread.reply_to;
  if (thread.has_next) next_link = thread.next;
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
    // In a line of 300 characters the last 45 and the line feed are dropped here, but the test
    // below looks at `byte` and still ends the line.
    if (line.size() < kMaxLine) line += static_cast<char>(byte);
    if (byte == '\n') {
      message.lines.push_back(WithoutLineEnd(line));
      line.clear();
      // Compared after the line end is taken off, and as a whole line, so the separator's text
      // inside a longer line does not end the message.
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
      // Only kludges change; a SEEN-BY line is written as it stands.
      if (copy[0] == '\x01') copy[0] = '@';
      text += copy + "\r\n";
    }
  }
  return text;
}
