#include "converter/body_lines.h"

namespace {

bool IsPadding(char byte) { return byte == ' ' || byte == '\0'; }

void EndLine(BodyLines& body, std::string& out) {
  out += body.line;
  out += "\r\n";
  body.line.clear();
}

}  // namespace

void AddBodyBlock(BodyLines& body, const std::string& block, bool last_block, std::string& out) {
  size_t end = block.size();
  if (last_block) {
    while (end > 0 && IsPadding(block[end - 1])) --end;
  }
  for (size_t k = 0; k < end; ++k) {
    const char byte = block[k];
    if (static_cast<unsigned char>(byte) == kQwkLineEnd) {
      EndLine(body, out);
      continue;
    }
    if (body.line.size() >= kBodyLineWidth) EndLine(body, out);
    body.line.push_back(byte);
  }
}

void FinishBody(BodyLines& body, std::string& out) {
  while (!body.line.empty() && IsPadding(body.line.back())) body.line.pop_back();
  if (!body.line.empty()) EndLine(body, out);
  body.line.clear();
}
