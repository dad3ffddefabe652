// Reading the messages' header fields into one table, a piece at a time:
// the batch file stays mapped until every record is read, and the fields
// are copied into one block of text.
#include "reader/reading/message_table.h"

#include <algorithm>

#include "reader/batch_view.h"
#include "reader/board_numbers.h"
#include "reader/message_fields.h"
#include "reader/reader_state.h"

namespace {

// The table of the loaded packet, kept for the run (its load number tells
// whether it belongs to the index loaded now).
MessageTable g_table;

// Appends one field and records its length. Fields are found again by adding up lengths, so the
// From, To, Subject, Date order of the calls must match the Entry functions below.
void Append(std::string& texts, std::string_view text, uint16_t& length) {
  texts.append(text.data(), text.size());
  length = static_cast<uint16_t>(text.size());
}

}  // namespace

void StartMessageTable(MessageTable& table) {
  // The mapping is closed before the table is overwritten, since the assignment would drop the
  // only hold on it.
  if (table.view.map.data != nullptr) CloseBatchView(table.view);
  table = MessageTable();
  table.load_number = g_index.load_number;
  OpenBatchView(table.view);
  const uint32_t count = static_cast<uint32_t>(table.view.ends.size());
  table.entries.resize(count);
  table.texts.reserve(size_t{count} * 64);
  table.numbers = ReadBoardNumbers(g_settings.drive, 65535);
  // The flag stays set after FillMessageTable has emptied the vector, so a full table still tells
  // that the packet had board numbers.
  table.board_numbers = !table.numbers.empty();
  table.full = ReadFullHeaderFile(g_settings.drive, count);
  if (count == 0) CloseBatchView(table.view);
}

// Goes on from where the last call stopped: with 40 of 70 records read, `up_to` 100 reads records
// 41 to 70, and `up_to` 20 reads nothing.
void FillMessageTable(MessageTable& table, uint32_t up_to) {
  const uint32_t count = static_cast<uint32_t>(table.entries.size());
  const uint32_t last = std::min(up_to, count);
  for (uint32_t record = table.filled + 1; record <= last; ++record) {
    const ByteSpan bytes = MessageBytes(table.view, record);
    MessageFields fields = ParseMessageFields(bytes.data, bytes.size, g_user.qwk);
    const uint16_t number = g_index.records[record - 1].number;
    FullHeaderFields full;
    // The full values have to be in place before the texts are appended and the date key is made.
    if (FullFieldsOf(table.full, number, full)) TakeFullFields(full, fields);
    TableEntry& entry = table.entries[record - 1];
    entry.texts = static_cast<uint32_t>(table.texts.size());
    Append(table.texts, fields.from, entry.from);
    Append(table.texts, fields.to, entry.to);
    Append(table.texts, fields.subject, entry.subject);
    Append(table.texts, fields.date, entry.date);
    entry.reply_to = fields.reply_to;
    entry.date_key = DateSortKey(fields.date);
    // Looked up by message number, not by record; number 0 has no place in the vector and keeps 0.
    if (table.board_numbers && number > 0) entry.board_number = table.numbers[number - 1u];
  }
  // A smaller `up_to` must not move `filled` back, or records would be appended twice.
  if (last > table.filled) table.filled = last;
  // Full: the file's pages are given back.
  if (table.filled == count && table.view.map.data != nullptr) {
    CloseBatchView(table.view);
    // Swapping with an empty vector frees the memory, which clear() would not have to do.
    std::vector<uint32_t>().swap(table.numbers);
    table.full = FullHeaderFile();
  }
}

// A table without records counts as full from the start.
bool MessageTableFull(const MessageTable& table) { return table.filled == table.entries.size(); }

// A load number of 0 starts the table afresh at each call, even if the table holds 0 too.
MessageTable& PacketMessageTable(uint32_t up_to) {
  if (g_table.load_number != g_index.load_number || g_index.load_number == 0) StartMessageTable(g_table);
  FillMessageTable(g_table, up_to);
  return g_table;
}

// The view points into `texts`, so a later fill that makes the string grow can leave it dangling.
// An entry not read yet has zero lengths and gives an empty view.
std::string_view EntryFrom(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts, entry.from);
}

std::string_view EntryTo(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from, entry.to);
}

// With `texts` 100, From 5 long and To 3 long, the subject starts at 108.
std::string_view EntrySubject(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from + entry.to, entry.subject);
}

std::string_view EntryDate(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from + entry.to + entry.subject, entry.date);
}
