// "(V)iew replies": the stored replies as a table, a page at a time, and one
// command on one of them.
#include "reader/replies/reply_list.h"

#include <string>

#include "common/text_helpers.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/packing/text_columns.h"
#include "reader/reader_state.h"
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

// Keys until one of the list's commands; a cursor or function key (0 and
// its scan code) is passed over whole.
char ReadListCommand() {
  const std::string commands = "EFDSQ+-";
  for (;;) {
    unsigned char key = ReadKey();
    if (key == 0) continue;
    char command = static_cast<char>(UpperLetter(key));
    if (commands.find(command) != std::string::npos) {
      WriteText(std::string(1, command));
      NewLine();
      return command;
    }
  }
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

void CarryOut(char command) {
  uint16_t number = ReadReplyNumber();
  if (number == 0) return;
  ReplyRecord reply = ReadReply(number);
  switch (command) {
    case 'E': EditReply(number, reply); break;
    case 'S': ShowReply(reply); break;
    case 'F': ForwardReply(reply); break;
    case 'D': DeleteReply(number, reply); break;
  }
}

}  // namespace

void ShowReplyList() {
  int first = 1;
  for (;;) {
    int count = ReplyCount();
    int step = PageStep();
    int last = count;
    if (last - first > step) last = first + step;
    DrawPage(first, last);
    if (first > 1) WriteText("(-) ");
    if (last < count) WriteText("(+) ");
    WriteText("(E)dit (S)how (F)orward (D)elete (Q)uit : ");
    char command = ReadListCommand();
    if (command == '-') {
      if (first > 1) first = first - step < 1 ? 1 : first - step;
      continue;
    }
    if (command == '+') {
      if (last < count) first += step;
      continue;
    }
    if (command != 'Q') CarryOut(command);
    return;
  }
}
