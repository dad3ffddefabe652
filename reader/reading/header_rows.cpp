// Header lines broken between their fields, and a field too wide for the
// screen after a word.  A header line is "Label:" and its value, then the
// next label after a run of blanks; a label is a word (or two, as
// "Message #:") ending in a colon, followed by two blanks.
#include "reader/reading/header_rows.h"

#include "common/text_helpers.h"

namespace {

// True when a label begins at `at`: it follows two blanks, and the text up
// to the next two blanks (or the line's end) ends in a colon.
bool LabelStartsAt(const std::string& line, size_t at) {
  if (at < 2 || line[at] == ' ' || line[at - 1] != ' ' || line[at - 2] != ' ') return false;
  const size_t gap = line.find("  ", at);
  const size_t end = gap == std::string::npos ? line.size() : gap;
  return line[end - 1] == ':';
}

// Where each field of `line` begins: at its first non-blank, then at
// every label after it.
std::vector<size_t> FieldStarts(const std::string& line) {
  std::vector<size_t> starts;
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return starts;
  starts.push_back(first);
  for (size_t at = first + 1; at < line.size(); ++at)
    if (LabelStartsAt(line, at)) starts.push_back(at);
  return starts;
}

// Where the text of a wrapped row goes on: under the value of a row that
// begins with a label, under the row's first non-blank otherwise.
size_t ValueColumn(const std::string& row, size_t first) {
  const size_t gap = row.find("  ", first);
  if (gap == std::string::npos || row[gap - 1] != ':') return first;
  const size_t value = row.find_first_not_of(' ', gap);
  return value == std::string::npos ? first : value;
}

// A row's indent at `columns`: kept while it leaves half the width.
size_t IndentAt(size_t column, size_t columns) { return column <= columns / 2 ? column : 0; }

// `row` as rows of at most `columns`, broken after a word.
void AppendFitting(const std::string& row, size_t columns, std::vector<std::string>& rows) {
  if (row.size() <= columns) {
    rows.push_back(row);
    return;
  }
  const size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) {
    rows.emplace_back();
    return;
  }
  const size_t value = IndentAt(ValueColumn(row, first), columns);
  size_t indent = IndentAt(first, columns);
  std::string text = row.substr(first);
  while (!text.empty()) {
    size_t length = 0, rest = 0;
    FirstPiece(text, columns - indent, length, rest);
    rows.push_back(std::string(indent, ' ') + TrimRight(text.substr(0, length)));
    text.erase(0, rest);
    text.erase(0, text.find_first_not_of(' '));
    indent = value;
  }
}

// The line as rows of its fields, each row as many as fit.
std::vector<std::string> FieldRows(const std::string& line, size_t columns) {
  const std::vector<size_t> starts = FieldStarts(line);
  if (starts.size() < 2) return {line};
  const size_t colon = line.find(':');
  std::vector<std::string> rows;
  std::string row = line.substr(0, starts[1]);
  for (size_t k = 1; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : line.size();
    const std::string field = line.substr(starts[k], end - starts[k]);
    if (TrimRight(row + field).size() <= columns) {
      row += field;
      continue;
    }
    rows.push_back(TrimRight(row));
    const size_t label = field.find(':') + 1;
    size_t indent = colon + 1 > label ? colon + 1 - label : 0;
    if (indent + TrimRight(field).size() > columns) indent = 0;
    row = std::string(indent, ' ') + field;
  }
  rows.push_back(TrimRight(row));
  return rows;
}

}  // namespace

void FirstPiece(const std::string& text, size_t width, size_t& length, size_t& rest) {
  if (text.size() <= width) {
    length = rest = text.size();
    return;
  }
  if (width == 0) width = 1;
  const size_t blank = text.rfind(' ', width);
  if (blank != std::string::npos && blank > 0) {
    length = blank;
    rest = blank + 1;
  } else {
    length = rest = width;
  }
}

std::vector<std::string> HeaderRows(const std::string& line, size_t columns) {
  if (line.size() <= columns || columns == 0) return {line};
  std::vector<std::string> rows;
  for (const std::string& row : FieldRows(line, columns)) AppendFitting(row, columns, rows);
  return rows;
}
