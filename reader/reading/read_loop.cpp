// The reading loop: walks the mail index in all areas, in the user's own
// mail or in one area, shows each message and carries out the one-key
// commands of the prompt under it.
//
// A start number is compared with the records as the unsigned message
// number it is, so messages numbered 32768 and above can be started at.
// Thread links are 16-bit unsigned message numbers, held with -1 for none.
#include "reader/reading/read_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/name_case.h"
#include "common/settings_syntax.h"
#include "common/text_helpers.h"
#include "platform/key_decoding.h"
#include "platform/program_exit.h"
#include "reader/area_table.h"
#include "reader/command_table.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/forward.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_quote.h"
#include "reader/console.h"
#include "reader/message_header.h"
#include "reader/packet_loading.h"
#include "reader/read_marks.h"
#include "reader/reading/area_select.h"
#include "reader/reading/message_copy.h"
#include "reader/reading/message_display.h"
#include "reader/reading_state.h"

namespace {

// One run of the loop.  `counter` moves while a command searches; the
// current message's own position is `shown_counter`.
// Record numbers are 32-bit: a search over an index of 65535 records ends
// one past its last record, which a 16-bit number could not reach.
using RecordNumber = uint32_t;

struct ReadRun {
  AreaSelector selector = kAllAreas;
  // A walk of its own (the unread messages, a search's hits, a message
  // list's lines): N and P follow these records instead of the index, and
  // the counter counts them.  Used when `walking`.
  bool walking = false;
  bool unread_only = false;  // the walk is of the unread messages of the mode
  std::vector<RecordNumber> walk;
  size_t walk_at = 0;
  const FindScreens* screens = nullptr;
  RecordNumber current = 1;  // record number in the mail index
  unsigned total = 0;
  int counter = 0;
  int shown_counter = 0;
  int32_t previous_link = -1;  // 0 to 65535, -1 for none
  int32_t next_link = -1;
  // The answers before and after this one of the message it answers (the
  // packet's full-header file), -1 for none.
  int32_t previous_answer = -1;
  int32_t next_answer = -1;
  bool back_page = false;
};

// What the prompt does after a command.
enum class Next { kPrompt, kShow, kNewArea, kLeave };

bool InArea(const MailIndexEntry& entry, AreaSelector selector) {
  return selector >= 0 && entry.area == static_cast<uint16_t>(selector);
}

// A record counts for the position counter in every message of the packet
// (all areas, my mail) or in the chosen area only.
bool Counts(const ReadRun& run, const MailIndexEntry& entry) {
  return run.selector < 0 || InArea(entry, run.selector);
}

unsigned TotalFor(AreaSelector selector) {
  unsigned total = 0;
  for (const AreaEntry& area : g_areas)
    if (selector < 0 || area.number == selector) total += area.message_count;
  return total;
}

MailIndexEntry StepForward(ReadRun& run, RecordNumber& record) {
  ++record;
  MailIndexEntry entry = ReadIndexEntry(record);
  if (Counts(run, entry)) ++run.counter;
  return entry;
}

// A record's position is the number of counting records up to and
// including it, so going back takes off the records left behind (the
// current one included).  Counting the record arrived at instead would be
// one too low after a thread move into another area.
MailIndexEntry StepBack(ReadRun& run, RecordNumber& record) {
  if (Counts(run, ReadIndexEntry(record))) --run.counter;
  --record;
  return ReadIndexEntry(record);
}

void Notice(const std::string& text) {
  WriteLine(text);
  Delay(1000);
}

// Finds the first message to show: the start number when one is given,
// then the first message the selector admits from there on.  False (after
// a notice) when there is none.
bool PositionInUnread(ReadRun& run);

bool PositionAtStart(ReadRun& run, uint16_t start) {
  if (run.unread_only) return PositionInUnread(run);
  run.total = TotalFor(run.selector);
  g_state.resume_valid = false;
  const RecordNumber count = g_index.count;
  run.current = 1;
  run.counter = 0;
  MailIndexEntry entry = ReadIndexEntry(1);
  if (Counts(run, entry)) run.counter = 1;
  if (start != 0) {
    while (entry.number != start && run.current <= count) entry = StepForward(run, run.current);
    if (run.current > count) {
      Notice("Message " + UnsignedDecimal(start) + " not availible");
      return false;
    }
  }
  if (run.selector >= 0) {
    while (run.current <= count && !InArea(entry, run.selector))
      entry = StepForward(run, run.current);
    if (run.current > count) {
      Notice("Can't find any messages in area " + std::to_string(run.selector));
      return false;
    }
  } else if (run.selector == kMyMail) {
    while (run.current <= count && entry.to_user == 0) entry = StepForward(run, run.current);
    if (run.current > count) {
      Notice("Can't find any messages to you");
      return false;
    }
  } else if (run.current > count) {
    // An empty mail index: nothing to show in all areas either.
    Notice("Can't find any messages");
    return false;
  }
  run.back_page = false;
  run.shown_counter = run.counter;
  return true;
}

// The walk of the unread messages the mode admits, in index order, taken
// once at the start (so that P goes back to one read on the way).
bool PositionInUnread(ReadRun& run) {
  g_state.resume_valid = false;
  run.walking = true;
  run.walk.clear();
  for (RecordNumber record = 1; record <= g_index.count; ++record) {
    const MailIndexEntry entry = ReadIndexEntry(record);
    const bool admitted = run.selector == kAllAreas || InArea(entry, run.selector) ||
                          (run.selector == kMyMail && entry.to_user == 1);
    if (admitted && !HasMark(g_marks, record, kMarkRead)) run.walk.push_back(record);
  }
  if (run.walk.empty()) {
    Notice(run.selector >= 0 ? "No unread messages in area " + std::to_string(run.selector)
                             : std::string("No unread messages"));
    return false;
  }
  run.walk_at = 0;
  run.current = run.walk[0];
  run.total = static_cast<unsigned>(run.walk.size());
  run.shown_counter = 1;
  run.back_page = false;
  return true;
}

// The candidate a search ended on is taken when the mode admits it.
bool Admits(const ReadRun& run, const MailIndexEntry& entry) {
  return InArea(entry, run.selector) || run.selector == kAllAreas ||
         (run.selector == kMyMail && entry.to_user == 1);
}

Next Select(ReadRun& run, RecordNumber record) {
  run.current = record;
  run.shown_counter = run.counter;
  if (run.walking) {
    // A thread move may leave the walk: N and P go on from where it was.
    const auto found = std::find(run.walk.begin(), run.walk.end(), record);
    if (found != run.walk.end()) run.walk_at = static_cast<size_t>(found - run.walk.begin());
    run.shown_counter = static_cast<int>(run.walk_at + 1);
  }
  return Next::kShow;
}

// N and P along a walk.
Next StepAlongWalk(ReadRun& run, bool forward) {
  if (forward ? run.walk_at + 1 >= run.walk.size() : run.walk_at == 0) return Next::kPrompt;
  run.walk_at = forward ? run.walk_at + 1 : run.walk_at - 1;
  run.current = run.walk[run.walk_at];
  run.shown_counter = static_cast<int>(run.walk_at + 1);
  return Next::kShow;
}

Next MoveNext(ReadRun& run) {
  if (run.walking) return StepAlongWalk(run, true);
  const RecordNumber count = g_index.count;
  if (run.current >= count) return Next::kPrompt;
  RecordNumber c = run.current;
  MailIndexEntry entry = StepForward(run, c);
  if (run.selector >= 0) {
    while (c <= count && !InArea(entry, run.selector)) entry = StepForward(run, c);
  } else if (run.selector == kMyMail) {
    while (c <= count && entry.to_user == 0) entry = StepForward(run, c);
  }
  if (c <= count && Admits(run, entry)) return Select(run, c);
  return Next::kPrompt;
}

Next MovePrevious(ReadRun& run) {
  if (run.walking) return StepAlongWalk(run, false);
  if (run.current <= 1) return Next::kPrompt;
  RecordNumber c = run.current;
  MailIndexEntry entry = StepBack(run, c);
  if (run.selector >= 0) {
    while (c > 1 && !InArea(entry, run.selector)) entry = StepBack(run, c);
  } else if (run.selector == kMyMail) {
    while (c > 1 && entry.to_user == 0) entry = StepBack(run, c);
  }
  if (Admits(run, entry)) return Select(run, c);
  return Next::kPrompt;
}

// Thread moves go by message number and ignore the reading mode: a thread
// may lead into another area.  Forward to a later message, back to an
// earlier one.
Next FollowForward(ReadRun& run, int32_t to) {
  const RecordNumber count = g_index.count;
  if (run.current >= count || to == -1) return Next::kPrompt;
  const uint16_t link = static_cast<uint16_t>(to);
  RecordNumber c = run.current;
  MailIndexEntry entry = StepForward(run, c);
  while (c <= count && entry.number < link) entry = StepForward(run, c);
  if (c <= count && entry.number == link) return Select(run, c);
  return Next::kPrompt;
}

Next FollowBack(ReadRun& run, int32_t to) {
  if (run.current <= 1 || to == -1) return Next::kPrompt;
  const uint16_t link = static_cast<uint16_t>(to);
  RecordNumber c = run.current;
  MailIndexEntry entry = StepBack(run, c);
  while (c > 1 && entry.number > link) entry = StepBack(run, c);
  if (entry.number == link) return Select(run, c);
  return Next::kPrompt;
}

Next FollowNext(ReadRun& run) { return FollowForward(run, run.next_link); }
Next FollowPrevious(ReadRun& run) { return FollowBack(run, run.previous_link); }
// The other answers of the message this one answers: they come later and
// earlier in the packet.
Next FollowNextAnswer(ReadRun& run) { return FollowForward(run, run.next_answer); }
Next FollowPreviousAnswer(ReadRun& run) { return FollowBack(run, run.previous_answer); }

// The last area below the current one that holds messages.
Next PreviousArea(ReadRun& run) {
  if (run.selector < 0 || (run.walking && !run.unread_only)) return Next::kPrompt;
  AreaSelector area = run.selector;
  for (const AreaEntry& entry : g_areas) {
    if (entry.number >= run.selector) break;
    if (entry.message_count > 0) area = entry.number;
  }
  if (area == run.selector) return Next::kPrompt;
  run.selector = area;
  return Next::kNewArea;
}

// The first area above the current one that holds messages.
Next NextArea(ReadRun& run) {
  if (run.selector < 0 || (run.walking && !run.unread_only)) return Next::kPrompt;
  for (const AreaEntry& entry : g_areas) {
    if (entry.number > run.selector && entry.message_count > 0) {
      run.selector = entry.number;
      return Next::kNewArea;
    }
  }
  return Next::kPrompt;
}

bool AllowsReplies(const MailIndexEntry& entry) {
  return (AreaAccess(static_cast<int16_t>(entry.area)) & 0x03) != 0;
}

// Remembers the message as the place to resume at; the caller decides
// whether the place is valid.
void KeepPlace(const ReadRun& run, const MailIndexEntry& entry) {
  g_state.saved_message = entry.number;
  g_state.saved_selector = run.selector;
}

void AskExport(const MailIndexEntry& entry) {
  std::string name;
  if (AskExportName(name)) ExportMessage(name, entry);
}

// Keeps the place, writes the reading state and leaves the program with
// the reply file closed as it is (even when it holds no reply).
[[noreturn]] void SaveAndLeave(const ReadRun& run, const MailIndexEntry& entry) {
  g_state.resume_valid = true;
  KeepPlace(run, entry);
  WriteReadingState(ImportMark::kNone);
  ShutReplyFile();
  NewLine();
  WriteLine("Will resume from saved position...");
  Delay(1000);
  StopProgram();
}

// A link outside the index's range of message numbers leads nowhere.
void DropLinkOutside(int32_t& link) {
  if (link != -1 && (link < g_index.lowest || link > g_index.highest)) link = -1;
}

Next Reply(ReadRun& run, const MailIndexEntry& entry) {
  KeepPlace(run, entry);
  ReplyToMessage(CurrentComposingContext(), entry);
  return Next::kPrompt;
}

Next Forward(ReadRun& run, const MailIndexEntry& entry) {
  KeepPlace(run, entry);
  if (std::optional<int16_t> area = SelectArea(AreaListing::kEveryArea))
    ForwardMessage(CurrentComposingContext(), entry, *area);
  return Next::kPrompt;
}

Next Export(ReadRun&, const MailIndexEntry& entry) {
  AskExport(entry);
  return Next::kPrompt;
}

Next Print(ReadRun&, const MailIndexEntry& entry) {
  PrintMessage(entry);
  return Next::kPrompt;
}

Next ShowHelp(ReadRun&, const MailIndexEntry&);

Next ShowAgain(ReadRun&, const MailIndexEntry&) { return Next::kShow; }

Next PageBack(ReadRun& run, const MailIndexEntry&) {
  run.back_page = true;
  return Next::kShow;
}

Next LeaveKeepingPlace(ReadRun& run, const MailIndexEntry& entry) {
  g_state.resume_valid = true;
  KeepPlace(run, entry);
  return Next::kLeave;
}

Next SaveAndGoDos(ReadRun& run, const MailIndexEntry& entry) { SaveAndLeave(run, entry); }

Next Leave(ReadRun&, const MailIndexEntry&) { return Next::kLeave; }

Next SearchFromHere(ReadRun& run, const MailIndexEntry& entry) {
  run.screens->search(static_cast<AreaSelector>(entry.area), *run.screens);
  return Next::kShow;
}

Next ListFromHere(ReadRun& run, const MailIndexEntry& entry) {
  run.screens->list(static_cast<AreaSelector>(entry.area), run.current, *run.screens);
  return Next::kShow;
}

Next MarkNotRead(ReadRun& run, const MailIndexEntry&) {
  SetMark(g_marks, run.current, kMarkRead, false);
  NewLine();
  WriteLine("Marked as not read");
  return Next::kPrompt;
}

Next ToggleBookmark(ReadRun& run, const MailIndexEntry&) {
  const bool on = !HasMark(g_marks, run.current, kMarkBookmark);
  SetMark(g_marks, run.current, kMarkBookmark, on);
  NewLine();
  WriteLine(on ? "Bookmark set" : "Bookmark taken off");
  return Next::kPrompt;
}

// The moves take the run alone.
template <Next (*move)(ReadRun&)>
Next Move(ReadRun& run, const MailIndexEntry&) {
  return move(run);
}

bool HasPreviousLink(const ReadRun& run, const MailIndexEntry&) { return run.previous_link != -1; }
bool HasNextLink(const ReadRun& run, const MailIndexEntry&) { return run.next_link != -1; }
bool HasPreviousAnswer(const ReadRun& run, const MailIndexEntry&) { return run.previous_answer != -1; }
bool HasNextAnswer(const ReadRun& run, const MailIndexEntry&) { return run.next_answer != -1; }
bool RepliesAllowed(const ReadRun&, const MailIndexEntry& entry) { return AllowsReplies(entry); }
bool ScreensGiven(const ReadRun& run, const MailIndexEntry&) { return run.screens != nullptr; }

// How a command shows in the prompt line: as a word (" (N)ext"), as a mark
// joined with the marks next to it in one pair of brackets (" (-+)"), or
// not at all.
enum class Shown { kNot, kWord, kMark };

// One command of the reading prompt.  A key whose command is not offered
// does nothing (the prompt is written again).
struct ReadingCommand {
  CommandKeys keys;
  bool (*offered)(const ReadRun&, const MailIndexEntry&);  // nullptr: always
  Shown shown;
  const char* label;  // its text in the prompt line
  const char* help;
  HelpPlace help_at;
  Next (*action)(ReadRun&, const MailIndexEntry&);
};

constexpr size_t kLeft = 2, kRight = 35;  // the help screen's columns

// The prompt's commands, in the order of the prompt line.  Right and Left
// move as N and P, PgUp and Delete page back as Backspace, F1 is help.  A
// help text stands on the same source line as its place.
const std::vector<ReadingCommand> kCommands = {
    // keys, offered, shown, label,
    //    help, help place, action
    {{"R"}, RepliesAllowed, Shown::kWord, "(R)eply",
        "(R)eply to current message", {1, kRight}, Reply},
    {{"-"}, HasPreviousLink, Shown::kMark, "-",
        "", {}, Move<FollowPrevious>},
    {{"+;"}, HasNextLink, Shown::kMark, "+",
        "(+,-) Follow message thread", {1, kLeft}, Move<FollowNext>},
    {{"["}, HasPreviousAnswer, Shown::kMark, "[",
        "", {}, Move<FollowPreviousAnswer>},
    {{"]"}, HasNextAnswer, Shown::kMark, "]",
        "([,]) Previous, next answer", {9, kLeft}, Move<FollowNextAnswer>},
    {{"N ", {kScanRight}}, nullptr, Shown::kWord, "(N)ext",
        "(N)ext message", {2, kLeft}, Move<MoveNext>},
    {{"P", {kScanLeft}}, nullptr, Shown::kWord, "(P)rev",
        "(P)revious message", {3, kLeft}, Move<MovePrevious>},
    {{"H", {kScanF1}}, nullptr, Shown::kWord, "(H)elp",
        "", {}, ShowHelp},
    {{"F"}, nullptr, Shown::kNot, "",
        "(F)orward message", {2, kRight}, Forward},
    {{"X"}, nullptr, Shown::kNot, "",
        "e(X)port message to file", {3, kRight}, Export},
    {{"<,"}, nullptr, Shown::kNot, "",
        "(<,>) Previous, next area", {4, kLeft}, Move<PreviousArea>},
    {{">."}, nullptr, Shown::kNot, "",
        "", {}, Move<NextArea>},
    {{"V"}, nullptr, Shown::kNot, "",
        "(V)iew message again", {5, kLeft}, ShowAgain},
    {{"Y"}, nullptr, Shown::kNot, "",
        "Hardcop(Y) message to printer", {5, kRight}, Print},
    {{"S"}, nullptr, Shown::kNot, "",
        "(S)ave position and go DOS", {6, kLeft}, SaveAndGoDos},
    {{"M"}, nullptr, Shown::kNot, "",
        "(M)ain menu, save position", {6, kRight}, LeaveKeepingPlace},
    {{"Q"}, nullptr, Shown::kNot, "",
        "(Q)uit to main menu", {7, kLeft}, Leave},
    {{"/"}, ScreensGiven, Shown::kNot, "",
        "(/) Search messages", {7, kRight}, SearchFromHere},
    {{"L"}, ScreensGiven, Shown::kNot, "",
        "(L)ist messages", {4, kRight}, ListFromHere},
    {{"U"}, nullptr, Shown::kNot, "",
        "(U)nread: mark as not read", {8, kLeft}, MarkNotRead},
    {{"B"}, nullptr, Shown::kNot, "",
        "(B)ookmark on or off", {8, kRight}, ToggleBookmark},
    {{"\x08\x7f", {kScanPgUp, kScanDel}}, nullptr, Shown::kNot, "",  // Backspace, Delete
        "", {}, PageBack},
};

Next ShowHelp(ReadRun&, const MailIndexEntry&) {
  NewLine();
  for (const std::string& line : HelpLines(kCommands)) WriteLine(line);
  return Next::kPrompt;
}

bool Offered(const ReadingCommand& command, const ReadRun& run, const MailIndexEntry& entry) {
  return !command.offered || command.offered(run, entry);
}

// A key that gives no command (one the display handed back) does nothing.
Next CarryOut(ReadRun& run, unsigned char key, const MailIndexEntry& entry) {
  const ReadingCommand* command = FindCommand(kCommands, key);
  if (!command || !Offered(*command, run, entry)) return Next::kPrompt;
  return command->action(run, entry);
}

void WritePrompt(ReadRun& run, const MailIndexEntry& entry) {
  run.counter = run.shown_counter;
  EndPacketColours();
  DropLinkOutside(run.previous_link);
  DropLinkOutside(run.next_link);
  DropLinkOutside(run.previous_answer);
  DropLinkOutside(run.next_answer);
  std::string line = "[" + std::to_string(run.counter) + "/" + std::to_string(run.total) + "]";
  bool in_marks = false;
  for (const ReadingCommand& command : kCommands) {
    if (command.shown == Shown::kNot || !Offered(command, run, entry)) continue;
    const bool mark = command.shown == Shown::kMark;
    if (in_marks && !mark) line += ")";
    if (!mark || !in_marks) line += " ";
    if (mark && !in_marks) line += "(";
    line += command.label;
    in_marks = mark;
  }
  if (in_marks) line += ")";
  CarriageReturn();
  WriteText(line + ":  ");
  CursorBack();
}

unsigned char ReadCommandKey() {
  static const std::vector<ExtendedKeyMeaning> meanings = CursorKeyMeanings(kCommands);
  for (;;) {
    unsigned char key = UpperLetter(ReadKeyWithMeanings(meanings));
    if (FindCommand(kCommands, key)) return key;
  }
}

// The message's neighbours among the answers of the message it answers.
void ReadAnswerLinks(ReadRun& run, const MailIndexEntry& entry) {
  run.previous_answer = run.next_answer = -1;
  FullHeaderRecord record;
  FullHeaderFields fields;
  if (!ReadFullHeader(g_settings.drive, entry.number, record, fields)) return;
  if (record.previous_answer != 0) run.previous_answer = record.previous_answer;
  if (record.next_answer != 0) run.next_answer = record.next_answer;
}

// Shows the current message; returns the key that ended its display, or 0.
unsigned char ShowCurrent(ReadRun& run) {
  ClearScreen();
  MailIndexEntry entry = ReadIndexEntry(run.current);
  SetMark(g_marks, run.current, kMarkRead, true);
  unsigned char key = 0;
  if (!run.back_page) ReadAnswerLinks(run, entry);
  ShowMessage(run.back_page, entry, run.previous_link, run.next_link, key);
  run.back_page = false;
  return UpperLetter(key);
}

// The prompt under a message, repeated until a command shows a message,
// changes the area or leaves.
Next PromptUntilDone(ReadRun& run, unsigned char key) {
  for (;;) {
    MailIndexEntry entry = ReadIndexEntry(run.current);
    WritePrompt(run, entry);
    if (key == 0) key = ReadCommandKey();
    WriteText(std::string(1, static_cast<char>(key)));
    Next next = CarryOut(run, key, entry);
    key = 0;
    if (next != Next::kPrompt) return next;
  }
}

}  // namespace

namespace {

// Shows and prompts until the user leaves; returns the record shown last.
RecordNumber RunReading(ReadRun& run) {
  for (;;) {
    unsigned char key = ShowCurrent(run);
    Next next = PromptUntilDone(run, key);
    if (next == Next::kNewArea && PositionAtStart(run, 0)) continue;
    if (next == Next::kShow) continue;
    // The marks of what was read are kept from here on, even when the
    // reader is stopped before its end.
    SaveReadMarks(g_marks);
    return run.current;
  }
}

}  // namespace

void ReadMessages(uint16_t start_message, AreaSelector selector, const ReadingWay& way) {
  ReadRun run;
  // A selector below -1 (a damaged state file) reads all areas.
  run.selector = selector < kMyMail ? kAllAreas : selector;
  run.unread_only = way.unread_only;
  run.screens = way.screens;
  if (!PositionAtStart(run, start_message)) return;
  RunReading(run);
}

uint32_t ReadAlong(const std::vector<uint32_t>& records, size_t start, const FindScreens* screens) {
  if (start >= records.size()) return 0;
  ReadRun run;
  run.walking = true;
  run.walk = records;
  run.walk_at = start;
  run.current = records[start];
  run.total = static_cast<unsigned>(records.size());
  run.shown_counter = static_cast<int>(start + 1);
  run.screens = screens;
  g_state.resume_valid = false;
  return RunReading(run);
}
