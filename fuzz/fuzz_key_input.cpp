// The terminal's bytes through the key decoder and the line editor: the
// input is split into arrivals (each followed by a pause or not), decoded as
// the console device decodes them, and the keys typed into a line editor.
// Checked: a pending sequence stays short and a pause ends it, every 0 is
// followed by a scan code, the line holds no control byte and keeps its
// limit, and the editor's echo, played on one row, shows the line with its
// cursor.
//
// Options: the line's limit (one byte), its width (one byte, 0: none); then
// the arrivals, separated by @@PART@@ (a part beginning with FFh is followed
// by a pause).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/key_decoding.h"
#include "platform/line_editor.h"

namespace {

// Decodes the arrivals in turn, a pause (nothing more in time) where marked.
std::string DecodeArrivals(const std::vector<std::string>& parts) {
  std::string pending, keys;
  for (const std::string& part : parts) {
    const bool pause = !part.empty() && static_cast<unsigned char>(part[0]) == 0xFF;
    pending += pause ? part.substr(1) : part;
    bool unfinished = DecodeTerminalKeys(pending, keys, false);
    FuzzCheck(pending.size() <= 40, "a pending sequence stays short");
    if (unfinished && pause) DecodeTerminalKeys(pending, keys, true);
  }
  DecodeTerminalKeys(pending, keys, true);
  FuzzCheck(pending.empty(), "a pause ends every sequence");
  return keys;
}

// Plays the editor's echo on one row: characters overwrite, BS goes left.
struct Row {
  std::string cells;
  size_t cursor = 0;
  void Play(const std::string& echo) {
    for (size_t i = 0; i < echo.size(); ++i) {
      const char c = echo[i];
      if (c == '\r' && i + 1 < echo.size() && echo[i + 1] == '\n') return;
      FuzzCheck(c != '\r' && c != '\n', "no lone CR or LF in the echo");
      if (c == '\x08') {
        FuzzCheck(cursor > 0, "no backspace before the line's start");
        --cursor;
        continue;
      }
      FuzzCheck(static_cast<unsigned char>(c) >= 0x20, "no control byte in the echo");
      if (cursor >= cells.size()) cells.resize(cursor + 1, ' ');
      cells[cursor++] = c;
    }
  }
};

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t limit = input.Byte();
  const size_t width = input.Byte() % 100;
  std::vector<std::string> parts = input.Parts(64);
  const std::string keys = DecodeArrivals(parts);

  LineEditor editor;
  editor.limit = limit;
  editor.width = width;
  Row row;
  for (size_t i = 0; i < keys.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(keys[i]);
    const bool extended = byte == 0;
    FuzzCheck(!extended || i + 1 < keys.size(), "a scan code follows every 0");
    const unsigned char scan = extended ? static_cast<unsigned char>(keys[++i]) : 0;
    std::string echo;
    const LineEditStep step = LineEditorKey(editor, byte, extended, scan, echo);
    row.Play(echo);
    FuzzCheck(editor.text.size() <= limit, "the line keeps its limit");
    FuzzCheck(editor.cursor <= editor.text.size(), "the cursor stays in the line");
    for (char c : editor.text)
      FuzzCheck(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control byte in the line");
    if (step != LineEditStep::kGoesOn) break;
    const std::string in_sight = width == 0 ? editor.text : editor.text.substr(editor.shown_from, width);
    FuzzCheck(WithoutTrailingBlanks(row.cells) == WithoutTrailingBlanks(in_sight), "the row shows the line");
    FuzzCheck(row.cursor == editor.cursor - editor.shown_from, "the row's cursor is the line's");
    if (width != 0) FuzzCheck(row.cursor < width, "the cursor stays within the width");
  }
  return 0;
}
