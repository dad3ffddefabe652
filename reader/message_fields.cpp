// Reading a message's header fields from its bytes, line by line.
#include "reader/message_fields.h"

#include <algorithm>
#include <cstring>

#include "common/date_text.h"
#include "common/kob_batch_header.h"
#include "common/text_helpers.h"

namespace {

// A header is four lines and an empty one; a damaged one is taken to end
// after its sixth line at the latest.
constexpr int kMostHeaderLines = 6;
// Information lines at the start of the text that are looked at.
constexpr int kMostInformationLines = 8;

constexpr size_t kLineMax = 255;

// The lines of the bytes, each without its CR and LF and at most
// kLineMax bytes long.
struct LineWalk {
  const char* data;
  size_t size;
  size_t at = 0;

  // False at the end of the bytes.
  bool Next(std::string_view& line) {
    if (at >= size) return false;
    const void* lf = std::memchr(data + at, '\n', size - at);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
    size_t length = end - at;
    while (length > 0 && data[at + length - 1] == '\r') --length;
    line = std::string_view(data + at, std::min(length, kLineMax));
    at = lf ? end + 1 : size;
    return true;
  }
};

bool StartsWithText(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The month of its three-letter English name, 0 for none.
unsigned MonthNumber(std::string_view name) {
  if (name.size() < 3) return 0;
  for (unsigned m = 1; m <= 12; ++m)
    if (name.compare(0, 3, MonthAbbreviation(m)) == 0) return m;
  return 0;
}

// Reads up to `most` digits at `pos` (after blanks) into `value`; false
// when there is none.
bool ReadDigits(std::string_view text, size_t& pos, size_t most, unsigned& value) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  value = 0;
  size_t digits = 0;
  for (; pos < text.size() && digits < most && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits)
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
  return digits > 0;
}

// The day, month and year of "15 Jun 93 ..." and the seconds of the day
// of the time after them (0 when it has none).
bool ReadDate(std::string_view date, unsigned& year, unsigned& month, unsigned& day, unsigned& seconds) {
  size_t pos = 0;
  if (!ReadDigits(date, pos, 2, day)) return false;
  while (pos < date.size() && date[pos] == ' ') ++pos;
  month = MonthNumber(date.substr(pos));
  if (month == 0) return false;
  pos += 3;
  if (!ReadDigits(date, pos, 4, year)) return false;
  if (year < 100) year += year >= 80 ? 1900 : 2000;
  unsigned hour = 0, minute = 0, second = 0;
  seconds = 0;
  if (ReadDigits(date, pos, 2, hour) && pos < date.size() && date[pos] == ':' &&
      ReadDigits(date, ++pos, 2, minute)) {
    if (pos < date.size() && date[pos] == ':') ReadDigits(date, ++pos, 2, second);
    seconds = hour * 3600 + minute * 60 + second;
  }
  return true;
}

}  // namespace

MessageFields ParseMessageFields(const char* data, size_t size, bool qwk) {
  MessageFields fields;
  LineWalk walk{data, size};
  std::string_view line;
  // The header ends at its first empty line (within its first six), or
  // after four lines when it has none.
  size_t after_fourth = size;
  bool ended = false;
  for (int k = 0; k < kMostHeaderLines && walk.Next(line); ++k) {
    if (k == 0) {
      fields.to = HeaderFirstFieldView(line);
      const ThreadNumbers thread = ParseThreadNumbers(line);
      if (thread.has_reply_to && thread.reply_to != 0) fields.reply_to = thread.reply_to;
    } else if (k == 1) {
      fields.from = HeaderFirstFieldView(line);
      fields.date = HeaderSecondFieldView(line);
    } else if (k == 2) {
      fields.subject = HeaderFirstFieldView(line);
    }
    if (k == 3) after_fourth = walk.at;
    if (line.empty()) {
      ended = true;
      break;
    }
  }
  if (!ended) walk.at = std::min(after_fourth, walk.at);
  fields.text = walk.at;
  // Information lines that carry full values.
  std::string_view value;
  for (int k = 0; k < kMostInformationLines; ++k) {
    const size_t line_start = walk.at;
    fields.text_after_information = line_start;
    if (!walk.Next(line)) break;
    if (qwk && ExtendedHeaderValue(line, "Subject: ", fields.subject, value)) {
      fields.subject = value;
    } else if (qwk && ExtendedHeaderValue(line, "To: ", fields.to, value)) {
      fields.to = value;
    } else if (qwk && ExtendedHeaderValue(line, "From: ", fields.from, value)) {
      fields.from = value;
    } else if (StartsWithText(line, "RE: ")) {
      fields.subject = TrimmedRight(line.substr(4));
    } else if (!line.empty() && !StartsWithText(line, "FROM-ADDRESS: ")) {
      break;
    }
    fields.text_after_information = walk.at;
  }
  return fields;
}

void TakeFullFields(const FullHeaderFields& full, MessageFields& fields) {
  if (!full.to.empty()) fields.to = full.to;
  if (!full.from.empty()) fields.from = full.from;
  if (!full.subject.empty()) fields.subject = full.subject;
}

uint64_t DateSortKey(std::string_view date) {
  unsigned year = 0, month = 0, day = 0, seconds = 0;
  if (!ReadDate(date, year, month, day, seconds)) return 0;
  return ((uint64_t{year} * 13 + month) * 32 + day) * 86400 + seconds;
}
