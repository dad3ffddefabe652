// Drawing the main menu, reading its keys and carrying out each command.
#include "reader/menu/main_menu.h"

#include <optional>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/table_heap.h"
#include "reader/command_table.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/menu/welcome_screen.h"
#include "reader/packing/fido_packet.h"
#include "reader/packing/qwk_reply.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/area_select.h"
#include "reader/reading/board_text_screen.h"
#include "reader/reading/find_screens.h"
#include "reader/reading/list_screen.h"
#include "reader/reading/message_copy.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/search_screen.h"
#include "reader/reading/summary_select.h"
#include "reader/replies/reply_list.h"

namespace {

// Runs the reader's main menu as a loop: RunMainMenu draws it, waits for a key that names a
// command and carries that command out, until one answers kQuit. Drawing, key lookup and execution
// all work from the kMenu table, so a new command needs a row and an action there. The conditions
// look at shared reader state (g_state, g_user, g_marks, the reply store) and are asked at each
// drawing and again before the action, because a command may have changed that state.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void WriteDateLine(const ClockSnapshot& now) {
  std::string line;
  // Weekdays count from 1 for Sunday, so 2 takes kWeekdays[1], "Mon"; a number outside 1 to 7
  // writes no name instead of reading past the table.
  if (now.weekday >= 1 && now.weekday <= 7) line += kWeekdays[now.weekday - 1];
  line += " ";
  // Day 5 becomes " 5" and day 12 stays "12", so the month starts in the same column either way.
  line += (now.day < 10 ? " " : "") + std::to_string(now.day);
  line += " ";
  if (now.month >= 1 && now.month <= 12) line += MonthAbbreviation(now.month);
  line += " " + TwoDigits(static_cast<uint16_t>(now.year % 100));
  WriteLine(line);
  NewLine();
}

// A QWK user is never offered netmail, even when g_netmail_present is set.
bool NetmailAllowed() { return g_netmail_present && !g_user.qwk; }
bool RepliesStored() { return ReplyCount() > 0; }
// RunReaderSession clears resume_valid when the saved message lies outside the packet's index, so
// an old position is not offered here.
bool CanContinue() { return g_state.resume_valid; }
bool HasBoardTexts() { return !PresentBoardTexts().empty(); }
bool HasBookmarks() { return CountMarked(g_marks, kMarkBookmark) > 0; }

// How the reading modes read: "/" and "L" at the reading prompt lead to
// the search and the message list.
ReadingWay Reading(bool unread_only = false) { return {unread_only, &MessageFindScreens()}; }

// What the menu does after a command.
enum class AfterCommand { kMenu, kQuit };

// Does not check the saved position itself; it relies on CanContinue having been asked just before
// the call.
AfterCommand Continue() {
  ReadMessages(g_state.saved_message, g_state.saved_selector, Reading());
  return AfterCommand::kMenu;
}

AfterCommand ReadAll() {
  ReadMessages(0, kAllAreas, Reading());
  return AfterCommand::kMenu;
}

AfterCommand ReadMyMail() {
  ReadMessages(0, kMyMail, Reading());
  return AfterCommand::kMenu;
}

AfterCommand ReadOneArea() {
  if (std::optional<int16_t> area = SelectArea(AreaListing::kWithMessages))
    ReadMessages(0, *area, Reading());
  return AfterCommand::kMenu;
}

AfterCommand ReadFromSummary() {
  uint16_t number = SelectFromSummary();
  // 0 means that no message was picked. Without the test the call would be the same as ReadAll's
  // and would start reading all areas.
  if (number != 0) ReadMessages(number, kAllAreas, Reading());
  return AfterCommand::kMenu;
}

// The messages not yet read, of every area or of one chosen in the area
// list.
AfterCommand ReadUnread() {
  // Lower case works too, and Enter counts as A. Another key, such as Esc, reads nothing and leads
  // back to the menu.
  const unsigned char key = UpperLetter(AskKey("Unread messages of (A)ll areas or (O)ne area? "));
  if (key == 'O') {
    if (std::optional<int16_t> area = SelectArea(AreaListing::kWithMessages))
      ReadMessages(0, *area, Reading(true));
  } else if (key == 'A' || key == '\r') {
    ReadMessages(0, kAllAreas, Reading(true));
  }
  return AfterCommand::kMenu;
}

AfterCommand ListMessages() {
  ShowMessageList(kAllAreas, 0, MessageFindScreens());
  return AfterCommand::kMenu;
}

AfterCommand Search() {
  SearchFromMenu(MessageFindScreens());
  return AfterCommand::kMenu;
}

AfterCommand BoardTexts() {
  ShowBoardTexts();
  return AfterCommand::kMenu;
}

AfterCommand ExportMarked() {
  ExportBookmarked();
  return AfterCommand::kMenu;
}

AfterCommand EnterNew() {
  // Asks for every area, unlike the reading commands, since an area without messages can still
  // take a new one.
  if (std::optional<int16_t> area = SelectArea(AreaListing::kEveryArea))
    EnterMessage(CurrentComposingContext(), *area);
  return AfterCommand::kMenu;
}

AfterCommand EnterNet() {
  EnterNetmail(CurrentComposingContext());
  return AfterCommand::kMenu;
}

AfterCommand ViewReplies() {
  ShowReplyList();
  return AfterCommand::kMenu;
}

AfterCommand PackReplies() {
  // A written packet leaves through ProgramExit with `packed` set, as RunPackOnly in startup.cpp
  // expects, so a normal return from either packer means that nothing was packed.
  if (g_user.qwk)
    PackQwkReplies();
  else
    PackFidoReplies();
  return AfterCommand::kMenu;
}

AfterCommand ShowHeapFree() {
  WriteLine(std::to_string(TableHeapFree()) + " bytes free on heap.");
  Delay(1000);
  return AfterCommand::kMenu;
}

AfterCommand DrawAgain() { return AfterCommand::kMenu; }
// Saves nothing itself: once RunMainMenu returns, RunReaderSession closes the reply file and
// writes the reading state.
AfterCommand Quit() { return AfterCommand::kQuit; }

// One command of the menu.  A key is taken (and echoed) whether or not its
// command is offered; one not offered does nothing and the menu is drawn
// again.  The menu lists the offered commands that have a line, in table
// order; a blank line follows a group that showed one.
struct MenuCommand {
  CommandKeys keys;
  // A function, not a stored bool, so the answer follows the state of the moment.
  bool (*offered)();        // nullptr: always
  const char* line;         // the menu's line; "" for a command it does not list
  bool ends_group;
  AfterCommand (*action)();
};

const std::vector<MenuCommand> kMenu = {
    // keys  offered         line                             ends group  action
    {{"C"},  CanContinue,    "(C)ontinue reading",            false,      Continue},
    {{"R"},  nullptr,        "(R)ead messages [all]",         false,      ReadAll},
    {{"M"},  nullptr,        "(M)y mail only",                false,      ReadMyMail},
    {{"O"},  nullptr,        "(O)ne area only",               false,      ReadOneArea},
    {{"S"},  nullptr,        "(S)elect message from summary", false,      ReadFromSummary},
    {{"U"},  nullptr,        "(U)nread messages only",        false,      ReadUnread},
    {{"L"},  nullptr,        "(L)ist messages",               false,      ListMessages},
    {{"/"},  nullptr,        "(/) Search messages",           false,      Search},
    {{"B"},  HasBoardTexts,  "(B)ulletins and new files",     false,      BoardTexts},
    {{"K"},  HasBookmarks,   "Export mar(K)ed messages",      true,       ExportMarked},
    {{"E"},  nullptr,        "(E)nter new message",           false,      EnterNew},
    {{"N"},  NetmailAllowed, "(N)etmail enter",               true,       EnterNet},
    {{"V"},  RepliesStored,  "(V)iew replies",                false,      ViewReplies},
    {{"P"},  RepliesStored,  "(P)ack the responses",          true,       PackReplies},
    {{"Q"},  nullptr,        "(Q)uit",                        false,      Quit},
    {{"F"},  nullptr,        "",                              false,      ShowHeapFree},
    {{"X"},  nullptr,        "",                              false,      DrawAgain},
};

bool Offered(const MenuCommand& command) { return !command.offered || command.offered(); }

void DrawMenu() {
  ShowBanner();
  // One snapshot serves both the greeting and the date line, so they agree even when midnight
  // passes between them.
  const ClockSnapshot now = TakeClockSnapshot();
  ShowGreeting(now);
  WriteDateLine(now);
  bool group_shown = false;
  for (const MenuCommand& command : kMenu) {
    if (*command.line != '\0' && Offered(command)) {
      WriteLine(command.line);
      group_shown = true;
    }
    // A hidden last row still ends its group: without netmail, E's line is followed by the blank
    // line that N's row brings. With no replies stored, V and P are both hidden, group_shown stays
    // false and no second blank line appears.
    if (command.ends_group && group_shown) NewLine();
    if (command.ends_group) group_shown = false;
  }
}

// The returned reference points into kMenu, which lasts for the whole run. Keys that match no row
// are dropped without an echo.
const MenuCommand& ReadMenuCommand() {
  for (;;) {
    unsigned char key = UpperLetter(ReadKey());
    if (const MenuCommand* command = FindCommand(kMenu, key)) {
      WriteText(std::string(1, static_cast<char>(key)));
      NewLine();
      return *command;
    }
  }
}

}  // namespace

void RunMainMenu() {
  for (;;) {
    DrawMenu();
    const MenuCommand& command = ReadMenuCommand();
    // The offer is tested first, so typing P with no replies stored never reaches the packer.
    if (Offered(command) && command.action() == AfterCommand::kQuit) return;
  }
}
