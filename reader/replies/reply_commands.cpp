// Edit, Show, Forward and Delete of one stored reply.
#include "reader/replies/reply_commands.h"

#include <algorithm>

#include <optional>
#include <string>

#include "common/text_helpers.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "reader/composing/addressee.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/forward.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_text.h"
#include "reader/console.h"
#include "reader/external_programs.h"
#include "reader/packing/output_file.h"
#include "reader/reader_state.h"
#include "reader/reading/area_select.h"
#include "reader/reading_state.h"
#include "reader/replies/edit_journal.h"

namespace {

const char kKludge = '\x01';
const char kProgramLine = '\x02';
// Lines copied into the prepared message are taken whole.
constexpr size_t kWholeLine = 65535;
constexpr size_t kShowHeaderLines = 6;

bool IsAreaMessage(const ReplyRecord& reply) { return reply.zone == -1; }

void PutLine(OutputFile& out, const std::string& line) { OutputText(out, ForEditor(line) + "\r\n"); }

// Copies the lines of a reply text into the prepared message.  The line of
// a whole addressee is no text: the prepared message's To line has it.
void CopyReplyText(OutputFile& out, const std::string& stem) {
  ReplyText text;
  if (!OpenReplyText(ReplyTextPath(stem), text)) return;
  std::string line, to;
  while (ReadReplyLine(text, line, kWholeLine)) {
    if (IsWholeAddresseeLine(line, to)) continue;
    PutLine(out, line);
  }
  CloseReplyText(text);
}

void FinishPreparedMessage(OutputFile& out) {
  int error = OutputFinish(out);
  if (error == 0) return;
  OutputDiscard(out);
  RunTimeError(error, out.path);
}

void CreatePreparedMessage(const ComposingContext& run, OutputFile& out) {
  if (!OutputCreate(out, PreparedMessagePath(run))) RunTimeError(out.error, PreparedMessagePath(run));
}

// The "Area: " line of an edited reply names the reply's own area in
// today's packet, which may not be the packet it was written under; when
// no area has its tag, the line keeps the tag, for the user to see and
// the import to refuse.
std::string EditedAreaLine(const ReplyRecord& reply) {
  int16_t area = AreaOfStoredReply(reply.destination, reply.area);
  return "Area: " + (area >= 0 ? AreaLineText(area) : reply.destination);
}

std::string MarksText(const ReplyRecord& reply) {
  std::string marks;
  if (reply.flags & kReplyPrivate) marks += " Private";
  if (reply.flags & kReplyCrash) marks += " Crash";
  if (reply.flags & kReplyAlias) marks += " Alias";
  return marks;
}

int ShowLineCount() {
  // A SCREEN below 7 still shows one line of the text.
  int lines = static_cast<int>(g_settings.screen) - static_cast<int>(kShowHeaderLines);
  return lines < 1 ? 1 : lines;
}

}  // namespace

void EditReply(uint16_t number, const ReplyRecord& reply) {
  const ComposingContext run = CurrentComposingContext();
  // The prepared message is complete before the reply leaves the store.
  OutputFile out;
  CreatePreparedMessage(run, out);
  PutLine(out, "To: " + ReplyAddressee(reply));
  PutLine(out, "Subject: " + reply.subject);
  if (IsAreaMessage(reply)) {
    PutLine(out, EditedAreaLine(reply));
  } else {
    PutLine(out, "At: " + reply.destination);
  }
  PutLine(out, "");
  CopyReplyText(out, reply.text_stem);
  FinishPreparedMessage(out);
  // A text set aside by an earlier run that was stopped is not this one's.
  DosDelete(kEditBackup);
  // The reply as it was is on disk before it leaves the store, and the
  // pending mark is saved while it is still stored: a stop anywhere from
  // here on leaves the next start what it needs to settle the edit.
  const EditJournal journal{number, reply};
  WriteEditJournal(journal);
  WriteReadingState(ImportMark::kPending);

  RemoveReply(number);
  const std::string text_path = ReplyTextPath(reply.text_stem);
  const bool kept_aside = DosRename(text_path, kEditBackup) == 0;

  if (!RunEditorOnPreparedMessage(run)) {
    // The editor did not start: the reply goes back as it was, and the
    // state loses its pending mark so the next start does not import it a
    // second time.
    if (kept_aside) MustRename(kEditBackup, text_path);
    InsertReply(number, reply);
    WriteReadingState(ImportMark::kNone);
    DropEditJournal();
    return;
  }
  // Only a stored import replaces the reply; a refused one (the area is
  // not in this packet, a header line broken, no text left) puts it back.
  SettleEdit(journal, OldRecord::kTakenOut,
             ImportPreparedMessage(run, reply.reference, OnRefusal::kKeepMark));
}

void ShowReply(const ReplyRecord& reply) {
  ClearScreen();
  const std::string to = ReplyAddressee(reply);
  WriteLine("To: " + FitToWidth(to, std::max<size_t>(36, to.size())) + (IsAreaMessage(reply) ? " Area: " : " At: ") +
            reply.destination);
  WriteLine("Subject: " + reply.subject);
  WriteLine(MarksText(reply));
  WriteLine(std::string(79, '='));
  ReplyText text;
  if (OpenReplyText(ReplyTextPath(reply.text_stem), text)) {
    std::string line, whole_to;
    for (int shown = 0; shown < ShowLineCount() && ReadReplyLine(text, line);) {
      if (!line.empty() && line[0] == kKludge) continue;
      if (IsWholeAddresseeLine(line, whole_to)) continue;
      if (!line.empty() && line[0] == kProgramLine) line.erase(0, 1);
      WriteLine(line);
      shown++;
    }
    CloseReplyText(text);
  }
  WriteLine("-----------");
  WriteText("Press a key");
  ReadKey();
}

void ForwardReply(const ReplyRecord& reply) {
  const std::optional<int16_t> chosen = SelectArea(AreaListing::kEveryArea);
  if (chosen) ForwardStoredReply(CurrentComposingContext(), reply, *chosen);
}

void DeleteReply(uint16_t number, const ReplyRecord& reply) {
  RemoveReply(number);
  DosDelete(ReplyTextPath(reply.text_stem));
}
