// The message batch (BAT?MAIL.KOB): the separator and the four header lines
// of every message, written and read back by columns.
#include "common/kob_format.h"

#include "common/fido_address.h"

const char kSeparatorLine[] = "=-=-=-=-=-=-=";

namespace {

constexpr size_t kFirstFieldColumn = 11, kFirstFieldWidth = 27;
constexpr size_t kSecondFieldColumn = 50;
constexpr size_t kHeaderValueWidth = 25;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `pos`; false (and 0) when the number does not fit
// 16 bits.  All the digits are passed over either way.
bool ReadNumber(const std::string& line, size_t& pos, uint16_t& value) {
  uint32_t number = 0;
  for (; pos < line.size() && IsDigit(line[pos]); ++pos)
    if (number <= 0xFFFF) number = number * 10 + static_cast<uint32_t>(line[pos] - '0');
  value = number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
  return number <= 0xFFFF;
}

std::string HeaderLine(const char* label, const std::string& value, const char* label2,
                       const std::string& second) {
  return label + FixedWidth(value, kHeaderValueWidth) + label2 + second + "\r\n";
}

}  // namespace

std::string FormatBatchHeader(const BatchHeader& header) {
  std::string area = header.area_name + " (" + UnsignedDecimal(header.area_number) + ")";
  return HeaderLine("      To:  ", header.to, "  Message #:  ",
                    UnsignedDecimal(header.number) + header.thread_text) +
         HeaderLine("    From:  ", header.from, "  Submitted:  ", header.date_text) +
         HeaderLine(" Subject:  ", header.subject, "     Status:  ",
                    header.is_private ? "Private" : "Public") +
         HeaderLine("Received:  ", header.received ? "Yes" : "No ", "      Group:  ", area);
}

std::string HeaderFirstField(const std::string& line) {
  if (line.size() <= kFirstFieldColumn) return "";
  return TrimRight(line.substr(kFirstFieldColumn, kFirstFieldWidth));
}

std::string HeaderSecondField(const std::string& line) {
  if (line.size() <= kSecondFieldColumn) return "";
  return TrimRight(line.substr(kSecondFieldColumn));
}

// After the message number: blanks, then the replied-to number when a digit
// comes first, then any non-digit text, then the next-reply number.
ThreadNumbers ParseThreadNumbers(const std::string& header_line1) {
  ThreadNumbers thread;
  size_t pos = kSecondFieldColumn;
  const std::string& line = header_line1;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos >= line.size()) return thread;
  if (IsDigit(line[pos])) thread.has_reply_to = ReadNumber(line, pos, thread.reply_to);
  while (pos < line.size() && !IsDigit(line[pos])) ++pos;
  if (pos < line.size()) thread.has_next = ReadNumber(line, pos, thread.next);
  return thread;
}
