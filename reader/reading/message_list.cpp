// Choosing, ordering and laying out the lines of a message list.
#include "reader/reading/message_list.h"

#include <algorithm>
#include <string_view>

#include "common/text_helpers.h"
#include "reader/text_match.h"

namespace {

// Blanks of indent per thread level, and the deepest level indented.
constexpr size_t kIndentStep = 2;
constexpr uint16_t kDeepestIndent = 10;

bool InList(const ListQuery& query, const MailIndexEntry& entry) {
  return query.area == kAllAreas || entry.area == static_cast<uint16_t>(query.area);
}

// A subject as it sorts: without the "Re:" marks of answers.
std::string_view WithoutAnswerMarks(std::string_view subject) {
  for (;;) {
    while (!subject.empty() && subject.front() == ' ') subject.remove_prefix(1);
    if (subject.size() < 3 || (subject[0] != 'R' && subject[0] != 'r') ||
        (subject[1] != 'E' && subject[1] != 'e') || subject[2] != ':')
      return subject;
    subject.remove_prefix(3);
  }
}

// Sorts `order` (positions of `keys`) by the keys from byte `depth` on,
// byte by byte (a most-significant-digit radix sort: long common beginnings,
// such as a mailing list's "[name]" before every subject, cost one pass
// each, not one comparison each).  Equal keys keep their order.
void RadixSort(const std::vector<std::string_view>& keys, uint32_t* order, uint32_t* spare, size_t n,
               size_t depth) {
  while (n > 1) {
    if (n < 24) {
      std::stable_sort(order, order + n, [&keys, depth](uint32_t a, uint32_t b) {
        return keys[a].substr(std::min(depth, keys[a].size())) < keys[b].substr(std::min(depth, keys[b].size()));
      });
      return;
    }
    // Bucket 0 holds the keys that end here; bucket b + 1 those whose byte
    // here is b.
    size_t count[258] = {};
    for (size_t k = 0; k < n; ++k) {
      const std::string_view key = keys[order[k]];
      ++count[(depth < key.size() ? static_cast<unsigned char>(key[depth]) + 1 : 0) + 1];
    }
    size_t biggest = 0;
    for (size_t b = 1; b < 258; ++b) biggest = std::max(biggest, count[b]);
    if (biggest == n) {  // one byte for all: on to the next
      if (count[1] == n) return;  // all keys ended: equal, in their order
      ++depth;
      continue;
    }
    for (size_t b = 1; b < 258; ++b) count[b] += count[b - 1];
    for (size_t k = 0; k < n; ++k) {
      const std::string_view key = keys[order[k]];
      spare[count[depth < key.size() ? static_cast<unsigned char>(key[depth]) + 1 : 0]++] = order[k];
    }
    std::copy(spare, spare + n, order);
    // count[b] is now where bucket b ends; bucket 0 (ended keys) is done.
    for (size_t b = 1; b < 257; ++b) {
      const size_t begin = count[b - 1], end = count[b];
      if (end - begin > 1) RadixSort(keys, order + begin, spare + begin, end - begin, depth + 1);
    }
    return;
  }
}

// Sorts the rows by a text of each, folded; packet order among equal texts.
template <typename TextOf>
void SortByText(std::vector<ListRow>& rows, TextOf text_of) {
  std::string folded;
  std::vector<std::pair<size_t, size_t>> places(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string_view text = text_of(rows[k]);
    places[k] = {folded.size(), text.size()};
    for (char c : text) folded += static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  }
  std::vector<std::string_view> keys(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) keys[k] = std::string_view(folded).substr(places[k].first, places[k].second);
  std::vector<uint32_t> order(rows.size()), spare(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) order[k] = static_cast<uint32_t>(k);
  RadixSort(keys, order.data(), spare.data(), order.size(), 0);
  std::vector<ListRow> sorted;
  sorted.reserve(rows.size());
  for (uint32_t k : order) sorted.push_back(rows[k]);
  rows.swap(sorted);
}

// Sorts the rows by their dates; packet order among equal dates.
void SortByDate(const MessageTable& table, std::vector<ListRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [&table](const ListRow& a, const ListRow& b) {
    return table.entries[a.record - 1].date_key < table.entries[b.record - 1].date_key;
  });
}

// Thread order: every message whose answered message is in the list goes
// under it, answers in packet order; the others start threads, in packet
// order.  A message in a loop of answers (a damaged packet) starts a
// thread where the loop is first met, so every message is listed once.
void ThreadOrder(const MessageTable& table, std::vector<ListRow>& rows) {
  const size_t n = rows.size();
  std::vector<int32_t> position_of(65536, -1);
  for (size_t k = 0; k < n; ++k) {
    const uint16_t number = g_index.records[rows[k].record - 1].number;
    if (position_of[number] < 0) position_of[number] = static_cast<int32_t>(k);
  }
  // Each row's answers, in packet order: answers[first[k] .. first[k + 1]).
  std::vector<int32_t> parent(n, -1);
  std::vector<uint32_t> first(n + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    const int32_t reply_to = table.entries[rows[k].record - 1].reply_to;
    if (reply_to < 0) continue;
    const int32_t p = position_of[static_cast<uint16_t>(reply_to)];
    if (p < 0 || p == static_cast<int32_t>(k)) continue;
    parent[k] = p;
    ++first[static_cast<size_t>(p) + 1];
  }
  for (size_t k = 0; k < n; ++k) first[k + 1] += first[k];
  std::vector<uint32_t> answers(first[n]);
  std::vector<uint32_t> filled(first.begin(), first.end() - 1);
  for (size_t k = 0; k < n; ++k)
    if (parent[k] >= 0) answers[filled[static_cast<size_t>(parent[k])]++] = static_cast<uint32_t>(k);
  std::vector<ListRow> ordered;
  ordered.reserve(n);
  std::vector<bool> placed(n, false);
  std::vector<std::pair<uint32_t, uint16_t>> stack;
  auto place_thread = [&](uint32_t root) {
    stack.assign(1, {root, 0});
    while (!stack.empty()) {
      const auto [k, depth] = stack.back();
      stack.pop_back();
      if (placed[k]) continue;
      placed[k] = true;
      ordered.push_back({rows[k].record, depth});
      for (uint32_t a = first[k + 1]; a-- > first[k];)
        if (!placed[answers[a]]) stack.push_back({answers[a], static_cast<uint16_t>(depth + 1)});
    }
  };
  for (size_t k = 0; k < n; ++k)
    if (parent[k] < 0) place_thread(static_cast<uint32_t>(k));
  for (size_t k = 0; k < n; ++k)
    if (!placed[k]) place_thread(static_cast<uint32_t>(k));
  rows.swap(ordered);
}

bool HoldsFilter(const MessageTable& table, const TableEntry& entry, const FoldedPattern& filter) {
  auto holds = [&filter](std::string_view text) { return FindFolded(filter, text.data(), text.size()) != kNoMatch; };
  return holds(EntryFrom(table, entry)) || holds(EntryTo(table, entry)) ||
         holds(EntrySubject(table, entry)) || holds(EntryDate(table, entry));
}

// "15 Jun 93" of "15 Jun 93 21:04:00": the day, the month and the year.
std::string_view ShortDate(std::string_view date) { return date.substr(0, 9); }

}  // namespace

std::string ColumnText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\x1b') {
      // ESC "[", parameters, and the final byte; another ESC form is two bytes.
      if (k + 1 < text.size() && text[k + 1] == '[') {
        k += 2;
        while (k < text.size() && (text[k] < 0x40 || text[k] > 0x7e)) ++k;
      } else {
        ++k;
      }
      continue;
    }
    plain += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  }
  return plain;
}

void PutColumn(std::string& line, std::string_view raw, size_t width) {
  if (width == 0) return;
  line += FitToWidth(ColumnText(raw), width) + ' ';
}

std::string RightAlignedNumber(uint32_t value, size_t width) { return RightAligned(std::to_string(value), width); }

std::vector<ListRow> BuildMessageList(const MessageTable& table, const ListQuery& query) {
  std::vector<ListRow> rows;
  const uint32_t count = static_cast<uint32_t>(std::min(table.entries.size(), g_index.records.size()));
  for (uint32_t record = 1; record <= count; ++record)
    if (InList(query, g_index.records[record - 1])) rows.push_back({record, 0});
  switch (query.order) {
    case ListOrder::kPacket:
      break;
    case ListOrder::kThread:
      ThreadOrder(table, rows);
      break;
    case ListOrder::kSubject:
      SortByText(rows, [&table](const ListRow& row) {
        return WithoutAnswerMarks(EntrySubject(table, table.entries[row.record - 1]));
      });
      break;
    case ListOrder::kSender:
      SortByText(rows, [&table](const ListRow& row) { return EntryFrom(table, table.entries[row.record - 1]); });
      break;
    case ListOrder::kDate:
      SortByDate(table, rows);
      break;
  }
  if (!query.filter.empty()) {
    const FoldedPattern filter = PrepareFoldedPattern(query.filter);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const ListRow& row) { return !HoldsFilter(table, table.entries[row.record - 1], filter); }),
               rows.end());
  }
  return rows;
}

ListColumns LayOutListColumns(size_t width, bool board_numbers) {
  ListColumns c;
  c.width = width;
  // The cursor mark and the three marks, the number, the board's number.
  size_t fixed = 1 + 3 + 1 + c.number + 1;
  if (board_numbers) {
    c.board = 7;
    fixed += c.board + 1;
  }
  size_t rest = width > fixed ? width - fixed : 0;
  if (rest >= 40) {
    c.date = 9;
    rest -= c.date + 1;
  }
  // From, To and Subject each followed by a blank.
  if (rest >= 36) {
    rest -= 3;
    c.from = std::min<size_t>(rest / 4, 36);
    c.to = std::min<size_t>(rest / 4, 36);
    c.subject = rest - c.from - c.to;
  } else if (rest >= 2) {
    rest -= 2;
    c.from = rest / 3;
    c.subject = rest - c.from;
  }
  return c;
}

std::string ListHeading(const ListColumns& c) {
  std::string line = "     ";
  PutColumn(line, "  Num", c.number);
  if (c.board > 0) PutColumn(line, "  Board", c.board);
  PutColumn(line, "From", c.from);
  PutColumn(line, "To", c.to);
  PutColumn(line, "Subject", c.subject);
  PutColumn(line, "Date", c.date);
  return TrimRight(line.substr(0, c.width));
}

std::string ListLine(const MessageTable& table, const ListRow& row, const ListColumns& c,
                     const ReadMarks& marks, bool selected) {
  const TableEntry& entry = table.entries[row.record - 1];
  const MailIndexEntry& index = g_index.records[row.record - 1];
  std::string line;
  line.reserve(c.width + 8);
  line += selected ? '>' : ' ';
  line += HasMark(marks, row.record, kMarkRead) ? ' ' : 'N';
  line += index.to_user == 1 ? 'P' : ' ';
  line += HasMark(marks, row.record, kMarkBookmark) ? 'B' : ' ';
  line += ' ';
  PutColumn(line, RightAlignedNumber(index.number, c.number), c.number);
  if (c.board > 0) {
    PutColumn(line, entry.board_number > 0 ? RightAlignedNumber(entry.board_number, c.board) : "", c.board);
  }
  PutColumn(line, EntryFrom(table, entry), c.from);
  PutColumn(line, EntryTo(table, entry), c.to);
  // Answers stand indented under the message they answer, the indent
  // taking at most half the subject's column.
  const size_t indent = std::min<size_t>(std::min(row.depth, kDeepestIndent) * kIndentStep, c.subject / 2);
  std::string subject(indent, ' ');
  subject.append(EntrySubject(table, entry));
  PutColumn(line, subject, c.subject);
  PutColumn(line, ShortDate(EntryDate(table, entry)), c.date);
  return TrimRight(line.substr(0, c.width));
}
