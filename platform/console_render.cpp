// What the terminal is sent for the reader's byte stream: CP 437 glyphs as
// UTF-8, and only harmless escape sequences passed through.
#include "platform/console_render.h"

#include <cstdint>
#include <string>

#include "platform/utf8_cp437.h"

namespace {

const unsigned char kEsc = 0x1B;
// The longest parameter run of a colour or cursor sequence worth passing;
// anything longer is shown, not obeyed.
const size_t kMaxSequence = 18;
const char kEscapeMark[] = "\xE2\x86\x90";  // U+2190, the CP 437 glyph of ESC
const int kTabWidth = 8;

// The control bytes the reader's own output sends as they are.
bool PassesAsControl(unsigned char byte) {
  return byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A ||
         byte == 0x0C || byte == 0x0D;
}

bool IsPrintable(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

void AppendGlyph(std::string& out, RenderState& state, unsigned char byte) {
  if (IsPrintable(byte)) {
    out += static_cast<char>(byte);
  } else {
    AppendUtf8(out, Cp437CodePoint(byte));
  }
  ++state.column;
}

// A control byte of the reader's own output, and where it leaves the
// cursor.
void AppendControl(std::string& out, RenderState& state, unsigned char byte) {
  out += static_cast<char>(byte);
  if (byte == '\r' || byte == '\n' || byte == 0x0C) state.column = 0;
  if (byte == 0x08 && state.column > 0) --state.column;
  if (byte == '\t') state.column = (state.column / kTabWidth + 1) * kTabWidth;
}

void AppendTab(std::string& out, RenderState& state) {
  const int next = (state.column / kTabWidth + 1) * kTabWidth;
  out.append(static_cast<size_t>(next - state.column), ' ');
  state.column = next;
}

bool IsParameterByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || byte == ';';
}

bool IsSafeFinal(unsigned char byte, RenderMode mode) {
  if (mode == RenderMode::kConverter) return false;
  return byte == 'm' || (mode == RenderMode::kReader && (byte == 'J' || byte == 'H'));
}

// An escape sequence that is not passed: a mark for the ESC, and what
// followed it as plain text.
void AppendRefused(std::string& out, RenderState& state) {
  out += kEscapeMark;
  ++state.column;
  for (size_t i = 1; i < state.sequence.size(); ++i)
    AppendGlyph(out, state, static_cast<unsigned char>(state.sequence[i]));
  state.sequence.clear();
}

// Feeds one byte to an unfinished sequence.  Returns true when the byte was
// taken; false when the sequence was refused and the byte must be rendered
// on its own.
bool ContinueSequence(std::string& out, RenderState& state, unsigned char byte, RenderMode mode) {
  std::string& sequence = state.sequence;
  if (sequence.size() == 1) {
    if (byte == '[') {
      sequence += static_cast<char>(byte);
      return true;
    }
  } else if (IsParameterByte(byte) && sequence.size() < kMaxSequence) {
    sequence += static_cast<char>(byte);
    return true;
  } else if (IsSafeFinal(byte, mode)) {
    out += sequence;
    out += static_cast<char>(byte);
    if (byte == 'H') state.column = 0;  // the reader places the cursor only at 1;1
    sequence.clear();
    return true;
  }
  AppendRefused(out, state);
  return false;
}

// A byte outside a sequence, other than the CR of a CR LF line end.
void RenderByte(std::string& out, RenderState& state, unsigned char byte, RenderMode mode) {
  if (byte == kEsc) {
    state.sequence.assign(1, static_cast<char>(kEsc));
    return;
  }
  if (mode == RenderMode::kReader) {
    if (PassesAsControl(byte)) {
      AppendControl(out, state, byte);
    } else {
      AppendGlyph(out, state, byte);
    }
    return;
  }
  if (byte == '\t') {
    AppendTab(out, state);
  } else {
    AppendGlyph(out, state, byte);
  }
}

}  // namespace

std::string RenderForTerminal(const std::string& bytes, RenderState& state, RenderMode mode) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const size_t size = bytes.size();
  size_t i = 0;
  if (state.held_cr && size > 0) {
    state.held_cr = false;
    if (mode == RenderMode::kPacketText && bytes[0] == '\n') {
      out += "\r\n";
      state.column = 0;
      i = 1;
    } else {
      AppendGlyph(out, state, '\r');
    }
  }
  while (i < size) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (state.sequence.empty() && IsPrintable(byte)) {
      // A run of plain text goes out in one piece.
      size_t run = i + 1;
      while (run < size && IsPrintable(static_cast<unsigned char>(bytes[run]))) ++run;
      out.append(bytes, i, run - i);
      state.column += static_cast<int>(run - i);
      i = run;
      continue;
    }
    ++i;
    if (!state.sequence.empty() && ContinueSequence(out, state, byte, mode)) continue;
    if (mode == RenderMode::kPacketText && byte == '\r') {
      if (i == size) {
        state.held_cr = true;  // the next write decides
        continue;
      }
      if (bytes[i] == '\n') {
        out += "\r\n";  // a line end
        state.column = 0;
        ++i;
        continue;
      }
    }
    RenderByte(out, state, byte, mode);
  }
  return out;
}

std::string RenderUnfinishedSequence(RenderState& state) {
  std::string out;
  if (state.held_cr) AppendGlyph(out, state, '\r');
  state.held_cr = false;
  if (!state.sequence.empty()) AppendRefused(out, state);
  return out;
}
