// The lines of a message list: the messages of one area or of all, in
// packet order, by thread (each answer under the message it answers), by
// subject, sender or date, kept to those that hold a filter text; and each
// line laid out for the terminal's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/message_table.h"

enum class ListOrder : uint8_t { kPacket, kThread, kSubject, kSender, kDate };

struct ListQuery {
  AreaSelector area = kAllAreas;  // kAllAreas, or one area
  ListOrder order = ListOrder::kPacket;
  std::string filter;             // CP 437; empty keeps every message
};

struct ListRow {
  uint32_t record = 0;  // in the mail index
  uint16_t depth = 0;   // how deep an answer lies in its thread (thread order)
};

std::vector<ListRow> BuildMessageList(const MessageTable& table, const ListQuery& query);

// Where each column of a list line stands.  From, To and Subject share the
// width the fixed columns leave; the date and To give way first on a
// narrow terminal.
struct ListColumns {
  size_t width = 79;  // the characters a line may take
  size_t number = 5, board = 0, from = 0, to = 0, subject = 0, date = 0;
};
ListColumns LayOutListColumns(size_t width, bool board_numbers);

// A packet's text as one column of a list line: escape sequences taken
// out, tabs and line ends made blanks, so that it takes the columns its
// characters do.
std::string ColumnText(std::string_view text);

// Appends `text` (as ColumnText) to a list line, cut or blank-padded to
// `width` columns, then a blank; nothing for a column of width 0.
void PutColumn(std::string& line, std::string_view text, size_t width);
// The number with blanks in front up to `width` characters.
std::string RightAlignedNumber(uint32_t value, size_t width);

// The heading line above the rows.
std::string ListHeading(const ListColumns& columns);
// One row's line: the cursor mark, the marks (N not yet read, P to you,
// B bookmarked), the numbers, the fields, and the date.
std::string ListLine(const MessageTable& table, const ListRow& row, const ListColumns& columns,
                     const ReadMarks& marks, bool selected);
