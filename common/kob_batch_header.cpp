// The message batch (BAT?MAIL.KOB): the separator and the four header lines
// of every message, written and read back by columns.
#include "common/kob_batch_header.h"
#include "common/text_helpers.h"

#include <algorithm>
#include <cstring>

#include "common/fido_address.h"

const char kSeparatorLine[] = "=-=-=-=-=-=-=";

namespace {

constexpr size_t kFirstFieldColumn = 11, kFirstFieldWidth = 27;
constexpr size_t kSecondFieldColumn = 50;
constexpr size_t kHeaderValueWidth = 25;

// Reads the digits at `pos`; false (and 0) when the number does not fit
// 16 bits.  All the digits are passed over either way.
bool ReadNumber(std::string_view line, size_t& pos, uint16_t& value) {
  uint32_t number = 0;
  for (; pos < line.size() && IsDigit(line[pos]); ++pos)
    if (number <= 0xFFFF) number = number * 10 + static_cast<uint32_t>(line[pos] - '0');
  value = number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
  return number <= 0xFFFF;
}

// Lays texts down one after the other into room made for them beforehand:
// the converter writes four header lines for every message, so they are
// put together without growing a string piece by piece.
struct LineCursor {
  char* at;
  void Put(const char* text, size_t length) {
    std::memcpy(at, text, length);
    at += length;
  }
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  template <size_t N>
  void Label(const char (&text)[N]) {
    Put(text, N - 1);
  }
  // The value cut or blank-padded to the 25 columns of its field.
  void Field(const std::string& value) {
    const size_t kept = std::min(value.size(), kHeaderValueWidth);
    Put(value.data(), kept);
    std::memset(at, ' ', kHeaderValueWidth - kept);
    at += kHeaderValueWidth - kept;
  }
};

// Each header line is an 11-column label, the 25-column field, a
// 14-column label, its text and CR LF.
constexpr size_t kHeaderLineFrame = 11 + kHeaderValueWidth + 14 + 2;

// A header line fits the 79 columns of a screen line.
constexpr size_t kScreenLineWidth = 79;
// Blanks before "Group:" that a long area name may take (two stay).
constexpr size_t kGroupBlanksToGive = kHeaderValueWidth - 3 + 6 - 2;

// How many blanks before "Group:" give way so that line 4 ends within
// the screen line: only a long area name (up to 36 characters) needs it.
size_t GroupBlanksGiven(const std::string& area_name, const std::string& area_number) {
  const size_t width = kHeaderLineFrame - 2 + area_name.size() + area_number.size() + 3;
  if (width <= kScreenLineWidth) return 0;
  return std::min(width - kScreenLineWidth, kGroupBlanksToGive);
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatBatchHeader(const BatchHeader& header) {
  std::string lines;
  AppendBatchHeader(lines, header);
  return lines;
}

void AppendBatchHeader(std::string& out, const BatchHeader& header) {
  const std::string number = UnsignedDecimal(header.number);
  const std::string area_number = UnsignedDecimal(header.area_number);
  const std::string& status = header.status;
  const size_t given = GroupBlanksGiven(header.area_name, area_number);
  const size_t start = out.size();
  out.resize(start + 4 * kHeaderLineFrame + number.size() + header.thread_text.size() +
             header.date_text.size() + status.size() + header.area_name.size() +
             area_number.size() + 3 - given);
  LineCursor line{&out[start]};
  line.Label("      To:  ");
  line.Field(header.to);
  line.Label("  Message #:  ");
  line.Put(number);
  line.Put(header.thread_text);
  line.Label("\r\n");
  line.Label("    From:  ");
  line.Field(header.from);
  line.Label("  Submitted:  ");
  line.Put(header.date_text);
  line.Label("\r\n");
  line.Label(" Subject:  ");
  line.Field(header.subject);
  line.Label("     Status:  ");
  line.Put(status);
  line.Label("\r\n");
  line.Label("Received:  ");
  line.Field(header.received ? "Yes" : "No ");
  line.Label("      Group:  ");
  if (given > 0) {
    // Close the gap before "Group:" by the blanks the name needs.
    char* group = line.at - 8;
    std::memmove(group - given, group, 8);
    line.at -= given;
  }
  line.Put(header.area_name);
  line.Label(" (");
  line.Put(area_number);
  line.Label(")\r\n");
}

std::string_view HeaderFirstFieldView(std::string_view line) {
  if (line.size() <= kFirstFieldColumn) return {};
  return TrimmedRight(line.substr(kFirstFieldColumn, kFirstFieldWidth));
}

std::string_view HeaderSecondFieldView(std::string_view line) {
  if (line.size() <= kSecondFieldColumn) return {};
  return TrimmedRight(line.substr(kSecondFieldColumn));
}

std::string HeaderFirstField(std::string_view line) { return std::string(HeaderFirstFieldView(line)); }

std::string HeaderSecondField(std::string_view line) { return std::string(HeaderSecondFieldView(line)); }

bool ExtendedHeaderValue(std::string_view line, std::string_view label, std::string_view shown,
                         std::string_view& value) {
  if (line.substr(0, label.size()) != label) return false;
  value = TrimmedRight(line.substr(label.size()));
  if (value.size() <= kHeaderValueWidth || shown.size() > value.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t k = 0; k < shown.size(); ++k) {
    if (lower(shown[k]) != lower(value[k])) return false;
  }
  return true;
}

// After the message number: blanks, then the replied-to number when a digit
// comes first, then any non-digit text, then the next-reply number.
ThreadNumbers ParseThreadNumbers(std::string_view header_line1) {
  ThreadNumbers thread;
  size_t pos = kSecondFieldColumn;
  const std::string_view line = header_line1;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos >= line.size()) return thread;
  if (IsDigit(line[pos])) thread.has_reply_to = ReadNumber(line, pos, thread.reply_to);
  while (pos < line.size() && !IsDigit(line[pos])) ++pos;
  if (pos < line.size()) thread.has_next = ReadNumber(line, pos, thread.next);
  return thread;
}
