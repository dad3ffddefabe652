// What the terminal is sent for the reader's byte stream: CP 437 glyphs as
// UTF-8, and only harmless escape sequences passed through.
#include <cstdint>
#include <string>

#include "platform/console_device.h"
#include "platform/utf8_cp437.h"

namespace {

const unsigned char kEsc = 0x1B;
// The longest parameter run of a colour or cursor sequence worth passing;
// anything longer is shown, not obeyed.
const size_t kMaxSequence = 18;
const char kEscapeMark[] = "\xE2\x86\x90";  // U+2190, the CP 437 glyph of ESC

bool PassesAsControl(unsigned char byte) {
  return byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A ||
         byte == 0x0C || byte == 0x0D;
}

// Printable ASCII and the passed control bytes are their own rendering.
bool SentAsItIs(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || PassesAsControl(byte);
}

void AppendGlyph(std::string& out, unsigned char byte) {
  if (PassesAsControl(byte)) {
    out += static_cast<char>(byte);
  } else {
    AppendUtf8(out, Cp437CodePoint(byte));
  }
}

bool IsParameterByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || byte == ';';
}

bool IsSafeFinal(unsigned char byte, bool colours_only) {
  return byte == 'm' || (!colours_only && (byte == 'J' || byte == 'H'));
}

// An escape sequence that is not passed: a mark for the ESC, and what
// followed it as plain text.
void AppendRefused(std::string& out, const std::string& sequence) {
  out += kEscapeMark;
  for (size_t i = 1; i < sequence.size(); ++i) {
    AppendGlyph(out, static_cast<unsigned char>(sequence[i]));
  }
}

// Feeds one byte to an unfinished sequence.  Returns true when the byte was
// taken; false when the sequence was refused and the byte must be rendered
// on its own.
bool ContinueSequence(std::string& out, std::string& state, unsigned char byte,
                      bool colours_only) {
  if (state.size() == 1) {
    if (byte == '[') {
      state += static_cast<char>(byte);
      return true;
    }
  } else if (IsParameterByte(byte) && state.size() < kMaxSequence) {
    state += static_cast<char>(byte);
    return true;
  } else if (IsSafeFinal(byte, colours_only)) {
    out += state;
    out += static_cast<char>(byte);
    state.clear();
    return true;
  }
  AppendRefused(out, state);
  state.clear();
  return false;
}

}  // namespace

std::string RenderForTerminal(const std::string& bytes, std::string& state, bool colours_only) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (state.empty() && SentAsItIs(byte)) {
      // A run of plain text goes out in one piece.
      size_t run = i + 1;
      while (run < size && SentAsItIs(static_cast<unsigned char>(bytes[run]))) ++run;
      out.append(bytes, i, run - i);
      i = run;
      continue;
    }
    ++i;
    if (!state.empty() && ContinueSequence(out, state, byte, colours_only)) continue;
    if (byte == kEsc) {
      state.assign(1, static_cast<char>(kEsc));
    } else {
      AppendGlyph(out, byte);
    }
  }
  return out;
}

std::string RenderUnfinishedSequence(std::string& state) {
  std::string out;
  if (!state.empty()) AppendRefused(out, state);
  state.clear();
  return out;
}

