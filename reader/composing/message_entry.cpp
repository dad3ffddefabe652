// New messages: an area message (menu E) and netmail (menu N).  Both ask
// for the header, write it into the prepared message with an empty text,
// and hand it to the editor.
#include "reader/composing/message_entry.h"

#include "common/fido_address.h"
#include "reader/composing/addressee.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/target_area.h"
#include "reader/console.h"

namespace {

constexpr size_t kNameMax = 36;
constexpr size_t kAddressMax = 36;
const char kNeedAddressee[] = "A message needs an addressee (Esc cancels)";
const char kNeedSubject[] = "A message needs a subject (Esc cancels)";

// Lays the header out in the order the import's ReadHeader takes it, by position: addressee,
// subject, destination. The empty line after it is where the text starts; CopyText skips empty
// lines before the first text, so it is not stored.
void WriteHeader(const ComposingContext& run, const std::string& to, const std::string& subject,
                 const std::string& third) {
  DosFile file;
  CreatePreparedMessage(run, file);
  WritePreparedLine(file, "To: " + to);
  WritePreparedLine(file, "Subject: " + subject);
  WritePreparedLine(file, third);
  WritePreparedLine(file, "");
  ClosePreparedMessage(file);
}

}  // namespace

bool AskMessageAddressee(const std::string& prompt, size_t limit, std::string& to) {
  return AskAddressee(prompt, limit, kNeedAddressee, to);
}

// The limit is the length to which ReadHeader cuts the subject, so an answer typed here comes
// through the import whole.
bool AskSubject(std::string& subject) {
  return AskNonBlank("Subject: ", kReplySubjectMax, kNeedSubject, subject);
}

void EnterMessage(const ComposingContext& run, int16_t area) {
  if (area < 0) return;
  if (!TargetAreaAccepts(area)) return;
  if (IsNetmailTarget(area, run.user.qwk)) {
    EnterNetmail(run);
    return;
  }
  NewLine();
  std::string to, subject;
  // Nothing is written until both answers are in, so a cancel leaves the prepared message on disk
  // untouched. A cancelled addressee skips the subject prompt.
  if (!AskMessageAddressee("To: ", AddresseeLimit(run.user.qwk), to) || !AskSubject(subject)) {
    SayCancelled();
    return;
  }
  NewLine();
  // CheckArea looks the area up by the text after the six characters of "Area: ".
  WriteHeader(run, to, subject, "Area: " + AreaLineText(area).substr(0, kNameMax));
  EditAndImport(run);
}

void EnterNetmail(const ComposingContext& run) {
  ClearScreen();
  WriteLine("Enter Netmail message");
  NewLine();
  std::string to, typed, subject;
  if (!AskMessageAddressee("To: ", kFidoAddresseeMax, to)) {
    SayCancelled();
    return;
  }
  WriteLine("Fidonet address (eg 2:250/107.3)");
  WriteText(": ");
  if (!ReadPromptLine(kAddressMax, typed)) {
    SayCancelled();
    return;
  }
  FidoAddress address;
  if (!ParseFidoAddress(typed, run.user.zone, address)) {
    WriteLine("Bad address");
    Delay(1000);
    return;
  }
  if (!AskSubject(subject)) {
    SayCancelled();
    return;
  }
  NewLine();
  // The parsed address is written, not the typed text. ReadHeader parses it again with the same
  // home zone, so both sides must use run.user.zone.
  WriteHeader(run, to, subject, "At: " + NormalAddressText(address, run.user.zone));
  EditAndImport(run);
}
