// Reading every message's header fields into one table: the batch file is
// mapped for the pass, and the fields are copied into one block of text.
#include "reader/reading/message_table.h"

#include "reader/batch_view.h"
#include "reader/composing/board_numbers.h"
#include "reader/message_fields.h"
#include "reader/reader_state.h"

namespace {

// The table of the loaded packet, kept for the run (its load number tells
// whether it belongs to the index loaded now).
MessageTable g_table;

void Append(std::string& texts, std::string_view text, uint16_t& length) {
  texts.append(text.data(), text.size());
  length = static_cast<uint16_t>(text.size());
}

// The headers are spread over the file, a few cache lines each: asking for
// those of a message some way ahead lets the memory fetch many at once
// instead of waiting for each in turn.
constexpr uint32_t kPrefetchAhead = 8;
constexpr size_t kHeaderBytes = 384;

void Prefetch(const BatchView& view, uint32_t record) {
  const ByteSpan bytes = MessageBytes(view, record);
  for (size_t at = 0; at < bytes.size && at < kHeaderBytes; at += 64) __builtin_prefetch(bytes.data + at);
}

}  // namespace

void ReadMessageTable(MessageTable& table) {
  table = MessageTable();
  table.load_number = g_index.load_number;
  BatchView view;
  OpenBatchView(view);
  const uint32_t count = static_cast<uint32_t>(view.ends.size());
  table.entries.resize(count);
  table.texts.reserve(size_t{count} * 64);
  for (uint32_t record = 1; record <= count; ++record) {
    Prefetch(view, record + kPrefetchAhead);
    const ByteSpan bytes = MessageBytes(view, record);
    const MessageFields fields = ParseMessageFields(bytes.data, bytes.size, g_user.qwk);
    TableEntry& entry = table.entries[record - 1];
    entry.texts = static_cast<uint32_t>(table.texts.size());
    Append(table.texts, fields.from, entry.from);
    Append(table.texts, fields.to, entry.to);
    Append(table.texts, fields.subject, entry.subject);
    Append(table.texts, fields.date, entry.date);
    entry.reply_to = fields.reply_to;
    entry.date_key = DateSortKey(fields.date);
  }
  CloseBatchView(view);
  const std::vector<uint32_t> numbers = ReadBoardNumbers(g_settings.drive, 65535);
  table.board_numbers = !numbers.empty();
  if (table.board_numbers) {
    for (uint32_t record = 1; record <= count; ++record) {
      const uint16_t number = g_index.records[record - 1].number;
      if (number > 0) table.entries[record - 1].board_number = numbers[number - 1u];
    }
  }
}

const MessageTable& PacketMessageTable() {
  if (g_table.load_number != g_index.load_number || g_index.load_number == 0) ReadMessageTable(g_table);
  return g_table;
}

std::string_view EntryFrom(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts, entry.from);
}

std::string_view EntryTo(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from, entry.to);
}

std::string_view EntrySubject(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from + entry.to, entry.subject);
}

std::string_view EntryDate(const MessageTable& table, const TableEntry& entry) {
  return std::string_view(table.texts).substr(entry.texts + entry.from + entry.to + entry.subject, entry.date);
}
