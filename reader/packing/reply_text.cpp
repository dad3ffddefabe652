#include "reader/packing/reply_text.h"

namespace {

constexpr size_t kReadChunk = 4096;

// Next byte of the text; false at its end.
bool NextByte(ReplyText& text, char& byte) {
  if (text.ended) return false;
  if (text.next >= text.buffer.size()) {
    text.buffer.resize(kReadChunk);
    size_t got = MustRead(text.file, &text.buffer[0], kReadChunk);
    text.buffer.resize(got);
    text.next = 0;
    if (got == 0) {
      text.ended = true;
      return false;
    }
  }
  byte = text.buffer[text.next++];
  if (byte == '\x1a') {
    text.ended = true;
    return false;
  }
  return true;
}

// Drops the CR of a CR LF line end and applies the length limit.
void FinishLine(std::string& line, size_t max_length) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > max_length) line.resize(max_length);
}

}  // namespace

std::string ReplyTextPath(const std::string& stem) { return stem + ".VMB"; }

bool OpenReplyText(const std::string& path, ReplyText& text) {
  text = ReplyText();
  return DosOpenRead(path, text.file) == 0;
}

bool ReadReplyLine(ReplyText& text, std::string& line, size_t max_length) {
  line.clear();
  char byte = 0;
  bool any = false;
  while (NextByte(text, byte)) {
    any = true;
    if (byte == '\n') break;
    // One byte beyond the limit is held for a moment: it may be the CR of
    // the line end.
    if (line.size() <= max_length) line.push_back(byte);
  }
  FinishLine(line, max_length);
  return any;
}

void CloseReplyText(ReplyText& text) {
  if (text.file.IsOpen()) DosClose(text.file);
}
