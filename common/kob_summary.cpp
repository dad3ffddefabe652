// The summary file (SUMMARY?.KOB): one line per message.
#include "common/kob_summary.h"
#include "common/text_helpers.h"

#include <algorithm>
#include <cstring>

#include "common/fido_address.h"

// Builds fixed-column summary lines and reads them back. FormatSummaryLine wraps
// AppendSummaryLine, which lays out 79 bytes: number, area, sender, subject and CR LF.
// SummaryLineNumber knows such a line by its blank and label columns, so the literal widths in the
// writer must agree with the constants used by the readers.
const char kSummaryHeading[] = "Messages that you selected to read";

namespace {

constexpr size_t kNumberWidth = 5, kAreaColumn = 6, kAreaWidth = 10;
const char kFromLabel[] = " From: ";

// `text` cut or blank-padded to `width`, laid down at `at`.
char* PutFixed(char* at, const std::string& text, size_t width) {
  const size_t kept = std::min(text.size(), width);
  std::memcpy(at, text.data(), kept);
  return at + width;  // the rest of the field is already blank
}

}  // namespace

std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject) {
  std::string line;
  AppendSummaryLine(line, number, area_name, from, subject);
  return line;
}

// Made in one piece: the converter writes one for every message.
void AppendSummaryLine(std::string& out, uint16_t number, const std::string& area_name,
                       const std::string& from, const std::string& subject) {
  const std::string digits = UnsignedDecimal(number);
  const size_t start = out.size();
  // Growing first supplies the blanks PutFixed relies on, and comes before any pointer is taken
  // because a resize can move the buffer.
  out.resize(start + 5 + 1 + 10 + 7 + 22 + 7 + 25 + 2, ' ');
  // Right-aligns the number: 7 lands in column 4, while 65535 fills columns 0 to 4.
  char* at = &out[start + 5 - digits.size()];
  std::memcpy(at, digits.data(), digits.size());
  at = &out[start + 6];
  at = PutFixed(at, area_name, 10);
  std::memcpy(at, " From: ", 7);
  at = PutFixed(at + 7, from, 22);
  std::memcpy(at, " Subj: ", 7);
  at = PutFixed(at + 7, subject, 25);
  std::memcpy(at, "\r\n", 2);
}

bool SummaryLineNumber(const std::string& line, uint16_t& number) {
  const size_t from = kAreaColumn + kAreaWidth;
  // At least 23 bytes must be present before the label and column 5 are looked at.
  if (line.size() < from + std::strlen(kFromLabel) || line.compare(from, std::strlen(kFromLabel), kFromLabel) != 0 ||
      line[kNumberWidth] != ' ')
    return false;
  uint32_t value = 0;
  bool digits = false;
  for (size_t k = 0; k < kNumberWidth; ++k) {
    const char c = line[k];
    // Blanks may only lead: "   12" gives 12, but "12   " is refused.
    if (c == ' ' && !digits) continue;
    if (!IsDigit(c)) return false;
    digits = true;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  // Five digits reach 99999, so 70000 is refused here instead of wrapping to 4464.
  if (!digits || value > 0xFFFF) return false;
  number = static_cast<uint16_t>(value);
  return true;
}

std::string SummaryLineWithArea(const std::string& line, const std::string& area, size_t width) {
  // The line needs at least 16 bytes, or the second substr throws std::out_of_range.
  return line.substr(0, kAreaColumn) + FitToWidth(area, width) + line.substr(kAreaColumn + kAreaWidth);
}
