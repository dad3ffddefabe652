// Start-up loading of the KOB packet into the reader's tables: its files,
// the user record, the origin line and the mail index.
#pragma once

#include <cstdint>
#include <string>

#include "reader/reader_state.h"

// Finishes a commit of the converter left marked in the packet folder
// (common/packet_commit.h), then finds the packet's files; a missing one
// ends the program with "Cannot start. Need KOB packet.".  Returns the
// access file's bytes (its first 32768, the records ever used), "" when
// there is none.
std::string LocatePacket();
void LoadUserRecord();
void LoadOrigin();
void LoadMailIndex();

// 1-based; position 0 or beyond the last record gives the end mark.  A
// position is wider than 16 bits, so that a walk over an index of 65535
// records can step past its last one.
MailIndexEntry ReadIndexEntry(uint32_t position);
