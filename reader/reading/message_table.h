// Every message's fields as the message lists show, sort and filter them
// (From, To, Subject, date, the message it answers, the board's number),
// read once for the loaded packet and kept for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TableEntry {
  uint32_t texts = 0;  // where its texts begin in the table's `texts`
  uint16_t from = 0, to = 0, subject = 0, date = 0;  // their lengths, in this order
  int32_t reply_to = -1;       // the message it answers, -1 none
  uint64_t date_key = 0;       // DateSortKey of its date
  uint32_t board_number = 0;   // 0 where the board gave none
};

struct MessageTable {
  uint32_t load_number = 0;        // the index it was read for (MailIndex)
  std::vector<TableEntry> entries;  // record k at k - 1
  std::string texts;
  bool board_numbers = false;      // the packet has the board numbers file
};

// The table of the loaded packet (g_index, g_batch), read at the first
// call after the packet was loaded.
const MessageTable& PacketMessageTable();
// Reads the table of the loaded packet afresh.
void ReadMessageTable(MessageTable& table);

std::string_view EntryFrom(const MessageTable& table, const TableEntry& entry);
std::string_view EntryTo(const MessageTable& table, const TableEntry& entry);
std::string_view EntrySubject(const MessageTable& table, const TableEntry& entry);
std::string_view EntryDate(const MessageTable& table, const TableEntry& entry);
