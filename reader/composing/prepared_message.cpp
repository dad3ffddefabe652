#include "reader/composing/prepared_message.h"

#include "reader/composing/prepared_import.h"
#include "reader/external_programs.h"
#include "reader/reader_state.h"
#include "reader/reading_state.h"

std::string PreparedMessagePath() { return g_settings.fast_drive + "EDIT.VMB"; }

void CreatePreparedMessage(DosFile& file) { MustCreate(PreparedMessagePath(), file, true); }

void WritePreparedLine(DosFile& file, const std::string& line) { MustWrite(file, line + "\r\n"); }

void ClosePreparedMessage(DosFile& file) {
  if (file.IsOpen()) MustClose(file);
  file = DosFile();
}

void EditAndImport() {
  WriteReadingState(true);
  if (RunCommand(ExpandCommand(g_settings.editor, PreparedMessagePath(), ""))) {
    ImportPreparedMessage();
  }
}
