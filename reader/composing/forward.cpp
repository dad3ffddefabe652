// Forwarding the message on screen, or a stored reply, to someone else, in
// an area or as netmail: a copy of its text under a block of lines that
// tell where it came from, imported like a new message.
#include "reader/composing/forward.h"

#include "common/fido_address.h"
#include "common/version.h"
#include "reader/area_table.h"
#include "reader/composing/addressee.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/batch_message.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
#include "reader/composing/target_area.h"
#include "reader/console.h"
#include "reader/reading_state.h"

namespace {

constexpr size_t kNameMax = 36;
constexpr size_t kAddressMax = 36;
constexpr size_t kNoteMax = 36;
// Lines of a reply text are copied whole.
constexpr size_t kWholeLine = 65535;

bool IsTearOrOrigin(const std::string& line) {
  return line == "---" || StartsWith(line, "--- ") || StartsWith(line, "... ") ||
         StartsWith(line, " * ") || StartsWith(line, "SEEN-BY:");
}

// Tear and origin lines are defused ("-+-", " + Origin:"); a SEEN-BY line
// is shown as "$EEN-BY:" with KLUDGES, else it becomes a kludge and goes.
void Defuse(std::string& line, bool kludges) {
  if ((line[0] == '-' || line[0] == ' ') && line.size() > 1) {
    line[1] = '+';
  } else if (line[0] == 'S') {
    line[0] = kludges ? '$' : '\x01';
  }
}

// The body, from the first line after the information lines to the end
// line (written as an empty line), then one more empty line.  With KLUDGES
// the kludge lines are kept, shown with "@".
void CopyBody(const ComposingContext& run, BatchCursor cursor, DosFile& file) {
  SkipLineEnds(cursor);
  std::string line;
  while (ReadBodyLine(cursor, line)) {
    if (IsEndLine(line)) {
      WritePreparedLine(file, "");
      break;
    }
    if (run.kludges && !line.empty() && line[0] == '\x01') line[0] = '@';
    if (IsTearOrOrigin(line)) Defuse(line, run.kludges);
    line = TrimKeepingOne(line);
    if (!line.empty() && line[0] == '\x01') continue;
    WritePreparedLine(file, line);
  }
  WritePreparedLine(file, "");
}

void WriteForwardBlock(DosFile& file, const MailIndexEntry& entry, const AnsweredHeader& header,
                       const std::string& subject, const std::string& note) {
  WritePreparedLine(file, "* Forwarded message from " + AreaTag(static_cast<int16_t>(entry.area)));
  WritePreparedLine(file, "* From   : " + header.from + note);
  WritePreparedLine(file, "* To     : " + header.to);
  WritePreparedLine(file, "* Subject: " + subject);
  WritePreparedLine(file, "* Date   : " + header.date);
  WritePreparedLine(file, std::string("* Message forwarded using VEMBA ") + kReaderVersion);
  WritePreparedLine(file, "");
}

// Line 3 of the prepared message: "At: " and the netmail address the user
// types for the netmail area, else "Area: " and the area's name.  False
// when the user cancels the address, and, after "Bad netmail address" and
// the pause, for one that does not parse.
bool AskTargetLine(const ComposingContext& run, int16_t area, std::string& line) {
  if (!IsNetmailTarget(area, run.user.qwk)) {
    line = "Area: " + AreaLineText(area).substr(0, kNameMax);
    return true;
  }
  WriteLine("Fidonet address (eg 2:250/107.3)");
  WriteText(": ");
  std::string typed;
  if (!ReadPromptLine(kAddressMax, typed)) {
    SayCancelled();
    return false;
  }
  FidoAddress parsed;
  if (!ParseFidoAddress(typed, run.user.zone, parsed)) {
    WriteLine("Bad netmail address");
    Delay(1000);
    return false;
  }
  line = "At: " + typed;
  return true;
}

// The lines of the reply's text, those that begin with 01h left out, and
// the line of a whole addressee (the To line has it).
void CopyReplyText(DosFile& file, const std::string& stem) {
  ReplyText text;
  if (!OpenReplyText(ReplyTextPath(stem), text)) return;
  std::string line, to;
  while (ReadReplyLine(text, line, kWholeLine)) {
    if (!line.empty() && line[0] == '\x01') continue;
    if (IsWholeAddresseeLine(line, to)) continue;
    WritePreparedLine(file, line);
  }
  CloseReplyText(text);
}

}  // namespace

void ForwardMessage(const ComposingContext& run, const MailIndexEntry& entry, int16_t area) {
  if (area < 0) return;
  if (!TargetAreaAccepts(area)) return;
  std::string to;
  if (!AskMessageAddressee("Forward to: ", AddresseeLimit(run.user.qwk), to)) {
    SayCancelled();
    return;
  }
  NewLine();

  // Every answer is in before the prepared message is written.
  std::string third;
  if (!AskTargetLine(run, area, third)) return;

  BatchCursor cursor = CursorAt(entry);
  AnsweredHeader header = ReadAnsweredHeader(cursor);
  const BodyStart start = ScanBodyStart(run.drive, entry, cursor, header, run.user.qwk);
  const std::string subject = start.has_subject ? start.subject : header.subject;
  const std::string note =
      start.has_address ? (" (" + start.address + ")").substr(0, kNoteMax) : std::string();
  // A message without a subject: the forward's own is asked for.
  std::string new_subject = subject;
  if (new_subject.find_first_not_of(' ') == std::string::npos && !AskSubject(new_subject)) {
    SayCancelled();
    return;
  }
  DosFile file;
  CreatePreparedMessage(run, file);
  WritePreparedLine(file, "To: " + to);
  WritePreparedLine(file, "Subject: " + new_subject);
  WritePreparedLine(file, third);
  WritePreparedLine(file, "");
  WriteForwardBlock(file, entry, header, subject, note);
  CopyBody(run, cursor, file);
  ClosePreparedMessage(file);

  const unsigned char key = AskKey("Edit forwarded message? ");
  if (key == 'N' || key == 'n') {
    ImportPreparedMessage(run);
  } else {
    EditAndImport(run);
  }
}

void ForwardStoredReply(const ComposingContext& run, const ReplyRecord& reply, int16_t area) {
  if (area < 0) return;
  if (!TargetAreaAccepts(area)) return;
  std::string to;
  if (!AskAddressee("Forward to: ", AddresseeLimit(run.user.qwk), "", to)) {
    SayCancelled();
    return;
  }
  const std::string addressee = ReplyAddressee(reply);
  if (to.empty()) to = addressee;
  std::string third;
  if (!AskTargetLine(run, area, third)) return;

  DosFile file;
  CreatePreparedMessage(run, file);
  WritePreparedLine(file, "To: " + to);
  WritePreparedLine(file, "Subject: " + reply.subject);
  WritePreparedLine(file, third);
  WritePreparedLine(file, "");
  if (to != addressee) WritePreparedLine(file, "* Originally to: " + addressee);
  const bool area_message = reply.zone == -1;
  WritePreparedLine(file, "* Originally in: " + (area_message ? reply.destination : "NETMAIL"));
  WritePreparedLine(file, std::string("* Forwarded using VEMBA ") + kReaderVersion);
  WritePreparedLine(file, "");
  CopyReplyText(file, reply.text_stem);
  ClosePreparedMessage(file);
  EditAndImport(run);
}
