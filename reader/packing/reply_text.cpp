// A buffered line reader for reply text files.
#include "reader/packing/reply_text.h"

#include "platform/program_exit.h"

#include <algorithm>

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
  const int error = DosOpenRead(path, text.file);
  if (error == 0) return true;
  // A text deleted by hand is passed over.  One that is there but will not
  // open ends the run: packing would drop the reply with the store, an
  // edit or forward would go on without its text.
  if (DosFileExists(path)) RunTimeError(error);
  return false;
}

// The bytes up to the line end are taken from the buffer in runs.
bool ReadReplyLine(ReplyText& text, std::string& line, size_t max_length) {
  line.clear();
  bool any = false;
  char byte = 0;
  while (NextByte(text, byte)) {
    any = true;
    if (byte == '\n') break;
    // One byte beyond the limit is held for a moment: it may be the CR of
    // the line end.
    if (line.size() <= max_length) line.push_back(byte);
    // The rest of the run before a line end or 1Ah, from the buffer.
    const char* from = text.buffer.data() + text.next;
    const char* end = text.buffer.data() + text.buffer.size();
    const char* stop = from;
    while (stop < end && *stop != '\n' && *stop != '\x1a') ++stop;
    const size_t room = line.size() <= max_length ? max_length + 1 - line.size() : 0;
    line.append(from, std::min(room, static_cast<size_t>(stop - from)));
    text.next += static_cast<size_t>(stop - from);
  }
  FinishLine(line, max_length);
  return any;
}

void CloseReplyText(ReplyText& text) {
  if (text.file.IsOpen()) DosClose(text.file);
}
