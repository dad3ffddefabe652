// The low-level writers of the message batch, mail index and summary files.
// Every byte of the batch file is counted on its way to the file, so the
// offset of each message is known without reading the file back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Creates the batch, index and summary files and writes their opening text.
void OpenMessageOutputs();
// Writes what is still buffered (the index's last block in full) and closes
// the three files.
void CloseMessageOutputs();
// Empties the three files and writes their opening text again, for a
// packet made anew.
void ReopenMessageOutputs();

void BatchWrite(const std::string& text);
// Bytes written to the batch file so far, opening text included.
uint64_t BatchOffset();

// Appends records to the mail index, which is written in 128-byte blocks.
void IndexAppend(const std::string& records);

void SummaryWrite(const std::string& text);

// The board numbers file: the board's message number of every message of
// the packet, 4 bytes each (0 for none), record k for message k + 1, so
// that a reply can name the message it answers to the board.
struct BoardMessage;
void WriteBoardNumbers(const std::vector<BoardMessage>& messages);

// The full-header file (QWKHDRQ.KOB): the full fields of the messages
// kept with KeepFullFields as their runs are written, and the answers of
// every message (`threads`, by position).  Written only when some message
// has full fields or more than one answer; otherwise the packet has none.
struct ThreadLinks;
struct FullFields;
void KeepFullFields(const std::vector<std::pair<size_t, FullFields>>& fields);
void WriteFullHeaders(const std::vector<ThreadLinks>& threads);

// The batch file's opening text and the summary file's preface.
std::string BatchOpeningText();
std::string SummaryPreface();
