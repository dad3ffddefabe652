// A message's header lines laid out with what the packet tells beyond them.
#include "reader/reading/header_lines.h"

#include "common/kob_format.h"
#include "common/text_helpers.h"
#include "reader/reading/header_rows.h"

namespace {

constexpr size_t kFieldColumn = 11;   // where the first field begins
constexpr size_t kFieldWidth = 25;    // and how many columns it has
constexpr size_t kValueColumn = 50;   // where the second field begins
constexpr size_t kLineWidth = 79;     // no header line goes past it

// `text` on lines of `width` columns, each after `indent` blanks.
void AppendWrapped(std::string text, size_t indent, std::vector<std::string>& out) {
  const size_t width = kLineWidth - indent;
  while (!text.empty()) {
    size_t length = 0, rest = 0;
    FirstPiece(text, width, length, rest);
    out.push_back(std::string(indent, ' ') + text.substr(0, length));
    text.erase(0, rest);
  }
}

// A header line with `value` in its first field: what fits the field's 25
// columns there, the rest on lines of its own below.
void PutField(const std::string& line, const std::string& value, std::vector<std::string>& out) {
  if (line.size() < kFieldColumn + kFieldWidth) {
    out.push_back(line);  // a damaged line is shown as it stands
    return;
  }
  size_t length = 0, rest = 0;
  FirstPiece(value, kFieldWidth, length, rest);
  out.push_back(line.substr(0, kFieldColumn) + FitToWidth(value.substr(0, length), kFieldWidth) +
                line.substr(kFieldColumn + kFieldWidth));
  AppendWrapped(value.substr(rest), kFieldColumn, out);
}

// A line longer than the screen's 79 columns: its second field goes on
// below, under where it begins.
void Fit(std::vector<std::string>& lines, size_t at) {
  std::string& line = lines[at];
  if (line.size() <= kLineWidth || line.size() <= kValueColumn) return;
  size_t length = 0, rest = 0;
  const std::string value = line.substr(kValueColumn);
  FirstPiece(value, kLineWidth - kValueColumn, length, rest);
  std::vector<std::string> more;
  AppendWrapped(value.substr(rest), kValueColumn, more);
  line = line.substr(0, kValueColumn) + value.substr(0, length);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, more.begin(), more.end());
}

// Line 1 with the board's number beside the packet's: "318 (8072)".
std::string WithBoardNumber(const std::string& line, uint32_t board_number) {
  if (board_number == 0 || line.size() < kValueColumn) return line;
  size_t end = kValueColumn;
  while (end < line.size() && IsDigit(line[end])) ++end;
  return line.substr(0, end) + " (" + std::to_string(board_number) + ")" + line.substr(end);
}

// " Answers:  3: 324, 325, 332": the answers in the packet, found from the
// first (line 1's next link) along each answer's next one; as many as the
// line holds.
std::string AnswersLine(const std::string& drive, const MessageHeader& header) {
  std::string line = " Answers:  " + std::to_string(header.answer_count) + ":";
  const ThreadNumbers thread = ParseThreadNumbers(header.lines[0]);
  uint16_t answer = thread.has_next ? thread.next : 0;
  for (unsigned shown = 0; answer != 0 && shown < header.answer_count; ++shown) {
    const std::string number = " " + std::to_string(answer) + (shown + 1 < header.answer_count ? "," : "");
    if (line.size() + number.size() > kLineWidth - 4) {
      line += " ...";
      break;
    }
    line += number;
    FullHeaderRecord record;
    FullHeaderFields fields;
    answer = ReadFullHeader(drive, answer, record, fields) ? record.next_answer : 0;
  }
  return line;
}

}  // namespace

bool HeaderTellsMore(const MessageHeader& header) {
  return header.full_to || header.full_from || header.full_subject || header.board_number != 0 ||
         header.answer_count > 1;
}

std::vector<std::string> ShownHeaderLines(const std::string& drive, const MessageHeader& header) {
  std::vector<std::string> lines;
  const std::string line1 = WithBoardNumber(header.lines[0], header.board_number);
  if (header.full_to) {
    PutField(line1, header.to, lines);
  } else {
    lines.push_back(line1);
  }
  Fit(lines, 0);
  if (header.full_from) {
    PutField(header.lines[1], header.from, lines);
  } else {
    lines.push_back(header.lines[1]);
  }
  if (header.full_subject) {
    PutField(header.lines[2], header.subject, lines);
  } else {
    lines.push_back(header.lines[2]);
  }
  lines.push_back(header.lines[3]);
  if (header.answer_count > 1) lines.push_back(AnswersLine(drive, header));
  return lines;
}
