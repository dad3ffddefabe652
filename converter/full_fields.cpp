// A QWK message's full fields, from HEADERS.DAT or its extended lines.
#include "converter/full_fields.h"

#include <cstring>

#include "common/name_case.h"
#include "common/kob_batch_header.h"
#include "common/text_helpers.h"
#include "converter/body_lines.h"

namespace {

// How many batch lines a line of text becomes.
uint8_t BatchLinesOf(const std::string& line) {
  ArtLines art;
  std::string lines;
  AppendBodyLine(art, line.data(), line.size(), lines);
  size_t count = 0;
  for (size_t at = 0; (at = lines.find("\r\n", at)) != std::string::npos; at += 2) ++count;
  return static_cast<uint8_t>(count);
}

struct ExtendedValues {
  std::string to, from, subject;
  uint8_t extended_lines = 0;
};

// The extended lines the text begins with, each label once.
ExtendedValues ReadExtendedLines(const QwkHeader& header, const char* text, size_t size) {
  ExtendedValues values;
  const std::string to = TrimRight(header.to), from = TrimRight(header.from), subject = TrimRight(header.subject);
  size_t at = 0;
  for (int lines = 0; lines < 3 && at < size; ++lines) {
    const void* mark = std::memchr(text + at, kQwkLineEnd, size - at);
    if (mark == nullptr) break;  // a message of one line is no header
    const size_t end = static_cast<size_t>(static_cast<const char*>(mark) - text);
    const std::string line(text + at, end - at);
    std::string_view value;
    if (values.to.empty() && ExtendedHeaderValue(line, "To: ", to, value)) {
      values.to = value;
    } else if (values.from.empty() && ExtendedHeaderValue(line, "From: ", from, value)) {
      values.from = value;
    } else if (values.subject.empty() && ExtendedHeaderValue(line, "Subject: ", subject, value)) {
      values.subject = value;
    } else {
      break;
    }
    values.extended_lines = static_cast<uint8_t>(values.extended_lines + BatchLinesOf(line));
    at = end + 1;
  }
  return values;
}

// The board's value where it has one, else the extended line's; cut to
// the longest a packet carries.
std::string Whole(const std::string& from_headers, const std::string& from_line) {
  std::string value = from_headers.empty() ? from_line : from_headers;
  if (value.size() > kFullFieldMax) value.resize(kFullFieldMax);
  return value;
}

}  // namespace

FullFields FindFullFields(const QwkHeader& header, const BoardHeaderFields* board, const char* text, size_t size) {
  const ExtendedValues lines = ReadExtendedLines(header, text, size);
  const BoardHeaderFields none;
  const BoardHeaderFields& given = board ? *board : none;
  FullFields full;
  full.fields.to = Whole(given.to, lines.to);
  full.fields.from = Whole(given.from, lines.from);
  full.fields.subject = Whole(given.subject, lines.subject);
  CapitalizeName(full.fields.to);
  CapitalizeName(full.fields.from);
  full.extended_lines = lines.extended_lines;
  return full;
}
