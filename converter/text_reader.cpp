// A buffered line reader over a file or over bytes in memory.
#include "converter/text_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// The next byte of the text; false at its end.
bool NextByte(TextReader& reader, char& byte) {
  if (reader.ended) return false;
  if (reader.position == reader.filled) {
    if (reader.bytes != nullptr) {
      reader.filled = std::min(sizeof reader.buffer, reader.bytes->size() - reader.taken);
      std::memcpy(reader.buffer, reader.bytes->data() + reader.taken, reader.filled);
      reader.taken += reader.filled;
    } else {
      reader.filled = MustRead(reader.file, reader.buffer, sizeof reader.buffer);
    }
    reader.position = 0;
    if (reader.filled == 0) {
      reader.ended = true;
      return false;
    }
  }
  byte = reader.buffer[reader.position++];
  if (byte == '\x1a') {
    reader.ended = true;
    return false;
  }
  return true;
}

}  // namespace

int OpenTextReader(const std::string& path, TextReader& reader) {
  reader.position = reader.filled = 0;
  reader.ended = false;
  reader.bytes = nullptr;
  return DosOpenRead(path, reader.file);
}

void OpenTextReaderOnBytes(const std::string& bytes, TextReader& reader) {
  reader.position = reader.filled = 0;
  reader.ended = false;
  reader.bytes = &bytes;
  reader.taken = 0;
}

bool ReadTextLine(TextReader& reader, std::string& line, size_t keep) {
  line.clear();
  char byte = 0;
  if (!NextByte(reader, byte)) return false;
  // One byte more than kept is held, so that a CR ending a kept line can
  // still be told from a kept character.
  size_t length = 0;
  bool ends_with_cr = false;
  while (byte != '\n') {
    if (line.size() <= keep) line.push_back(byte);
    ++length;
    ends_with_cr = (byte == '\r');
    if (!NextByte(reader, byte)) break;
  }
  if (byte == '\n' && ends_with_cr && line.size() == length) line.pop_back();
  if (line.size() > keep) line.resize(keep);
  return true;
}

void CloseTextReader(TextReader& reader) {
  if (reader.file.IsOpen()) DosClose(reader.file);
  reader.ended = true;
}
