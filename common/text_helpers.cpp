// Small text helpers, with the standard library's number formatting.
#include "common/text_helpers.h"

#include <algorithm>
#include <cstdio>

// These helpers work only on their arguments and share no state, so calls need no order; widths
// count bytes, and only the space character is trimmed or padded, not tabs or NULs.
std::string TrimRight(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string FitToWidth(const std::string& text, size_t width) {
  std::string fitted = text.substr(0, width);
  fitted.resize(width, ' ');
  return fitted;
}

std::string RightAligned(const std::string& text, size_t width) {
  // Also keeps the unsigned subtraction below from wrapping around.
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string UnsignedDecimal(uint16_t value) { return std::to_string(value); }

std::string TwoDigits(uint16_t value) {
  char text[3];
  // The remainder keeps the text to two digits and its NUL, filling the buffer exactly: 107 gives
  // "07".
  std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(value % 100));
  return text;
}

std::string HexDigits(uint16_t value, uint16_t digits) {
  const int count = digits < 2 ? 1 : std::min<int>(digits, 5);
  char text[8];
  std::snprintf(text, sizeof text, "%05X", static_cast<unsigned>(value));
  // Five digits are always written, so skipping 5 - count leaves the last ones: 1A2Fh with digits
  // 2 is "01A2F", then "2F".
  return std::string(text + 5 - count);
}

std::string HexDigits32(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}
