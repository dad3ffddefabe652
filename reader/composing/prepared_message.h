// The prepared message EDIT.VMB as the composing commands write it, and the
// editor run on it.
#pragma once

#include <string>

#include "platform/dos_file.h"
#include "reader/composing/composing_context.h"

// FASTDRIVE + "EDIT.VMB".
std::string PreparedMessagePath(const ComposingContext& run);

// Creates (or replaces) the prepared message, readable by its owner only.
void CreatePreparedMessage(const ComposingContext& run, DosFile& file);
// One line, ended by CR LF, in the editor's character set; a Ctrl-Z in it is
// written as "#".
void WritePreparedLine(DosFile& file, const std::string& line);
// A line of CP 437 text as the editor reads it: in UTF-8 when the user's
// locale is UTF-8 (the control bytes below 20h stay), else as it stands.
std::string ForEditor(const std::string& line);
void ClosePreparedMessage(DosFile& file);

// Runs the EDITOR command on the prepared message; true when it started.
// When it did not, "Dos error" is followed by the pause of the reader's
// other one-line errors, so the next screen does not wipe it at once.
bool RunEditorOnPreparedMessage(const ComposingContext& run);
