// What the command tables of the prompts share: the keys of one command,
// finding the command a key gives, the cursor and function keys a table
// names, and a help screen laid out from its rows.
//
// Each prompt keeps one table, a row per command, with its keys, when it is
// offered, its text in the prompt line (or menu), its help and its action;
// the prompt draws its line and its help and dispatches from that table, so
// a new key is one new row.  The rows of each prompt are its own struct
// (their actions take what that prompt works on), holding a `keys` field of
// CommandKeys and, where the prompt has a help screen, `help` and `help_at`.
#pragma once

#include <string>
#include <vector>

#include "reader/console.h"

// The keys that give one command.
struct CommandKeys {
  // Plain keys, letters in upper case.  The first is the one a cursor or
  // function key of `cursor` acts as (and so is echoed for it).
  std::string plain;
  // Scan codes of the cursor and function keys that give the command (they
  // arrive as 0 and the scan code; see platform/key_decoding.h).
  std::vector<unsigned char> cursor = {};
};

// Where a row's help goes on its prompt's help screen: the line (from 1)
// and the column (from 0) its text starts at.
struct HelpPlace {
  int line = 0;  // 0: the row has no help line
  size_t column = 0;
};

// The command of `table` that the plain key `key` (upper case) gives, or
// nullptr when it gives none.
template <typename Command>
const Command* FindCommand(const std::vector<Command>& table, unsigned char key) {
  if (key == 0) return nullptr;
  for (const Command& command : table)
    if (command.keys.plain.find(static_cast<char>(key)) != std::string::npos) return &command;
  return nullptr;
}

// Every plain key of `table`, in the order of its rows.
template <typename Command>
std::string PlainKeys(const std::vector<Command>& table) {
  std::string keys;
  for (const Command& command : table) keys += command.keys.plain;
  return keys;
}

// What each cursor or function key of `table` acts as, for
// ReadKeyWithMeanings.
template <typename Command>
std::vector<ExtendedKeyMeaning> CursorKeyMeanings(const std::vector<Command>& table) {
  std::vector<ExtendedKeyMeaning> meanings;
  for (const Command& command : table)
    for (unsigned char scan : command.keys.cursor)
      meanings.push_back({scan, static_cast<unsigned char>(command.keys.plain.at(0))});
  return meanings;
}

// Writes one help text into `lines` at its place, over the blanks there
// (rows may come in any order); a line is filled with blanks up to it.
void PlaceHelp(std::vector<std::string>& lines, const std::string& help, HelpPlace place);

// The help screen of `table`: each row's help at its place.
template <typename Command>
std::vector<std::string> HelpLines(const std::vector<Command>& table) {
  std::vector<std::string> lines;
  for (const Command& command : table) PlaceHelp(lines, command.help, command.help_at);
  return lines;
}
