// QWK text blocks turned into batch-file lines: each line measured in the
// columns it takes on the screen and broken only where it must be.
#include "converter/body_lines.h"

#include <cstring>

#include "common/qwk_format.h"

namespace {

bool IsPadding(char byte) { return byte == ' ' || byte == '\0'; }

void EndLine(std::string& out) { out += "\r\n"; }

// A plain line wider than the screen: a line full at 79 characters that
// another character follows is broken after its last blank among
// characters 2 to 79, the characters after that blank beginning the next
// line, or hard at 79 when it has none.
void AppendWrappedPlainLine(const char* line, size_t length, std::string& out) {
  size_t start = 0;
  while (length - start > kBodyLineWidth) {
    size_t taken = kBodyLineWidth;
    for (size_t b = kBodyLineWidth - 1; b >= 1; --b) {
      if (line[start + b] == ' ') {
        taken = b + 1;
        break;
      }
    }
    out.append(line + start, taken);
    EndLine(out);
    start += taken;
  }
  out.append(line + start, length - start);
}

// A line with escape sequences, broken where the terminal wraps it: before
// the character that wraps, or, when only colours came after the character
// that filled the row, before them, so that they go on with the text they
// colour.
void AppendArtLine(ArtLines& art, const char* line, size_t length, std::string& out) {
  ScreenColumn& screen = art.screen;
  screen.column = 0;
  screen.pending = false;
  size_t piece = 0;                   // where the line being written began
  size_t since_full = std::string::npos;  // after the character that filled the row
  for (size_t k = 0; k < length;) {
    size_t step_length = 1;
    const ColumnStep step = StepColumn(screen, line + k, length - k, step_length);
    if (step == ColumnStep::kWrapped) {
      const size_t cut = since_full != std::string::npos ? since_full : k;
      out.append(line + piece, cut - piece);
      EndLine(out);
      piece = cut;
      since_full = std::string::npos;
    }
    if (step == ColumnStep::kActed || !screen.pending) since_full = std::string::npos;
    if ((step == ColumnStep::kPrinted || step == ColumnStep::kWrapped) && screen.pending)
      since_full = k + step_length;
    k += step_length;
  }
  out.append(line + piece, length - piece);
}

}  // namespace

void AppendBodyLine(ArtLines& art, const char* line, size_t length, std::string& out) {
  if (std::memchr(line, kEscape, length) != nullptr) {
    AppendArtLine(art, line, length, out);
  } else if (length <= static_cast<size_t>(kArtColumns)) {
    out.append(line, length);
  } else {
    AppendWrappedPlainLine(line, length, out);
  }
  EndLine(out);
}

void AppendBodyLines(const char* text, size_t size, std::string& out) {
  size_t end = size;
  while (end > 0 && IsPadding(text[end - 1])) --end;
  ArtLines art;
  for (size_t k = 0; k < end;) {
    const void* mark = std::memchr(text + k, kQwkLineEnd, end - k);
    const size_t line_end = mark ? static_cast<size_t>(static_cast<const char*>(mark) - text) : end;
    AppendBodyLine(art, text + k, line_end - k, out);
    k = line_end + 1;
  }
}
