#include "reader/reading/message_copy.h"

#include "platform/dos_file.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "reader/reading/message_display.h"

namespace {

// The whole message as export and hardcopy take it: every line with CR LF,
// no prompt, no attribute codes, the bytes as they stand in the packet.
std::string MessageText(const MailIndexEntry& entry) {
  std::string text;
  int32_t previous_link = -1, next_link = -1;
  unsigned char key = 0;
  ShowMessage(true, false, &text, entry, previous_link, next_link, key);
  return text;
}

}  // namespace

void ExportMessage(const std::string& name, const MailIndexEntry& entry) {
  DosFile file;
  if (DosOpenReadWrite(name, file) == kDosOk)
    MustSeek(file, MustFileSize(file));
  else
    MustCreate(name, file);
  MustWrite(file, MessageText(entry));
  MustClose(file);
}

void PrintMessage(const MailIndexEntry& entry) {
  PrinterBeginJob();
  if (PrinterWrite("\r")) PrinterWrite(MessageText(entry));
  PrinterEndJob();
}
