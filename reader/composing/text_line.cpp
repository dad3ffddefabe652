// Reading the prepared message line by line, as the import sees it: tabs
// expanded, control characters (and without 8BIT the bytes 7Fh and up)
// dropped, 255 characters at most.
#include "reader/composing/prepared_import.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kLineMax = 255;
constexpr unsigned char kEndOfFileMark = 0x1A;

bool KeptCharacter(unsigned char c) {
  if (c == 0x01 || c == 0x02) return true;
  if (c >= 0x20 && c <= 0x7E) return true;
  return c >= 0x7F && g_settings.eight_bit;
}

void Append(std::string& line, char c) {
  if (line.size() < kLineMax) line += c;
}

// A tab reaches the next multiple of 8, as far as the line's limit allows.
void AppendTab(std::string& line) {
  Append(line, ' ');
  while (line.size() % 8 != 0 && line.size() < kLineMax) line += ' ';
}

// The 1Ah mark ends the file: every later read finds the end.
void SkipToEnd(DosFile& file) {
  uint64_t size = MustFileSize(file);
  MustSeek(file, size);
}

}  // namespace

bool ReadTextLine(DosFile& file, std::string& line) {
  line.clear();
  bool read_any = false;
  char buffer = 0;
  for (;;) {
    if (MustRead(file, &buffer, 1) == 0) return read_any;
    unsigned char c = static_cast<unsigned char>(buffer);
    if (c == kEndOfFileMark) {
      SkipToEnd(file);
      return read_any;
    }
    read_any = true;
    if (c == '\n') return true;
    if (c == '\t') {
      AppendTab(line);
    } else if (KeptCharacter(c)) {
      Append(line, static_cast<char>(c));
    }
  }
}
