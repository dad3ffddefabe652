// Exporting a message to a file and printing it.
#include "reader/reading/message_copy.h"

#include "platform/dos_file.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "reader/reader_state.h"
#include "reader/reading/message_text.h"

namespace {

// The whole message as export and hardcopy take it: every line with CR LF,
// no prompt, no attribute codes, the bytes as they stand in the packet.
std::string CopiedText(const MailIndexEntry& entry) {
  return MessageFileText(BuildMessageText(entry), g_settings.kludges);
}

}  // namespace

void ExportMessage(const std::string& name, const MailIndexEntry& entry) {
  DosFile file;
  if (DosOpenReadWrite(name, file) == kDosOk)
    MustSeek(file, MustFileSize(file));
  else
    MustCreate(name, file);
  MustWrite(file, CopiedText(entry));
  MustClose(file);
}

void PrintMessage(const MailIndexEntry& entry) {
  PrinterBeginJob();
  if (PrinterWrite("\r")) PrinterWrite(CopiedText(entry));
  PrinterEndJob();
}
