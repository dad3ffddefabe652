// A packet put in place as one step.  Its new files are written under
// temporary names (AREASQ.$$$ for AREASQ.KOB); once every one is complete, a
// small commit mark (COMMITQ.$$$) that lists them is written and flushed to
// disk, then each is renamed over its old file and the mark is removed.
// Whichever program starts next, the reader included, first finishes a
// commit it finds marked, so a stop at any moment leaves either the old
// packet or the new one to load, never none and never a mixture.
// Temporaries without a complete mark are a run that did not finish.
// Only plain .KOB names can be committed (a mark naming anything else is no
// commit), so a mark planted in the folder can replace no other file.
#pragma once

#include <string>
#include <vector>

// The mark's name in the packet folder.
constexpr const char kCommitMarkName[] = "COMMITQ.$$$";

// "AREASQ.KOB" -> "AREASQ.$$$".
std::string PacketTemporaryName(const std::string& name);

// The board's text files of the packet (common/board_texts.h) go into the
// same commit: each is written under a numbered temporary, and the mark
// names both, "HELLO QTX00001.$$$".
std::string BoardTextTemporaryName(size_t number);  // 1 -> "QTX00001.$$$"
std::string BoardTextMarkEntry(const std::string& name, size_t number);
// A file of the old packet that the new one lacks goes in the same commit:
// the mark names it after "- " ("- QWKHDRQ.KOB"), and it is removed
// when the commit is finished.
std::string RemovalMarkEntry(const std::string& name);

// Marks the commit of the files `names` (without folder) of `folder` (a
// prefix, "" or ending in "/"), whose temporaries are complete and closed;
// with `flush` the mark goes to disk before anything is renamed.  A
// failure removes the mark again and ends the program with the run-time
// error report.  Once it returns, the commit is made: FinishPacketCommit
// puts the files in place, now or at the next start.
void MarkPacketCommit(const std::string& folder, const std::vector<std::string>& names, bool flush);

// Finishes a commit marked in `folder`: every listed temporary still there
// is renamed over its file, then the mark goes.  False, and nothing done,
// when there is no complete mark.  A failure (a mark that cannot be read
// included) ends the program with the run-time error report; the mark
// stays for the next start.
bool FinishPacketCommit(const std::string& folder);

// True when `folder` holds a complete commit mark.
bool PacketCommitMarked(const std::string& folder);

// Removes what a run that did not finish left in `folder`: the temporaries
// of `names` and a mark that is not complete.  Does nothing while a
// complete mark is there.  A failure ends the program with the run-time
// error report.
void RemoveUnmarkedFiles(const std::string& folder, const std::vector<std::string>& names);
