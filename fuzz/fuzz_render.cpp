// The console's renderer over arbitrary bytes, in each of its modes: what
// reaches the terminal holds no escape sequence but the passed ones (and
// none at all for the converter), no control byte that moves the cursor in
// packet text but a CR LF line end (none at all in a converter's line), and
// is the same whether the bytes come in one write or in pieces.
//
// Options: the mode (one byte: 0 the reader's, 1 packet text, 2 the
// converter's); then the bytes, cut into pieces at @@PART@@.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/console_device.h"
#include "platform/console_render.h"

namespace {

bool IsParameter(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// Every ESC in `out` starts a passed sequence: ESC "[" digits/";" and a
// final `mode` lets through.
void CheckSequences(const std::string& out, RenderMode mode) {
  for (size_t at = out.find('\x1b'); at != std::string::npos; at = out.find('\x1b', at + 1)) {
    FuzzCheck(mode != RenderMode::kConverter, "the converter passes no sequence");
    FuzzCheck(at + 1 < out.size() && out[at + 1] == '[', "a passed sequence is ESC [");
    size_t end = at + 2;
    while (end < out.size() && IsParameter(out[end])) ++end;
    FuzzCheck(end < out.size(), "a passed sequence is whole");
    const char final_byte = out[end];
    const bool allowed = final_byte == 'm' || (mode == RenderMode::kReader && (final_byte == 'J' || final_byte == 'H'));
    FuzzCheck(allowed, "only colours (and the reader's clear and home) pass");
  }
}

// Packet text moves the cursor only with a CR LF line end; the
// converter's lines never (the console ends them).
void CheckControls(const std::string& out, RenderMode mode) {
  if (mode == RenderMode::kReader) return;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == '\r') {
      FuzzCheck(mode == RenderMode::kPacketText, "no CR in a converter's line");
      FuzzCheck(i + 1 < out.size() && out[i + 1] == '\n', "a CR only in a line end");
    } else if (c == '\n') {
      FuzzCheck(mode == RenderMode::kPacketText, "no LF in a converter's line");
      FuzzCheck(i > 0 && out[i - 1] == '\r', "an LF only in a line end");
    } else if (c != 0x1b) {
      FuzzCheck(c >= 0x20 && c != 0x7f, "no other control byte");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const RenderMode mode = static_cast<RenderMode>(input.Byte() % 3);
  const std::vector<std::string> pieces = input.Parts(16);
  std::string whole_bytes;
  for (const std::string& piece : pieces) whole_bytes += piece;

  RenderState whole;
  std::string at_once = RenderForTerminal(whole_bytes, whole, mode);
  at_once += RenderUnfinishedSequence(whole);
  RenderState split;
  std::string in_pieces;
  for (const std::string& piece : pieces) in_pieces += RenderForTerminal(piece, split, mode);
  in_pieces += RenderUnfinishedSequence(split);

  FuzzCheck(at_once == in_pieces, "pieces render as the whole");
  CheckSequences(at_once, mode);
  CheckControls(at_once, mode);
  FuzzCheck(whole.column >= 0, "the column is never negative");
  return 0;
}
