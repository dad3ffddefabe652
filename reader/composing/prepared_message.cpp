// Writing EDIT.VMB, running the editor on it and importing the result.
#include "reader/composing/prepared_message.h"

#include "platform/locale_charset.h"
#include "platform/utf8_cp437.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/external_programs.h"

std::string PreparedMessagePath(const ComposingContext& run) { return run.fast_drive + "EDIT.VMB"; }

void CreatePreparedMessage(const ComposingContext& run, DosFile& file) {
  MustCreate(PreparedMessagePath(run), file, true);
}

// The line in the terminal's character set, as the editor shows it.
std::string ForEditor(const std::string& line) {
  return Utf8ToTerminal(Cp437ToUtf8(line));
}

// A Ctrl-Z would end the prepared message when it is read back, cutting
// off everything after it, so it is written as "#".
void WritePreparedLine(DosFile& file, const std::string& line) {
  std::string bytes = ForEditor(line) + "\r\n";
  for (char& c : bytes) {
    if (c == '\x1a') c = '#';
  }
  MustWrite(file, bytes);
}

void ClosePreparedMessage(DosFile& file) {
  if (file.IsOpen()) MustClose(file);
  file = DosFile();
}

bool RunEditorOnPreparedMessage(const ComposingContext& run) {
  SuspendReplyFile();
  const bool started = RunCommand(ExpandCommand(run.editor, PreparedMessagePath(run), ""));
  ResumeReplyFile();
  if (started) return true;
  // "Dos error" stays readable before the next screen clears it.
  Delay(1000);
  return false;
}
