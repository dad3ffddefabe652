// A list of lines shown a page at a time with a cursor on one of them (the
// hits of a search, a message list, the bulletins), and the command table
// of its prompt.  Up and Down move the
// cursor, PgUp, PgDn, "-" and "+" a page, Home and End to the first and the
// last line; a number typed (digits, then Enter) names a line by what the
// screen shows beside it, Enter alone takes the line under the cursor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reader/command_table.h"

struct CursorList {
  size_t count = 0;      // lines
  size_t cursor = 0;     // the line under the cursor
  size_t top = 0;        // the first line of the page shown
  size_t page_rows = 1;  // lines a page holds
};

// The page size for a screen whose heading and prompt take `other_rows`
// of the page length (SCREEN).
size_t CursorListRows(size_t other_rows);

// Keeps the cursor within the lines and on the page shown, moving the
// page when the cursor left it.
void KeepCursorInSight(CursorList& list);

enum class CursorKey { kMoved, kEnter, kNumber, kCommand };

struct CursorListKey {
  CursorKey kind = CursorKey::kMoved;
  unsigned long number = 0;    // kNumber: the digits typed
  unsigned char command = 0;   // kCommand: the key, upper case
};

// Reads keys at the list's prompt until one moves the cursor or the page
// (the list is changed: redraw it), Enter, a number ended by Enter, or a
// key of `commands` (upper-case letters and signs) comes.  Digits are
// echoed as they are typed; Backspace takes the last one back.
CursorListKey ReadCursorListKey(CursorList& list, const std::string& commands);

// One command of a cursor list's prompt, over the screen it works on.
template <typename Screen>
struct CursorListCommand {
  CommandKeys keys;
  bool (*offered)(const Screen&);  // nullptr: always
  const char* label;               // its words in the prompt line
  bool (*action)(Screen&);         // false: the list ends
};

// The prompt line: "Enter to read, " then the offered commands' labels,
// ", " between them, and ": ".
template <typename Screen>
std::string CursorListPrompt(const std::vector<CursorListCommand<Screen>>& table, const Screen& screen,
                             const std::string& enter) {
  std::string prompt = enter;
  for (const CursorListCommand<Screen>& command : table) {
    if (command.offered && !command.offered(screen)) continue;
    prompt += ", ";
    prompt += command.label;
  }
  return prompt + ": ";
}

// Carries out the command of `key` when it is offered; false when it ends
// the list.
template <typename Screen>
bool CarryOutListCommand(const std::vector<CursorListCommand<Screen>>& table, Screen& screen, unsigned char key) {
  const CursorListCommand<Screen>* command = FindCommand(table, key);
  if (!command || (command->offered && !command->offered(screen))) return true;
  return command->action(screen);
}
