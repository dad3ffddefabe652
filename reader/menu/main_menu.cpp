// Drawing the main menu, reading its keys and carrying out each command.
#include "reader/menu/main_menu.h"

#include <string>

#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/table_heap.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/menu/welcome_screen.h"
#include "reader/packing/fido_packet.h"
#include "reader/packing/qwk_reply.h"
#include "reader/reader_state.h"
#include "reader/reading/area_select.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/summary_select.h"
#include "reader/replies/reply_list.h"

namespace {

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void WriteDateLine() {
  std::string line;
  // Weekdays count from 1 for Sunday. A value outside 1 to 7 adds no name instead of reading past
  // the table; the month below is guarded alike.
  if (g_clock.weekday >= 1 && g_clock.weekday <= 7) line += kWeekdays[g_clock.weekday - 1];
  line += " ";
  // One-digit days get a leading blank so that the columns stay put: weekday 3, day 5, month 3,
  // 1996 gives "Tue  5 Mar 96".
  line += (g_clock.day < 10 ? " " : "") + std::to_string(g_clock.day);
  line += " ";
  if (g_clock.month >= 1 && g_clock.month <= 12) line += kMonths[g_clock.month - 1];
  line += " " + TwoDigits(static_cast<uint16_t>(g_clock.year % 100));
  WriteLine(line);
  NewLine();
}

// DrawMenu and CarryOut both ask this, so the N key works exactly when its line is shown.
bool NetmailAllowed() { return g_netmail_present && !g_user.qwk; }
bool RepliesStored() { return ReplyCount() > 0; }

void DrawMenu() {
  ShowBanner();
  // Taken at each drawing, ahead of WriteDateLine, which prints from g_clock.
  TakeClockSnapshot();
  ShowGreeting();
  WriteDateLine();
  if (g_state.resume_valid) WriteLine("(C)ontinue reading");
  WriteLine("(R)ead messages [all]");
  WriteLine("(M)y mail only");
  WriteLine("(O)ne area only");
  WriteLine("(S)elect message from summary");
  NewLine();
  WriteLine("(E)nter new message");
  if (NetmailAllowed()) WriteLine("(N)etmail enter");
  NewLine();
  if (RepliesStored()) {
    WriteLine("(V)iew replies");
    WriteLine("(P)ack the responses");
    NewLine();
  }
  WriteLine("(Q)uit");
}

unsigned char ReadMenuKey() {
  // The keys do not depend on what DrawMenu showed: C, N, P and V are accepted even when their
  // lines are absent, so CarryOut tests their conditions again. F works without having a line.
  static const std::string kKeys = "CSRMOENFXPVQ";
  for (;;) {
    unsigned char key = UpperLetter(ReadKey());
    if (key != 0 && kKeys.find(static_cast<char>(key)) != std::string::npos) {
      WriteText(std::string(1, static_cast<char>(key)));
      NewLine();
      return key;
    }
  }
}

// Carries out one menu key; false when the user quits.
bool CarryOut(unsigned char key) {
  switch (key) {
    case 'C':
      if (g_state.resume_valid) ReadMessages(g_state.saved_message, g_state.saved_selector);
      break;
    case 'R':
      ReadMessages(0, kAllAreas);
      break;
    case 'M':
      ReadMessages(0, kMyMail);
      break;
    case 'O': {
      int16_t area = SelectArea(0);
      // An answer of -2 starts no reading and leads back to the menu.
      if (area != -2) ReadMessages(0, area);
      break;
    }
    case 'S': {
      uint16_t number = SelectFromSummary();
      // Number 0 means that there is nothing to read. Any other number opens that message with all
      // areas selected, not just its own.
      if (number != 0) ReadMessages(number, kAllAreas);
      break;
    }
    case 'E':
      EnterMessage(SelectArea(1));
      break;
    case 'N':
      if (NetmailAllowed()) EnterNetmail();
      break;
    case 'F':
      WriteLine(std::to_string(TableHeapFree()) + " bytes free on heap.");
      // Holds the figure for a second before the menu is drawn again.
      Delay(1000);
      break;
    case 'P':
      if (RepliesStored()) {
        // The packet's mode decides the reply format; both packers run only when at least one
        // reply is stored.
        if (g_user.qwk)
          PackQwkReplies();
        else
          PackFidoReplies();
      }
      break;
    case 'V':
      if (RepliesStored()) ShowReplyList();
      break;
    case 'Q':
      return false;
    default:
      break;
  }
  return true;
}

}  // namespace

void RunMainMenu() {
  for (;;) {
    // Drawn anew after each command, so the lines follow what it changed: once a first reply is
    // stored, V and P appear. Q returns to RunReaderSession, which then shuts down.
    DrawMenu();
    if (!CarryOut(ReadMenuKey())) return;
  }
}
