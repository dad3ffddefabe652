// The low-level writers of the message batch, mail index and summary files.
// Every byte of the batch file is counted on its way to the file (what was
// written plus what waits in BatchText), so the offset of each message is
// known without reading the file back.
#pragma once

#include <cstdint>
#include <string>

// Creates the batch, index and summary files and writes their opening text.
void OpenMessageOutputs();
// Writes what is still buffered (the index's last block in full) and closes
// the three files.
void CloseMessageOutputs();

void BatchWrite(const std::string& text);
// The batch text not yet written, for a writer that appends to it in place
// (and may take back what it appended last); BatchWritten then hands it to
// the file once enough has gathered.
std::string& BatchText();
void BatchWritten();
// Bytes written to the batch file so far, opening text included.
uint32_t BatchOffset();

// Appends bytes to the mail index through its 128-byte block.
void IndexAppendByte(uint8_t byte);
void IndexAppend(const std::string& bytes);

void SummaryWrite(const std::string& text);

// The batch file's opening text and the summary file's preface.
std::string BatchOpeningText();
std::string SummaryPreface();
