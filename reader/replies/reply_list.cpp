// "(V)iew replies": the stored replies as a table, a page at a time, and one
// command on one of them.
#include "reader/replies/reply_list.h"

#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "reader/command_table.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading/list_prompt.h"
#include "reader/replies/reply_commands.h"

namespace {

constexpr int kPageMargin = 4;

std::string ListRow(const std::string& number, const std::string& marks, const std::string& to,
                    const std::string& subject, const std::string& destination) {
  return RightAligned(number, 3) + "!" + marks + "!" + FitToWidth(to, 20) + "!" +
         FitToWidth(subject, 29) + "!" + FitToWidth(destination, 20);
}

std::string RuleLine() {
  return "---+--+" + std::string(20, '-') + "+" + std::string(29, '-') + "+" +
         std::string(20, '-');
}

// The two flag marks of a reply: "P", or "a"/"A" with the alias mark; then
// "C" for crash, or an area message's signature digit.
std::string ReplyMarks(const ReplyRecord& reply) {
  std::string marks = "  ";
  if (reply.flags & kReplyPrivate) marks[0] = 'P';
  if (reply.flags & kReplyAlias) marks[0] = marks[0] == 'P' ? 'a' : 'A';
  if (reply.flags & kReplyCrash) marks[1] = 'C';
  if (reply.zone == -1 && reply.node >= 1 && reply.node <= 9) {
    marks[1] = static_cast<char>('0' + reply.node);
  }
  return marks;
}

// Rows between the first and the last of a page, less one: SCREEN - 4, but
// at least 1 so a very small SCREEN still pages.
int PageStep() {
  int step = static_cast<int>(g_settings.screen) - kPageMargin;
  return step < 1 ? 1 : step;
}

void DrawPage(int first, int last) {
  ClearScreen();
  WriteLine(ListRow("", "  ", "To", "Subject", "Area"));
  WriteLine(RuleLine());
  for (int i = first; i <= last; i++) {
    const ReplyRecord reply = ReadReply(static_cast<uint16_t>(i));
    WriteLine(ListRow(UnsignedDecimal(static_cast<uint16_t>(i)), ReplyMarks(reply), reply.to,
                      reply.subject, reply.destination));
  }
  WriteLine(RuleLine());
  NewLine();
}

// The reply number typed after "Which message? ", or 0 when it is none.
uint16_t ReadReplyNumber() {
  WriteText("Which message? ");
  std::string answer = ReadPromptAnswer(3);
  size_t start = answer.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  unsigned number = 0;
  for (size_t i = start; i < answer.size(); i++) {
    if (answer[i] < '0' || answer[i] > '9') return 0;
    number = number * 10 + static_cast<unsigned>(answer[i] - '0');
  }
  if (number < 1 || number > ReplyCount()) return 0;
  return static_cast<uint16_t>(number);
}

// The page of the list shown: replies `first` to `last` of `count`.
struct ReplyPage {
  int first = 1;
  int last = 0;
  int count = 0;
  int step = 1;
};

bool HasPreviousPage(const ReplyPage& page) { return page.first > 1; }
bool HasNextPage(const ReplyPage& page) { return page.last < page.count; }

ListStep PageBack(ReplyPage& page) {
  page.first = page.first - page.step < 1 ? 1 : page.first - page.step;
  return ListStep::kDrawAgain;
}

ListStep PageForward(ReplyPage& page) {
  page.first += page.step;
  return ListStep::kDrawAgain;
}

ListStep Quit(ReplyPage&) { return ListStep::kEnd; }

void Show(uint16_t, const ReplyRecord& reply) { ShowReply(reply); }
void Forward(uint16_t, const ReplyRecord& reply) { ForwardReply(reply); }

// A command on one reply asks for its number first; the list ends after it.
template <void (*command)(uint16_t number, const ReplyRecord& reply)>
ListStep OnChosenReply(ReplyPage&) {
  const uint16_t number = ReadReplyNumber();
  if (number != 0) command(number, ReadReply(number));
  return ListStep::kEnd;
}

// One command of the list's prompt.  A key whose command is not offered
// does nothing (the page is drawn again).
struct ReplyListCommand {
  CommandKeys keys;
  bool (*offered)(const ReplyPage&);  // nullptr: always
  const char* label;                  // its text in the prompt line
  ListStep (*action)(ReplyPage&);
};

const std::vector<ReplyListCommand> kCommands = {
    // keys  offered          label        action
    {{"-"},  HasPreviousPage, "(-)",       PageBack},
    {{"+"},  HasNextPage,     "(+)",       PageForward},
    {{"E"},  nullptr,         "(E)dit",    OnChosenReply<EditReply>},
    {{"S"},  nullptr,         "(S)how",    OnChosenReply<Show>},
    {{"F"},  nullptr,         "(F)orward", OnChosenReply<Forward>},
    {{"D"},  nullptr,         "(D)elete",  OnChosenReply<DeleteReply>},
    {{"Q"},  nullptr,         "(Q)uit",    Quit},
};

bool Offered(const ReplyListCommand& command, const ReplyPage& page) {
  return !command.offered || command.offered(page);
}

void WritePrompt(const ReplyPage& page) {
  std::string line;
  for (const ReplyListCommand& command : kCommands)
    if (Offered(command, page)) line += std::string(command.label) + " ";
  WriteText(line + ": ");
}

// Keys until one of the list's commands; a cursor or function key (0 and
// its scan code) is passed over whole.
const ReplyListCommand& ReadListCommand() {
  for (;;) {
    const unsigned char key = UpperLetter(ReadKey());
    if (const ReplyListCommand* command = FindCommand(kCommands, key)) {
      WriteText(std::string(1, static_cast<char>(key)));
      NewLine();
      return *command;
    }
  }
}

}  // namespace

void ShowReplyList() {
  ReplyPage page;
  for (;;) {
    page.count = ReplyCount();
    page.step = PageStep();
    page.last = page.count;
    if (page.last - page.first > page.step) page.last = page.first + page.step;
    DrawPage(page.first, page.last);
    WritePrompt(page);
    const ReplyListCommand& command = ReadListCommand();
    if (Offered(command, page) && command.action(page) == ListStep::kEnd) return;
  }
}
