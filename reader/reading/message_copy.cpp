// Exporting a message to a file and printing it.
#include "reader/reading/message_copy.h"

#include "common/settings_syntax.h"
#include "platform/dos_file.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "reader/console.h"
#include "reader/packet_loading.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/message_text.h"

namespace {

// An export file name is a path: never cut (that would name another file),
// and one longer than the system takes is refused.
constexpr size_t kExportNameMax = kPathValueMax;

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

bool AskExportName(std::string& name) {
  NewLine();
  WriteText("Export filename: ");
  if (!ReadPromptLine(kExportNameMax + 1, name)) return false;  // cancelled: nothing written
  if (name.size() > kExportNameMax) {
    WriteLine("Export filename longer than " + std::to_string(kExportNameMax) + " characters");
    Delay(1000);
    return false;
  }
  return !name.empty();
}

void ExportBookmarked() {
  std::string name;
  if (!AskExportName(name)) return;
  uint32_t exported = 0;
  for (uint32_t record = 1; record <= g_index.count; ++record) {
    if (!HasMark(g_marks, record, kMarkBookmark)) continue;
    ExportMessage(name, ReadIndexEntry(record));
    ++exported;
  }
  WriteLine(std::to_string(exported) + (exported == 1 ? " message" : " messages") + " written to " + name);
  Delay(1000);
}

void PrintMessage(const MailIndexEntry& entry) {
  PrinterBeginJob();
  if (PrinterWrite("\r")) PrinterWrite(CopiedText(entry));
  PrinterEndJob();
}
