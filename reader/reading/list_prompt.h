// The prompt under a paged list (the area list, the summary): the pages
// turned so far, the list's command table, and the answer typed there, one
// of its commands or a number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/command_table.h"

// Where the pages turned to start: + goes on to the next page when there
// is one, - back to the page before.
struct ListPages {
  uint64_t first = 0;            // where the first page starts
  std::vector<uint64_t> turned;  // the start of each page turned to; the last is shown
  uint64_t next = 0;             // where the next page starts, when `more`
  bool more = false;             // the shown page is not the last
};

uint64_t ShownPageStart(const ListPages& pages);
bool HasNextPage(const ListPages& pages);
bool HasPreviousPage(const ListPages& pages);

// What the list does after a command: draw the page again, or end.
enum class ListStep { kDrawAgain, kEnd };

ListStep TurnForward(ListPages& pages);
ListStep TurnBack(ListPages& pages);
ListStep QuitList(ListPages& pages);

// One command of a list's prompt.  A key whose command is not offered does
// nothing (the page is drawn again).
struct ListCommand {
  CommandKeys keys;
  bool (*offered)(const ListPages&);  // nullptr: always
  const char* label;                  // its text in the prompt line
  bool page_mark;                     // shown among the page marks, not as a word
  ListStep (*action)(ListPages&);
};

bool Offered(const ListCommand& command, const ListPages& pages);
// The labels of the offered commands that are page marks (or, with
// `page_marks` false, that are not), in table order.
std::vector<std::string> OfferedLabels(const std::vector<ListCommand>& table,
                                       const ListPages& pages, bool page_marks);

// The answer typed at a list's prompt: a command (carried out here), or
// a number of up to 5 digits.
struct ListAnswer {
  bool quit = false;
  bool is_number = false;
  unsigned long number = 0;
};
ListAnswer ReadListAnswer(const std::vector<ListCommand>& table, ListPages& pages);
