#include "converter/body_lines.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsPadding(char byte) { return byte == ' ' || byte == '\0'; }

void EndLine(BodyLines& body, std::string& out) {
  out += "\r\n";
  body.length = 0;
}

}  // namespace

void AddBodyBlock(BodyLines& body, const std::string& block, bool last_block, std::string& out) {
  AddBodyBytes(body, block.data(), block.size(), last_block, out);
}

// Works through runs of text between E3h bytes, so a line is copied in one
// piece rather than byte by byte, straight into room made in `out` first.
// n bytes give at most 2n + 2: a line end for every E3h, one for every 79
// other bytes, and one more for a full line carried over from before.
void AddBodyBytes(BodyLines& body, const char* bytes, size_t size, bool last_block, std::string& out) {
  size_t end = size;
  if (last_block) {
    while (end > 0 && IsPadding(bytes[end - 1])) --end;
  }
  const size_t start = out.size();
  out.resize(start + 2 * end + 2);
  char* to = &out[start];
  size_t length = body.length;
  size_t k = 0;
  while (k < end) {
    const void* mark = std::memchr(bytes + k, kQwkLineEnd, end - k);
    const size_t text_end = mark ? static_cast<size_t>(static_cast<const char*>(mark) - bytes) : end;
    while (k < text_end) {
      // A byte that finds the line full first ends it.
      if (length >= kBodyLineWidth) {
        *to++ = '\r';
        *to++ = '\n';
        length = 0;
      }
      const size_t take = std::min(text_end - k, kBodyLineWidth - length);
      std::memcpy(to, bytes + k, take);
      to += take;
      length += take;
      k += take;
    }
    if (mark) {
      *to++ = '\r';
      *to++ = '\n';
      length = 0;
      ++k;
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  body.length = length;
}

void FinishBody(BodyLines& body, std::string& out) {
  const size_t line_start = out.size() - body.length;
  size_t line_end = out.size();
  while (line_end > line_start && IsPadding(out[line_end - 1])) --line_end;
  out.resize(line_end);
  if (line_end > line_start) EndLine(body, out);
  body.length = 0;
}
