// Drawing the message list, its keys, and reading from it.
#include "reader/reading/list_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console_device.h"
#include "reader/area_table.h"
#include "reader/console.h"
#include "reader/read_marks.h"
#include "reader/reading/message_list.h"
#include "reader/reading/message_table.h"
#include "reader/reading/cursor_list.h"
#include "reader/screen_size.h"

namespace {

constexpr size_t kFilterMax = 72;
// The heading, the column heading, the empty line and the prompt.
constexpr size_t kOtherRows = 4;

const char* const kOrderNames[] = {"in packet order", "by thread", "by subject", "by sender", "by date"};

struct ListScreen {
  ListQuery query;
  std::vector<ListRow> rows;
  CursorList list;
};

// Builds the rows again, the cursor kept on the record it was on where
// the new list holds it.
// Records of the table a list needs read: in packet order without a filter
// only those of the lines shown (read when they are drawn); in any other
// every one.
bool NeedsWholeTable(const ListQuery& query) {
  return query.order != ListOrder::kPacket || !query.filter.empty();
}

void Rebuild(ListScreen& screen, uint32_t record) {
  screen.rows = BuildMessageList(PacketMessageTable(NeedsWholeTable(screen.query) ? UINT32_MAX : 0), screen.query);
  screen.list.count = screen.rows.size();
  screen.list.cursor = 0;
  for (size_t k = 0; k < screen.rows.size(); ++k) {
    if (screen.rows[k].record == record) {
      screen.list.cursor = k;
      break;
    }
  }
  screen.list.top = screen.list.cursor - screen.list.cursor % screen.list.page_rows;
  KeepCursorInSight(screen.list);
}

uint32_t RecordUnderCursor(const ListScreen& screen) {
  return screen.rows.empty() ? 0 : screen.rows[screen.list.cursor].record;
}

std::string Heading(const ListScreen& screen) {
  const ListQuery& query = screen.query;
  std::string heading = query.area == kAllAreas
                            ? std::string("Messages of all areas")
                            : "Messages of area " + std::to_string(query.area) + " " + AreaName(query.area);
  heading += ": " + std::to_string(screen.rows.size()) + ", " + kOrderNames[static_cast<int>(query.order)];
  if (!query.filter.empty()) heading += ", holding \"" + query.filter + "\"";
  return heading;
}

void ReadFromList(ListScreen& screen, size_t at, const FindScreens& screens) {
  std::vector<uint32_t> records;
  records.reserve(screen.rows.size());
  for (const ListRow& row : screen.rows) records.push_back(row.record);
  const uint32_t last = ReadAlong(records, at, &screens);
  const auto found = std::find(records.begin(), records.end(), last);
  if (found != records.end()) screen.list.cursor = static_cast<size_t>(found - records.begin());
  KeepCursorInSight(screen.list);
}

void AskFilter(ListScreen& screen) {
  NewLine();
  WriteText("Show the messages holding (Enter: all): ");
  std::string filter;
  if (!ReadPromptLine(kFilterMax, filter)) return;
  screen.query.filter = filter;
  Rebuild(screen, RecordUnderCursor(screen));
}

bool NextOrder(ListScreen& screen) {
  screen.query.order = static_cast<ListOrder>((static_cast<int>(screen.query.order) + 1) % 5);
  Rebuild(screen, RecordUnderCursor(screen));
  return true;
}

bool Filter(ListScreen& screen) {
  AskFilter(screen);
  return true;
}

bool OneArea(const ListScreen& screen) { return screen.query.area != kAllAreas; }
bool AllAreas(const ListScreen& screen) { return screen.query.area == kAllAreas; }
bool LineUnderCursor(const ListScreen& screen) { return !screen.rows.empty(); }

// One area (the one of the line under the cursor) or all.
bool ToggleAllAreas(ListScreen& screen) {
  const uint32_t record = RecordUnderCursor(screen);
  if (screen.query.area != kAllAreas) {
    screen.query.area = kAllAreas;
  } else if (record != 0) {
    screen.query.area = static_cast<AreaSelector>(g_index.records[record - 1].area);
  } else {
    return true;
  }
  Rebuild(screen, record);
  return true;
}

bool ToggleBookmark(ListScreen& screen) {
  const uint32_t record = RecordUnderCursor(screen);
  SetMark(g_marks, record, kMarkBookmark, !HasMark(g_marks, record, kMarkBookmark));
  return true;
}

bool MarkNotRead(ListScreen& screen) {
  SetMark(g_marks, RecordUnderCursor(screen), kMarkRead, false);
  return true;
}

bool Quit(ListScreen&) { return false; }

// The list's commands, in the order of its prompt line.  Enter and the
// number typed read (ShowMessageList); the cursor keys move.
const std::vector<CursorListCommand<ListScreen>> kListCommands = {
    {{"O"}, nullptr, "(O)rder", NextOrder},
    {{"F"}, nullptr, "(F)ilter", Filter},
    {{"A"}, OneArea, "(A)ll areas", ToggleAllAreas},
    {{"A"}, AllAreas, "(A)rea only", ToggleAllAreas},
    {{"B"}, LineUnderCursor, "(B)ookmark", ToggleBookmark},
    {{"U"}, LineUnderCursor, "(U)nread", MarkNotRead},
    {{"Q"}, nullptr, "(Q)uit", Quit},
};

void DrawList(const ListScreen& screen) {
  const CursorList& shown = screen.list;
  uint32_t last = 0;
  for (size_t k = shown.top; k < shown.count && k < shown.top + shown.page_rows; ++k)
    last = std::max(last, screen.rows[k].record);
  const MessageTable& table = PacketMessageTable(last);
  const ListColumns columns = LayOutListColumns(ScreenLineWidth(), table.board_numbers);
  ClearScreen();
  WriteLine(ColumnText(Heading(screen)).substr(0, columns.width));
  WriteLine(ListHeading(columns));
  const CursorList& list = screen.list;
  for (size_t k = list.top; k < list.count && k < list.top + list.page_rows; ++k)
    WriteLine(ListLine(table, screen.rows[k], columns, g_marks, k == list.cursor));
  if (list.count == 0) WriteLine("  (no message)");
  NewLine();
  WriteText(CursorListPrompt(kListCommands, screen, "Enter to read"));
  ConsoleFlush();  // on the screen now, while the rest of the table is read
}

// Reads the rest of the table while no key is waiting, so that another
// order or a filter finds it read.
void FillWhileIdle() {
  constexpr uint32_t kRecordsAPiece = 1024;
  MessageTable& table = PacketMessageTable(0);
  while (!MessageTableFull(table) && !KeyWaiting()) FillMessageTable(table, table.filled + kRecordsAPiece);
}

}  // namespace

void ShowMessageList(AreaSelector area, uint32_t record, const FindScreens& screens) {
  ListScreen screen;
  screen.query.area = area;
  screen.list.page_rows = CursorListRows(kOtherRows);
  Rebuild(screen, record);
  for (;;) {
    DrawList(screen);
    FillWhileIdle();
    const CursorListKey key = ReadCursorListKey(screen.list, PlainKeys(kListCommands));
    if (key.kind == CursorKey::kCommand && !CarryOutListCommand(kListCommands, screen, key.command)) break;
    if (key.kind == CursorKey::kEnter && screen.list.count > 0) ReadFromList(screen, screen.list.cursor, screens);
    if (key.kind == CursorKey::kNumber) {
      for (size_t k = 0; k < screen.rows.size(); ++k) {
        if (g_index.records[screen.rows[k].record - 1].number == key.number) {
          ReadFromList(screen, k, screens);
          break;
        }
      }
    }
  }
  // Marks set here are kept like those of the reading loop.
  SaveReadMarks(g_marks);
}
