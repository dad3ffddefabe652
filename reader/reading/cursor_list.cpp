// The cursor and page of a paged list, and the keys at its prompt.
#include "reader/reading/cursor_list.h"

#include <algorithm>

#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/key_decoding.h"
#include "reader/console.h"
#include "reader/reader_state.h"

namespace {

constexpr unsigned char kEnter = 0x0d, kBackspace = 0x08, kDelete = 0x7f;
constexpr size_t kMostDigits = 5;

// Moves the cursor by `rows` (negative: up) and the page with it.
void MoveBy(CursorList& list, long rows) {
  if (list.count == 0) return;
  const long last = static_cast<long>(list.count) - 1;
  const long to = std::clamp(static_cast<long>(list.cursor) + rows, 0L, last);
  list.cursor = static_cast<size_t>(to);
}

// A page on or back: the page moves by its length and the cursor with it;
// at the last or the first page the cursor goes to its last or first line.
void PageBy(CursorList& list, bool forward) {
  if (list.count == 0) return;
  const size_t rows = list.page_rows;
  if (forward && list.top + rows < list.count) {
    list.top += rows;
    list.cursor = std::min(list.cursor + rows, list.count - 1);
  } else if (forward) {
    list.cursor = list.count - 1;
  } else if (list.top > 0) {
    const size_t back = std::min(list.top, rows);
    list.top -= back;
    list.cursor -= std::min(list.cursor, back);
  } else {
    list.cursor = 0;
  }
}

}  // namespace

// A page of a message shows SCREEN + 1 lines and the prompt, and the
// terminal has SCREEN + 5 rows: a list takes what is left of SCREEN + 4.
size_t CursorListRows(size_t other_rows) {
  const size_t rows = size_t{g_settings.screen} + 4;
  return rows > other_rows ? rows - other_rows : 1;
}

void KeepCursorInSight(CursorList& list) {
  if (list.page_rows == 0) list.page_rows = 1;
  if (list.count == 0) {
    list.cursor = list.top = 0;
    return;
  }
  list.cursor = std::min(list.cursor, list.count - 1);
  if (list.top >= list.count) list.top = list.count - 1;
  if (list.cursor < list.top) list.top = list.cursor;
  if (list.cursor >= list.top + list.page_rows) list.top = list.cursor + 1 - list.page_rows;
}

CursorListKey ReadCursorListKey(CursorList& list, const std::string& commands) {
  std::string digits;
  for (;;) {
    const KeyPress key = ReadKeyPress();
    CursorListKey answer;
    if (key.extended) {
      if (!digits.empty()) continue;
      switch (key.scan) {
        case kScanUp: MoveBy(list, -1); break;
        case kScanDown: MoveBy(list, 1); break;
        case kScanPgUp: PageBy(list, false); break;
        case kScanPgDn: PageBy(list, true); break;
        case kScanHome: list.cursor = 0; break;
        case kScanEnd: list.cursor = list.count > 0 ? list.count - 1 : 0; break;
        default: continue;
      }
      KeepCursorInSight(list);
      return answer;
    }
    if (IsDigit(key.byte)) {
      if (digits.size() < kMostDigits) {
        digits += static_cast<char>(key.byte);
        WriteText(std::string(1, static_cast<char>(key.byte)));
      }
      continue;
    }
    if (key.byte == kBackspace || key.byte == kDelete) {
      if (!digits.empty()) {
        digits.pop_back();
        CursorBack();
        WriteText(" ");
        CursorBack();
      }
      continue;
    }
    if (key.byte == kEnter) {
      NewLine();
      if (digits.empty()) {
        answer.kind = CursorKey::kEnter;
      } else {
        answer.kind = CursorKey::kNumber;
        for (char d : digits) answer.number = answer.number * 10 + static_cast<unsigned long>(d - '0');
      }
      return answer;
    }
    if (!digits.empty()) continue;
    const unsigned char upper = UpperLetter(key.byte);
    if (upper == '+' || upper == '-') {
      PageBy(list, upper == '+');
      KeepCursorInSight(list);
      return answer;
    }
    if (upper != 0 && commands.find(static_cast<char>(upper)) != std::string::npos) {
      answer.kind = CursorKey::kCommand;
      answer.command = upper;
      return answer;
    }
  }
}
