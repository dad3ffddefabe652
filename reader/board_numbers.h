// The board numbers file that the converter writes beside a QWK packet
// (QWKNUMQ.KOB in the packet directory): the board's message number of
// each message, so that a reply names the message it answers to the board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"

// Opens `name`, a file the converter writes beside its packet, in folder
// `drive`: only while the loaded packet is one it made (the user file's
// system type "cQWK"), so that an old converted packet's files left beside
// a door's packet are never taken for that packet's.
bool OpenConverterSideFile(const std::string& drive, const char* name, DosFile& file);

// The board's number of message `message_number` of the packet in folder
// `drive` (DRIVE); 0 when the packet has no such file or the file holds no
// number for it.
uint32_t BoardNumberOf(const std::string& drive, uint16_t message_number);
// The board's numbers of messages 1 to `count` in one read (0 where the
// file holds none); empty when the packet has no such file.
std::vector<uint32_t> ReadBoardNumbers(const std::string& drive, size_t count);
