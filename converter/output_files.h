// The KOB files a run writes, and the board's text files it copies.  Each is written under a temporary name
// (its own name with the extension ".$$$"), and once the whole conversion
// has succeeded all are put in place as one commit (common/packet_commit.h),
// so a run that fails or is stopped leaves the old packet or the new one,
// never a half-written packet nor a mixture.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_file.h"

// The full-header file is written only when the packet needs one; a run
// that writes none removes the old one in its commit.
enum class Output { kBoardTexts, kBoardNumbers, kFullHeaders, kAreas, kUser, kIndex, kBatch, kSummary };
constexpr int kOutputCount = 8;

// The names of the packet's files (no folder), in the order of Output: the
// one list of what a run writes and commits.
const std::vector<std::string>& OutputNames();
// The final name of an output (DRIVE + its name) and its temporary one.
std::string OutputName(Output which);
std::string OutputTemporaryName(Output which);

// Before a run writes anything: finishes a commit an earlier run marked,
// and removes what a run that did not finish left.
void PrepareOutputs();
// Creates the output under its temporary name; a failure ends the program
// with the run-time error report.
DosFile& CreateOutput(Output which);
DosFile& OutputFile(Output which);
// Closes the output; with QWKTIDY it is first flushed to disk, since the
// QWK input it was made from is deleted after the run.
void CloseOutput(Output which);

// A board text file of the packet (common/board_texts.h) written whole
// under its numbered temporary now; the commit puts it under `name`.
void StageBoardText(const std::string& name, const std::string& bytes);

// Puts every output the run created in place under its final name (the
// rename drops other spellings of it too); an old file of an output the
// run did without is removed in the same commit, so the new packet never
// takes it and the old one keeps it until the commit.
void CommitOutputs();
// After a failure: closes and deletes what the run has written, unless the
// commit was already marked (the next start then finishes it).  Never fails.
void DiscardOutputs();
// Forgets every output (start of a run).
void ResetOutputs();
