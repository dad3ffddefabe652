// Reading the prepared message line by line, as the import sees it: the
// editor's UTF-8 turned into CP 437 when the locale is UTF-8, tabs
// expanded, control characters (and without 8BIT the bytes 7Fh and up)
// dropped, 255 characters at most.
#include "reader/composing/text_line.h"

#include "common/dos_text_reader.h"
#include "platform/locale_charset.h"
#include "platform/utf8_cp437.h"

namespace {

constexpr size_t kLineMax = 255;
// Bytes of one line read before its conversion; beyond them the line is
// well past its 255 characters.
constexpr size_t kRawLineMax = 8 * kLineMax;

bool KeptCharacter(unsigned char c, bool eight_bit) {
  if (c == 0x01 || c == 0x02) return true;
  if (c >= 0x20 && c <= 0x7E) return true;
  return c >= 0x7F && eight_bit;
}

void Append(std::string& line, char c) {
  if (line.size() < kLineMax) line += c;
}

// A tab reaches the next multiple of 8, as far as the line's limit allows.
void AppendTab(std::string& line) {
  Append(line, ' ');
  while (line.size() % 8 != 0 && line.size() < kLineMax) line += ' ';
}

// The bytes of one line up to its LF (not included), read from where the
// file stands; false at the end of the file with nothing read.  A 1Ah
// leaves the file at its end, so every later read finds the end.
bool ReadRawLine(DosFile& file, std::string& raw) {
  DosTextReader reader;
  OpenDosTextOnFile(file, reader);
  return ReadDosTextLine(reader, raw, kRawLineMax);
}

}  // namespace

bool ReadTextLine(DosFile& file, std::string& line, bool eight_bit, TextLineLosses& losses) {
  line.clear();
  std::string raw;
  if (!ReadRawLine(file, raw)) return false;
  // The terminal's character set, except that text written in UTF-8 is
  // read as UTF-8 whatever the locale says.
  const bool utf8 = TerminalIsUtf8() || IsMultiByteUtf8(raw);
  raw = EditorUtf8ToCp437(utf8 ? raw : TerminalToUtf8(raw), losses.changed);
  for (char byte : raw) {
    unsigned char c = static_cast<unsigned char>(byte);
    if (c == '\t') {
      AppendTab(line);
    } else if (KeptCharacter(c, eight_bit)) {
      Append(line, static_cast<char>(c));
    } else if (c >= 0x80 && line.size() < kLineMax) {
      ++losses.dropped;  // an 8-bit character 8BIT would have kept
    }
  }
  return true;
}
