// Escape sequences of message text measured: their length, and the cursor
// column they leave on a terminal that wraps as libvterm does.
#include "common/escape_sequence.h"

#include <algorithm>

namespace {

bool IsParameterByte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// ESC "]", "P", "_", "^" and "X" open a string that BEL (for "]") or
// ESC "\" closes.
bool OpensString(unsigned char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }

size_t StringLength(const char* text, size_t size) {
  for (size_t k = 2; k < size; ++k) {
    if (text[k] == '\x07' && text[1] == ']') return k + 1;
    if (text[k] == kEscape && k + 1 < size && text[k + 1] == '\\') return k + 2;
  }
  return size;
}

size_t ControlSequenceLength(const char* text, size_t size) {
  size_t k = 2;
  while (k < size && IsParameterByte(static_cast<unsigned char>(text[k]))) ++k;
  while (k < size && IsIntermediateByte(static_cast<unsigned char>(text[k]))) ++k;
  if (k < size && IsFinalByte(static_cast<unsigned char>(text[k]))) return k + 1;
  return k;
}

// The parameters of ESC "[" ... final: a private-mode leader ("?" and the
// like), the first two numbers (-1 when not given) and the final byte.
struct ControlSequence {
  char leader = 0;
  int first = -1;
  int second = -1;
  bool only = true;  // nothing but the final byte after ESC "["
  char final = 0;
};

ControlSequence ReadControlSequence(const char* text, size_t length) {
  ControlSequence sequence;
  sequence.final = text[length - 1];
  size_t k = 2;
  if (k < length - 1 && text[k] >= 0x3C && text[k] <= 0x3F) sequence.leader = text[k++];
  int* number = &sequence.first;
  for (; k < length - 1; ++k) {
    sequence.only = false;
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      if (*number < 0) *number = 0;
      *number = std::min(*number * 10 + (c - '0'), 100000);
    } else if (c == ';' && number == &sequence.first) {
      number = &sequence.second;
    } else if (c == ';') {
      break;
    }
  }
  return sequence;
}

// A count parameter: 1 when absent or 0.
int Count(int parameter) { return parameter <= 0 ? 1 : parameter; }

// Moves the cursor to `column` (of the same row or another): a wrap that
// was pending is cancelled only when the cursor really moves, as after a
// control byte, a tab or a restored position.
ColumnStep MoveTo(ScreenColumn& screen, int column) {
  column = std::clamp(column, 0, screen.width - 1);
  if (column != screen.column) screen.pending = false;
  screen.column = column;
  return ColumnStep::kActed;
}

// A cursor-movement sequence: it cancels a pending wrap even where the
// cursor stays.
ColumnStep Place(ScreenColumn& screen, int column) {
  screen.pending = false;
  screen.column = std::clamp(column, 0, screen.width - 1);
  return ColumnStep::kActed;
}

// Forward (`direction` 1) or back (-1) to the next tab stop, every eighth
// column, `count` times, never past the row's ends.
ColumnStep Tab(ScreenColumn& screen, int count, int direction) {
  int column = screen.column;
  while (count > 0) {
    if (direction > 0 && column >= screen.width - 1) break;
    if (direction < 0 && column < 1) break;
    column += direction;
    if (column % 8 == 0) --count;
  }
  return MoveTo(screen, column);
}

ColumnStep ApplyControlSequence(ScreenColumn& screen, const ControlSequence& s) {
  if (s.leader == '?') {
    if (s.first == 7 && s.final == 'h') screen.autowrap = true;
    if (s.first == 7 && s.final == 'l') screen.autowrap = false;
    return ColumnStep::kActed;
  }
  if (s.leader != 0) return ColumnStep::kActed;
  switch (s.final) {
    case 'A': case 'B': case 'd': case 'e': case 'k': return Place(screen, screen.column);
    case 'C': case 'a': return Place(screen, screen.column + Count(s.first));
    case 'D': case 'j': return Place(screen, screen.column - Count(s.first));
    case 'E': case 'F': return Place(screen, 0);
    case 'G': case '`': return Place(screen, Count(s.first) - 1);
    case 'H': case 'f': return Place(screen, Count(s.second) - 1);
    case 'I': return Tab(screen, Count(s.first), 1);
    case 'Z': return Tab(screen, Count(s.first), -1);
    case 'r': return MoveTo(screen, 0);  // a scroll region homes the cursor
    // ESC "[s" and ESC "[u" as ANSI.SYS has them: save and restore.
    case 's':
      if (!s.only) return ColumnStep::kActed;
      screen.saved = screen.column;
      return ColumnStep::kActed;
    case 'u':
      if (!s.only) return ColumnStep::kActed;
      return MoveTo(screen, screen.saved);
    case 'm': return ColumnStep::kLook;
    default: return ColumnStep::kActed;  // erases, inserts, deletes, scrolls
  }
}

ColumnStep ApplyEscape(ScreenColumn& screen, const char* text, size_t length) {
  if (length < 2) return ColumnStep::kLook;
  if (text[1] == '[') {
    if (!IsFinalByte(static_cast<unsigned char>(text[length - 1]))) return ColumnStep::kLook;
    return ApplyControlSequence(screen, ReadControlSequence(text, length));
  }
  if (OpensString(static_cast<unsigned char>(text[1]))) return ColumnStep::kLook;
  if (length != 2) return ColumnStep::kActed;
  switch (text[1]) {
    case '7': screen.saved = screen.column; return ColumnStep::kActed;
    case '8': return MoveTo(screen, screen.saved);
    case 'D': case 'M': return Place(screen, screen.column);  // a row down or up
    case 'E': return Place(screen, 0);
    case 'c': screen = ScreenColumn{screen.width}; return ColumnStep::kActed;  // a reset
    default: return ColumnStep::kActed;
  }
}

ColumnStep Print(ScreenColumn& screen) {
  ColumnStep step = ColumnStep::kPrinted;
  if (screen.pending) {
    screen.column = 0;
    screen.pending = false;
    step = ColumnStep::kWrapped;
  }
  if (screen.column + 1 >= screen.width) {
    screen.pending = screen.autowrap;
  } else {
    ++screen.column;
  }
  return step;
}

}  // namespace

size_t EscapeSequenceLength(const char* text, size_t size) {
  if (size < 2) return size;
  const unsigned char kind = static_cast<unsigned char>(text[1]);
  if (kind == '[') return ControlSequenceLength(text, size);
  if (OpensString(kind)) return StringLength(text, size);
  size_t k = 1;
  while (k < size && IsIntermediateByte(static_cast<unsigned char>(text[k]))) ++k;
  if (k < size && text[k] >= 0x30 && text[k] <= 0x7E) return k + 1;
  return k;
}

ColumnStep StepColumn(ScreenColumn& screen, const char* text, size_t size, size_t& length) {
  length = 1;
  switch (text[0]) {
    case kEscape:
      length = EscapeSequenceLength(text, size);
      return ApplyEscape(screen, text, length);
    case '\r': return MoveTo(screen, 0);
    case '\n': return Place(screen, 0);  // drawn as CR LF
    case '\b': return MoveTo(screen, screen.column - 1);
    case '\t': return Tab(screen, 1, 1);
    case '\x07': case '\x0c': return ColumnStep::kLook;  // not drawn
    default: return Print(screen);
  }
}
