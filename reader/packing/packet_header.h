// The 58-byte header of a FidoNet type 2 stored-message packet.
#pragma once

#include <cstdint>
#include <string>

#include "reader/packing/output_file.h"
#include "reader/reader_state.h"

constexpr size_t kPacketHeaderSize = 58;

// One 16-bit value, low byte first.
void WriteWord(OutputFile& out, uint16_t value);
// From the user's point (point net/point) to the board, dated by `clock`.
std::string PacketHeaderBytes(const UserRecord& user, const ClockSnapshot& clock);
void WritePacketHeader(OutputFile& out, const UserRecord& user, const ClockSnapshot& clock);
// The header's date and time: bytes 4 to 15.
constexpr size_t kPacketDateOffset = 4, kPacketDateSize = 12;
