// The page turns of a paged list and the answer typed under it.
#include "reader/reading/list_prompt.h"

#include "reader/console.h"

// Keeps the pages turned to as a stack of their starts: forward pushes, back pops, and an empty
// stack means the first page is shown. Nothing here sets `next` or `more`, so the caller must do
// so for each page drawn before reading an answer.
uint64_t ShownPageStart(const ListPages& pages) {
  return pages.turned.empty() ? pages.first : pages.turned.back();
}

bool HasNextPage(const ListPages& pages) { return pages.more; }
bool HasPreviousPage(const ListPages& pages) { return !pages.turned.empty(); }

ListStep TurnForward(ListPages& pages) {
  pages.turned.push_back(pages.next);
  return ListStep::kDrawAgain;
}

// Needs a page turned to, since popping an empty vector is undefined; HasPreviousPage tells.
ListStep TurnBack(ListPages& pages) {
  pages.turned.pop_back();
  return ListStep::kDrawAgain;
}

ListStep QuitList(ListPages&) { return ListStep::kEnd; }

bool Offered(const ListCommand& command, const ListPages& pages) {
  return !command.offered || command.offered(pages);
}

std::vector<std::string> OfferedLabels(const std::vector<ListCommand>& table,
                                       const ListPages& pages, bool page_marks) {
  std::vector<std::string> labels;
  for (const ListCommand& command : table)
    if (command.page_mark == page_marks && Offered(command, pages)) labels.push_back(command.label);
  return labels;
}

ListAnswer ReadListAnswer(const std::vector<ListCommand>& table, ListPages& pages) {
  ListAnswer answer;
  const std::string typed = ReadCommandOrNumber(PlainKeys(table));
  const ListCommand* command = FindCommand(table, static_cast<unsigned char>(typed.at(0)));
  if (command) {
    // The offer is tested first, so a command not offered never runs its action and `quit` stays
    // false.
    answer.quit = Offered(*command, pages) && command->action(pages) == ListStep::kEnd;
    return answer;
  }
  answer.is_number = true;
  // "120" builds up as 1, 12, 120.
  for (char digit : typed) answer.number = answer.number * 10 + static_cast<unsigned long>(digit - '0');
  return answer;
}
