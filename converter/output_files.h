// The six KOB files a run writes.  Each is written under a temporary name
// (its own name with the extension ".$$$") and renamed into place only when
// the whole conversion has succeeded, so a run that fails or is killed
// never leaves a half-written packet under the names the reader looks for.
#pragma once

#include <string>

#include "platform/dos_file.h"

// The board numbers go first, so that the last rename of a run is one of
// the files the reader needs.
enum class Output { kBoardNumbers, kAreas, kUser, kIndex, kBatch, kSummary };
constexpr int kOutputCount = 6;

// The final name of an output (from g_converter_files) and its temporary one.
std::string OutputName(Output which);
std::string OutputTemporaryName(Output which);

// Creates the output under its temporary name; a failure ends the program
// with the run-time error report.
DosFile& CreateOutput(Output which);
DosFile& OutputFile(Output which);
// Closes the output; with QWKTIDY it is first flushed to disk, since the
// QWK input it was made from is deleted after the run.
void CloseOutput(Output which);

// Deletes the old files of the packet, then puts every output under its
// final name (the rename drops other spellings of it too).
void CommitOutputs();
// After a failure: closes and deletes what the run has written.  When the
// failure came while committing, the outputs already renamed are deleted
// too, so no mixture of old and new files is left.  Never fails.
void DiscardOutputs();
// Forgets every output (start of a run).
void ResetOutputs();
