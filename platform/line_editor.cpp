// The line editor of the typed-line prompts: the keys that edit, and the
// few bytes that bring the screen up to date after each.
#include "platform/line_editor.h"

#include <cstdint>

#include "platform/key_decoding.h"
#include "platform/utf8_cp437.h"

namespace {

const unsigned char kCtrlA = 0x01, kCtrlB = 0x02, kCtrlC = 0x03, kCtrlE = 0x05, kCtrlF = 0x06;
const unsigned char kCtrlG = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kEnter = 0x0D;
const unsigned char kCtrlU = 0x15, kCtrlW = 0x17, kEsc = 0x1B, kDelete = 0x7F;
const char kBack = '\x08';

void Insert(LineEditor& editor, char byte) {
  if (editor.text.size() >= editor.limit) return;
  editor.text.insert(editor.cursor, 1, byte);
  ++editor.cursor;
}

// A byte from 80h on: with UTF-8 input, part of a character that becomes
// its CP 437 byte once whole ("?" when CP 437 has none, and for each byte
// that cannot be part of UTF-8).
void TakeHighByte(LineEditor& editor, unsigned char byte) {
  if (!editor.utf8_input) {
    Insert(editor, static_cast<char>(byte));
    return;
  }
  const bool continuation = (byte & 0xC0) == 0x80;
  if (!continuation) {
    if (!editor.pending.empty()) Insert(editor, '?');  // cut short by a new lead byte
    editor.pending.clear();
    if (byte < 0xC2 || byte > 0xF4) {
      Insert(editor, '?');
      return;
    }
    editor.pending.assign(1, static_cast<char>(byte));
    return;
  }
  if (editor.pending.empty()) {
    Insert(editor, '?');
    return;
  }
  editor.pending += static_cast<char>(byte);
  uint32_t code_point = 0;
  if (DecodeUtf8(editor.pending, 0, code_point) == editor.pending.size()) {
    Insert(editor, Cp437ForCodePoint(code_point));
    editor.pending.clear();
  } else if (editor.pending.size() >= 4) {
    Insert(editor, '?');
    editor.pending.clear();
  }
}

void DeleteWordBefore(LineEditor& editor) {
  size_t start = editor.cursor;
  while (start > 0 && editor.text[start - 1] == ' ') --start;
  while (start > 0 && editor.text[start - 1] != ' ') --start;
  editor.text.erase(start, editor.cursor - start);
  editor.cursor = start;
}

void TakeExtended(LineEditor& editor, unsigned char scan) {
  if (scan == kScanLeft && editor.cursor > 0) --editor.cursor;
  if (scan == kScanRight && editor.cursor < editor.text.size()) ++editor.cursor;
  if (scan == kScanHome) editor.cursor = 0;
  if (scan == kScanEnd) editor.cursor = editor.text.size();
  if (scan == kScanDel && editor.cursor < editor.text.size()) editor.text.erase(editor.cursor, 1);
}

// The part of the text in sight: all of it when it fits in `width`, else a
// window that holds the cursor.
void PlaceWindow(LineEditor& editor) {
  const size_t width = editor.width;
  if (width == 0 || editor.text.size() < width) {
    editor.shown_from = 0;
    return;
  }
  if (editor.cursor < editor.shown_from) editor.shown_from = editor.cursor;
  if (editor.cursor >= editor.shown_from + width) editor.shown_from = editor.cursor - width + 1;
  if (editor.shown_from + width > editor.text.size() + 1)
    editor.shown_from = editor.text.size() + 1 > width ? editor.text.size() + 1 - width : 0;
}

// The bytes that turn the screen's `from` into `to` (both seen from the
// line's start column) with the cursor going from `from_cursor` to
// `to_cursor`: back over the common part only as far as needed.
void Repaint(const std::string& from, size_t from_cursor, const std::string& to, size_t to_cursor,
             std::string& echo) {
  size_t same = 0;
  while (same < from.size() && same < to.size() && from[same] == to[same]) ++same;
  size_t column = from_cursor;
  if (same < column) {
    echo.append(column - same, kBack);
  } else {
    echo.append(to, column, same - column);
  }
  column = same;
  echo.append(to, same, std::string::npos);
  column = to.size();
  if (from.size() > to.size()) {
    echo.append(from.size() - to.size(), ' ');
    column = from.size();
  }
  echo.append(column - to_cursor, kBack);
}

void Show(LineEditor& editor, std::string& echo) {
  PlaceWindow(editor);
  const std::string now = editor.width == 0 ? editor.text
                                             : editor.text.substr(editor.shown_from, editor.width);
  const size_t now_cursor = editor.cursor - editor.shown_from;
  Repaint(editor.shown, editor.shown_cursor, now, now_cursor, echo);
  editor.shown = now;
  editor.shown_cursor = now_cursor;
}

// At the end of the line: the whole text from its start, as the terminal's
// own echo would have left it, then the line end.
void ShowWhole(LineEditor& editor, std::string& echo) {
  if (editor.shown_from == 0 && editor.shown == editor.text) {
    echo.append(editor.shown, editor.shown_cursor, std::string::npos);
  } else {
    echo.append(editor.shown_cursor, kBack);
    echo += editor.text;
    if (editor.shown.size() > editor.text.size())
      echo.append(editor.shown.size() - editor.text.size(), ' ');
  }
  echo += "\r\n";
}

}  // namespace

LineEditStep LineEditorKey(LineEditor& editor, unsigned char byte, bool extended,
                           unsigned char scan, std::string& echo) {
  if ((extended || byte < 0x80) && !editor.pending.empty()) {
    editor.pending.clear();
    Insert(editor, '?');  // an unfinished character ends where a key comes
  }
  if (extended) {
    TakeExtended(editor, scan);
  } else if (byte == kEnter || byte == kLineFeed) {
    ShowWhole(editor, echo);
    return LineEditStep::kEnded;
  } else if (byte == kEsc || byte == kCtrlC || byte == kCtrlG) {
    echo += "\r\n";
    return LineEditStep::kCancelled;
  } else if (byte >= 0x20 && byte < 0x7F) {
    Insert(editor, static_cast<char>(byte));
  } else if (byte >= 0x80) {
    TakeHighByte(editor, byte);
  } else if (byte == kBackspace || byte == kDelete) {
    if (editor.cursor > 0) editor.text.erase(--editor.cursor, 1);
  } else if (byte == kCtrlA) {
    editor.cursor = 0;
  } else if (byte == kCtrlE) {
    editor.cursor = editor.text.size();
  } else if (byte == kCtrlB) {
    if (editor.cursor > 0) --editor.cursor;
  } else if (byte == kCtrlF) {
    if (editor.cursor < editor.text.size()) ++editor.cursor;
  } else if (byte == kCtrlU) {
    editor.text.erase(0, editor.cursor);
    editor.cursor = 0;
  } else if (byte == kCtrlW) {
    DeleteWordBefore(editor);
  }
  Show(editor, echo);
  return LineEditStep::kGoesOn;
}
