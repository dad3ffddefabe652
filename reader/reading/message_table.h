// Every message's fields as the message lists show, sort and filter them
// (From, To, Subject, whole where the packet's full-header file has them;
// date, the message it answers, the board's number), read once for the
// loaded packet and kept for the run.  The table fills in index order, a
// piece at a time: a list in packet order needs only the records up to
// its last line shown, so its first screen comes at once and the rest is
// read while the user looks at it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/batch_view.h"
#include "reader/message_header.h"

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
  uint32_t filled = 0;             // records 1 to `filled` are read
  std::string texts;
  bool board_numbers = false;      // the packet has the board numbers file
  std::vector<uint32_t> numbers;   // the board's numbers, by message number
  FullHeaderFile full;             // the full fields, until the table is full
  BatchView view;                  // the batch file, mapped until it is full
};

// The table of the loaded packet (g_index, g_batch), started afresh at the
// first call after the packet was loaded; records up to `up_to` are read
// (all of them for the default).
MessageTable& PacketMessageTable(uint32_t up_to = UINT32_MAX);
// Starts the table of the loaded packet afresh (nothing read yet).
void StartMessageTable(MessageTable& table);
// Reads the records up to `up_to` that are not read yet.
void FillMessageTable(MessageTable& table, uint32_t up_to);
bool MessageTableFull(const MessageTable& table);

std::string_view EntryFrom(const MessageTable& table, const TableEntry& entry);
std::string_view EntryTo(const MessageTable& table, const TableEntry& entry);
std::string_view EntrySubject(const MessageTable& table, const TableEntry& entry);
std::string_view EntryDate(const MessageTable& table, const TableEntry& entry);
