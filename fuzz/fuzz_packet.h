// The fixed KOB packet the reader targets load around the one file each of
// them fuzzes: eight areas whose access bytes cover every question of the
// import (public, private, both, alias or crash, alias required, read-only,
// netmail), an AKA, and messages with thread links, kludges, quotes, tear
// and origin lines, a long line and a netmail with its address line.
#pragma once

#include <string>

#include "tests/support/packet_builder.h"

// The fixture's packet letter and board.
constexpr char kFixtureLetter = 'A';

// The packet as stated; targets override one file with Override().
PacketBuilder FixturePacket(bool with_alias = false, bool qwk_user = false);
// Writes the packet into the working directory.
void WriteFixturePacket(const PacketBuilder& packet);

// The reader's loading steps in start-up order (packet files located, user
// file, origin, area table, mail index, batch file); returns the access
// file's bytes the area table was built from.
std::string LoadFixtureTables();

// Lines "<text>" with CR LF, repeated and cut to exactly `length` bytes.
std::string FillerLines(const std::string& text, size_t length);
// The index with `shift` added to the batch offset of every whole record.
std::string ShiftIndexOffsets(const std::string& index, uint32_t shift);
