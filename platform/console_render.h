// What the console device sends the terminal for the reader's byte stream.
#pragma once

#include <string>

// Whose bytes are rendered, which decides what may reach the terminal.
enum class RenderMode {
  // The reader's own output: ESC "[" digits/";" then "m", "J" or "H"
  // passes, and so do BEL, BS, TAB, LF, FF and CR.
  kReader,
  // Text from a packet (messages, header fields, names): only plain
  // colours (ESC "[" digits/";" "m") pass; CR LF is a line end, TAB goes
  // to the next multiple of 8 columns, and every other control byte (BS,
  // a lone CR or LF, FF, VT, BEL) shows as its CP 437 glyph.
  kPacketText,
  // The converter's lines: as packet text, but no escape sequence passes
  // at all (nothing resets a colour after them) and no byte ends a line,
  // CR LF included: the converter's console adds each line's end itself,
  // so a field's bytes cannot break its line.
  kConverter,
};
// What one call leaves for the next: an unfinished escape sequence, and
// the column the output has reached (for TAB and the typed lines).
struct RenderState {
  std::string sequence;
  int column = 0;
  // Packet text that ended in CR: a line end if LF comes next, else the
  // CR's glyph.
  bool held_cr = false;
};
// Turns a byte stream into what the terminal is sent: CP 437 bytes as
// UTF-8, control bytes and escape sequences as `mode` says; a sequence
// that does not pass is shown as a visible mark and the bytes after ESC.
std::string RenderForTerminal(const std::string& bytes, RenderState& state,
                              RenderMode mode = RenderMode::kReader);

// The marks for an escape sequence still unfinished at the end of output
// (so a lone ESC written last is shown, not kept back); clears `state`.
std::string RenderUnfinishedSequence(RenderState& state);
