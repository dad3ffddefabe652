// The message batch (BAT?MAIL.KOB): the separator and the four header lines
// of every message, written and read back by columns.
#include "common/kob_format.h"

#include <algorithm>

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

// Appends one header line: the label, the value cut or blank-padded to its
// field, the second label and the text after it.  Built in place, as the
// converter writes four of these for every message.
void AppendHeaderLine(std::string& out, const char* label, const std::string& value,
                      const char* label2, const std::string& second,
                      const std::string& second_more = std::string()) {
  out += label;
  const size_t kept = std::min(value.size(), kHeaderValueWidth);
  out.append(value, 0, kept);
  out.append(kHeaderValueWidth - kept, ' ');
  out += label2;
  out += second;
  out += second_more;
  out += "\r\n";
}

}  // namespace

std::string FormatBatchHeader(const BatchHeader& header) {
  std::string lines;
  lines.reserve(4 * 80 + header.thread_text.size() + header.date_text.size() + header.area_name.size());
  AppendHeaderLine(lines, "      To:  ", header.to, "  Message #:  ", UnsignedDecimal(header.number),
                   header.thread_text);
  AppendHeaderLine(lines, "    From:  ", header.from, "  Submitted:  ", header.date_text);
  AppendHeaderLine(lines, " Subject:  ", header.subject, "     Status:  ",
                   header.is_private ? "Private" : "Public");
  AppendHeaderLine(lines, "Received:  ", header.received ? "Yes" : "No ", "      Group:  ",
                   header.area_name, " (" + UnsignedDecimal(header.area_number) + ")");
  return lines;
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
