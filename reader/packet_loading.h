// Loading the KOB packet into the reader's tables, and reading the message
// batch file through its one 32 KB window.
#pragma once

#include <cstdint>
#include <string>

#include "reader/reader_state.h"

void LocatePacket();
void LoadUserRecord();
void LoadOrigin();
void BuildAreaTable();
void LoadMailIndex();
void OpenBatchFile();

// 1-based; position 0 or beyond the last record gives the end mark.  A
// position is wider than 16 bits, so that a walk over an index of 65535
// records can step past its last one.
MailIndexEntry ReadIndexEntry(uint32_t position);
void LoadBatchBlock(int64_t block);
// True and the byte at `offset` of the batch file; false beyond its end.
bool BatchByte(uint64_t offset, unsigned char& byte);

std::string AreaName(int16_t area);
std::string AreaTag(int16_t area);
uint8_t AreaAccess(int16_t area);
uint8_t AreaAka(int16_t area);
void CountMessage(int16_t area);
std::string SystemTypePrefix(const std::string& code);
