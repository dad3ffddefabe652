// Header lines broken between their fields.  A header line is "Label:"
// and its value, then the next label after a run of blanks; a label is a
// word (or two, as "Message #:") ending in a colon, followed by two blanks.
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

}  // namespace

std::vector<std::string> HeaderRows(const std::string& line, size_t columns) {
  const std::vector<size_t> starts = FieldStarts(line);
  if (line.size() <= columns || starts.size() < 2) return {line};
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
